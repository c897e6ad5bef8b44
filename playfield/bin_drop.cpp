// Drop flights into the bin and the settling that runs the rules (stub).
#include "playfield/playfield.h"

void startDropFlight(int, int, int) {}
void stepDropFlights() {}
void clearDropFlights() {}
