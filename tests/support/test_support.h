// Shared set-up for unit and simulation tests.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/compositor.h"

// The scoped names print as their codes in test messages.
inline std::ostream &operator<<(std::ostream &out, GameMode mode) { return out << (int)mode; }
inline std::ostream &operator<<(std::ostream &out, FrameKind kind) { return out << (int)kind; }
inline std::ostream &operator<<(std::ostream &out, ProgressEvent event) { return out << (int)event; }

// Starts Allegro without a display, loads zwonk.dat from the run folder and
// brings the program to the state the main sequence has before the game flow:
// surfaces, palette, recoloured tiles, bin cells, side panel, default settings.
// Idempotent. Returns 0 when the real data file was loaded; 1 when it is
// missing and stand-in assets (blank sheet, the library font) were made.
int zwonkTestInit();

// True when the real data file is loaded.
bool zwonkRealData();

// Back to a fresh run: default settings and keys, all timers 0, simulated
// time 0, compositor flags cleared, surfaces cleared, play field and
// backdrop reset, high-score tables closed (below).
void zwonkTestResetState();

// A fresh run (zwonkTestInit and zwonkTestResetState) in a mission game
// with the given number, ready for a landing to settle or a pass to be
// resolved: no zwonks recorded, the chain multiplier at 1.
void readyToSettle(int missionNumber = 1);

// Fills the high-score tables so that no game enters them: a finished game
// then goes straight back to the flow, without waiting for a name or
// touching zwonk.hgh. zwonkTestResetState does this; tests of the high
// scores set up their own tables.
void closeHighScoreTables();

// Starts the tile stream of a mission game with the given number, tiles and
// colours, without loading the mission's row.
void startTestMission(int number, int tiles, int colours);

// Pixels of the given colour in the rectangle (x0, y0)-(x1, y1), both
// corners included.
int countColour(struct BITMAP *b, int x0, int y0, int x1, int y1, int colour);

// Writes a bitmap as a PNG-convertible PCX under the run folder's
// test-output directory (for looking at what a test drew). Returns the path.
const char *zwonkSaveBitmap(const char *name, struct BITMAP *bmp);

// A file's whole content ("(none)" when it cannot be read), and a file
// written with the given content.
std::string zwonkReadFile(const char *path);
bool zwonkWriteFile(const char *path, const std::string &content);   // false when it failed

// Runs write in a forked child (no core dump) and returns its wait status,
// for the tests of a crash in the middle of writing a file. A limit of 0 or
// more caps the bytes the child may write: going past it kills the child
// with SIGXFSZ, or, with ignoreSignal, makes the write fail. The child leaves
// with status 0 when write returns.
int writeInChild(const std::function<void()> &write, long limit, bool ignoreSignal);

// The whole file, byte for byte ("" when it cannot be read).
std::string readWholeFile(const std::string &path);

// A fresh temporary working directory for the test, entered on construction
// (a failure ends the test program), left and removed by leave() (false when
// that failed) or on destruction. (Construct it after zwonkTestInit, whose
// first call moves into the run folder.)
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir &) = delete;
    TempWorkDir &operator=(const TempWorkDir &) = delete;
    bool leave();
    void write(const char *name, const std::string &text) const;
    static bool exists(const char *name);
    static std::string read(const char *name);

private:
    char home_[1024];
    char dir_[64];
    bool left_ = false;
};
