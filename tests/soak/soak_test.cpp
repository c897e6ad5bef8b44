// The long run: the program's own main sequence on simulated time, hour
// after hour, as a player who never leaves would run it. The language is
// chosen at the first start, the intro plays, and then, again and again, the
// main menu's attract cycle runs untouched for a while and the robot plays a
// game of the next mode (mission, zwonker, maniac), typing a name when the
// game enters a high-score table and abandoning a game that goes on too long.
// At the end the player leaves from the main menu and the closing screen
// plays.
//
// Every checkpoint (each five simulated minutes) notes the blocks the heap
// holds (the benchmarks' counting malloc), the open files and the frames
// presented since the last one. Once every mode has been played, the next
// checkpoint is the baseline: no later checkpoint may hold more blocks or
// more open files, and none may have gone without a presented frame (a loop
// that stopped presenting is stuck). The hourly figures are printed.
//
// ZWONK_SOAK_HOURS sets the simulated hours (default 1, as in the test run;
// 10 is the full soak).
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "flow/settings.h"
#include "heap_counter.h"
#include "highscores/highscores.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/startup.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/sim.h"

namespace {

const long Minute = 60 * 1000;
const long Hour = 60 * Minute;
const long CheckpointEvery = 5 * Minute;
// The attract cycle between two games: the high scores after 10 s, the
// scoring demonstration and the credit plate after them.
const long MenuIdle = 80 * 1000;
// A game the robot has not ended by then is abandoned.
const long LongestGame = 4 * Minute;
// Keys: the language at the first start; from the title screen on, the keys
// of the first game (the first ends the title screen, the opening titles of
// a first start cannot be skipped).
const long LanguageKeyAt = 500;
const long TitleKeysFrom = 30 * 1000;
const long KeyHold = 40;
const long NameKeyEvery = 300;
const long PlanRetry = 30 * 1000;

enum { MaxCheckpoints = 10 * 12 + 4 };
struct Checkpoint {
    long at;
    long liveBlocks;
    int openFiles;
    int presented;   // frames since the checkpoint before
    int games;       // games started so far
};

Checkpoint checkpoints[MaxCheckpoints];
int checkpointCount = 0;
int lastPresentCount = 0;

long totalMs = Hour;
enum class Phase { Intro, MenuIdle, Starting, Playing, Leaving };
Phase phase = Phase::Intro;
long phaseUntil = 0;
long gameStartedAt = 0;
long planAt = 0;
long nameKeyAt = 0;
int nameKeys = 0;
int gamesStarted = 0;
int gamesOfMode[5] = {};   // by GameMode
bool everyModePlayedAt[MaxCheckpoints] = {};
const GameMode Modes[3] = {GameMode::Mission, GameMode::Zwonker, GameMode::Maniac};

// File descriptors in use, without a call that could take heap memory.
int openFiles()
{
    struct rlimit limit;
    int most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 4096 ? (int)limit.rlim_cur : 4096;
    int n = 0;
    for (int fd = 0; fd < most; fd++)
        n += fcntl(fd, F_GETFD) != -1;
    return n;
}

bool everyModePlayed()
{
    return gamesOfMode[1] > 0 && gamesOfMode[2] > 0 && gamesOfMode[3] > 0;
}

void takeCheckpoint()
{
    if (checkpointCount >= MaxCheckpoints)
        return;
    Checkpoint &c = checkpoints[checkpointCount];
    c.liveBlocks = heapLiveBlocks;
    c.openFiles = openFiles();
    c.at = simNow;
    c.presented = simPresentCount - lastPresentCount;
    c.games = gamesStarted;
    everyModePlayedAt[checkpointCount] = everyModePlayed();
    lastPresentCount = simPresentCount;
    checkpointCount++;
}

// A name row waits for its name while it holds the placeholder.
bool nameWanted()
{
    for (const HighScoreTable &t : highScoreTables)
        for (const HighScoreEntry &e : t.place)
            if (strcmp(e.name, placeholderName) == 0)
                return true;
    return false;
}

void tap(int scancode)
{
    simPressAt(simNow + 1, scancode);
    simReleaseAt(simNow + 1 + KeyHold, scancode);
}

// The player, called on every simulated millisecond after the robot.
void player()
{
    if (simNow % CheckpointEvery == 0)
        takeCheckpoint();
    menuStep();
    switch (phase) {
    case Phase::Intro:
        // The first start asks for the language; the title screen waits for
        // a key, which the main menu then takes for its first item.
        if (simNow == LanguageKeyAt)
            tap(KEY_E);
        if (simNow == TitleKeysFrom) {
            menuPlanGame(Modes[0]);
            planAt = simNow;
            phase = Phase::Starting;
        }
        break;
    case Phase::MenuIdle:
        if (simNow < phaseUntil || gameMode != GameMode::NoGame)
            break;
        if (simNow >= totalMs) {
            menuPlanQuit();
            phase = Phase::Leaving;
            break;
        }
        menuPlanGame(Modes[gamesStarted % 3]);
        planAt = simNow;
        phase = Phase::Starting;
        break;
    case Phase::Starting:
        if (gameMode != GameMode::NoGame && gameMode != GameMode::RestoredMission && menuPlanDone()) {
            gamesStarted++;
            gamesOfMode[(int)gameMode]++;
            gameStartedAt = simNow;
            phase = Phase::Playing;
        } else if (menuPlanDone() && simNow - planAt > PlanRetry) {
            // A key taken by another screen (a click of the attract cycle
            // counted as the menu's answer): from the main menu again.
            menuPlanGame(Modes[gamesStarted % 3]);
            planAt = simNow;
        }
        break;
    case Phase::Playing:
        if (gameMode == GameMode::NoGame) {
            simSetKey(KEY_ESC, 0);
            phase = Phase::MenuIdle;
            phaseUntil = simNow + MenuIdle;
        } else if (nameWanted()) {
            // A letter, then Enter (typed again while the name is wanted).
            if (simNow >= nameKeyAt) {
                tap(nameKeys++ % 2 == 0 ? KEY_R : KEY_ENTER);
                nameKeyAt = simNow + NameKeyEvery;
            }
        } else if (simNow - gameStartedAt > LongestGame) {
            // Held through the pause's opening, ESC abandons the game. The
            // robot's keys are let go, as a player's would be: its left key
            // held in the pause would open the settings, which ESC leaves,
            // and an ESC held on from there abandons nothing.
            for (int action = 0; action < KEY_ACTION_COUNT; action++)
                simSetKey(keyBindings.keys[action], 0);
            simSetKey(KEY_ESC, 1);
        }
        break;
    case Phase::Leaving:
        break;
    }
}

// The working directory of the run: a fresh one, the data read from the run
// folder as an installed game reads it.
struct Folder {
    char path[64] = "/tmp/zwonk-soak-XXXXXX";
    char home[4096] = "";
    bool made = false;
    void enter()
    {
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        ASSERT_NE(mkdtemp(path), nullptr);
        made = true;
        ASSERT_EQ(chdir(path), 0);
    }
    ~Folder()
    {
        if (!made)
            return;
        if (chdir(home) != 0)
            return;
        std::string cmd = std::string("rm -rf '") + path + "'";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "cannot remove %s\n", path);
    }
};

}  // namespace

TEST(Soak, HoursOfMenusAndGamesHoldNoMoreMemoryOrFiles)
{
    const char *hours = getenv("ZWONK_SOAK_HOURS");
    int h = hours != nullptr ? atoi(hours) : 1;
    ASSERT_GE(h, 1) << "ZWONK_SOAK_HOURS must be a whole number of hours";
    ASSERT_LE(h, 10) << "ZWONK_SOAK_HOURS: at most 10";
    totalMs = h * Hour;

    Folder folder;
    folder.enter();
    setenv("ZWONK_DATA_DIR", ZWONK_RUN_DIR, 1);
    simReset();
    ASSERT_EQ(initialise(0), 0) << "the program's start-up";
    srand(7);
    // Leaving from the menu at the end, then the closing screen of 20 s.
    simSetTimeLimit(totalMs + MenuIdle + LongestGame + 10 * Minute);
    robotStart(true);
    robotSetWatcher(player);
    EXPECT_EQ(runMainSequence(), 0);
    robotStop();
    takeCheckpoint();

    ASSERT_GE(checkpointCount, 4) << "the run ended after " << simNow / 1000 << " s";
    EXPECT_GE(simNow, totalMs) << "the program ended before its time";
    EXPECT_EQ(phase, Phase::Leaving) << "the program ended without the player leaving";
    int baseline = -1;
    for (int i = 0; i < checkpointCount - 1 && baseline < 0; i++)
        if (everyModePlayedAt[i])
            baseline = i + 1 < checkpointCount - 1 ? i + 1 : -1;
    ASSERT_GE(baseline, 0) << "not every mode was played early enough to compare (" << gamesOfMode[1] << " mission, "
                           << gamesOfMode[2] << " zwonker, " << gamesOfMode[3] << " maniac games)";
    const Checkpoint &base = checkpoints[baseline];
    for (int i = 1; i < checkpointCount; i++) {
        const Checkpoint &c = checkpoints[i];
        EXPECT_GT(c.presented, 0) << "no frame presented in the five minutes before " << c.at / 1000 << " s";
        if (i > baseline && i < checkpointCount - 1) {
            EXPECT_LE(c.liveBlocks, base.liveBlocks)
                << "heap blocks at " << c.at / 1000 << " s against " << base.at / 1000 << " s";
            EXPECT_LE(c.openFiles, base.openFiles)
                << "open files at " << c.at / 1000 << " s against " << base.at / 1000 << " s";
        }
    }
    printf("soak: %d simulated hours, %d games (%d mission, %d zwonker, %d maniac), %d frames\n", h, gamesStarted,
           gamesOfMode[1], gamesOfMode[2], gamesOfMode[3], simPresentCount);
    printf("soak: baseline at %ld s: %ld heap blocks, %d open files\n", base.at / 1000, base.liveBlocks,
           base.openFiles);
    for (int i = 0; i < checkpointCount; i++) {
        const Checkpoint &c = checkpoints[i];
        if (c.at % Hour == 0 || i == checkpointCount - 1)
            printf("soak: at %5.2f h: %ld heap blocks, %d open files, %d games so far\n", c.at / (double)Hour,
                   c.liveBlocks, c.openFiles, c.games);
    }
}
