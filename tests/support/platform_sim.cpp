// Simulated platform for the tests: every idle call is one millisecond.
#include "support/sim.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shell/assets.h"
#include "shell/gamepad.h"
#include "shell/platform.h"
#include "shell/timers.h"

// Replaces the platform layer with one whose clock moves only in platformIdle. Each call there
// advances simNow, runs the game's timer ticks, delivers the scripted input that is due and then
// calls the tick hook. Keys and pad inputs end up in the held table, the pad state and a ring
// buffer, which keyDown and readKey consult. Sounds, fades and presentations are stamped with
// simNow in fixed-size arrays for the tests to inspect.
long simNow = 0;
BITMAP *simScreen = NULL;
int simPresentCount = 0;
long simPresentTimes[SIM_MAX_PRESENTS];
int simSoundCount = 0;
SimSound simSounds[SIM_MAX_SOUNDS];
int simIdleCalls = 0;
int simFadeCount = 0;
SimFade simFades[SIM_MAX_FADES];
int simDigitalVolume = -1;
int simMidiVolume = -1;

struct SimEvent {
    long at;
    int scancode;
    int ascii;
    int down;
};

static SimEvent events[SIM_MAX_EVENTS];
static int eventCount = 0;
static int nextEvent = 0;
static char held[KEY_MAX];
static int keyBuffer[64];
static int bufferHead = 0;
static int bufferTail = 0;
static SimTickHook tickHook = NULL;
static std::function<void()> presentHook;
static std::function<void(const SimSound &)> soundHook;
static PadState pad = 0;
static long timeLimit = 0;
static int samplesPlayed[OBJ_COUNT];

static void pushKey(int code)
{
    // One slot stays free, because equal head and tail mean empty. The buffer therefore holds 63
    // keys, and a further one is dropped.
    int next = (bufferTail + 1) % 64;
    if (next == bufferHead)
        return;
    keyBuffer[bufferTail] = code;
    bufferTail = next;
}

// Starts a new scenario, hooks and time limit included. simScreen and the registered exit save
// outlive it.
void simReset()
{
    simNow = 0;
    simPresentCount = 0;
    simSoundCount = 0;
    simIdleCalls = 0;
    simFadeCount = 0;
    simDigitalVolume = simMidiVolume = -1;
    eventCount = 0;
    nextEvent = 0;
    memset(held, 0, sizeof held);
    bufferHead = bufferTail = 0;
    tickHook = NULL;
    presentHook = nullptr;
    soundHook = nullptr;
    pad = 0;
    timeLimit = 0;
    memset(samplesPlayed, 0, sizeof samplesPlayed);
}

// Keeps the script sorted by time; events at the same time keep their order.
static void addEvent(long at, int scancode, int ascii, int down)
{
    if (eventCount >= SIM_MAX_EVENTS)
        return;
    int i = eventCount++;
    // Stopping at nextEvent leaves delivered events in place, so an event dated in the past goes
    // to the front of the pending ones. With 10, 20 and 20 pending, a new 15 lands second and a
    // new 20 last.
    while (i > nextEvent && events[i - 1].at > at) {
        events[i] = events[i - 1];
        i--;
    }
    events[i] = SimEvent{at, scancode, ascii, down};
}

void simPressAt(long at, int scancode, int ascii)
{
    addEvent(at, scancode, ascii, 1);
}

void simReleaseAt(long at, int scancode)
{
    addEvent(at, scancode, 0, 0);
}

// The press arrives with the next idle call. With holdMs 0 or 1 the release arrives in that same
// call, so the key is typed but the tap never shows as held.
void simTap(int scancode, long holdMs, int ascii)
{
    simPressAt(simNow, scancode, ascii);
    simReleaseAt(simNow + holdMs, scancode);
}

// A pad input is kept in the script as scancode -(1 + input).
void simPadAt(long at, int input, int down)
{
    // The 1 keeps input 0 apart from scancode 0, which platformIdle ignores. Input 3 is stored as
    // -4 and decoded as 4 - 1 = 3.
    if (input >= 0 && input < PAD_INPUT_COUNT)
        addEvent(at, -(1 + input), 0, down);
}

static void setPad(int input, int down)
{
    PadState now = down ? pad | (1u << input) : pad & ~(1u << input);
    int typed[PAD_INPUT_COUNT];
    // The typed keys depend on both the old and the new state, so pad is replaced only afterwards.
    int n = padTypedKeys(pad, now, typed, PAD_INPUT_COUNT);
    for (int i = 0; i < n; i++)
        pushKey(typed[i]);
    pad = now;
}

// Acts at once, without the script. Only the change from up to down types a key, so a hook may
// repeat the call every tick without filling the buffer.
void simSetKey(int scancode, int down)
{
    if (scancode > 0 && scancode < KEY_MAX) {
        if (down && !held[scancode])
            pushKey(scancode << 8);
        held[scancode] = down ? 1 : 0;
    }
}

void simSetTickHook(SimTickHook hook)
{
    tickHook = hook;
}

void simSetPresentHook(std::function<void()> hook)
{
    presentHook = std::move(hook);
}

void simSetSoundHook(std::function<void(const SimSound &)> hook)
{
    soundHook = std::move(hook);
}

void simSetTimeLimit(long limitMs)
{
    timeLimit = limitMs;
}

void simAdvance(long ms)
{
    // Stepping through platformIdle, not adding to simNow, lets timers, script and hook run for
    // every millisecond.
    for (long i = 0; i < ms; i++)
        platformIdle();
}

int simSamplesPlayed(int index)
{
    return index >= 0 && index < OBJ_COUNT ? samplesPlayed[index] : 0;
}

// Counts recorded entries only, tunes with the same index included; simSamplesPlayed goes on
// counting when simSounds is full.
int simSoundsOf(int index)
{
    int n = 0;
    for (int i = 0; i < simSoundCount; i++)
        if (simSounds[i].index == index)
            n++;
    return n;
}

static void record(int index, int volume, int pan, int frequency, int loop, int midi)
{
    const SimSound sound{simNow, index, volume, pan, frequency, loop, midi};
    if (simSoundCount < SIM_MAX_SOUNDS)
        simSounds[simSoundCount++] = sound;
    // The hook still hears sounds that no longer fit in the array.
    if (soundHook)
        soundHook(sound);
}

// Start-up: Allegro without a display; the graphics mode and the sound are
// pretend, the screen is a memory bitmap.
int platformInitLibrary()
{
    static int started = 0;
    if (!started) {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            return 1;
        started = 1;
    }
    return 0;
}

void platformSetScale(int)
{
}

int platformSetGraphics(int)
{
    set_color_depth(8);
    if (simScreen == NULL)
        simScreen = create_bitmap_ex(8, 1024, 768);
    return simScreen == NULL;
}

int platformInstallSound()
{
    return 0;
}

void platformTextMode()
{
}

void platformMessage(const char *text)
{
    fprintf(stderr, "%s\n", text);
}

// Nothing to install, since platformIdle calls the tick functions itself.
void installTimers()
{
}

void platformIdle()
{
    simIdleCalls++;
    simNow++;
    MillisecondTick();
    if (simNow % 100 == 0)
        TenthTick();
    // An event whose time has already passed is delivered too, and several can fall into one call.
    while (nextEvent < eventCount && events[nextEvent].at <= simNow) {
        const SimEvent &e = events[nextEvent++];
        if (e.scancode > 0 && e.scancode < KEY_MAX) {
            // Same layout as Allegro's readkey: scancode 1 with 'a' (97) gives 256 + 97 = 353.
            if (e.down)
                pushKey((e.scancode << 8) | (e.ascii & 0xff));
            held[e.scancode] = (char)e.down;
        } else if (e.scancode < 0) {
            setPad(-e.scancode - 1, e.down);
        }
    }
    // Running after the script, the hook sees this millisecond's keys already applied.
    if (tickHook != NULL)
        tickHook();
    // Ends a run that would otherwise loop forever: a limit of 5000 aborts at 5001, and 0 means no
    // limit.
    if (timeLimit > 0 && simNow > timeLimit) {
        fprintf(stderr, "simulated time limit of %ld ms passed\n", timeLimit);
        abort();
    }
}

int keyDown(int scancode)
{
    if (scancode <= 0 || scancode >= KEY_MAX)
        return 0;
    return held[scancode] || padHoldsKey(pad, scancode);
}

int keyPressed()
{
    return bufferHead != bufferTail;
}

// Time moves on during the wait, so the script or the tick hook can supply the key. If neither
// does, only the time limit ends the loop.
int readKey()
{
    // Like Allegro, wait for a key when none is buffered.
    while (bufferHead == bufferTail)
        platformIdle();
    int code = keyBuffer[bufferHead];
    bufferHead = (bufferHead + 1) % 64;
    return code;
}

void clearKeyBuffer()
{
    bufferHead = bufferTail = 0;
}

static void recordFade(int in, int speed)
{
    if (simFadeCount < SIM_MAX_FADES)
        simFades[simFadeCount++] = SimFade{simNow, in, speed};
}

// The palette changes in one step and no simulated time passes, whatever the speed.
void fadeIn(const PALETTE pal, int speed)
{
    set_palette(pal);
    recordFade(1, speed);
}

void fadeOut(int speed)
{
    set_palette(black_palette);
    recordFade(0, speed);
}

void playSample(int index, int volume, int pan, int frequency, int loop)
{
    if (index >= 0 && index < OBJ_COUNT)
        samplesPlayed[index]++;
    record(index, volume, pan, frequency, loop, 0);
}

void playMidi(int index, int loop)
{
    record(index, 0, 0, 0, loop, 1);
}

void stopMidi()
{
    // A stop is logged as a tune with index -1, which keeps its place among the sounds.
    record(-1, 0, 0, 0, 0, 1);
}

void setVolume(int digital, int midi)
{
    simDigitalVolume = digital;
    simMidiVolume = midi;
}

void presentFrame()
{
    if (simScreen != NULL && assets.ComposeBuffer != NULL)
        blit(assets.ComposeBuffer, simScreen, 50, 50, 0, 0, 1024, 768);
    if (simPresentCount < SIM_MAX_PRESENTS)
        simPresentTimes[simPresentCount] = simNow;
    // The count runs on past SIM_MAX_PRESENTS, so it can exceed the number of stored times.
    simPresentCount++;
    if (presentHook)
        presentHook();
}

BITMAP *platformScreen()
{
    return simScreen;
}

static void (*exitSave)() = NULL;
static bool exitSaved = false;

void platformSetExitSave(void (*save)())
{
    exitSave = save;
    exitSaved = false;
}

// Once this has run, further calls do nothing until platformSetExitSave arms it again.
void platformExitSave()
{
    if (!exitSaved && exitSave != NULL)
        exitSave();
    exitSaved = true;
}
