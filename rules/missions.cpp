// The missions and their goals (stub until built).
#include "rules/missions.h"

#include "rules/game_state.h"

void setMission(int n)
{
    game.missionNumber = n < 0 ? game.missionNumber + 1 : n;
}
void loadMission() {}
void reportProgress(int, int) {}
int checkMissionComplete() { return 0; }
void drawGoalStrip() {}
