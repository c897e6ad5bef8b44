// The game flow between the main menu and games, and the play loop.
#pragma once

void runGameFlow();
// A chosen game made ready to play: a restored mission resumed, or a new
// game from mission 1; the tile stream started.
void prepareGame();
void playGame();
int waitingPanel(int offerSave);   // non-zero when the game was saved
void loadingScreen();
