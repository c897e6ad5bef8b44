// Seeded runs of every mode, the menus' attract cycle and the intro, with
// ComposeBuffer hashed at every presentation.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/game_flow.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/sequences.h"
#include "support/frame_digest.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/screen_watch.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// A robot game of the given mode through the menus, abandoned from the pause
// after playMs of simulated time, then the menu is left.
GameMode wantedMode;
long playMs;
long startedAt;
bool quitting;

void quitAfterPlaying()
{
    menuStep();
    if (startedAt < 0 && gameMode == wantedMode && menuPlanDone())
        startedAt = simNow;
    const bool inMenu = gameMode == GameMode::NoGame && menuPlanDone() && startedAt >= 0;
    if (!quitting && (inMenu || (startedAt >= 0 && simNow >= startedAt + playMs))) {
        quitting = true;
        if (!inMenu)
            simSetKey(KEY_ESC, 1);
    }
    if (quitting && gameMode == GameMode::NoGame) {
        simSetKey(KEY_ESC, 0);
        menuPlanQuit();
    }
}

std::string playGame(GameMode mode, int seed, long ms)
{
    zwonkTestResetState();
    srand(seed);
    wantedMode = mode;
    playMs = ms;
    startedAt = -1;
    quitting = false;
    simSetTimeLimit(ms + 120000);
    frameDigestStart();
    robotStart(true);
    robotSetWatcher(quitAfterPlaying);
    menuPlanGame(mode);
    runGameFlow();
    robotStop();
    simSetKey(KEY_ESC, 0);
    return frameDigestStop();
}

// The main menu untouched for 36 s: the high scores, the scoring
// demonstration and the credit plate, then ESC.
std::string attractCycle(int seed)
{
    zwonkTestResetState();
    srand(seed);
    simSetTimeLimit(100000);
    menuPlan(0);
    menuPlanDone();
    simSetTickHook([] {
        if (simNow == 36000)
            menuPlanQuit();
        menuStep();
    });
    frameDigestStart();
    mainMenu();
    simSetTickHook(nullptr);
    return frameDigestStop();
}

// The intro at a later start: the tumbling tile, the opening titles, the
// title screen with its credits and pulsing line for 12 s, the farewell.
std::string intro(int seed)
{
    zwonkTestResetState();
    srand(seed);
    TempWorkDir dir;
    dir.write("zwonk.cfg", "#edit_of_this_file_on_own_risk!\n\n");
    simSetTimeLimit(60000);
    simPressAt(19000 + 12000, KEY_SPACE, ' ');
    simReleaseAt(19000 + 12050, KEY_SPACE);
    frameDigestStart();
    introSequence();
    return frameDigestStop();
}

}  // namespace

class Composition : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        if (!zwonkRealData())
            GTEST_SKIP() << "needs zwonk.dat";
    }
    void TearDown() override
    {
        robotStop();
        simSetKey(KEY_ESC, 0);
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
};

TEST_F(Composition, PrintDigests)
{
    printf("mission   %s\n", playGame(GameMode::Mission, 17, 60000).c_str());
    printf("zwonker   %s\n", playGame(GameMode::Zwonker, 6, 30000).c_str());
    printf("maniac    %s\n", playGame(GameMode::Maniac, 29, 30000).c_str());
    printf("attract   %s\n", attractCycle(3).c_str());
    printf("intro     %s\n", intro(5).c_str());
}
