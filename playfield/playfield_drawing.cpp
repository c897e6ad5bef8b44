// Drawing of the ramp and the bin contents (stub until built).
#include "playfield/playfield.h"

void drawRamp(int) {}
int drawBin(int) { return 0; }
