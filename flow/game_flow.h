// The game flow between the main menu and games, and the play loop.
#pragma once

#include "rules/game_state.h"

void runGameFlow();
// A chosen game made ready to play: a restored mission resumed, or a new
// game from mission 1; the tile stream started.
void prepareGame();
// What the choice of mode leads to: the mode set (Mission, Zwonker, Maniac,
// or RestoredMission once a saved game was read) and the game prepared. In
// the endless modes mission 1 is loaded for its row and the counters of the
// mode start (1000 property, tax 10; or 3 colours and no tile saved).
void startGame(GameMode mode);
void playGame();
void loadingScreen();
