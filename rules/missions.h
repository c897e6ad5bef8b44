// The fifty missions, their goals and the progress towards them.
#pragma once

#include "screens/panel_types.h"

#include <cstdint>

// What reportProgress is told. The first ten count towards mission goals; the
// last three are the notices of the endless modes, through the same entry point.
enum class ProgressEvent : int32_t {
    NoEvent = 0,
    ZwonksMade = 1,
    Horizontal,
    Vertical,
    Diagonal,
    TileVanished,
    ZwonkerEarned,
    Horizontal4,
    Horizontal5,
    Diagonal4,
    Diagonal5,
    TileDroppedSaved = 221,
    ColourAdded = 222,
    TileDroppedTax = 231,
};

enum { MISSION_COUNT = 50, MISSION_ROWS = MISSION_COUNT + 2, GOAL_KIND_FIRST = 11, GOAL_KIND_COUNT = 14 };

// One mission: its goal kind (11-24), the targets, the tiles dealt and their colours.
struct MissionRow {
    int16_t goalKind;
    int16_t target1;
    int16_t target2;
    int16_t missionTiles;
    int16_t missionColours;
};

// The progress events that count towards the first and second target of a
// goal kind (0: none).
struct GoalCounting {
    ProgressEvent target1Event;
    ProgressEvent target2Event;
};

extern const MissionRow MissionTable[MISSION_ROWS];   // [m] is mission m
extern const GoalCounting GoalCounts[GOAL_KIND_COUNT];
extern const char *const GoalFormats[2 * GOAL_KIND_COUNT];  // 14 x language row + kind - 11
extern const char *const GoalHeading[2];
extern const char *const BonusGoalHeading[2];

void setMission(int n);
void reportProgress(ProgressEvent event, int amount);
int checkMissionComplete();
void drawGoalStrip();

// Score box and banner.
void scoreDisplay(int points, int zwonker);   // points 0 resets first, below 0 only redraws
inline void redrawScore() { scoreDisplay(-1, 0); }
void resetScore();
void drawBanner();

// End of a mission or a game.
void missionSuccess();   // the success sequence of an accomplished mission
int missionsBonus(int missionNumber);
int checkGameEnd();      // non-zero when the game is over; its failure panels have been shown
// The failure panel of the last game that was lost (NoPanel before any).
extern PanelType lastFailure;
