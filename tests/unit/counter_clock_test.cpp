// The counters derived from a monotonic clock, driven by a clock the test
// sets: presets and resets, reads between whole milliseconds, the tenths on
// their 100 ms boundaries, and the moments the idle call sleeps until.
#include <gtest/gtest.h>

#include "flow/settings.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"

static long long fakeNow = 0;   // microseconds

static long long fakeClock()
{
    return fakeNow;
}

class CounterClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        fakeNow = 5000000;   // any start: the tenths count from here
        startCounterClock(fakeClock);
    }
    void TearDown() override { startCounterClock(NULL); }

    // Moves the clock to start + us and lets the counters follow.
    void at(long long us)
    {
        fakeNow = 5000000 + us;
        updateCounters();
    }
};

// Each counter reads what it was set to plus the whole milliseconds since it
// was set, however the updates fall; the others run on meanwhile.
TEST_F(CounterClockTest, CountersReadTheirValuePlusTheMillisecondsSince)
{
    struct Step { long long at; volatile int *counter; int set; };
    // Updates every 0.7 ms; four counters set at different moments.
    const Step sets[] = {
        {0, &inputTimer, 0},      {1400, &stepTimer, 59},  {2100, &panelTimer, 10101},
        {35000, &animTimer, 0},   {35700, &inputTimer, 7},
    };
    for (long long t = 0; t < 100100; t += 700) {
        at(t);
        for (const Step &step : sets)
            if (step.at == t)
                *step.counter = step.set;
    }
    // Read at 100.1 ms after the start; each counts from the update that
    // noticed its setting, 0.7 ms after it.
    struct Want { volatile int *counter; const char *name; int value; };
    const Want want[] = {
        {&inputTimer, "inputTimer", 7 + (100100 - 36400) / 1000},
        {&stepTimer, "stepTimer", 59 + (100100 - 2100) / 1000},
        {&panelTimer, "panelTimer", 10101 + (100100 - 2800) / 1000},
        {&animTimer, "animTimer", (100100 - 35700) / 1000},
        {&frameTimer, "frameTimer", 100},
        {&waitTimer, "waitTimer", 100},
    };
    at(100100);
    for (const Want &w : want)
        EXPECT_EQ(*w.counter, w.value) << w.name;
}

// A read between two whole milliseconds keeps the part not yet counted: a
// counter never loses the remainder to frequent updates.
TEST_F(CounterClockTest, ReadsBetweenMillisecondsCarryTheRemainder)
{
    struct Read { long long at; int frame; };
    const Read reads[] = {{999, 0}, {1000, 1}, {1999, 1}, {2500, 2}, {2999, 2}, {3000, 3}, {10400, 10}};
    for (const Read &r : reads) {
        at(r.at);
        EXPECT_EQ(frameTimer, r.frame) << "at " << r.at << " us";
    }
    // A long sleep is counted whole.
    at(1510400);
    EXPECT_EQ(frameTimer, 1510);
}

// The tenths fall every 100 ms from the start, whenever a counter was set:
// tenthsCounter rolls on each boundary, scoringCountdown runs down to 0 and
// stays there.
TEST_F(CounterClockTest, TenthsRollOnTheirBoundaries)
{
    at(30000);
    tenthsCounter = 0;
    scoringCountdown = 3;
    struct Read { long long at; int tenths; int countdown; };
    const Read reads[] = {
        {99999, 0, 3}, {100000, 1, 2}, {150000, 1, 2}, {250000, 2, 1},
        {300000, 3, 0}, {400000, 4, 0}, {1300000, 13, 0},
    };
    for (const Read &r : reads) {
        at(r.at);
        EXPECT_EQ(tenthsCounter, r.tenths) << "at " << r.at << " us";
        EXPECT_EQ(scoringCountdown, r.countdown) << "at " << r.at << " us";
    }
    // Several boundaries in one update count one tick each.
    scoringCountdown = 15;
    at(1350000);
    at(2050000);
    EXPECT_EQ(scoringCountdown, 8);
    EXPECT_EQ(tenthsCounter, 20);
}

// A counter the game sets misses no tick the others get and gets none
// before its setting.
TEST_F(CounterClockTest, SettingOneCounterLeavesTheOthersRunning)
{
    at(60500);
    EXPECT_EQ(stepTimer, 60);
    stepTimer = 0;     // the stream moved
    at(61000);
    EXPECT_EQ(stepTimer, 0);
    EXPECT_EQ(inputTimer, 61);
    at(61999);
    EXPECT_EQ(stepTimer, 0);    // counting from the update that noticed it
    at(62000);
    EXPECT_EQ(stepTimer, 1);
    EXPECT_EQ(inputTimer, 62);
    tenthsCounter = 5;   // set just before a boundary: the boundary counts from here
    at(100000);
    EXPECT_EQ(tenthsCounter, 5);
    at(200000);
    EXPECT_EQ(tenthsCounter, 6);
    EXPECT_EQ(stepTimer, 139);
}

// The moment the idle call may sleep until: the first of the frame falling
// due, the stream's movement pass, the running wait's end and the next tenth;
// the update's own moment when a watched counter crossed since the pass began.
TEST_F(CounterClockTest, NextEventIsTheFirstWatchedCrossing)
{
    settings.FPS = 20;   // frames when frameTimer exceeds 50
    struct Case {
        const char *name;
        int frame, step;
        long long want;   // microseconds after the update at 10 ms
    };
    const Case cases[] = {
        {"frame first", 20, 0, 31000},
        {"stream first", 0, 50, 11000},
        {"frame crossed unseen", 51, 0, 0},
        {"stream crossed unseen", 0, 61, 0},
    };
    for (const Case &c : cases) {
        zwonkTestResetState();
        settings.FPS = 20;
        fakeNow = 5000000;
        startCounterClock(fakeClock);
        at(10000);
        counterPassBegins();
        frameTimer = c.frame;
        stepTimer = c.step;
        at(10000);
        EXPECT_EQ(nextCounterEvent() - fakeNow, c.want) << c.name;
    }
    // A crossing the pass already saw (a loop that does not present, a
    // stream standing still in the pause) is no reason to wake.
    at(200000);
    counterPassBegins();
    at(200500);
    EXPECT_GT(frameTimer, 51);
    EXPECT_GT(stepTimer, 61);
    EXPECT_EQ(nextCounterEvent(), 5000000 + 300000);
    // A tenth that fell since the pass began: at once.
    at(300000);
    EXPECT_EQ(nextCounterEvent(), fakeNow);
}

// Inside waitMs the idle call knows when the wait ends: the moment its
// counter reaches the time, and no longer once the wait returned.
static long long waitEventIn = -1;

static void noteWaitEvent()
{
    if (waitEventIn < 0) {
        updateCounters();   // the simulated tick moved the counters: they count from here
        waitEventIn = nextCounterEvent() - counterClockNow();
        waitTimer = 1000;   // and the wait is over
    }
}

TEST_F(CounterClockTest, RunningWaitEndsOnItsMillisecond)
{
    at(10000);
    counterPassBegins();
    waitEventIn = -1;
    simSetTickHook(noteWaitEvent);
    waitMs(40, FrameKind::NoFrame);
    simSetTickHook(NULL);
    // After one tick of the wait: 39 ms to go, before the frame (50) and the tenth (90).
    EXPECT_EQ(waitEventIn, 39000);
    at(10000);
    counterPassBegins();
    waitTimer = 0;
    frameTimer = 0;
    stepTimer = 0;
    at(10000);
    EXPECT_EQ(nextCounterEvent() - fakeNow, 51000);   // the wait's target is gone: the frame
}
