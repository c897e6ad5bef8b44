// The three high-score tables and their file "zwonk.hgh": the defaults, the
// 541-byte format, and where a finished game enters its table.
//
// The file is read and written whole through a buffer on the stack: no heap
// after start-up, and a name is always exactly its ten bytes whatever a
// damaged file put into it. A new file is written beside the old one and
// renamed over it, so a crash in the middle of a write leaves either the old
// tables or the new ones, never half of each.
#include "highscores/highscores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
static const char TemporaryFileName[] = "zwonk.hgh.tmp";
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

static void putLittleEndian(unsigned char *at, int32_t value)
{
    uint32_t v = (uint32_t)value;
    for (int i = 0; i < 4; i++)
        at[i] = (unsigned char)(v >> (8 * i));
}

static int32_t getLittleEndian(const unsigned char *at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= (uint32_t)at[i] << (8 * i);
    return (int32_t)v;
}

static bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

// Reads up to size bytes; returns how many the file had.
static size_t readUpTo(int fd, unsigned char *data, size_t size)
{
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    return got;
}

void saveHighScores()
{
    unsigned char image[HIGH_SCORE_FILE_SIZE];
    image[0] = FILE_VERSION;
    for (int i = 0; i < ENTRY_COUNT; i++) {
        const HighScoreEntry &e = entry(i);
        memcpy(image + NAMES_OFFSET + i * HIGH_SCORE_NAME_LENGTH, e.name, HIGH_SCORE_NAME_LENGTH);
        putLittleEndian(image + SCORES_OFFSET + i * 4, e.score);
        putLittleEndian(image + SECONDS_OFFSET + i * 4, e.second);
    }

    int fd = open(TemporaryFileName, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return;   // cannot write here: the tables stay in memory only
    bool written = writeAll(fd, image, sizeof image);
    if (close(fd) != 0)
        written = false;
    if (!written || rename(TemporaryFileName, HighScoreFileName) != 0)
        unlink(TemporaryFileName);
}

static void replaceWithDefaults()
{
    setDefaultHighScores();
    saveHighScores();
}

void loadHighScores()
{
    unsigned char image[HIGH_SCORE_FILE_SIZE];
    int fd = open(HighScoreFileName, O_RDONLY);
    if (fd < 0) {
        replaceWithDefaults();
        return;
    }
    size_t got = readUpTo(fd, image, sizeof image);
    close(fd);
    // A file of another version, or one cut short, holds no tables we can
    // trust: the defaults take its place.
    if (got < sizeof image || image[0] != FILE_VERSION) {
        replaceWithDefaults();
        return;
    }
    for (int i = 0; i < ENTRY_COUNT; i++) {
        HighScoreEntry &e = entry(i);
        memcpy(e.name, image + NAMES_OFFSET + i * HIGH_SCORE_NAME_LENGTH, HIGH_SCORE_NAME_LENGTH);
        e.name[HIGH_SCORE_NAME_LENGTH] = '\0';
        e.score = getLittleEndian(image + SCORES_OFFSET + i * 4);
        int32_t second = getLittleEndian(image + SECONDS_OFFSET + i * 4);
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
