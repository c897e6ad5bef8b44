// Animated backdrop (not built yet: draws nothing, every sweep ends at once).
#include "playfield/playfield.h"

int backdrop(int op)
{
    return op == BACKDROP_STEP ? 1 : 0;
}
