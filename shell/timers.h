// The counters every loop polls, the wait and the frame period. On the real
// platform the counters are derived from a monotonic clock: the platform's
// idle call (and its keyboard reads) bring them up to date, so a counter set
// to a value reads that value plus the whole milliseconds since. The
// simulated platform advances them with the two ticks instead.
#pragma once

#include "shell/compositor.h"

extern volatile int inputTimer;
extern volatile int frameTimer;
extern volatile int animTimer;
extern volatile int panelTimer;
extern volatile int stepTimer;
extern volatile int waitTimer;
extern volatile int scoringCountdown;
extern volatile int tenthsCounter;

void MillisecondTick();   // every 1 ms: the six millisecond counters
void TenthTick();         // every 100 ms: scoringCountdown and tenthsCounter

// The tile stream moves when stepTimer exceeds this.
enum { STEP_TIMER_PASS_MS = 60 };

// A monotonic clock in microseconds.
typedef long long (*MonotonicClock)();

// From now on the counters follow the clock: every call of updateCounters
// adds the whole milliseconds elapsed since a counter last changed (carrying
// the remainder) and applies one tenth tick for every 100 ms boundary since
// start passed. A counter the game wrote since the last update counts from
// that update. NULL stops following.
void startCounterClock(MonotonicClock clock);
void updateCounters();

// The clock time of the last update.
long long counterClockNow();

// After an update: the earliest clock moment at which a watched comparison
// changes its outcome (a frame falls due, the running wait ends, the tile
// stream moves, a tenth passes), or the moment of the update itself when one
// changed since the last call of counterPassBegins.
long long nextCounterEvent();

// Notes the counter values a polling pass is about to read.
void counterPassBegins();

// The clock moment at which inputTimer next goes up by one.
long long nextInputTimerStep();

// Milliseconds between presented frames: 1000 / FPS, with FPS below 1 taken as 1.
int framePeriod();

// Waits the given time, composing frames of the given kind; FrameKind::NoFrame
// draws nothing.
void waitMs(int milliseconds, FrameKind frameKind);
