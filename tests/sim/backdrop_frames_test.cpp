// The backdrop on the screen, on simulated time: behind the main menu, behind
// a mission game played by the robot, in a celebration during that game, and
// alone.
// The screens are saved under test-output for looking at.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// Lit pixels of the screen in the band above the play field (screen y 0-29)
// and left of the ramp below the figure (x 0-200, y 100-520): where only the
// backdrop draws.
int backdropPixels(BITMAP *screen)
{
    return 1024 * 30 - countColour(screen, 0, 0, 1023, 29, 0) + 200 * 420 - countColour(screen, 0, 100, 199, 519, 0);
}

struct Seen {
    long settledAt = -1;
    long celebratedAt = -1;
    long quitAt = -1;
    int gameMission = 0, gameCount = 0, gamePixels = 0;
    int celebrationCount = 0, celebrationPixels = 0;
};
Seen seen;

// In mission 2 or later, once the field of 25 per mission has settled: the
// game's picture; then a celebration until the field is full.
void watchMissionTwo()
{
    Seen &s = seen;
    menuStep();
    if (s.quitAt >= 0) {
        // ESC pauses and abandons the game; back in the menu, ESC leaves.
        // The robot's keys are let go, as a player's would be: its left key
        // held in the pause would open the settings, which ESC leaves, and
        // an ESC held on from there abandons nothing.
        const bool inMenu = gameMode == GameMode::NoGame;
        for (int action = 0; action < KEY_ACTION_COUNT && !inMenu; action++)
            simSetKey(keyBindings.keys[action], 0);
        simSetKey(KEY_ESC, !inMenu);
        if (inMenu && menuPlanDone())
            menuPlanQuit();
        return;
    }
    if (game.missionNumber < 2 || gameMode != GameMode::Mission)
        return;
    // The field of the mission, settled for 3 s (a mission's end celebrates
    // and the count then takes a while to come down).
    const bool settled = Backdrop.celebrationCode == 0 && Backdrop.particleCount == 25 * game.missionNumber;
    if (s.celebratedAt < 0 && !settled)
        s.settledAt = -1;
    if (s.celebratedAt < 0 && settled && s.settledAt < 0)
        s.settledAt = simNow;
    if (s.celebratedAt < 0 && settled && simNow == s.settledAt + 3000) {
        s.gameMission = game.missionNumber;
        s.gameCount = Backdrop.particleCount;
        s.gamePixels = backdropPixels(simScreen);
        zwonkSaveBitmap("backdrop-game", simScreen);
        celebrateBackdrop(45);
        s.celebratedAt = simNow;
    }
    if (s.celebratedAt < 0)
        return;
    // The end of a mission ends any celebration: this one goes on.
    if (Backdrop.celebrationCode == 0)
        celebrateBackdrop(45);
    // Three new particles a frame: the field is full after about 25 s.
    if (Backdrop.particleCount == 1500 || simNow == s.celebratedAt + 40000) {
        s.celebrationCount = Backdrop.particleCount;
        s.celebrationPixels = backdropPixels(simScreen);
        zwonkSaveBitmap("backdrop-celebration", simScreen);
        endBackdropCelebration();
        s.quitAt = simNow;
    }
}

}  // namespace

TEST(BackdropFrames, BehindAMissionGameAndInACelebration)
{
    zwonkTestInit();
    zwonkTestResetState();
    seen = Seen();
    srand(3);
    simSetTimeLimit(800000);
    robotStart(true);
    robotSetWatcher(watchMissionTwo);
    menuPlanGame(GameMode::Mission);
    runGameFlow();
    robotStop();
    simSetKey(KEY_ESC, 0);

    ASSERT_GE(seen.celebratedAt, 0) << "no settled field from mission 2 on";
    EXPECT_EQ(seen.gameCount, 25 * seen.gameMission);
    EXPECT_EQ(seen.celebrationCount, 1500);
    EXPECT_GT(seen.gamePixels, 0);
    EXPECT_GT(seen.celebrationPixels, 3 * seen.gamePixels) << "the celebration fills the screen";
}

// The main menu left alone for 5 s: the 25 particles of the menus behind it.
TEST(BackdropFrames, BehindTheMainMenu)
{
    zwonkTestInit();
    zwonkTestResetState();
    srand(1);
    simSetTimeLimit(120000);
    int count{};
    count = -1;
    robotStart(true);
    robotSetWatcher([&] {
        menuStep();
        if (simNow == 5000) {
            count = Backdrop.particleCount;
            zwonkSaveBitmap("backdrop-main-menu", simScreen);
            menuPlanQuit();
        }
    });
    runGameFlow();
    robotStop();
    EXPECT_EQ(count, 25);
}

TEST(BackdropFrames, Alone)
{
    zwonkTestInit();
    zwonkTestResetState();
    gameMode = GameMode::NoGame;
    simSetTimeLimit(60000);
    while (simNow < 20000) {
        composeFrame(FrameKind::Backdrop);
        platformIdle();
    }
    EXPECT_EQ(Backdrop.particleCount, 25);
    zwonkSaveBitmap("backdrop-alone", simScreen);
    // Nothing but the particles: a sparse field on black.
    int lit = 1024 * 768 - countColour(simScreen, 0, 0, 1023, 767, 0);
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 25 * 8 * 2);
}
