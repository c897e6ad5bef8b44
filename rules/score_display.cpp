// Score box and banner (stub until built).
#include "rules/missions.h"

void scoreDisplay(int, int) {}
void resetScore() {}
void drawBanner() {}
