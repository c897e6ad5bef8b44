// What a player sees and hears in a few fixed runs of the program on
// simulated time, boiled down to one number per run: every presented frame
// (the shown part of ComposeBuffer, the palette, the time), samples of the
// screen between presentations, every sound and tune started or stopped, the
// fades, and rand()'s state at every presentation. Two builds (or two ways of
// composing in one build) that give the same digests showed the same.
#pragma once

#include <cstdint>
#include <string>

enum class DigestRun : int {
    Mission,    // the robot plays a mission game, chosen through the menus
    Zwonker,    // the robot plays zwonker mode
    Maniac,     // the robot plays maniac mode
    MainMenu,   // the main menu left alone: high scores, demonstration, credit plate
    Intro,      // the first start's intro, the title screen and the farewell
};

inline constexpr DigestRun DigestRuns[] = {DigestRun::Mission, DigestRun::Zwonker, DigestRun::Maniac,
                                           DigestRun::MainMenu, DigestRun::Intro};

struct PresentationDigest {
    uint64_t frames;     // presented frames, palettes, their times; the fades and volumes
    uint64_t screen;     // the simulated screen every SCREEN_SAMPLE_MS, drawn straight onto or not
    uint64_t sounds;     // samples and tunes with their times and parameters
    uint64_t random;     // rand()'s state at every presentation
    uint64_t total;      // the four together
    long presentations;
    long soundsStarted;
    long endedAt;        // simulated milliseconds the run took
    int robotDrops;      // drops the robot made (the game runs)
};

const char *digestRunName(DigestRun run);

// Runs one of the fixed runs from a fresh program state (zwonkTestInit,
// zwonkTestResetState, a fixed seed) in a temporary working directory and
// returns its digest. The program's state afterwards is that of the run's end.
PresentationDigest runPresentationDigest(DigestRun run);

// "mission total=... frames=... screen=... sounds=... random=... (presentations, sounds, ms)".
std::string digestLine(DigestRun run, const PresentationDigest &digest);
