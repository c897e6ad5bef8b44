// The paddle and the flights of missed and thrown-back tiles (stub until built).
#include "playfield/playfield.h"

int catchTile(int, int) { return 1; }
void dropTile() {}
void throwBackTile() {}
void drawPaddle() {}
void startMissedFlight(int, int) {}
void stepMissedFlights() {}
void clearMissedFlights() {}
void startThrowFlight(int, int) {}
void stepThrowFlights() {}
void clearThrowFlights() {}
