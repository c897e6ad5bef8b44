// The fifty missions: goal, targets, tiles and colours of each, and the goal
// texts. This table is the whole level design of the mission mode.
#include "rules/missions.h"

// Row m is mission m; row 0 is unused and the row after mission 50 is zeros.
const MissionRow MissionTable[MISSION_ROWS] = {
    {0, 0, 0, 0, 0},
    {13, 2, 0, 10, 2},      // 1  build 2 verticals
    {12, 2, 0, 10, 2},      // 2  build 2 horizontals
    {14, 2, 0, 20, 3},      // 3  build 2 diagonals
    {15, 10, 0, 20, 3},     // 4  let 10 tiles vanish
    {11, 5, 0, 30, 3},      // 5  make 5 zwonks
    {16, 200, 0, 20, 3},    // 6  earn 200 zwonker
    {18, 3, 3, 20, 3},      // 7  3 horizontals & 3 verticals
    {19, 3, 3, 30, 3},      // 8  3 verticals and 3 diagonals
    {17, 3, 5, 40, 3},      // 9  3 horizontals & 5 diagonals
    {13, 10, 0, 80, 2},     // 10 bonus: 10 verticals
    {21, 3, 0, 30, 3},      // 11 3 horizontals [4 width]
    {15, 20, 0, 40, 3},     // 12 let 20 tiles vanish
    {20, 3, 200, 30, 4},    // 13 3 diagonals & earn 200 zwonker
    {23, 1, 0, 30, 3},      // 14 1 diagonal [4 width]
    {11, 10, 0, 40, 4},     // 15 make 10 zwonks
    {16, 300, 0, 40, 4},    // 16 earn 300 zwonker
    {17, 5, 5, 50, 4},      // 17 5 horizontals & 5 diagonals
    {22, 2, 0, 30, 4},      // 18 2 horizontals [5 width]
    {15, 30, 0, 50, 4},     // 19 let 30 tiles vanish
    {13, 8, 0, 70, 3},      // 20 bonus: 8 verticals
    {23, 2, 0, 40, 4},      // 21 2 diagonals [4 width]
    {19, 5, 5, 50, 5},      // 22 5 verticals and 5 diagonals
    {20, 5, 200, 50, 5},    // 23 5 diagonals & earn 200 zwonker
    {11, 15, 0, 50, 5},     // 24 make 15 zwonks
    {17, 8, 5, 60, 5},      // 25 8 horizontals & 5 diagonals
    {22, 3, 0, 50, 5},      // 26 3 horizontals [5 width]
    {15, 40, 0, 60, 5},     // 27 let 40 tiles vanish
    {16, 400, 0, 50, 5},    // 28 earn 400 zwonker
    {23, 3, 0, 50, 4},      // 29 3 diagonals [4 width]
    {13, 5, 0, 70, 4},      // 30 bonus: 5 verticals
    {11, 20, 0, 50, 5},     // 31 make 20 zwonks
    {17, 5, 8, 80, 5},      // 32 5 horizontals & 8 diagonals
    {21, 6, 0, 70, 5},      // 33 6 horizontals [4 width]
    {19, 5, 10, 80, 6},     // 34 5 verticals and 10 diagonals
    {15, 50, 0, 70, 6},     // 35 let 50 tiles vanish
    {24, 2, 0, 50, 5},      // 36 2 diagonals [5 width]
    {16, 600, 0, 50, 6},    // 37 earn 600 zwonker
    {12, 20, 0, 80, 7},     // 38 20 horizontals
    {20, 9, 400, 70, 7},    // 39 9 diagonals & earn 400 zwonker
    {13, 3, 0, 70, 4},      // 40 bonus: 3 verticals
    {15, 60, 0, 80, 7},     // 41 let 60 tiles vanish
    {13, 20, 0, 80, 8},     // 42 20 verticals
    {11, 30, 0, 100, 9},    // 43 make 30 zwonks
    {24, 3, 0, 100, 10},    // 44 3 diagonals [5 width]
    {16, 800, 0, 60, 10},   // 45 earn 800 zwonker
    {17, 10, 10, 100, 8},   // 46 10 horizontals & 10 diagonals
    {19, 5, 15, 100, 11},   // 47 5 verticals and 15 diagonals
    {21, 10, 0, 80, 11},    // 48 10 horizontals [4 width]
    {15, 70, 0, 100, 11},   // 49 let 70 tiles vanish
    {13, 2, 0, 70, 5},      // 50 bonus: 2 verticals
    {0, 0, 0, 0, 0},
};

// What counts towards each target, by goal kind 11-24.
const GoalCounting GoalCounts[GOAL_KIND_COUNT] = {
    {ProgressEvent::ZwonksMade, ProgressEvent::NoEvent},          // 11
    {ProgressEvent::Horizontal, ProgressEvent::NoEvent},          // 12
    {ProgressEvent::Vertical, ProgressEvent::NoEvent},            // 13
    {ProgressEvent::Diagonal, ProgressEvent::NoEvent},            // 14
    {ProgressEvent::TileVanished, ProgressEvent::NoEvent},        // 15
    {ProgressEvent::ZwonkerEarned, ProgressEvent::NoEvent},       // 16
    {ProgressEvent::Horizontal, ProgressEvent::Diagonal},         // 17
    {ProgressEvent::Horizontal, ProgressEvent::Vertical},         // 18
    {ProgressEvent::Vertical, ProgressEvent::Diagonal},           // 19
    {ProgressEvent::Diagonal, ProgressEvent::ZwonkerEarned},      // 20
    {ProgressEvent::Horizontal4, ProgressEvent::NoEvent},         // 21
    {ProgressEvent::Horizontal5, ProgressEvent::NoEvent},         // 22
    {ProgressEvent::Diagonal4, ProgressEvent::NoEvent},           // 23
    {ProgressEvent::Diagonal5, ProgressEvent::NoEvent},           // 24
};

// Goal formats: the fourteen English ones, then the German ones, by goal kind.
const char *const GoalFormats[2 * GOAL_KIND_COUNT] = {
    "make %d zwonks",
    "build %d horizontals",
    "build %d verticals",
    "build %d diagonals",
    "let %d tiles vanish",
    "earn %d zwonker",
    "build %d horizontals & %d diagonals",
    "build %d horizontals & %d verticals",
    "build %d verticals and %d diagonals",
    "build %d diagonals & earn %d zwonker",
    "build %d horizontals [4 width]",
    "build %d horizontals [5 width]",
    "build %d diagonals [4 width]",
    "build %d diagonals [5 width]",
    "bilde %d Zwonks",
    "bilde %d Horizontale",
    "bilde %d Vertikale",
    "bilde %d Diagonale",
    "lass %d Quader verschwinden",
    "sammle %d Zwonker",
    "bilde %d Horizontale & %d Diagonale",
    "bilde %d Horizontale & %d Vertikale",
    "bilde %d Vertikale and %d Diagonale",
    "bilde %d Diagonale & sammle %d Zwonker",
    "bilde %d Horizontale [4 lang]",
    "bilde %d Horizontale [5 lang]",
    "bilde %d Diagonale [4 lang]",
    "bilde %d Diagonale [5 lang]",
};

// Headings of the goal strip (English, German). The German ones hold the
// font's umlaut stand-ins and are drawn as plain text, never as formats.
const char *const GoalHeading[2] = {"your task to conclude the mission:", "um die Mission zu erf%llen:"};
const char *const BonusGoalHeading[2] = {"bonus mission; mustn't be fulfilled!",
                                         "Bonus Mission; muss nicht erf%llt werden"};
