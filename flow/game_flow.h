// The game flow between the main menu and games, and the play loop.
#pragma once

void runGameFlow();
void playGame();
int waitingPanel(int offerSave);   // non-zero when the game was saved
void loadingScreen();
