// Timers, waitMs and frame pacing on simulated time.
#include <gtest/gtest.h>

#include "flow/settings.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"

class Timing : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
    }
};

TEST_F(Timing, WaitWithoutFramesDrawsNothing)
{
    waitMs(500, FrameKind::NoFrame);
    EXPECT_EQ(simNow, 500);
    EXPECT_EQ(simPresentCount, 0);
}

// Every millisecond counter advances by one a tick, from wherever a loop set
// it; the tenths advance every hundredth tick.
TEST_F(Timing, CallbacksAdvanceEveryCounter)
{
    volatile int *const counters[] = {&inputTimer, &frameTimer, &animTimer, &panelTimer, &stepTimer, &waitTimer};
    const char *const names[] = {"inputTimer", "frameTimer", "animTimer", "panelTimer", "stepTimer", "waitTimer"};
    for (int i = 0; i < 6; i++)
        *counters[i] = 100 * i;
    panelTimer = 10101;   // the main menu's preset
    stepTimer = 59;       // the accel key's preset
    tenthsCounter = 0;
    simAdvance(250);
    const int want[] = {250, 350, 450, 10351, 309, 750};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(*counters[i], want[i]) << names[i];
    EXPECT_EQ(tenthsCounter, 2);
}

TEST_F(Timing, ScoringCountdownRunsDownToZeroAndStays)
{
    scoringCountdown = 15;
    simAdvance(1499);
    EXPECT_EQ(scoringCountdown, 1);
    simAdvance(1);
    EXPECT_EQ(scoringCountdown, 0);
    simAdvance(1000);
    EXPECT_EQ(scoringCountdown, 0);
    EXPECT_EQ(tenthsCounter, 25);
}

// A loop calling composeFrame continuously presents once per period + 1 ms,
// since the counter must exceed the period.
TEST_F(Timing, PacingPresentsEveryPeriodPlusOne)
{
    struct Case { int fps; int period; long interval; };
    const Case cases[] = {{20, 50, 51}, {127, 7, 8}, {1, 1000, 1001}, {0, 1000, 1001}, {-5, 1000, 1001}};
    for (const Case &c : cases) {
        zwonkTestResetState();
        settings.FPS = (int8_t)c.fps;
        EXPECT_EQ(framePeriod(), c.period) << "FPS " << c.fps;
        while (simPresentCount < 6) {
            composeFrame(FrameKind::Game);
            platformIdle();
        }
        for (int i = 2; i < 6; i++)
            EXPECT_EQ(simPresentTimes[i] - simPresentTimes[i - 1], c.interval) << "FPS " << c.fps;
    }
}

TEST_F(Timing, ComposesOnceAfterEachPresentation)
{
    frameTimer = 51;
    composeFrame(FrameKind::Game);           // presents
    EXPECT_EQ(simPresentCount, 1);
    EXPECT_TRUE(frameDue);
    composeFrame(FrameKind::Game);           // composes
    EXPECT_FALSE(frameDue);
    composeFrame(FrameKind::Game);           // nothing to do
    EXPECT_FALSE(frameDue);
    EXPECT_EQ(simPresentCount, 1);
}

TEST_F(Timing, WaitWithFramesComposesAndPresents)
{
    waitMs(1000, FrameKind::GameWithPanel);
    EXPECT_EQ(simNow, 1000);
    EXPECT_EQ(simPresentCount, 19);   // every 51 ms
}
