// The tile stream down the ramp (stub until built).
#include "playfield/playfield.h"

int tileStream(int)
{
    return 0;
}
