// A robot player for the simulation tests. From the simulated tick hook it
// reads the ramp, the paddle, the bin and the game record, and holds the bound
// keys as a player would: it moves the paddle under arriving tiles, drops each
// tile where it does most for the mission's goal (trying every column on a
// copy of the bin with the game's own zwonk detection), throws back tiles that
// would only spoil the bin, and hurries the ramp with the accel key while it
// has nothing else to do. In the endless modes, which have no goal, it plays
// for any zwonk that keeps the bin clear and, in zwonker mode, for what earns
// zwonker and lowers the tax; it never hurries their ramp. A waiting panel
// before a game or a mission it sends away with Enter.
#pragma once

#include <functional>

struct RobotReport {
    int drops;            // drops fired
    int throws;           // throw-backs fired
    int highestMission;   // highest missionNumber seen
    int gamesStarted;     // games seen starting
    int falls;            // tiles that fell past the paddle
    int lostByMisses;     // games ended by the allowance running out
    int lostByFullBin;    // games ended by a full bin
    int lostByNoTiles;    // missions that ran out of tiles with the goal unmet
};

extern RobotReport robotReport;

// Installs the robot as the tick hook. With catching false it holds no key at
// all, so the tiles fall past the paddle once it is full.
void robotStart(bool catching);
void robotStop();
// Lets go of every key and holds none from now on, the tick hook staying in
// place (its watcher still called): for a watcher that ends the game.
void robotHandsOff();
// From now on the robot makes no more zwonks: it goes on catching, throws back
// every tile it can and keeps the others (the joker, or a tile whose throw
// zwonker mode's property can no longer pay for) on the paddle.
void robotStopZwonking();

// Called by the robot on every tick after it has chosen its keys; a test uses
// it to end the game (for instance by pausing) once it has seen enough.
// A lambda may capture the test's own variables; robotStop drops it.
typedef std::function<void()> RobotWatcher;
void robotSetWatcher(RobotWatcher watcher);

// What the robot would do with the paddle's top tile on the present bin:
// drop it into a column (1-5), throw it back, or nothing (no tile, or no
// column with room and no throw possible). Exposed for the tests of the
// robot itself.
struct RobotMove {
    int column;       // 0 unless dropping
    bool throwBack;
};
RobotMove robotPlanTop();
