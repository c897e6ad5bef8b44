// The game flow between the main menu and games, and the play loop.
#pragma once

struct PACKFILE;

void runGameFlow();
void playGame();
int waitingPanel(int offerSave);   // non-zero when the game was saved
void loadingScreen();

// The saved-game file while it is being written or read; the modules that
// store state write their values to it in turn.
extern PACKFILE *savedGameFile;
