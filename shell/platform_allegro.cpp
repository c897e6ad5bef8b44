// The platform layer on Allegro: timers, keyboard, fades, sound, presentation.
//
// Time: the counters follow the monotonic clock (no timer callbacks). The
// idle call sleeps until the earliest moment at which a polling pass could
// act differently: the counter events of shell/timers (a frame falling due,
// the end of a wait, the tile stream's movement pass, a tenth), the next
// step of inputTimer while a key is held, and at once after a presentation
// (the next frame is composed right after). A key event from Allegro's
// keyboard thread wakes the sleep early through an eventfd.
#include "shell/platform.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "playfield/playfield.h"
#include "shell/assets.h"
#include "shell/timers.h"

// Set ZWONK_BUSY_WAIT=1 to poll without sleeping (the benchmark baseline).
static int busyWait = -1;

// The longest sleep when nothing is due: a guard, so that a loop watching a
// counter no event knows about still moves on.
enum { LongestSleepUs = 100000 };
// After a key event the next passes look again within a millisecond: the
// keyboard thread may set the key state just after it signalled.
enum { KeyEventSettleUs = 4000, SettlePollUs = 1000 };

static int keyEventFd = -1;
static long long lastKeyEvent = -1000000000LL;
static bool presentedThisPass = false;

static long long monotonicMicros()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// Runs in Allegro's keyboard thread on every press and release.
static void keyEvent(int)
{
    if (keyEventFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(keyEventFd, &one, sizeof one);
        (void)written;
    }
}
END_OF_STATIC_FUNCTION(keyEvent)

// Set ZWONK_PADDLE_LOG=path to record every change of the paddle's lane and
// stack (monotonic microseconds, lane, tiles on the paddle), one line each,
// written as it happens: the end-to-end test of the controls reads it.
static int paddleLogState = -1;   // -1 not looked at, 0 off, 1 on
static FILE *paddleLog = NULL;
static int loggedLane = -1;
static int loggedCount = -1;

static void logPaddle()
{
    if (paddleLogState < 0) {
        const char *path = getenv("ZWONK_PADDLE_LOG");
        paddleLog = (path != NULL && path[0] != '\0') ? fopen(path, "w") : NULL;
        paddleLogState = paddleLog != NULL ? 1 : 0;
    }
    if (!paddleLogState || (paddle.lane == loggedLane && paddle.count == loggedCount))
        return;
    loggedLane = paddle.lane;
    loggedCount = paddle.count;
    fprintf(paddleLog, "%lld %d %d\n", monotonicMicros(), loggedLane, loggedCount);
    fflush(paddleLog);
}

// Set ZWONK_FRAME_LOG=path to record the time of every presentation (for
// the frame-pacing benchmark): microseconds of the monotonic clock, kept in
// a fixed buffer and written one per line at exit.
enum { FrameLogCapacity = 1 << 16 };
static int frameLogState = -1;   // -1 not looked at, 0 off, 1 on
static const char *frameLogPath = NULL;
static long long frameLogTimes[FrameLogCapacity];
static int frameLogCount = 0;

static void writeFrameLog()
{
    FILE *f = fopen(frameLogPath, "w");
    if (f == NULL)
        return;
    for (int i = 0; i < frameLogCount; i++)
        fprintf(f, "%lld\n", frameLogTimes[i]);
    fclose(f);
}

static void logPresentation()
{
    if (frameLogState < 0) {
        frameLogPath = getenv("ZWONK_FRAME_LOG");
        frameLogState = (frameLogPath != NULL && frameLogPath[0] != '\0') ? 1 : 0;
        if (frameLogState)
            atexit(writeFrameLog);
    }
    if (!frameLogState || frameLogCount >= FrameLogCapacity)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    frameLogTimes[frameLogCount++] = (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

int platformInitLibrary()
{
    if (allegro_init() != 0)
        return 1;
    if (install_timer() != 0)
        return 1;
    if (install_keyboard() != 0)
        return 1;
    return 0;
}

int platformSetGraphics(int windowed)
{
    set_color_depth(8);
    return set_gfx_mode(windowed ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT, 1024, 768, 0, 0);
}

int platformInstallSound()
{
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "") == 0)
        return 0;
    // The software MIDI synth needs digital voices: on a machine without a
    // sound device it cannot start, and the game goes on without music.
    return install_sound(DIGI_AUTODETECT, MIDI_NONE, "");
}

void platformTextMode()
{
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
}

void platformMessage(const char *text)
{
    allegro_message("%s", text);
}

void installTimers()
{
    keyEventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    LOCK_VARIABLE(keyEventFd);
    LOCK_FUNCTION(keyEvent);
    keyboard_lowlevel_callback = keyEvent;
    startCounterClock(monotonicMicros);
}

static bool anyKeyHeld()
{
    for (int i = 1; i < KEY_MAX; i++)
        if (key[i])
            return true;
    return false;
}

// Sleeps until the clock moment wake or a key event, whichever is first.
static void sleepUntil(long long wake)
{
    long long wait = wake - monotonicMicros();
    if (wait <= 0)
        return;
    struct pollfd fd = {keyEventFd, POLLIN, 0};
    struct timespec timeout = {(time_t)(wait / 1000000), (long)(wait % 1000000) * 1000};
    if (ppoll(&fd, keyEventFd >= 0 ? 1 : 0, &timeout, NULL) > 0) {
        uint64_t count;
        ssize_t got = read(keyEventFd, &count, sizeof count);
        (void)got;
        lastKeyEvent = monotonicMicros();
    }
}

void platformIdle()
{
    if (busyWait < 0) {
        const char *env = getenv("ZWONK_BUSY_WAIT");
        busyWait = (env != NULL && env[0] == '1') ? 1 : 0;
    }
    logPaddle();
    updateCounters();
    bool presented = presentedThisPass;
    presentedThisPass = false;
    if (!busyWait && !presented) {
        long long now = counterClockNow();
        long long wake = nextCounterEvent();
        if (wake > now + LongestSleepUs)
            wake = now + LongestSleepUs;
        if (anyKeyHeld()) {
            long long step = nextInputTimerStep();
            wake = step < wake ? step : wake;
        }
        if (now - lastKeyEvent < KeyEventSettleUs && now + SettlePollUs < wake)
            wake = now + SettlePollUs;
        sleepUntil(wake);
        updateCounters();
    }
    counterPassBegins();
}

int keyDown(int scancode)
{
    updateCounters();
    if (scancode <= 0 || scancode >= KEY_MAX)
        return 0;
    return key[scancode] != 0;
}

int keyPressed()
{
    updateCounters();
    return keypressed();
}

int readKey()
{
    return readkey();
}

void clearKeyBuffer()
{
    clear_keybuf();
}

void fadeIn(const PALETTE pal, int speed)
{
    fade_in(pal, speed);
}

void fadeOut(int speed)
{
    fade_out(speed);
}

void playSample(int index, int volume, int pan, int frequency, int loop)
{
    if (assets.data == NULL)
        return;
    play_sample((SAMPLE *)assets.data[index].dat, volume, pan, frequency, loop);
}

void playMidi(int index, int loop)
{
    if (assets.data == NULL)
        return;
    play_midi((MIDI *)assets.data[index].dat, loop);
}

void stopMidi()
{
    play_midi(NULL, 0);
}

void setVolume(int digital, int midi)
{
    set_volume(digital, midi);
}

void presentFrame()
{
    acquire_screen();
    blit(assets.ComposeBuffer, screen, 50, 50, 0, 0, 1024, 768);
    release_screen();
    logPresentation();
    presentedThisPass = true;
}

BITMAP *platformScreen()
{
    return screen;
}
