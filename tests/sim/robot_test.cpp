// Whole games through the real game flow and play loop, played by the robot.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <cstring>

#include "flow/game_flow.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "support/robot.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// Ends the game from the pause: ESC opens it and, still held, abandons the
// game, which ends the flow. A game that goes on too long is ended the same
// way, so a robot that gets stuck fails the test instead of hanging it.
const long GiveUpMs = 400000;
long quitAt = -1;
void quitWhenAsked()
{
    if (quitAt < 0 && simNow > GiveUpMs)
        quitAt = simNow;
    if (quitAt < 0 || simNow < quitAt)
        return;
    simSetKey(KEY_ESC, 1);
}

}  // namespace

class Robot : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        // The stream keeps some counters for the whole run; start from a
        // fresh program so the seeded game is the same whatever ran before.
        TileStream = TileStreamRecord{};
        memset(rampSlots, 0, sizeof rampSlots);
        memset(&paddle, 0, sizeof paddle);
        resetPaddle();
        quitAt = -1;
    }
    void TearDown() override
    {
        robotStop();
        simSetKey(KEY_ESC, 0);
        zwonkTestResetState();
    }
};

TEST_F(Robot, AccomplishesTheFirstThreeMissionsInOneGame)
{
    srand(6);
    simSetTimeLimit(2 * GiveUpMs);
    robotStart(true);
    robotSetWatcher([] {
        if (game.missionNumber >= 4 && quitAt < 0)
            quitAt = simNow;
        quitWhenAsked();
    });
    runGameFlow();
    EXPECT_EQ(robotReport.highestMission, 4) << "quit at " << quitAt << " ms";
    EXPECT_EQ(robotReport.gamesStarted, 1);
    EXPECT_EQ(robotReport.lostByMisses, 0);
    EXPECT_GE(robotReport.drops, 40 - 10);
    EXPECT_EQ(gameMode, None);
    printf("missions 1-3 took %ld simulated ms, %d drops\n", quitAt, robotReport.drops);
}

// A robot that stops catching: the paddle fills in its lane, every other tile
// falls, and the fourth miss ends the game; the flow starts the next one.
TEST_F(Robot, LosesByMissesWhenItStopsCatching)
{
    srand(99);
    simSetTimeLimit(2 * GiveUpMs);
    robotStart(false);
    robotSetWatcher([] {
        if (robotReport.lostByMisses == 1 && robotReport.gamesStarted == 2 && quitAt < 0)
            quitAt = simNow + 500;
        quitWhenAsked();
    });
    runGameFlow();
    EXPECT_EQ(robotReport.lostByMisses, 1);
    EXPECT_EQ(robotReport.gamesStarted, 2);
    EXPECT_EQ(robotReport.highestMission, 1);
    EXPECT_EQ(dropAllowance(ALLOWANCE_QUERY), 3);   // the new game has its lights again
    EXPECT_GE(game.statistics.counter[11], 0);
}

TEST_F(Robot, DISABLED_Survey)
{
    int reach4 = 0, sumHighest = 0, sumFalls = 0;
    int first = getenv("SEED_FIRST") ? atoi(getenv("SEED_FIRST")) : 1;
    int last = getenv("SEED_LAST") ? atoi(getenv("SEED_LAST")) : 40;
    for (int seed = first; seed <= last; seed++) {
        zwonkTestResetState();
        quitAt = -1;
        srand(seed);
        simSetTimeLimit(2 * 3000000);
        robotStart(true);
        robotSetWatcher([] {
            if ((robotReport.gamesStarted >= 2 || simNow > 3000000) && quitAt < 0)
                quitAt = simNow;
            if (quitAt >= 0)
                simSetKey(KEY_ESC, 1);
        });
        runGameFlow();
        robotStop();
        simSetKey(KEY_ESC, 0);
        printf("seed %2d: mission %2d, falls %d, drops %d throws %d, misses-lost %d fullbin %d notiles %d, %ld s\n", seed,
               robotReport.highestMission, robotReport.falls, robotReport.drops, robotReport.throws, robotReport.lostByMisses, robotReport.lostByFullBin,
               robotReport.lostByNoTiles, quitAt / 1000);
        reach4 += robotReport.highestMission >= 4;
        sumHighest += robotReport.highestMission;
        sumFalls += robotReport.falls;
    }
    printf("reach 4: %d/40, mean highest %.2f, falls %d\n", reach4, sumHighest / 40.0, sumFalls);
}
