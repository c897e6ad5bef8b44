// The fixed runs of the presentation digest and the hashing of what they show.
#include "support/presentation_digest.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flow/game_flow.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/sequences.h"
#include "shell/startup.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/screen_watch.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// Long enough for each run to show its screens and sounds a few times, short
// enough for a build machine with two cores.
const long MissionRunMs = 90000;   // the first missions and the tallies between them
const long EndlessRunMs = 60000;   // zwonker and maniac mode
const long MenuRunMs = 108000;     // the attract cycle once round, and the next high scores
const long IntroKeyAt = 22000;     // on the title screen: the farewell follows
const long SafetyMs = 60000;       // past its length a run aborts instead of hanging
const unsigned Seed = 20270104;
enum { SCREEN_SAMPLE_MS = 50 };

// The shown part of ComposeBuffer, as presentFrame copies it.
enum { SHOWN_X = 50, SHOWN_Y = 50, SHOWN_W = 1024, SHOWN_H = 768 };

const char *const RunNames[] = {"mission", "zwonker", "maniac", "main-menu", "intro"};

// A 64-bit multiply-and-fold hash, eight bytes at a time.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void word(uint64_t w)
    {
        h ^= w;
        h *= 1099511628211ull;
        h ^= h >> 31;
    }
    void bytes(const void *data, size_t n)
    {
        const unsigned char *p = static_cast<const unsigned char *>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            memcpy(&w, p, 8);
            word(w);
        }
        uint64_t tail = 0;
        memcpy(&tail, p, n);
        word(tail ^ (uint64_t)n << 56);
    }
    // Four interleaved lanes for the megabyte of a frame: several times
    // faster than one, which waits for each multiplication.
    void bitmap(BITMAP *b, int x, int y, int w, int h)
    {
        uint64_t lane[4] = {(uint64_t)h, 1, 2, 3};
        for (int row = 0; row < h; row++) {
            const unsigned char *p = b->line[y + row] + x;
            int n = w;
            for (; n >= 32; n -= 32, p += 32) {
                for (int k = 0; k < 4; k++) {
                    uint64_t v;
                    memcpy(&v, p + 8 * k, 8);
                    lane[k] = (lane[k] ^ v) * 1099511628211ull;
                    lane[k] ^= lane[k] >> 31;
                }
            }
            bytes(p, (size_t)n);
        }
        for (uint64_t l : lane)
            word(l);
    }
};

struct RunState {
    Hash frames, screen, sounds, random;
    long presentations, soundsStarted;
    long quitFrom;      // when the run starts to leave
    bool quitting;
    int robotDrops;
    bool screenSampled;   // lastSample holds a sample of this run
};
RunState run;

// rand() runs on this state for the length of a run, so that it can be read
// without drawing a number. It is glibc's default kind, so that the numbers
// are those srand(Seed) would give.
int32_t randState[32];

void hashPresentation()
{
    run.presentations++;
    run.frames.word((uint64_t)simNow);
    run.frames.bitmap(assets.ComposeBuffer, SHOWN_X, SHOWN_Y, SHOWN_W, SHOWN_H);
    PALETTE pal;
    get_palette(pal);
    for (int i = 0; i < PAL_SIZE; i++)
        run.frames.word((uint64_t)pal[i].r | (uint64_t)pal[i].g << 8 | (uint64_t)pal[i].b << 16);
    run.random.bytes(randState, sizeof randState);
}

void hashSound(const SimSound &s)
{
    run.soundsStarted++;
    const long fields[] = {s.at, s.index, s.volume, s.pan, s.frequency, s.loop, s.midi};
    for (long f : fields)
        run.sounds.word((uint64_t)f);
}

// The screen between presentations: the loading screen, the opening titles
// and a few lines are drawn straight onto it.
// A sample like the one before is hashed as the same again.
unsigned char lastSample[SHOWN_H][SHOWN_W];

void sampleScreen()
{
    if (simNow % SCREEN_SAMPLE_MS != 0 || simScreen == NULL)
        return;
    run.screen.word((uint64_t)simNow);
    bool same = run.screenSampled;
    for (int y = 0; y < SHOWN_H && same; y++)
        same = memcmp(lastSample[y], simScreen->line[y], SHOWN_W) == 0;
    run.screen.word(same);
    if (same)
        return;
    run.screen.bitmap(simScreen, 0, 0, SHOWN_W, SHOWN_H);
    for (int y = 0; y < SHOWN_H; y++)
        memcpy(lastSample[y], simScreen->line[y], SHOWN_W);
    run.screenSampled = true;
}

// The game runs: after their time the robot lets go and ESC, held, opens the
// pause and abandons the game; in the main menu ESC leaves. A game that ends by itself leads back to
// the menu, which is left at once.
void leaveWhenDone()
{
    menuStep();
    const bool inMenu = gameMode == GameMode::NoGame && menuPlanDone();
    if (!run.quitting && (inMenu || simNow >= run.quitFrom)) {
        run.quitting = true;
        // The robot lets go first: a cursor key still held in the pause would
        // open the settings, and an ESC held on from there abandons nothing.
        if (!inMenu) {
            robotHandsOff();
            simSetKey(KEY_ESC, 1);
        }
    }
    if (run.quitting && inMenu) {
        simSetKey(KEY_ESC, 0);
        menuPlanQuit();
    }
}

void playGame(GameMode mode, long runMs)
{
    run.quitFrom = runMs;
    simSetTimeLimit(runMs + SafetyMs);
    robotStart(true);
    robotSetWatcher([] {
        sampleScreen();
        leaveWhenDone();
    });
    menuPlanGame(mode);
    runGameFlow();
    run.robotDrops = robotReport.drops;
    robotStop();
    simSetKey(KEY_ESC, 0);
}

void leaveMenuAlone()
{
    simSetTimeLimit(MenuRunMs + SafetyMs);
    // A plan left over from an earlier run types nothing.
    menuPlan(0);
    simSetTickHook([] {
        sampleScreen();
        if (simNow == MenuRunMs)
            menuPlanQuit();
        if (simNow >= MenuRunMs)
            menuStep();
    });
    mainMenu();
}

void watchIntro()
{
    simSetTimeLimit(IntroKeyAt + SafetyMs);
    simPressAt(IntroKeyAt, KEY_SPACE, ' ');
    simReleaseAt(IntroKeyAt + 50, KEY_SPACE);
    simSetTickHook(sampleScreen);
    introSequence();
}

// The paddle keeps the half-rate pace of its picture in drawPaddle from one
// call to the next, where no reset reaches it: drawn until its picture steps,
// it starts every run at the same point of that pace.
void alignPaddlePace()
{
    resetPlayField();
    const int before = paddle.animFrame;
    while (paddle.animFrame == before)
        drawPaddle();
}

}  // namespace

const char *digestRunName(DigestRun r)
{
    return RunNames[(int)r];
}

PresentationDigest runPresentationDigest(DigestRun which)
{
    zwonkTestInit();
    // No zwonk.cfg, zwonk.sav or zwonk.hgh of another test: a first start.
    TempWorkDir dir;
    alignPaddlePace();
    zwonkTestResetState();
    // The palette zwonkTestInit set: the intro's fades leave another.
    set_palette(default_palette);
    setUpPalette(true);
    // A black screen, as at a start, not the last run's.
    clear_to_color(simScreen, 0);
    run = RunState();
    char *previous = initstate(Seed, reinterpret_cast<char *>(randState), sizeof randState);
    simSetPresentHook(hashPresentation);
    simSetSoundHook(hashSound);

    switch (which) {
    case DigestRun::Mission:
        playGame(GameMode::Mission, MissionRunMs);
        break;
    case DigestRun::Zwonker:
        playGame(GameMode::Zwonker, EndlessRunMs);
        break;
    case DigestRun::Maniac:
        playGame(GameMode::Maniac, EndlessRunMs);
        break;
    case DigestRun::MainMenu:
        leaveMenuAlone();
        break;
    case DigestRun::Intro:
        watchIntro();
        break;
    }

    for (int i = 0; i < simFadeCount && i < SIM_MAX_FADES; i++) {
        const long fields[] = {simFades[i].at, simFades[i].in, simFades[i].speed};
        for (long f : fields)
            run.frames.word((uint64_t)f);
    }
    run.frames.word((uint64_t)simFadeCount);
    run.frames.word((uint64_t)(simDigitalVolume + 1) << 32 | (uint64_t)(simMidiVolume + 1));

    PresentationDigest d{};
    d.frames = run.frames.h;
    d.screen = run.screen.h;
    d.sounds = run.sounds.h;
    d.random = run.random.h;
    Hash all;
    for (uint64_t part : {d.frames, d.screen, d.sounds, d.random})
        all.word(part);
    d.total = all.h;
    d.presentations = run.presentations;
    d.soundsStarted = run.soundsStarted;
    d.endedAt = simNow;
    d.robotDrops = run.robotDrops;

    setstate(previous);
    simSetPresentHook(nullptr);
    simSetSoundHook(nullptr);
    simSetTickHook(nullptr);
    simSetTimeLimit(0);
    return d;
}

std::string digestLine(DigestRun which, const PresentationDigest &d)
{
    char text[256];
    snprintf(text, sizeof text,
             "%-9s total=%016llx frames=%016llx screen=%016llx sounds=%016llx random=%016llx (%ld presentations, %ld "
             "sounds, %ld ms)",
             digestRunName(which), (unsigned long long)d.total, (unsigned long long)d.frames,
             (unsigned long long)d.screen, (unsigned long long)d.sounds, (unsigned long long)d.random,
             d.presentations, d.soundsStarted, d.endedAt);
    return text;
}
