// The counters every loop polls. The simulated platform advances them with
// the two ticks; the real one derives them from a monotonic clock.
#include "shell/timers.h"

#include "flow/settings.h"
#include "shell/compositor.h"
#include "shell/platform.h"

volatile int inputTimer = 0;
volatile int frameTimer = 0;
volatile int animTimer = 0;
volatile int panelTimer = 0;
volatile int stepTimer = 0;
volatile int waitTimer = 0;
volatile int scoringCountdown = 0;
volatile int tenthsCounter = 0;

enum { MsCounters = 6, InputIndex = 0, FrameIndex = 1, StepIndex = 4, WaitIndex = 5 };
enum { MicrosPerMs = 1000, MicrosPerTenth = 100000 };

static volatile int *const msCounters[MsCounters] = {&inputTimer, &frameTimer, &animTimer,
                                                     &panelTimer, &stepTimer,  &waitTimer};

static int addWrapping(int value, long long delta)
{
    return (int)((unsigned)value + (unsigned)delta);
}

static void countDownTenths(int steps)
{
    for (int i = 0; i < steps; i++)
        if (scoringCountdown != 0)
            scoringCountdown = scoringCountdown - 1;
}

void MillisecondTick()
{
    inputTimer = inputTimer + 1;
    frameTimer = frameTimer + 1;
    animTimer = animTimer + 1;
    panelTimer = panelTimer + 1;
    stepTimer = stepTimer + 1;
    waitTimer = waitTimer + 1;
}

void TenthTick()
{
    countDownTenths(1);
    tenthsCounter = tenthsCounter + 1;
}

// The clock the counters follow, and what the last update left in them.
struct CounterClock {
    MonotonicClock clock;
    long long epoch;                 // tenths fall on epoch + k * 100 ms
    long long lastUpdate;
    long long base[MsCounters];      // when each counter took its present whole value
    int stored[MsCounters];          // the value the last update left
    int storedCountdown;
    int storedTenths;
    int seen[MsCounters];            // the values the running pass started with
    int seenCountdown;
    int seenTenths;
};

static CounterClock counterClock;

// The target of the running wait (waitTimer reaching it ends the wait), or -1.
static int waitTarget = -1;

static void noteStored()
{
    CounterClock &c = counterClock;
    for (int i = 0; i < MsCounters; i++)
        c.stored[i] = *msCounters[i];
    c.storedCountdown = scoringCountdown;
    c.storedTenths = tenthsCounter;
}

void counterPassBegins()
{
    CounterClock &c = counterClock;
    for (int i = 0; i < MsCounters; i++)
        c.seen[i] = *msCounters[i];
    c.seenCountdown = scoringCountdown;
    c.seenTenths = tenthsCounter;
}

void startCounterClock(MonotonicClock clock)
{
    CounterClock &c = counterClock;
    c.clock = clock;
    if (clock == NULL)
        return;
    long long now = clock();
    c.epoch = now;
    c.lastUpdate = now;
    for (int i = 0; i < MsCounters; i++)
        c.base[i] = now;
    noteStored();
    counterPassBegins();
}

long long counterClockNow()
{
    return counterClock.lastUpdate;
}

void updateCounters()
{
    CounterClock &c = counterClock;
    if (c.clock == NULL)
        return;
    long long now = c.clock();
    if (now < c.lastUpdate)
        now = c.lastUpdate;
    for (int i = 0; i < MsCounters; i++) {
        int value = *msCounters[i];
        if (value != c.stored[i]) {
            // Set by the game since the last update: it counts from now.
            c.base[i] = now;
            continue;
        }
        long long whole = (now - c.base[i]) / MicrosPerMs;
        if (whole > 0) {
            *msCounters[i] = addWrapping(value, whole);
            c.base[i] += whole * MicrosPerMs;
        }
    }
    int tenths = (int)((now - c.epoch) / MicrosPerTenth - (c.lastUpdate - c.epoch) / MicrosPerTenth);
    if (tenths > 0) {
        if (scoringCountdown == c.storedCountdown)
            countDownTenths(tenths);
        if (tenthsCounter == c.storedTenths)
            tenthsCounter = addWrapping(tenthsCounter, tenths);
    }
    c.lastUpdate = now;
    noteStored();
}

// When counter i reaches target: the update's moment when the running pass
// has not seen it there yet, the future moment when below, never when the
// pass already saw it at or past the target.
static long long reaches(int i, long long target, long long never)
{
    const CounterClock &c = counterClock;
    int value = *msCounters[i];
    if (value >= target)
        return c.seen[i] >= target && c.seen[i] <= value ? never : c.lastUpdate;
    return c.base[i] + (target - value) * MicrosPerMs;
}

static long long earlier(long long a, long long b)
{
    return a < b ? a : b;
}

long long nextCounterEvent()
{
    const CounterClock &c = counterClock;
    if (scoringCountdown != c.seenCountdown || tenthsCounter != c.seenTenths)
        return c.lastUpdate;
    const long long never = c.lastUpdate + 3600LL * 1000 * MicrosPerMs;
    long long next = c.epoch + ((c.lastUpdate - c.epoch) / MicrosPerTenth + 1) * MicrosPerTenth;
    next = earlier(next, reaches(FrameIndex, (long long)framePeriod() + 1, never));
    next = earlier(next, reaches(StepIndex, (long long)STEP_TIMER_PASS_MS + 1, never));
    if (waitTarget >= 0)
        next = earlier(next, reaches(WaitIndex, waitTarget, never));
    return next;
}

long long nextInputTimerStep()
{
    return counterClock.base[InputIndex] + MicrosPerMs;
}

int framePeriod()
{
    return 1000 / framesPerSecond();
}

void waitMs(int milliseconds, FrameKind frameKind)
{
    // A frame composed here may start a wait of its own (a zwonk's pause).
    int outerTarget = waitTarget;
    waitTimer = 0;
    while (waitTimer < milliseconds) {
        waitTarget = milliseconds;
        if (frameKind != FrameKind::NoFrame)
            composeFrame(frameKind);
        platformIdle();
    }
    waitTarget = outerTarget;
}
