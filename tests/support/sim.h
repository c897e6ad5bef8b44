// The simulated platform: simulated milliseconds, scripted keys, recorded
// sound and presentations, a memory bitmap for the screen.
#pragma once

#include <allegro.h>
#include <functional>

enum { SIM_MAX_EVENTS = 4096, SIM_MAX_SOUNDS = 4096, SIM_MAX_PRESENTS = 4096, SIM_MAX_FADES = 256 };

struct SimSound {
    long at;        // simulated millisecond
    int index;      // data-file object; -1 for stopMidi
    int volume;
    int pan;
    int frequency;
    int loop;
    int midi;       // 1 for a tune
};

// A palette fade (instant on simulated time).
struct SimFade {
    long at;
    int in;         // 1 fade in, 0 fade out
    int speed;
};

extern long simNow;                 // simulated milliseconds since simReset
extern BITMAP *simScreen;           // 1024 x 768, what presentFrame shows
extern int simPresentCount;
extern long simPresentTimes[SIM_MAX_PRESENTS];
extern int simSoundCount;
extern SimSound simSounds[SIM_MAX_SOUNDS];
extern int simIdleCalls;
extern int simFadeCount;
extern SimFade simFades[SIM_MAX_FADES];
extern int simDigitalVolume;        // the last setVolume; -1 before the first
extern int simMidiVolume;

// Back to time 0, keys up, no script, nothing recorded.
void simReset();

// Scripted keys: at the given simulated millisecond the key goes down (and,
// for a press, its code is typed into the buffer) or up.
void simPressAt(long at, int scancode, int ascii = 0);
void simReleaseAt(long at, int scancode);
// Press now and release after the given time.
void simTap(int scancode, long holdMs = 20, int ascii = 0);
// The simulated gamepad: at the given millisecond the input (a PadInput of
// shell/gamepad.h) goes down or up.
void simPadAt(long at, int input, int down);
// Set the held state directly (for a robot player driving from the tick hook).
void simSetKey(int scancode, int down);

// Called once per simulated millisecond after the counters advanced.
typedef void (*SimTickHook)();
void simSetTickHook(SimTickHook hook);

// Called at every presentation, after the frame went to the screen, and at
// every sound started or stopped, after it was recorded (the sound hook sees
// them all, however many there were). simReset clears both.
void simSetPresentHook(std::function<void()> hook);
void simSetSoundHook(std::function<void(const SimSound &)> hook);

// Stops simulated time from running away: platformIdle aborts the test
// process with a message if simNow passes this limit (0: no limit).
void simSetTimeLimit(long limitMs);

// Runs platformIdle n times.
void simAdvance(long ms);

// Sounds played with the given index since simReset (only the first
// SIM_MAX_SOUNDS of all are kept).
int simSoundsOf(int index);
// Samples played with the given data-file index since simReset, counted
// however many sounds there were.
int simSamplesPlayed(int index);
