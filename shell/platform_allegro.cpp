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
#include <X11/Xlib.h>
#include <xalleg.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "shell/assets.h"
#include "flow/settings.h"
#include "shell/gamepad.h"
#include "shell/picture_converter.h"
#include "shell/timers.h"

// Set ZWONK_BUSY_WAIT=1 to poll without sleeping (the benchmark baseline).
static int busyWait = -1;

// The longest sleep when nothing is due: a guard, so that a loop watching a
// counter no event knows about still moves on.
enum { LongestSleepUs = 100000 };
// After a key event the next passes look again within a millisecond: the
// keyboard thread may set the key state just after it signalled.
enum { KeyEventSettleUs = 4000, SettlePollUs = 1000 };
// A gamepad wakes no sleep: with one present it is read this often at least.
enum { PadPollUs = 5000 };

static int keyEventFd = -1;
static long long lastKeyEvent = -1000000000LL;
static bool presentedThisPass = false;

static long long monotonicMicros()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// Ends the idle call's sleep (from a signal handler too).
static void wakeIdle()
{
    if (keyEventFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(keyEventFd, &one, sizeof one);
        (void)written;
    }
}

// Runs in Allegro's keyboard thread on every press and release.
static void keyEvent(int)
{
    wakeIdle();
}
END_OF_STATIC_FUNCTION(keyEvent)

// Allegro's background thread on Unix (X input and expose, the sound
// driver's mixing) wakes every millisecond and makes a round trip to the X
// server each time. This one sleeps until there is work: events on the X
// connection (its descriptor becomes readable), events that Xlib read into
// its queue while the main thread talked to the server (the main thread
// kicks it after every presentation), and the sound driver's next fill,
// every SoundPeriodMs while a sound driver has a handler here. The X
// handlers run only when events are there (and every GuardMs, a guard); the
// sound driver's handlers only on their period. It takes the place of the
// library's own by filling in its manager before allegro_init, keeping the
// library's interrupt-disabling contract: while the main thread has them
// disabled, no handler runs.
//
// The handlers registered while allegro_init runs are the X driver's; those
// registered later (install_sound) are the sound driver's.
enum { SoundPeriodMs = 5, GuardMs = 250, BackgroundHandlers = 8 };

struct Background {
    pthread_t thread;
    pthread_mutex_t lock;
    pthread_cond_t enabled;
    int disabledCount;
    bg_func handlers[BackgroundHandlers];
    bool periodic[BackgroundHandlers];
    int kickFd;
    volatile int alive;
};

static Background background = {};
static bool libraryStarted = false;

// Whether Xlib holds events it has read but nobody has handled yet.
static bool xEventsQueued()
{
    if (_xwin.display == NULL)
        return false;
    XLOCK();
    bool queued = XEventsQueued(_xwin.display, QueuedAlready) > 0;
    XUNLOCK();
    return queued;
}

static void *backgroundThread(void *)
{
    long long nextFill = monotonicMicros();
    long long lastInput = nextFill;
    while (background.alive) {
        bool anyPeriodic = false;
        for (int i = 0; i < BackgroundHandlers; i++)
            anyPeriodic = anyPeriodic || (background.handlers[i] != NULL && background.periodic[i]);
        long long now = monotonicMicros();
        long long wake = lastInput + GuardMs * 1000LL;
        if (anyPeriodic && nextFill < wake)
            wake = nextFill;
        int timeout = wake <= now ? 0 : (int)((wake - now + 999) / 1000);
        Display *display = _xwin.display;
        struct pollfd fds[2] = {{background.kickFd, POLLIN, 0}, {display ? ConnectionNumber(display) : -1, POLLIN, 0}};
        poll(fds, display != NULL ? 2 : 1, timeout);
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            ssize_t got = read(background.kickFd, &count, sizeof count);
            (void)got;
        }
        pthread_mutex_lock(&background.lock);
        while (background.disabledCount > 0)
            pthread_cond_wait(&background.enabled, &background.lock);
        now = monotonicMicros();
        bool input = fds[1].revents != 0 || now >= lastInput + GuardMs * 1000LL || xEventsQueued();
        bool fill = now >= nextFill;
        for (int i = 0; i < BackgroundHandlers; i++)
            if (background.handlers[i] != NULL && (background.periodic[i] ? fill : input))
                background.handlers[i](1);
        if (input)
            lastInput = now;
        if (fill)
            nextFill = now + SoundPeriodMs * 1000LL;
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
            background.periodic[i] = libraryStarted;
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
static PaddleReading (*paddleProbe)() = NULL;

void platformSetPaddleProbe(PaddleReading (*probe)())
{
    paddleProbe = probe;
}

static void logPaddle()
{
    if (paddleLogState < 0) {
        const char *path = getenv("ZWONK_PADDLE_LOG");
        paddleLog = (path != NULL && path[0] != '\0') ? fopen(path, "w") : NULL;
        paddleLogState = paddleLog != NULL ? 1 : 0;
    }
    if (!paddleLogState || paddleProbe == NULL)
        return;
    const PaddleReading now = paddleProbe();
    if (now.lane == loggedLane && now.count == loggedCount)
        return;
    loggedLane = now.lane;
    loggedCount = now.count;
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

// Leaving on a signal or a lost display. The signal handler only notes the
// signal and wakes the idle call through the key eventfd; the next idle call
// (every polling loop makes one within LongestSleepUs) saves what an orderly
// exit saves, puts the screen back and ends the process. Nothing unwinds
// through the screens, so a game in progress is simply abandoned: no high
// score is entered and no game is saved (zwonk.hgh and zwonk.sav are written
// only at their own moments, each in one piece through a renamed temporary
// file, and never between two idle calls).
//
// A lost display cannot wait for the main thread: Xlib reports it from
// whichever thread called it, holding the library's X lock, and the other
// thread blocks on that lock at its next X call. Xlib's own handler calls
// exit(), whose handlers shut the library down and wait for the thread that
// holds the lock: a hang for ever. Ours saves and ends the process at once.
enum { LeaveDeadlineS = 3 };

static volatile sig_atomic_t leaveSignal = 0;
static void (*exitSave)() = NULL;
static std::atomic<int> exitSaveState(0);   // 0 not yet, 1 running, 2 done

void platformSetExitSave(void (*save)())
{
    exitSave = save;
}

void platformExitSave()
{
    int expected = 0;
    if (exitSaveState.compare_exchange_strong(expected, 1)) {
        if (exitSave != NULL)
            exitSave();
        exitSaveState = 2;
        return;
    }
    // Another thread is saving: the file is whole once it has finished.
    while (exitSaveState.load() != 2)
        usleep(1000);
}

// The last resort: a main thread that has not left by then never will.
static void say(const char *text)
{
    ssize_t written = write(2, text, strlen(text));
    (void)written;
}

static void onLeaveDeadline(int)
{
    say("zwonk: did not leave in time after a signal\n");
    _exit(1);
}

static void onLeaveSignal(int signal)
{
    if (leaveSignal != 0)
        _exit(1);   // asked a second time: at once
    leaveSignal = signal;
    alarm(LeaveDeadlineS);
    wakeIdle();
}

static int onDisplayLost(Display *)
{
    say("zwonk: the connection to the display is lost\n");
    platformExitSave();
    _exit(1);
}

static void installLeaving()
{
    struct sigaction deadline = {};
    deadline.sa_handler = onLeaveDeadline;
    sigemptyset(&deadline.sa_mask);
    sigaction(SIGALRM, &deadline, NULL);
    // In place of the library's handlers, which shut the library down inside
    // the signal handler.
    struct sigaction leave = {};
    leave.sa_handler = onLeaveSignal;
    sigemptyset(&leave.sa_mask);
    leave.sa_flags = SA_RESTART;
    static const int LeaveSignals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int s : LeaveSignals)
        sigaction(s, &leave, NULL);
    XSetIOErrorHandler(onDisplayLost);
}

// The window: its close button, its loss under the game, the keyboard
// focus. Allegro calls these from its background thread, and Xlib its error
// handler from whichever thread made the call: they only note what happened
// and wake the idle call, which leaves as on a signal.
enum WindowLeave { StayInWindow = 0, CloseButton = 1, WindowLost = 2 };
static std::atomic<int> windowLeave(StayInWindow);
static std::atomic<bool> focusLost(false);
static int (*xlibErrorHandler)(Display *, XErrorEvent *) = NULL;
// While the screen is opened anew (Alt+Enter), the old window goes away
// under requests still on their way to it: that is no loss of the window.
static std::atomic<bool> screenChanging(false);

static void onCloseButton()
{
    int expected = StayInWindow;
    if (windowLeave.compare_exchange_strong(expected, CloseButton))
        alarm(LeaveDeadlineS);
    wakeIdle();
}

static void onSwitchOut()
{
    focusLost = true;
}

static void onSwitchIn()
{
    focusLost = false;
}

// Every drawing on a destroyed window comes back as BadDrawable or
// BadWindow (the game makes no other windows); any other error goes to
// Xlib's own handler as before.
static int onXError(Display *display, XErrorEvent *error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (screenChanging)
            return 0;
        if (windowLeave.exchange(WindowLost) != WindowLost) {
            say("zwonk: the game's window is gone\n");
            alarm(LeaveDeadlineS);
        }
        wakeIdle();
        return 0;
    }
    return xlibErrorHandler != NULL ? xlibErrorHandler(display, error) : 0;
}

// After every setting of the graphics mode, which drops the callbacks: the
// library's handlers are in place then. The error handler is put in once.
static void installWindowCallbacks()
{
    // Setting the mode drops the callbacks: it comes first.
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, onSwitchOut);
    set_display_switch_callback(SWITCH_IN, onSwitchIn);
    set_close_button_callback(onCloseButton);
    static bool errorHandlerSet = false;
    if (!errorHandlerSet) {
        errorHandlerSet = true;
        xlibErrorHandler = XSetErrorHandler(onXError);
    }
}

bool platformFocusLost()
{
    return focusLost;
}

void platformForgetFocusLoss()
{
    focusLost = false;
}

static bool leaveAsked()
{
    return leaveSignal != 0 || windowLeave != StayInWindow;
}

static void leaveOnSignal()
{
    platformExitSave();
    if (frameLogState == 1)
        writeFrameLog();   // as the orderly exit's atexit would
    // A lost window is a lost display: nothing to put back on the screen.
    if (windowLeave == WindowLost)
        _exit(1);
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    _exit(0);
}

// The gamepad: the first joystick, read once per idle call (and per keyDown,
// as the keyboard's counters are). Without one nothing is read.
static bool padPresent = false;
static PadState padState = 0;

static void installGamepad()
{
    padPresent = install_joystick(JOY_TYPE_AUTODETECT) == 0 && num_joysticks > 0;
}

static void readGamepad()
{
    if (!padPresent || poll_joystick() != 0)
        return;
    const JOYSTICK_INFO &j = joy[0];
    PadState now = 0;
    if (j.num_sticks > 0) {
        const JOYSTICK_STICK_INFO &stick = j.stick[0];
        if (stick.num_axis > 0) {
            now |= stick.axis[0].d1 ? 1u << PAD_LEFT : 0;
            now |= stick.axis[0].d2 ? 1u << PAD_RIGHT : 0;
        }
        if (stick.num_axis > 1) {
            now |= stick.axis[1].d1 ? 1u << PAD_UP : 0;
            now |= stick.axis[1].d2 ? 1u << PAD_DOWN : 0;
        }
    }
    if (j.num_buttons > 0 && j.button[0].b)
        now |= 1u << PAD_BUTTON1;
    if (j.num_buttons > 1 && j.button[1].b)
        now |= 1u << PAD_BUTTON2;
    int typed[PAD_INPUT_COUNT];
    int n = padTypedKeys(padState, now, typed, PAD_INPUT_COUNT);
    for (int i = 0; i < n; i++)
        simulate_keypress(typed[i]);
    padState = now;
}

int platformInitLibrary()
{
    takeOverBackground();
    if (keyEventFd < 0)
        keyEventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The desktop knows the window by its class: the task bar, window rules
    // and the desktop entry's StartupWMClass see Zwonk, not the library.
    xwin_set_window_name("zwonk", "Zwonk");
    if (allegro_init() != 0)
        return 1;
    set_window_title("Zwonk");
    libraryStarted = true;
    installLeaving();
    if (install_timer() != 0)
        return 1;
    if (install_keyboard() != 0)
        return 1;
    installGamepad();
    return 0;
}

// The screen. The game's own bitmaps are 8-bit; the screen is a 32-bit
// window that the game's converter (shell/picture_converter) draws: each
// frame row that differs from the one on the screen (shownFrame; all of
// them after a change of the palette or of the screen) goes through the
// palette once and is written straight into the lines of the window's
// image, which is Allegro's X image. The rows so written go to the server
// in runs, through the X shared-memory extension where the library set the
// image up in shared memory (a local server), by a plain put where not.
// Allegro's own path (an 8-bit screen that the library converts whole at
// every presentation) is kept for the full screen of a changed video mode
// (--fullscreen-mode) and, through ZWONK_PRESENT=library, for measuring.
//
// Full screen is a borderless window of the desktop's size that asks the
// window manager for the full-screen state (EWMH), the picture at the
// largest whole-number scale that fits, centred on black, or fitted to the
// screen's height ([misc] scaling = fit); the monitor's mode never changes.
// Where no window manager answers, the window still covers the desktop.
// Alt+Enter switches between full screen and the window.
//
// The palette is Allegro's current palette, read at every presentation.
enum class PresentPath { Shared, Plain, Library };

// The library's own update of a screen region (from its buffer into the X
// image, then to the server); not in its headers.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

static PresentPath presentPath = PresentPath::Shared;
static bool presentPathRead = false;
static bool modeSwitch = false;      // --fullscreen-mode
static int windowScale = 1;          // --scale
static bool windowNow = false;       // a window (or else full screen)
static bool converting = false;      // the converter draws the screen
static BITMAP *lentFrame = NULL;     // what platformScreen lends
static BITMAP *shownFrame = NULL;    // the frame on the screen
static PALETTE shownPalette;
static bool shownValid = false;
// lentFrame holds the frame on the screen: until the next composed frame is
// presented, whatever is drawn on it is shown at every idle call (a screen
// drawn straight, such as the loading screen, draws on it again and again).
static bool lentCurrent = false;
static PictureGeometry geometry;
static PictureScaling geometryScaling = PictureScaling::Whole;
static volatile int switchAsked = 0; // Alt+Enter was typed

void platformSetScale(int n)
{
    windowScale = n >= 1 ? n : 1;
}

void platformUseModeSwitch()
{
    modeSwitch = true;
}

static void readPresentPath()
{
    if (presentPathRead)
        return;
    presentPathRead = true;
    const char *env = getenv("ZWONK_PRESENT");
    if (env != NULL && strcmp(env, "library") == 0)
        presentPath = PresentPath::Library;
    else if (env != NULL && strcmp(env, "put") == 0)
        presentPath = PresentPath::Plain;
}

static PictureScaling chosenScaling()
{
    return settings.scaling ? PictureScaling::Fit : PictureScaling::Whole;
}

static void desktopSize(int *width, int *height)
{
    if (get_desktop_resolution(width, height) != 0 || *width < 1 || *height < 1) {
        *width = PictureWidth;
        *height = PictureHeight;
    }
}

// A scale too large for the screen comes down to the largest that fits.
static void fitWindowScale()
{
    static bool said = false;
    int width, height;
    desktopSize(&width, &height);
    int largest = largestWholeScale(width, height);
    if (windowScale > largest) {
        if (!said)
            fprintf(stderr, "zwonk: --scale %d is larger than the %d x %d screen: scale %d\n", windowScale, width, height, largest);
        said = true;
        windowScale = largest;
    }
}

static Atom atom(const char *name)
{
    return XInternAtom(_xwin.display, name, False);
}

// Asks the window manager to show the window full screen (or no longer),
// without its border.
static void askFullScreenState(bool on)
{
    if (_xwin.display == NULL || _xwin.wm_window == None)
        return;
    XLOCK();
    Display *d = _xwin.display;
    // The Motif hints: flags 2 (decorations given), decorations 0 or 1.
    long hints[5] = {2, 0, on ? 0 : 1, 0, 0};
    Atom motif = atom("_MOTIF_WM_HINTS");
    XChangeProperty(d, _xwin.wm_window, motif, motif, 32, PropModeReplace, (unsigned char *)hints, 5);
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = _xwin.wm_window;
    e.xclient.message_type = atom("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;   // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = (long)atom("_NET_WM_STATE_FULLSCREEN");
    e.xclient.data.l[3] = 1;            // a normal application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    XUNLOCK();
}

// What was put goes to the server now (no round trip): the background
// thread no longer flushes on a period.
static void flushToServer()
{
    if (_xwin.display == NULL)
        return;
    XLOCK();
    XFlush(_xwin.display);
    XUNLOCK();
}

// Sends a region of the screen to the server.
static void putRegion(int left, int top, int width, int rows)
{
    if (!_xwin.matching_formats) {
        // The library keeps the screen in a buffer of its own and converts
        // it into the X image.
        _xwin_update_screen(left, top, width, rows);
        return;
    }
    XLOCK();
    if (_xwin.use_shm && presentPath == PresentPath::Shared)
        XShmPutImage(_xwin.display, _xwin.window, _xwin.gc, _xwin.ximage, left, top, left, top, width, rows, False);
    else
        XPutImage(_xwin.display, _xwin.window, _xwin.gc, _xwin.ximage, left, top, left, top, width, rows);
    XUNLOCK();
}

// Sends screen rows of the picture to the server.
static void putRows(int top, int rows, void *)
{
    int left = geometry.left;
    int width = geometry.width < geometry.screenWidth - left ? geometry.width : geometry.screenWidth - left;
    if (top >= geometry.screenHeight)
        return;
    if (rows > geometry.screenHeight - top)
        rows = geometry.screenHeight - top;
    putRegion(left, top, width, rows);
}

// The whole screen black, the picture to be drawn anew.
static void clearScreen()
{
    clear_to_color(screen, 0);
    putRegion(0, 0, SCREEN_W, SCREEN_H);
    shownValid = false;
}

// Shows the frame at (x, y) of the bitmap: the rows that changed.
static void showFrame(BITMAP *frame, int x, int y)
{
    if (!windowNow && chosenScaling() != geometryScaling) {
        geometryScaling = chosenScaling();
        screenGeometry(geometry, SCREEN_W, SCREEN_H, geometryScaling);
        clearScreen();
    }
    if (memcmp(shownPalette, _current_palette, sizeof shownPalette) != 0) {
        memcpy(shownPalette, _current_palette, sizeof shownPalette);
        shownValid = false;
    }
    static uint32_t colour[PAL_SIZE];
    if (!shownValid)
        paletteColours(shownPalette, colour);
    presentChangedRows(geometry, frame, x, y, shownFrame, !shownValid, colour, screen->line, putRows, NULL);
    flushToServer();
    shownValid = true;
}

// Opens the screen as now chosen: full screen or the window, by the
// converter or the library. Nothing of the picture is lost: the frame on
// the screen is shown again.
static int openScreen()
{
    static PALETTE kept;
    // The first screen starts in the library's default palette, as its own
    // 8-bit screen does (the loading screen draws in it); a screen opened
    // again keeps the palette of the moment.
    memcpy(kept, lentFrame == NULL ? default_palette : _current_palette, sizeof kept);
    if (lentFrame == NULL) {
        lentFrame = create_bitmap_ex(8, PictureWidth, PictureHeight);
        shownFrame = create_bitmap_ex(8, PictureWidth, PictureHeight);
        if (lentFrame == NULL || shownFrame == NULL)
            return 1;
        clear_to_color(lentFrame, 0);
        clear_to_color(shownFrame, 0);
    } else if (!converting && screen != NULL) {
        blit(screen, shownFrame, 0, 0, 0, 0, PictureWidth, PictureHeight);
    }
    int result = 1;
    bool library = windowScale == 1 && (presentPath == PresentPath::Library || (modeSwitch && !windowNow));
    if (!library) {
        if (windowNow)
            fitWindowScale();
        int width = PictureWidth * windowScale, height = PictureHeight * windowScale;
        if (!windowNow)
            desktopSize(&width, &height);
        set_color_depth(32);
        result = set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0);
        // The data file and every surface of the game are 8-bit.
        set_color_depth(8);
        if (result == 0) {
            converting = true;
            if (windowNow) {
                askFullScreenState(false);
                wholeScaleGeometry(geometry, SCREEN_W, SCREEN_H, windowScale);
            } else {
                askFullScreenState(true);
                geometryScaling = chosenScaling();
                screenGeometry(geometry, SCREEN_W, SCREEN_H, geometryScaling);
            }
            clearScreen();
        }
        // Where no 32-bit window can be had, the library's own screen.
        library = result != 0 && windowScale == 1;
    }
    if (library) {
        converting = false;
        set_color_depth(8);
        result = set_gfx_mode(windowNow ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT, PictureWidth, PictureHeight, 0, 0);
    }
    if (result != 0)
        return result;
    set_palette(kept);
    if (converting) {
        shownValid = false;
        showFrame(shownFrame, 0, 0);
    } else {
        blit(shownFrame, screen, 0, 0, 0, 0, PictureWidth, PictureHeight);
    }
    installWindowCallbacks();
    // The library talked to the server: events may wait in Xlib's queue.
    backgroundKick();
    return 0;
}

int platformSetGraphics(int windowed)
{
    readPresentPath();
    windowNow = windowed != 0;
    return openScreen();
}

// Alt+Enter is the switch between full screen and the window: it never
// reaches the game's key buffer.
static int filterTypedKey(int k)
{
    int code = k >> 8;
    if ((code == KEY_ENTER || code == KEY_ENTER_PAD) && (key_shifts & KB_ALT_FLAG)) {
        switchAsked = 1;
        return 0;
    }
    return k;
}
END_OF_STATIC_FUNCTION(filterTypedKey)

static void switchScreen()
{
    switchAsked = 0;
    screenChanging = true;
    windowNow = !windowNow;
    if (openScreen() != 0) {
        // The other kind cannot be had: back to the one that worked.
        windowNow = !windowNow;
        openScreen();
    }
    // The errors of requests to the old window come back before this ends.
    if (_xwin.display != NULL) {
        XLOCK();
        XSync(_xwin.display, False);
        XUNLOCK();
    }
    screenChanging = false;
}

// The software synthesizer is chosen by name: left to itself the library
// would send the music to a raw-MIDI port (a USB MIDI cable, a keyboard)
// whenever there is one, which may make no sound at all. A MIDI device is the
// library's own choice among the drivers it has.
static int midiDriver(MidiPlayer player)
{
    switch (player) {
    case MidiPlayer::Device:
        return MIDI_AUTODETECT;
    case MidiPlayer::Off:
        return MIDI_NONE;
    case MidiPlayer::Software:
        break;
    }
    return MIDI_DIGMID;
}

int platformInstallSound(MidiPlayer player)
{
    int midi = midiDriver(player);
    if (midi != MIDI_NONE && install_sound(DIGI_AUTODETECT, midi, "") == 0)
        return 0;
    // The software synthesizer needs digital voices: on a machine without a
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
    LOCK_VARIABLE(keyEventFd);
    LOCK_FUNCTION(keyEvent);
    keyboard_lowlevel_callback = keyEvent;
    LOCK_VARIABLE(switchAsked);
    LOCK_FUNCTION(filterTypedKey);
    keyboard_callback = filterTypedKey;
    startCounterClock(monotonicMicros);
}

static bool anyKeyHeld()
{
    if (padState != 0)
        return true;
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
    if (leaveAsked())
        leaveOnSignal();
    if (switchAsked)
        switchScreen();
    if (lentCurrent)
        showFrame(lentFrame, 0, 0);
    // Lines drawn straight onto the library's screen.
    if (!converting)
        flushToServer();
    readGamepad();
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
        if (padPresent && now + PadPollUs < wake)
            wake = now + PadPollUs;
        sleepUntil(wake);
        if (leaveAsked())
            leaveOnSignal();
        updateCounters();
    }
    counterPassBegins();
}

int keyDown(int scancode)
{
    updateCounters();
    if (scancode <= 0 || scancode >= KEY_MAX)
        return 0;
    // Enter with Alt is the switch of the screen, not a key of the game.
    if ((scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) && (key[KEY_ALT] || key[KEY_ALTGR]))
        return 0;
    return key[scancode] != 0 || padHoldsKey(padState, scancode);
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

// The screen in the palette just set.
static void showPalette()
{
    if (converting)
        showFrame(lentCurrent ? lentFrame : shownFrame, 0, 0);
    else
        flushToServer();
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
            showPalette();
            last = c;
        }
        rest(1);
    }
    set_palette(to);
    showPalette();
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
    if (converting) {
        showFrame(assets.ComposeBuffer, 50, 50);
        lentCurrent = false;
    } else {
        acquire_screen();
        blit(assets.ComposeBuffer, screen, 50, 50, 0, 0, PictureWidth, PictureHeight);
        release_screen();
        flushToServer();
    }
    logPresentation(began);
    presentedThisPass = true;
    backgroundKick();
}

BITMAP *platformScreen()
{
    if (!converting)
        return screen;
    if (!lentCurrent)
        blit(shownFrame, lentFrame, 0, 0, 0, 0, PictureWidth, PictureHeight);
    lentCurrent = true;
    return lentFrame;
}
