// The backdrop on the screen, on simulated time: behind a mission game played
// by the robot, in a celebration during that game, and alone as in the menus.
// The screens are saved under test-output for looking at.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>

#include "flow/game_flow.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "support/robot.h"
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
    long secondMissionAt = -1;
    long celebratedAt = -1;
    long quitAt = -1;
    int gameMission = 0, gameCount = 0, gamePixels = 0;
    int celebrationCount = 0, celebrationPixels = 0;
};
Seen seen;

// 15 s into mission 2 (or the next): the field of 25 per mission; then a
// celebration until the field is full.
void watchMissionTwo()
{
    Seen &s = seen;
    if (s.quitAt >= 0) {
        simSetKey(KEY_ESC, simNow >= s.quitAt);
        return;
    }
    if (game.missionNumber < 2 || gameMode != GameMode::Mission)
        return;
    if (s.secondMissionAt < 0)
        s.secondMissionAt = simNow;
    if (s.celebratedAt < 0 && simNow == s.secondMissionAt + 15000) {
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
    runGameFlow();
    robotStop();
    simSetKey(KEY_ESC, 0);

    ASSERT_GE(seen.secondMissionAt, 0) << "the robot did not reach mission 2";
    ASSERT_GE(seen.celebratedAt, 0) << "mission 2 did not last 15 s";
    EXPECT_EQ(seen.gameCount, 25 * seen.gameMission);
    EXPECT_EQ(seen.celebrationCount, 1500);
    EXPECT_GT(seen.gamePixels, 0);
    EXPECT_GT(seen.celebrationPixels, 3 * seen.gamePixels) << "the celebration fills the screen";
}

TEST(BackdropFrames, AloneAsInTheMenus)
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
