// End of a mission and of a game (stub until built).
#include "rules/missions.h"

int checkGameEnd() { return 0; }
void showFailure(int) {}
