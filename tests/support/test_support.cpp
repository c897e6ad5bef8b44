#include "support/test_support.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include "flow/player_files.h"
#include "flow/settings.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "screens/panels.h"
#include "shell/platform.h"
#include "shell/startup.h"
#include "shell/timers.h"
#include "support/sim.h"

static int state = -1;   // -1 not started, 0 real data, 1 stand-ins
static DATAFILE standIn[OBJ_COUNT + 1];

static void makeStandIns()
{
    memset(standIn, 0, sizeof standIn);
    const int *kinds = DataObjectKinds;
    for (int i = 0; i < OBJ_COUNT; i++) {
        standIn[i].type = kinds[i];
        if (kinds[i] == DAT_BITMAP) {
            BITMAP *b = create_bitmap_ex(8, i == 0 ? SheetWidth : 16, i == 0 ? SheetHeight : 16);
            // The first object is a blank sheet of full size; each other bitmap gets a flat colour
            // from its index, so a bitmap at index 3 is filled with 19.
            clear_to_color(b, i == 0 ? 0 : 16 + i);
            standIn[i].dat = b;
        } else if (kinds[i] == DAT_FONT) {
            standIn[i].dat = font;
        } else if (kinds[i] == DAT_SAMPLE) {
            standIn[i].dat = create_sample(8, 0, 11025, 64);
        } else {
            // Every kind not handled above lands here, so the tunes have to be at most two, in
            // sequence from OBJ_MIDI_THEME. Static storage leaves them zeroed, without tracks.
            static MIDI silence[2];
            standIn[i].dat = &silence[i - OBJ_MIDI_THEME];
        }
    }
    // The array has one element more than there are objects, for the end mark an Allegro data file
    // carries.
    standIn[OBJ_COUNT].type = DAT_END;
}

int zwonkTestInit()
{
    if (state >= 0)
        return state;
    chdir(ZWONK_RUN_DIR);
    if (platformInitLibrary() != 0 || platformSetGraphics(0) != 0) {
        fprintf(stderr, "cannot start Allegro without a display\n");
        // The value 2 marks a failed start. It also satisfies the check at the top, so later calls
        // return it without trying Allegro again.
        return state = 2;
    }
    set_palette(default_palette);
    DATAFILE *data = load_datafile("zwonk.dat");
    if (data != NULL && validateDataFile(data) == 0) {
        assets.data = data;
        state = 0;
    } else {
        fprintf(stderr, "zwonk.dat missing or damaged in %s: using stand-in assets\n", ZWONK_RUN_DIR);
        makeStandIns();
        assets.data = standIn;
        state = 1;
    }
    bindDataObjects();
    createSurfaces();
    settings = DefaultSettings;
    setDefaultKeys();
    setUpPalette(false);
    computeBinCells();
    // Last, because the reset clears surfaces and rebuilds the side panel, which must exist by
    // then.
    zwonkTestResetState();
    return state;
}

bool zwonkRealData()
{
    return state == 0;
}

void zwonkTestResetState()
{
    // Tiles built with the symbols are built again without them (once: the
    // build takes milliseconds).
    const bool symbolsShown = settings.tile_symbols != 0;
    // Overwrites the flag just read into symbolsShown, and comes before the rebuild so that the
    // tiles are built under the default settings.
    settings = DefaultSettings;
    if (symbolsShown)
        buildTileSurface();
    settings.language = 0;
    setDefaultKeys();
    simReset();
    inputTimer = frameTimer = animTimer = panelTimer = stepTimer = waitTimer = 0;
    scoringCountdown = tenthsCounter = 0;
    frameDue = false;
    helpVisible = false;
    backdropStepped = false;
    PanelBox = PanelBoxRecord();
    plainPanel = false;
    shutdownCountdown[0] = shutdownCountdown[1] = shutdownCountdown[2] = 99;
    shutdownCountdown[3] = 10;
    memset(tallyCounts, 0, sizeof tallyCounts);
    memset(tallyRates, 0, sizeof tallyRates);
    memset(&game, 0, sizeof game);
    memset(&matchList, 0, sizeof matchList);
    // Every test starts from the same random sequence, whatever ran before.
    srand(1);
    gameMode = GameMode::NoGame;
    clear_to_color(assets.ComposeBuffer, 0);
    clear_to_color(assets.BackgroundSurface, 0);
    clear_to_color(assets.OverlaySurface, 0);
    buildSidePanel();
    TileStream = TileStreamRecord();   // the stream's program-start state
    Backdrop = BackdropRecord();       // the backdrop's program-start state
    resetPlayField();
    closeHighScoreTables();
    forgetUnsavedHighScores();
    injectPlayerFileFault(PlayerFileStep::None, 0);
}

// Fills every place with the largest 32-bit score, which no 32-bit score can exceed. A run that
// wants to enter the table must load other entries after the reset, as playWholeGame does with
// setDefaultHighScores.
void closeHighScoreTables()
{
    for (HighScoreTable &table : highScoreTables)
        for (HighScoreEntry &e : table.place)
            e = HighScoreEntry{"..........", INT32_MAX, 0};
}

void readyToSettle(int missionNumber)
{
    zwonkTestInit();
    // zwonkTestInit returns early once started, so only this call clears what an earlier test left
    // behind.
    zwonkTestResetState();
    gameMode = GameMode::Mission;
    game.missionNumber = missionNumber;
    // The reset zeroed the game record, and a multiplier of 0 would wipe out any score multiplied
    // by it.
    game.chainMultiplier = 1;
    matchList.count = 0;
}

// Resets nothing: fields of the game record not set here keep the caller's values. The stream is
// started last, when the mission's numbers are in place.
void startTestMission(int number, int tiles, int colours)
{
    gameMode = GameMode::Mission;
    game.missionNumber = number;
    game.missionTiles = tiles;
    game.missionColours = colours;
    startTileStream();
}

int countColour(BITMAP *b, int x0, int y0, int x1, int y1, int colour)
{
    int n = 0;
    // Both corners count, so x from 0 to 9 covers ten columns.
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += getpixel(b, x, y) == colour;
    return n;
}

const char *zwonkSaveBitmap(const char *name, BITMAP *bmp)
{
    // The returned path lives in this static buffer and is overwritten by the next call; copy it
    // to keep it.
    static char path[512];
    snprintf(path, sizeof path, "%s/test-output", ZWONK_RUN_DIR);
    mkdir(path, 0755);
    snprintf(path, sizeof path, "%s/test-output/%s.pcx", ZWONK_RUN_DIR, name);
    PALETTE pal;
    get_palette(pal);
    save_bitmap(path, bmp, pal);
    return path;
}

// Returns the raw waitpid status, to be read with WIFEXITED and its relatives, or -1 when fork or
// waitpid fails. A negative limit means no limit. What the callback changes in memory is lost with
// the child; only its effects outside the process, such as files, remain.
int writeInChild(const std::function<void()> &write, long limit, bool ignoreSignal)
{
    // Empties the stdio buffers first, or the child would inherit pending output and could write
    // it a second time.
    fflush(NULL);
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (limit >= 0) {
            struct rlimit size = {(rlim_t)limit, (rlim_t)limit};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        // By default a write beyond the limit kills the child with SIGXFSZ; with the signal
        // ignored, the write fails with EFBIG and the code under test sees the error.
        if (ignoreSignal)
            signal(SIGXFSZ, SIG_IGN);
        write();
        // _exit skips exit handlers and stdio flushing, so the callback must close or flush its
        // own files.
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

// A file that cannot be opened gives an empty string, just like an empty file; zwonkReadFile tells
// the two apart by returning "(none)" for a missing one.
std::string readWholeFile(const std::string &path)
{
    std::string text;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}

std::string zwonkReadFile(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 ? readWholeFile(path) : std::string("(none)");
}

bool zwonkWriteFile(const char *path, const std::string &content)
{
    FILE *f = fopen(path, "wb");
    if (f == nullptr)
        return false;
    bool whole = fwrite(content.data(), 1, content.size(), f) == content.size();
    // fclose stands first so that the file is closed even after a short write, and because
    // buffered data may fail to reach the disk only at the close.
    return fclose(f) == 0 && whole;
}

TempWorkDir::TempWorkDir()
{
    if (getcwd(home_, sizeof home_) == NULL)
        abort();
    // mkdtemp replaces the X's in place, so the template has to sit in a writable array.
    strcpy(dir_, "/tmp/zwonk-screens-XXXXXX");
    if (mkdtemp(dir_) == NULL || chdir(dir_) != 0)
        abort();
}

bool TempWorkDir::leave()
{
    if (left_)
        return true;
    // Set before the work, so the destructor does not repeat it after an explicit leave().
    left_ = true;
    // The process steps out before the directory is deleted; if it cannot, the directory is left
    // in place.
    if (chdir(home_) != 0)
        return false;
    std::string cmd = std::string("rm -rf '") + dir_ + "'";
    return system(cmd.c_str()) == 0;
}

TempWorkDir::~TempWorkDir()
{
    if (!leave())
        fprintf(stderr, "could not leave and remove %s\n", dir_);
}

void TempWorkDir::write(const char *name, const std::string &text) const
{
    // The name is relative to the current directory, so it reaches the temporary one only until
    // leave().
    if (!zwonkWriteFile(name, text))
        abort();
}

bool TempWorkDir::exists(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

std::string TempWorkDir::read(const char *name)
{
    return readWholeFile(name);
}
