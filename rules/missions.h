// The fifty missions, their goals and the progress towards them.
#pragma once

enum ProgressEvent {
    ZwonksMade = 1,
    Horizontal,
    Vertical,
    Diagonal,
    TileVanished,
    ZwonkerEarned,
    Horizontal4,
    Horizontal5,
    Diagonal4,
    Diagonal5
};

// Notices of the endless modes, through the same entry point.
enum { NOTICE_TILE_DROPPED_SAVED = 221, NOTICE_TILE_DROPPED_TAX = 231, NOTICE_COLOUR_ADDED = 222 };

void setMission(int n);
void loadMission();
void reportProgress(int event, int amount);
int checkMissionComplete();
void drawGoalStrip();

// Score box and banner.
void scoreDisplay(int points, int zwonker);
void resetScore();
void drawBanner();

// End of a mission or a game.
int checkGameEnd();
void showFailure(int panelType);
