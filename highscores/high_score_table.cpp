// The three high-score tables and their file "zwonk.hgh": the defaults, the
// 541-byte format, and where a finished game enters its table.
//
// The file is read and written whole through a buffer on the stack: no heap
// after start-up, and a name is always exactly its ten bytes whatever a
// damaged file put into it. It is written as every player's file is
// (flow/player_files.h): whole or not at all. Tables that could not be
// written stay in memory for the rest of the run.
#include "highscores/highscores.h"

#include <cstring>

#include "flow/player_files.h"
#include "rules/game_state.h"

// File layout: the version byte, then the 30 names, the 30 scores and the 30
// second values, each group entry 1 first (mission places 1-10, zwonker,
// maniac). Integers are 32-bit, least significant byte first.
enum {
    FILE_VERSION = 5,
    ENTRY_COUNT = HIGH_SCORE_TABLES * HIGH_SCORE_PLACES,
    NAMES_OFFSET = 1,
    SCORES_OFFSET = NAMES_OFFSET + ENTRY_COUNT * HIGH_SCORE_NAME_LENGTH,   // 301
    SECONDS_OFFSET = SCORES_OFFSET + ENTRY_COUNT * 4,                       // 421
};
static_assert(SECONDS_OFFSET + ENTRY_COUNT * 4 == HIGH_SCORE_FILE_SIZE, "file layout");

// Defaults: every name ten full stops, place r scores 5500 - 500 r.
static const char DefaultName[] = "..........";
enum { DEFAULT_TOP_SCORE = 5000, DEFAULT_SCORE_STEP = 500 };

const char HighScoreFileName[] = "zwonk.hgh";
const char placeholderName[] = "?         ";

HighScoreTable highScoreTables[HIGH_SCORE_TABLES];

static HighScoreEntry &entry(int index)   // 0-29 in file order
{
    return highScoreTables[index / HIGH_SCORE_PLACES].place[index % HIGH_SCORE_PLACES];
}

void setDefaultHighScores()
{
    for (HighScoreTable &table : highScoreTables)
        for (int r = 0; r < HIGH_SCORE_PLACES; r++) {
            HighScoreEntry &e = table.place[r];
            memcpy(e.name, DefaultName, sizeof e.name);
            e.score = DEFAULT_TOP_SCORE - DEFAULT_SCORE_STEP * r;
            e.second = 0;
        }
}

// Set when the tables could not be written: from then on the tables in
// memory are the truth for the rest of the run, and the display shows them
// instead of the older file.
static bool tablesUnsaved = false;

bool saveHighScores()
{
    unsigned char image[HIGH_SCORE_FILE_SIZE];
    image[0] = FILE_VERSION;
    for (int i = 0; i < ENTRY_COUNT; i++) {
        const HighScoreEntry &e = entry(i);
        memcpy(image + NAMES_OFFSET + i * HIGH_SCORE_NAME_LENGTH, e.name, HIGH_SCORE_NAME_LENGTH);
        putLittleEndian32(image + SCORES_OFFSET + i * 4, e.score);
        putLittleEndian32(image + SECONDS_OFFSET + i * 4, e.second);
    }
    tablesUnsaved = !writePlayerFile(HighScoreFileName, image, sizeof image);
    return !tablesUnsaved;
}

bool highScoresUnsaved()
{
    return tablesUnsaved;
}

void forgetUnsavedHighScores()
{
    tablesUnsaved = false;
}

static void replaceWithDefaults()
{
    setDefaultHighScores();
    saveHighScores();
}

void loadHighScores()
{
    if (tablesUnsaved)
        return;   // the file is older than the tables
    unsigned char image[HIGH_SCORE_FILE_SIZE];
    long got = readPlayerFile(HighScoreFileName, image, sizeof image);
    if (got < 0) {
        replaceWithDefaults();
        return;
    }
    // A file of another version, or one cut short, holds no tables we can
    // trust: the defaults take its place.
    if (got < (long)sizeof image || image[0] != FILE_VERSION) {
        replaceWithDefaults();
        return;
    }
    for (int i = 0; i < ENTRY_COUNT; i++) {
        HighScoreEntry &e = entry(i);
        memcpy(e.name, image + NAMES_OFFSET + i * HIGH_SCORE_NAME_LENGTH, HIGH_SCORE_NAME_LENGTH);
        e.name[HIGH_SCORE_NAME_LENGTH] = '\0';
        e.score = getLittleEndian32(image + SCORES_OFFSET + i * 4);
        int32_t second = getLittleEndian32(image + SECONDS_OFFSET + i * 4);
        e.second = second < 0 ? 0 : second;
    }
}

int highScoreTableOf(GameMode mode)
{
    switch (mode) {
    case GameMode::Mission: return 1;
    case GameMode::Zwonker: return 2;
    case GameMode::Maniac: return 3;
    default: return 0;
    }
}

// The value the mode keeps beside the score.
static int32_t secondValueOfGame(GameMode mode)
{
    if (mode == GameMode::Zwonker)
        return taxedTiles();
    if (mode == GameMode::Maniac)
        return tilesSaved();
    return game.missionNumber;
}

int insertScore()
{
    const int t = highScoreTableOf(gameMode);
    if (t == 0)
        return HIGH_SCORE_NOT_ENTERED;
    HighScoreTable &table = highScoreTables[t - 1];
    const int32_t score = game.score;
    const int32_t second = secondValueOfGame(gameMode);

    // r is 1-based; table.place[r - 1] is place r.
    int r = 1;
    while (r <= HIGH_SCORE_PLACES && table.place[r - 1].score > score)
        r++;
    // Among equal scores the new game ranks below those with a smaller
    // second value, but above the first with an equal or greater one or
    // with none (0).
    while (r <= HIGH_SCORE_PLACES && table.place[r - 1].score == score && table.place[r - 1].second < second &&
           table.place[r - 1].second != 0)
        r++;
    if (r > HIGH_SCORE_PLACES)
        return HIGH_SCORE_NOT_ENTERED;

    for (int i = HIGH_SCORE_PLACES - 1; i >= r; i--)
        table.place[i] = table.place[i - 1];
    HighScoreEntry &e = table.place[r - 1];
    memcpy(e.name, placeholderName, sizeof e.name);
    e.score = score;
    e.second = second;
    saveHighScores();
    return r;
}
