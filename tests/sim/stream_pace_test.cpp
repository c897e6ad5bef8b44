// The tile stream at its real pace, on simulated time: how long a tile takes
// down the ramp, how the accel key hurries it, and a robot player catching.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <set>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/playfield_test_art.h"

// Drives the tile stream through a hand-written play loop and checks its timing in simulated
// milliseconds. Each test starts a mission and then repeats the fixture's loop pass, which steps
// the stream, composes a frame, handles the accel key and idles so that the clock moves on. The
// tests share the game's global timers, paddle and ramp slots, so the fixture resets that state
// before each one.
class StreamPace : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        TileStream = TileStreamRecord();
        simSetTimeLimit(600000);
    }
    void TearDown() override { restoreArt(); }

    void startMission(int number, int tiles, int colours) { startTestMission(number, tiles, colours); }
    // One pass of a play loop: step, compose, the accel key as the game loop
    // handles it, idle.
    static bool loopPass()
    {
        // Read before the step, which is what uses the timer up; asked afterwards, it could no
        // longer tell that a move was due.
        bool moved = stepTimer > 60;
        stepTileStream();
        composeFrame(FrameKind::Game);
        if (keyDown(keyBindings.keys[KEY_ACTION_ACCEL]) && inputTimer > 7) {
            // Two ticks short of the 61 that a move needs. The inputTimer reset allows this once
            // per 8 ms, so moves follow at that same spacing.
            stepTimer = 59;
            inputTimer = 0;
        }
        platformIdle();
        return moved;
    }
};

TEST_F(StreamPace, DealtTileNeedsAboutSixSecondsToThePaddle)
{
    std::set<int> passCounts;
    for (int seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        zwonkTestResetState();
        srand(seed);
        startMission(10, 1, 1);
        while (TileStream.supplyCount != 0)
            loopPass();
        long dealt = simNow;
        paddle.lane = rampSlots[0].lane;
        // The 20 s bound makes a tile that never lands fail the count check below instead of
        // looping on.
        while (paddle.count == 0 && simNow - dealt < 20000)
            loopPass();
        ASSERT_EQ(paddle.count, 1);
        int passes = TileStream.stepsSinceSpawn;
        EXPECT_GE(passes, 93);
        EXPECT_LE(passes, 97);
        // At 61 ms a pass, 93 to 97 passes are 5673 to 5917 ms.
        EXPECT_NEAR(simNow - dealt, passes * 61, 61);
        passCounts.insert(passes);
    }
    EXPECT_GE(passCounts.size(), 3u) << "the start frame is random";
}

TEST_F(StreamPace, AccelMakesAPassEveryEightMilliseconds)
{
    struct Case { bool accel; int interval; };
    const Case cases[] = {{false, 61}, {true, 8}};
    for (const Case &k : cases) {
        zwonkTestResetState();
        startMission(10, 3, 1);
        simSetKey(keyBindings.keys[KEY_ACTION_ACCEL], k.accel);
        long last = -1;
        int passes = 0;
        while (passes < 40) {
            long now = simNow;
            if (!loopPass())
                continue;
            // The first intervals depend on where the timers stood at the start, so comparison
            // begins with the fourth move.
            if (last >= 0 && passes > 2) {
                EXPECT_EQ(now - last, k.interval) << (k.accel ? "accel" : "normal");
            }
            last = now;
            passes++;
        }
    }
}

// A robot player standing under the lowest tile on the ramp catches every tile.
static void followLowestTile()
{
    int lowest = 0;
    for (const RampSlot &s : rampSlots) {
        // With no slot above 0 the paddle keeps its lane; on a tie the earlier slot wins.
        if (s.pos > lowest) {
            lowest = s.pos;
            paddle.lane = s.lane;
        }
    }
}

TEST_F(StreamPace, TilesComeDownTheLanesOntoThePaddle)
{
    useTestArt();
    srand(5);
    redrawRamp();
    startMission(1, 40, 4);
    simSetTickHook(followLowestTile);
    int missed = 0;
    int caught = 0;
    int lastCount = 0;
    while (simNow < 90000) {
        loopPass();
        for (const MissedFlightRecord &f : MissedFlight)
            missed += f.speed != 0;
        if (paddle.count > lastCount)
            caught += paddle.count - lastCount;
        if (paddle.count >= 4)
            paddle.count = 0;   // the tiles go into the bin
        // Taken after the emptying, so the next catch counts as a rise from 0 to 1; a remembered 4
        // would hide it.
        lastCount = paddle.count;
        if (simNow == 20000)
            zwonkSaveBitmap("stream-20s", simScreen);
    }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(caught, 40);
    EXPECT_EQ(TileStream.supplyCount, 0);
    EXPECT_TRUE(rampDrained);
}
