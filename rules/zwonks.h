// Zwonk detection, resolution, scoring and statistics.
#pragma once

enum Direction { DIR_HORIZONTAL = 0, DIR_VERTICAL = 1, DIR_DIAGONAL_DOWN = 2, DIR_DIAGONAL_UP = 3 };

void detectZwonks();
void recordZwonk(int row, int column, int length, int direction);
void resolveZwonks(int silent);

enum StatisticsOpCode { STATS_RESET_OR_FALL = 0, STATS_RECORD_KIND = 1, STATS_SCORE_PENDING = 2, STATS_SAVE = 999, STATS_LOAD = 998 };
void statisticsOp(int value, int op);
