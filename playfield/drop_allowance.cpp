// The drop allowance: lights below the ramp used up by misses (stub).
#include "playfield/playfield.h"

int dropAllowance(int op)
{
    return op == ALLOWANCE_QUERY ? 3 : 0;
}
