// Zwonk detection, resolution, scoring and statistics.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

// Step of a recorded line. Code 2 is not used.
enum class Direction : int32_t { Horizontal = 0, Vertical = 1, DownRight = 3, DownLeft = 4 };

// One recorded zwonk. The first cell is the leftmost cell of a horizontal
// zwonk and the topmost cell of every other one.
struct ZwonkMatch {
    int32_t matchRow;
    int32_t matchColumn;
    int32_t matchLength;     // 3, 4 or 5
    Direction matchDirection;
};

enum { MATCH_CAPACITY = 52 };

// The zwonks of the last detection pass, in the order recorded.
struct MatchList {
    ZwonkMatch entries[MATCH_CAPACITY];
    int32_t count;
};
extern MatchList matchList;

// ZwonkKind 1-9: 1 + 3 x line + (length - 3), line 0 horizontal, 1 vertical,
// 2 diagonal. Index 0 is no kind.
struct ZwonkKindRow {
    const char *label;   // statistics label
    const char *icon;    // one letter drawn in ScoreFont
    int32_t points;
    int32_t zwonker;
    int32_t weight;      // length - 2
};
enum { ZWONK_KIND_COUNT = 10 };
extern const ZwonkKindRow ZwonkKinds[ZWONK_KIND_COUNT];

inline int zwonkKind(Direction direction, int length)
{
    int line = direction == Direction::Horizontal ? 0 : direction == Direction::Vertical ? 1 : 2;
    return 1 + 3 * line + (length - 3);
}
inline int zwonkKindLength(int kind) { return (kind - 1) % 3 + 3; }

void detectZwonks();
void recordZwonk(int row, int column, int length, Direction direction);
void resolveZwonks(int silent);

enum StatisticsOpCode { STATS_RESET_OR_FALL = 0, STATS_RECORD_KIND = 1, STATS_SCORE_PENDING = 2, STATS_SAVE = 999, STATS_LOAD = 998 };
void statisticsOp(int value, int op);
inline void resetStatistics() { statisticsOp(0, STATS_RESET_OR_FALL); }
inline void recordFall() { statisticsOp(STAT_FALLS, STATS_RESET_OR_FALL); }
inline void recordZwonkKind(int kind) { statisticsOp(kind, STATS_RECORD_KIND); }
inline void scorePendingZwonks() { statisticsOp(0, STATS_SCORE_PENDING); }   // and redraws the statistics
inline void saveStatistics() { statisticsOp(0, STATS_SAVE); }
inline void loadStatistics() { statisticsOp(0, STATS_LOAD); }

// The save (999) and load (998) operations write to and read from
// savedGameFile (flow/saved_game.h).
