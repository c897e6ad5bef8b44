// Whole runs of the robot player through the real game flow, each from a
// fresh program state in a folder of its own and with a fixed seed: one
// mission from its start (a saved game written with the mission, restored
// through the menu as a player restores it), a whole mission game from
// mission 1 to the final congratulation and the high-score entry, and an
// endless game. Used by the simulation tests and by the sweep of
// bench/robot_sweep.sh.
#pragma once

#include "rules/game_state.h"

// How a run ended.
enum class RunEnd {
    Accomplished,   // the mission (or, for a whole game, all fifty) accomplished
    TilesMissed,    // one tile more fell than the lights allowed
    NoMoreTiles,    // the supply ran out with the goal unmet
    BinOverload,    // a full bin
    Bankrupt,       // zwonker mode: property below 0
    TimedOut,       // still playing when the run's time was up
    Reached,        // an endless game reached what was asked of it
};
const char *runEndName(RunEnd end);

// What the saved game of a mission's start holds besides the mission.
enum { MISSION_START_LIGHTS = 3 };   // the lights of a new game, all lit
int missionStartScore(int mission);  // the missions bonuses of the missions before

struct MissionRun {
    RunEnd end;
    long playedMs;     // simulated ms from the end of the waiting panel to the success sequence (or the end)
    int restoredMission;   // the mission the restore started
    int restoredScore;     // the score it started with
    int tilesLeft;     // tiles still undealt when the run ended
    bool congratulated;   // after mission 50: the final congratulation came
    int progress[2];   // the goal's two counters and targets, last seen in play
    int target[2];
    int statistics[STAT_COUNT];   // the zwonk statistics, last seen in play
};
// Plays the given mission from its start until it is accomplished, the game
// ends, or limitMs of simulated play have passed.
MissionRun playMissionFromStart(int mission, unsigned seed, long limitMs);

struct WholeGameRun {
    RunEnd end;
    int missionsAccomplished;
    long playedMs;
    bool congratulated;   // the final congratulation after mission 50 was shown
    int place;            // the place the game took in the missions' table, 0 if none
    long tableScore;      // the score and the mission stored there
    int tableMission;
    long finalScore;      // game.score when the game ended
    long expectedScore;   // the sum of the zwonk rewards and the tallies reported on the way
    int progress[2];      // the last mission's goal counters and targets, last seen in play
    int target[2];
    int tilesLeft;        // its tiles still undealt
};
// A mission game from mission 1 chosen in the menu (or, with a later first
// mission, restored from that mission's start), with the default high-score
// tables, until it ends (after mission 50 the congratulation is sent away
// with a key and a name typed into the table) or limitMs pass. The expected
// score counts the restored score too.
WholeGameRun playWholeGame(unsigned seed, long limitMs, int firstMission = 1);

struct EndlessRun {
    RunEnd end;
    long playedMs;
    int colours;     // colours in the stream when the run ended
    int tilesDealt;
    long score;
};
// An endless game chosen in the menu, until it ends, limitMs pass or (maniac
// mode, stopAtColours above 0) the stream plays with that many colours.
EndlessRun playEndlessGame(GameMode mode, unsigned seed, long limitMs, int stopAtColours);
