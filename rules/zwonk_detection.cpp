// Zwonk detection (stub until built).
#include "rules/zwonks.h"

void detectZwonks() {}
