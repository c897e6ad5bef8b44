// The three high-score tables, their file, name entry and display.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

enum {
    HIGH_SCORE_TABLES = 3,         // mission, zwonker, maniac, in that order
    HIGH_SCORE_PLACES = 10,
    HIGH_SCORE_NAME_LENGTH = 10,
    HIGH_SCORE_NOT_ENTERED = 11,   // what insertScore returns when the game did not qualify
    HIGH_SCORE_FILE_SIZE = 541,    // version byte, 30 names, 30 scores, 30 second values
};

// One row. The name is always ten characters (padded with spaces) plus a
// terminator. second: the mission reached, the tiles taxed or the tiles
// saved, by mode; 0 means none and is not shown.
struct HighScoreEntry {
    char name[HIGH_SCORE_NAME_LENGTH + 1];
    int32_t score;
    int32_t second;
};

// Places 1 to 10, best first: place[0] is place 1.
struct HighScoreTable {
    HighScoreEntry place[HIGH_SCORE_PLACES];
};

// Table 1 (mission) is highScoreTables[0], 2 zwonker, 3 maniac.
extern HighScoreTable highScoreTables[HIGH_SCORE_TABLES];

// The table of a mode: 1 mission, 2 zwonker, 3 maniac; 0 for a mode without
// one (no game, a restored game not yet begun).
int highScoreTableOf(GameMode mode);

extern const char HighScoreFileName[];   // "zwonk.hgh" in the working directory
// Marks a new row until its name is entered; the display highlights it.
extern const char placeholderName[];

void setDefaultHighScores();
// Writes all 30 entries to a temporary file beside zwonk.hgh and renames it
// into place; a failed write leaves the old file as it was, says so on
// stderr and returns false.
bool saveHighScores();
// Reads zwonk.hgh; a missing, foreign or short file is replaced by the
// default tables. After a save that failed it reads nothing: the tables in
// memory are newer than the file.
void loadHighScores();
// Whether the last save of the tables failed.
bool highScoresUnsaved();
// Back to believing the file (a fresh run, for the tests).
void forgetUnsavedHighScores();
// Places the finished game (gameMode, game.score and the mode's second
// value) in its table and saves: returns the place 1-10, or
// HIGH_SCORE_NOT_ENTERED.
int insertScore();

// What showHighScores shows.
enum class HighScoreDisplay {
    AllTables = 1,          // the three tables in turn, each until a key or 7 s (main menu, attract cycle)
    AfterNewEntry = 2,      // congratulation with music, the player's table; returns at once
    AfterNameEntered = 3,   // the player's table with the name in place, until a key or 7 s
};
void showHighScores(HighScoreDisplay op);

// The player's table drawn into the lower half of OverlaySurface (table 1-3),
// with the congratulation lines or without.
void drawHighScoreTable(int table, bool congratulate);
// One pass of the display: the table copied onto the frame, 20 ms of frames.
void highScoreFrame();

// Reads the name of the new entry at the given place (1-10) and stores it.
void nameEntry(int place);

// After every finished game (game over, or after the last mission): offers
// the game to its table and, if it qualifies, congratulates, takes the
// name and shows the table again.
void enterHighScore();
