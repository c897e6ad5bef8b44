// Zwonk resolution, scoring and statistics (stub until built).
#include "rules/zwonks.h"

void recordZwonk(int, int, int, int) {}
void resolveZwonks(int) {}
void statisticsOp(int, int) {}
