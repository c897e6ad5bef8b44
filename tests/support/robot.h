// A robot player for the simulation tests. From the simulated tick hook it
// reads the ramp, the paddle, the bin and the game record, and holds the bound
// keys as a player would: it moves the paddle under arriving tiles and drops
// them where they build towards the mission's goal.
#pragma once

struct RobotReport {
    int drops;            // drop keys held down
    int highestMission;   // highest missionNumber seen
    int lostByMisses;     // times the allowance was seen at 0
    int gamesStarted;     // games seen starting
};

extern RobotReport robotReport;

// Installs the robot as the tick hook. With catching false it holds no key at
// all, so the tiles fall past the paddle once it is full.
void robotStart(bool catching);
void robotStop();

// Called by the robot on every tick after it has chosen its keys; a test uses
// it to end the game (for instance by pausing) once it has seen enough.
typedef void (*RobotWatcher)();
void robotSetWatcher(RobotWatcher watcher);

// The column the robot would drop a tile of this code into, or 0 when every
// column is full. Exposed for the tests of the robot itself.
int robotChooseColumn(int code);
