// The platform layer on Allegro: timers, keyboard, fades, sound, presentation.
#include "shell/platform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/assets.h"
#include "shell/timers.h"

// Set ZWONK_BUSY_WAIT=1 to poll without yielding (the benchmark baseline).
static int busyWait = -1;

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
    LOCK_VARIABLE(inputTimer);
    LOCK_VARIABLE(frameTimer);
    LOCK_VARIABLE(animTimer);
    LOCK_VARIABLE(panelTimer);
    LOCK_VARIABLE(stepTimer);
    LOCK_VARIABLE(waitTimer);
    LOCK_VARIABLE(scoringCountdown);
    LOCK_VARIABLE(tenthsCounter);
    LOCK_FUNCTION(MillisecondTick);
    LOCK_FUNCTION(TenthTick);
    install_int(MillisecondTick, 1);
    install_int(TenthTick, 100);
}

void platformIdle()
{
    if (busyWait < 0) {
        const char *env = getenv("ZWONK_BUSY_WAIT");
        busyWait = (env != NULL && env[0] == '1') ? 1 : 0;
    }
    // Giving up the processor for a millisecond keeps every threshold
    // accurate to about a millisecond while the game uses little CPU.
    if (!busyWait)
        rest(1);
}

int keyDown(int scancode)
{
    if (scancode <= 0 || scancode >= KEY_MAX)
        return 0;
    return key[scancode] != 0;
}

int keyPressed()
{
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
}

BITMAP *platformScreen()
{
    return screen;
}
