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

#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <poll.h>
#include <pthread.h>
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

// Allegro's background thread on Unix (X input and the screen's flushing,
// the sound driver's mixing) wakes every millisecond. This one runs the same
// handlers every BackgroundPeriodMs, or at once when the main thread kicks
// it after a presentation: a key press reaches key[] within that period, a
// frame reaches the X server at once, the sound buffer is refilled in time.
// It takes the place of the library's own by filling in its manager before
// allegro_init, keeping the library's interrupt-disabling contract: while
// the main thread has them disabled, no handler runs.
enum { BackgroundPeriodMs = 4, BackgroundHandlers = 8 };

struct Background {
    pthread_t thread;
    pthread_mutex_t lock;
    pthread_cond_t enabled;
    int disabledCount;
    bg_func handlers[BackgroundHandlers];
    int kickFd;
    volatile int alive;
};

static Background background = {};

static void *backgroundThread(void *)
{
    while (background.alive) {
        struct pollfd fd = {background.kickFd, POLLIN, 0};
        if (poll(&fd, 1, BackgroundPeriodMs) > 0) {
            uint64_t count;
            ssize_t got = read(background.kickFd, &count, sizeof count);
            (void)got;
        }
        pthread_mutex_lock(&background.lock);
        while (background.disabledCount > 0)
            pthread_cond_wait(&background.enabled, &background.lock);
        for (int i = 0; i < BackgroundHandlers; i++)
            if (background.handlers[i] != NULL)
                background.handlers[i](1);
        pthread_mutex_unlock(&background.lock);
    }
    return NULL;
}

static int backgroundInit()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&background.lock, &attr);
    pthread_mutexattr_destroy(&attr);
    pthread_cond_init(&background.enabled, NULL);
    background.kickFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (background.kickFd < 0)
        return -1;
    background.alive = 1;
    if (pthread_create(&background.thread, NULL, backgroundThread, NULL) != 0) {
        background.alive = 0;
        return -1;
    }
    return 0;
}

static void backgroundExit()
{
    if (!background.alive)
        return;
    background.alive = 0;
    pthread_join(background.thread, NULL);
    close(background.kickFd);
    background.kickFd = -1;
}

static int backgroundRegister(bg_func f)
{
    pthread_mutex_lock(&background.lock);
    int result = -1;
    for (int i = 0; i < BackgroundHandlers && result < 0; i++)
        if (background.handlers[i] == NULL) {
            background.handlers[i] = f;
            result = 0;
        }
    pthread_mutex_unlock(&background.lock);
    return result;
}

static int backgroundUnregister(bg_func f)
{
    pthread_mutex_lock(&background.lock);
    for (int i = 0; i < BackgroundHandlers; i++)
        if (background.handlers[i] == f)
            background.handlers[i] = NULL;
    pthread_mutex_unlock(&background.lock);
    return 0;
}

static void backgroundEnable()
{
    pthread_mutex_lock(&background.lock);
    if (background.disabledCount > 0 && --background.disabledCount == 0)
        pthread_cond_broadcast(&background.enabled);
    pthread_mutex_unlock(&background.lock);
}

static void backgroundDisable()
{
    pthread_mutex_lock(&background.lock);
    background.disabledCount++;
    pthread_mutex_unlock(&background.lock);
}

static int backgroundDisabled()
{
    return background.disabledCount;
}

static void backgroundKick()
{
    if (background.alive) {
        uint64_t one = 1;
        ssize_t written = write(background.kickFd, &one, sizeof one);
        (void)written;
    }
}

static void takeOverBackground()
{
    _bg_man_pthreads.multi_threaded = 1;
    _bg_man_pthreads.init = backgroundInit;
    _bg_man_pthreads.exit = backgroundExit;
    _bg_man_pthreads.register_func = backgroundRegister;
    _bg_man_pthreads.unregister_func = backgroundUnregister;
    _bg_man_pthreads.enable_interrupts = backgroundEnable;
    _bg_man_pthreads.disable_interrupts = backgroundDisable;
    _bg_man_pthreads.interrupts_disabled = backgroundDisabled;
}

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
// the frame-pacing benchmark): microseconds of the monotonic clock when the
// frame was on the screen and when its presentation began, kept in a fixed
// buffer and written one frame per line at exit.
enum { FrameLogCapacity = 1 << 16 };
static int frameLogState = -1;   // -1 not looked at, 0 off, 1 on
static const char *frameLogPath = NULL;
static long long frameLogTimes[FrameLogCapacity];
static long long frameLogStarts[FrameLogCapacity];
static int frameLogCount = 0;

static void writeFrameLog()
{
    FILE *f = fopen(frameLogPath, "w");
    if (f == NULL)
        return;
    for (int i = 0; i < frameLogCount; i++)
        fprintf(f, "%lld %lld\n", frameLogTimes[i], frameLogStarts[i]);
    fclose(f);
}

static void logPresentation(long long began)
{
    if (frameLogState < 0) {
        frameLogPath = getenv("ZWONK_FRAME_LOG");
        frameLogState = (frameLogPath != NULL && frameLogPath[0] != '\0') ? 1 : 0;
        if (frameLogState)
            atexit(writeFrameLog);
    }
    if (!frameLogState || frameLogCount >= FrameLogCapacity)
        return;
    frameLogStarts[frameLogCount] = began;
    frameLogTimes[frameLogCount++] = monotonicMicros();
}

int platformInitLibrary()
{
    takeOverBackground();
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

// The library's fade, step for step (64 steps, speed / 2 of them every
// retrace of its 70 Hz retrace counter), yielding the processor between the
// steps instead of spinning on the counter.
static void fadeBetween(const PALETTE from, const PALETTE to, int speed)
{
    speed = speed < 1 ? 1 : (speed > 64 ? 64 : speed);
    PALETTE step;
    const int start = retrace_count;
    int last = -1;
    int c;
    while ((c = (retrace_count - start) * speed / 2) < 64) {
        if (c != last) {
            fade_interpolate(from, to, step, c, 0, PAL_SIZE - 1);
            set_palette(step);
            last = c;
        }
        rest(1);
    }
    set_palette(to);
}

void fadeIn(const PALETTE pal, int speed)
{
    fadeBetween(black_palette, pal, speed);
}

void fadeOut(int speed)
{
    PALETTE now;
    get_palette(now);
    fadeBetween(now, black_palette, speed);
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
    long long began = monotonicMicros();
    acquire_screen();
    blit(assets.ComposeBuffer, screen, 50, 50, 0, 0, 1024, 768);
    release_screen();
    logPresentation(began);
    presentedThisPass = true;
    backgroundKick();
}

BITMAP *platformScreen()
{
    return screen;
}
