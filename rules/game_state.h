// The mode and the one record of the game in progress.
#pragma once

#include <cstdint>

// Stored as a 32-bit value (the saved game holds it as one).
enum class GameMode : int32_t { NoGame = 0, Mission = 1, Zwonker = 2, Maniac = 3, RestoredMission = 4 };

enum { STAT_COUNT = 12, STAT_WEIGHTED = 10, STAT_FALLS = 11 };

struct Statistics {
    int32_t counter[STAT_COUNT];  // 1-9 zwonk kinds, 10 weighted total, 11 falls
};

struct GameState {
    int32_t missionNumber;
    int32_t score;
    int32_t zwonkerTotal;
    int32_t goalKind;
    int32_t target1;
    int32_t target2;      // zwonker mode: taxedTiles
    int32_t progress1;    // zwonker mode: tax; maniac mode: tilesSaved
    int32_t progress2;    // zwonker mode: property; maniac mode: colourLevel
    int32_t missionTiles;
    int32_t missionColours;
    Statistics statistics;
    int8_t bankruptPending;
    int8_t bonusTileRequested;
    int32_t chainMultiplier;
    int32_t matchesFound;
    int32_t noTileCountdown;
    int8_t bonusMissionFinished;
    int8_t allMissionsDone;
};

extern GameMode gameMode;
extern GameState game;

// The fields that change their meaning with the mode.
inline int32_t &taxedTiles() { return game.target2; }
inline int32_t &tax() { return game.progress1; }
inline int32_t &tilesSaved() { return game.progress1; }
inline int32_t &property() { return game.progress2; }
inline int32_t &colourLevel() { return game.progress2; }

inline bool isBonusMission(int missionNumber) { return missionNumber % 10 == 0; }
