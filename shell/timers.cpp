// The two timer callbacks only touch these counters; every loop polls them.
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

void MillisecondTick()
{
    inputTimer = inputTimer + 1;
    frameTimer = frameTimer + 1;
    animTimer = animTimer + 1;
    panelTimer = panelTimer + 1;
    stepTimer = stepTimer + 1;
    waitTimer = waitTimer + 1;
}
END_OF_FUNCTION(MillisecondTick)

void TenthTick()
{
    if (scoringCountdown != 0)
        scoringCountdown = scoringCountdown - 1;
    tenthsCounter = tenthsCounter + 1;
}
END_OF_FUNCTION(TenthTick)

int framePeriod()
{
    return 1000 / framesPerSecond();
}

void waitMs(int milliseconds, FrameKind frameKind)
{
    waitTimer = 0;
    while (waitTimer < milliseconds) {
        if (frameKind != FrameKind::NoFrame)
            composeFrame(frameKind);
        platformIdle();
    }
}
