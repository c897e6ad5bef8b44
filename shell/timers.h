// Counters advanced by the two timer callbacks, the wait and the frame period.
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

void MillisecondTick();   // every 1 ms
void TenthTick();         // every 100 ms

// Milliseconds between presented frames: 1000 / FPS, with FPS below 1 taken as 1.
int framePeriod();

// Waits the given time, composing frames of the given kind; FrameKind::NoFrame
// draws nothing.
void waitMs(int milliseconds, FrameKind frameKind);
