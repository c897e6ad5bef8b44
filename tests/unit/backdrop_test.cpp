// The backdrop: how many particles each state of the game shows, where the
// centre drifts, the speeds of the celebration styles, resting particles,
// the sweeps of Step and how the compositor paces them.
#include <gtest/gtest.h>

#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/timers.h"
#include "support/test_support.h"

class BackdropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
    }
    void TearDown() override { zwonkTestResetState(); }

    // One composed frame's worth of backdrop: a full sweep, then the drawing.
    static void frame()
    {
        while (stepBackdrop() == 0) {
        }
        drawBackdrop();
    }
    static int pixelsDrawn()
    {
        BITMAP *f = assets.ComposeBuffer;
        return f->w * f->h - countColour(f, 0, 0, f->w - 1, f->h - 1, 0);
    }
    // Every particle up to n off the field, to be born again by the next sweep.
    static void allOffField(int n)
    {
        Backdrop.particleCount = n;
        for (int i = 1; i <= n; i++) {
            Backdrop.slope[i] = 0;
            Backdrop.mirrored[i] = 0;
            Backdrop.offset[i] = 5000;
        }
    }
};

struct TargetCase {
    const char *name;
    GameMode mode;
    int missionNumber;
    int progress2;   // property in zwonker mode, colourLevel in maniac mode
    bool celebrating;
    int target;
};

TEST_F(BackdropTest, TheCountFollowsTheTargetOfEachMode)
{
    const TargetCase cases[] = {
        {"main menu", GameMode::NoGame, 0, 0, false, 25},
        {"main menu after a game", GameMode::NoGame, 7, 0, false, 25},
        {"mission 1", GameMode::Mission, 1, 0, false, 25},
        {"mission 12", GameMode::Mission, 12, 0, false, 300},
        {"zwonker with property 2", GameMode::Zwonker, 1, 2, false, 5},
        {"zwonker bankrupt", GameMode::Zwonker, 1, -400, false, 5},
        {"zwonker with property 640", GameMode::Zwonker, 1, 640, false, 640},
        {"zwonker with property 3000", GameMode::Zwonker, 1, 3000, false, 1500},
        {"mission number beyond the arrays", GameMode::Mission, 70, 0, false, 1500},
        {"maniac at level 0", GameMode::Maniac, 1, 0, false, 50},
        {"maniac at level 8", GameMode::Maniac, 1, 8, false, 930},
        {"celebration in mission 2", GameMode::Mission, 2, 0, true, 1500},
        {"celebration in the intro", GameMode::NoGame, 0, 0, true, 1500},
    };
    for (const TargetCase &c : cases) {
        SCOPED_TRACE(c.name);
        zwonkTestResetState();
        gameMode = c.mode;
        game.missionNumber = c.missionNumber;
        game.progress2 = c.progress2;
        if (c.celebrating)
            celebrateBackdrop(7);
        // The count grows by three a frame until it reaches the target.
        drawBackdrop();
        EXPECT_EQ(Backdrop.particleTarget, c.target);
        EXPECT_EQ(Backdrop.particleCount, 3);
        for (int n = 0; n < 600; n++)
            frame();
        EXPECT_EQ(Backdrop.particleCount, c.target);
    }
}

TEST_F(BackdropTest, AfterTheCelebrationTheCountShrinksByEightAFrame)
{
    gameMode = GameMode::Mission;
    game.missionNumber = 4;
    celebrateBackdrop(21);
    EXPECT_EQ(Backdrop.particleTarget, 100) << "the style takes effect from the next call";
    for (int n = 0; n < 500; n++)
        frame();
    ASSERT_EQ(Backdrop.particleCount, 1500);
    // The end too takes effect from the next call.
    endBackdropCelebration();
    EXPECT_EQ(Backdrop.particleCount, 1500);
    frame();
    EXPECT_EQ(Backdrop.particleTarget, 100);
    EXPECT_EQ(Backdrop.particleCount, 1492);
    int frames = 1;
    while (Backdrop.particleCount > 100 && frames < 1000) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, (1500 - 100 + 7) / 8);
}

struct DriftCase {
    const char *name;
    GameMode mode;
    float startX;
    float afterFirstFrame;   // where the first drawing leaves the centre
    double left, right;
};

TEST_F(BackdropTest, TheCentreDriftsWithinTheBoundsOfMenuOrGame)
{
    const DriftCase cases[] = {
        {"main menu", GameMode::NoGame, 500.0f, 500.3f, 340.0, 660.0},
        {"game", GameMode::Mission, 500.0f, 500.3f, 270.0, 600.0},
        {"game started with the centre far right", GameMode::Zwonker, 650.0f, 580.3f, 270.0, 600.0},
        // A game may end with the centre left of the menu's bounds: it
        // drifts back into them instead of jittering where it is.
        {"menu after a game ended left", GameMode::NoGame, 300.0f, 300.3f, 340.0, 660.0},
    };
    for (const DriftCase &c : cases) {
        SCOPED_TRACE(c.name);
        zwonkTestResetState();
        gameMode = c.mode;
        game.missionNumber = 1;
        game.progress2 = 1000;
        Backdrop.centreX = c.startX;
        drawBackdrop();
        EXPECT_NEAR(Backdrop.centreX, c.afterFirstFrame, 1e-3);
        // Twice across the whole width: the extremes of the later sweeps.
        float lowest = 10000.0f, highest = -10000.0f;
        for (int n = 0; n < 6000; n++) {
            drawBackdrop();
            if (n > 2000) {
                lowest = std::min(lowest, Backdrop.centreX);
                highest = std::max(highest, Backdrop.centreX);
            }
        }
        EXPECT_GT(lowest, c.left - 0.31);
        EXPECT_LT(lowest, c.left);
        EXPECT_GT(highest, c.right);
        EXPECT_LT(highest, c.right + 0.31);
    }
}

struct StyleCase {
    int style;                // 1-50; 0: no celebration
    std::set<int> speeds;     // the speeds a reborn particle can have, all of which turn up
};

static std::set<int> range(int from, int to)
{
    std::set<int> s;
    for (int v = from; v <= to; v++)
        s.insert(v);
    return s;
}

TEST_F(BackdropTest, RebornParticlesTakeTheirSpeedsFromTheStyle)
{
    const StyleCase cases[] = {
        {1, range(0, 5)},  {2, range(0, 5)},  {3, range(0, 5)},        {17, {5, 10, 12}},
        {5, {0, 5}},       {36, {0, 9}},      {39, {1, 2, 5, 8, 9}}, {40, range(0, 19)},
        {45, range(0, 19)}, {50, range(0, 19)}, {0, range(1, 15)},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        zwonkTestResetState();
        // 1500 particles outside a celebration: a rich zwonker game.
        gameMode = GameMode::Zwonker;
        game.missionNumber = 1;
        game.progress2 = 5000;
        if (c.style != 0)
            celebrateBackdrop(c.style);
        allOffField(1500);
        int calls = 1;
        while (stepBackdrop() == 0)
            calls++;
        EXPECT_EQ(calls, 5);
        std::set<int> seen;
        for (int i = 1; i <= 1500; i++) {
            if (i % 200 == 0) {
                EXPECT_EQ(Backdrop.speed[i], 0) << "the disc " << i << " rests until it is launched";
                EXPECT_EQ(Backdrop.offset[i], 0);
                EXPECT_EQ(Backdrop.row[i], 300);
                continue;
            }
            seen.insert(Backdrop.speed[i]);
            EXPECT_LT(std::abs(Backdrop.offset[i]), 1000) << "particle " << i << " was not born again";
        }
        EXPECT_EQ(seen, c.speeds);
    }
}

TEST_F(BackdropTest, ARestingParticleIsNeitherDrawnNorMovedUntilItTwinkles)
{
    // The 25 particles of the menu lie still on rays to the right, each at
    // its own place.
    Backdrop.particleCount = 25;
    for (int i = 1; i <= 25; i++) {
        Backdrop.offset[i] = 60 + 10 * i;
        Backdrop.slope[i] = 0.5f;
        Backdrop.slopeSign[i] = 1;
        Backdrop.dir[i] = 1;
        Backdrop.speed[i] = 0;
        Backdrop.mirrored[i] = i % 2;
    }
    int woken = 0, frames = 0;
    while (woken == 0 && frames < 5000) {
        frames++;
        clear_to_color(assets.ComposeBuffer, 0);
        frame();
        for (int i = 1; i <= 25; i++) {
            if (Backdrop.speed[i] != 0) {
                woken = i;
                break;
            }
            ASSERT_EQ(Backdrop.offset[i], 60 + 10 * i) << "resting particle " << i << " moved in frame " << frames;
        }
        if (woken == 0) {
            ASSERT_EQ(pixelsDrawn(), 0) << "frame " << frames;
        }
    }
    ASSERT_NE(woken, 0) << "no particle twinkled in " << frames << " frames";
    // The twinkle gives speed 2: drawn at once, moving from the next sweep.
    EXPECT_EQ(Backdrop.speed[woken], 2);
    EXPECT_GT(pixelsDrawn(), 0);
    int before = Backdrop.offset[woken];
    while (stepBackdrop() == 0) {
    }
    EXPECT_EQ(Backdrop.offset[woken], before + 2);
}

struct SweepCase {
    const char *name;
    GameMode mode;
    int missionNumber, progress2;
    std::vector<int> results;   // of successive Step calls, over two sweeps
};

TEST_F(BackdropTest, StepReturnsOneExactlyWhenTheCursorWraps)
{
    const SweepCase cases[] = {
        {"25 particles: every call a sweep", GameMode::NoGame, 0, 0, {1, 1}},
        {"300 particles", GameMode::Mission, 12, 0, {1, 1}},
        {"301 particles", GameMode::Zwonker, 1, 301, {0, 1, 0, 1}},
        {"600 particles", GameMode::Zwonker, 1, 600, {0, 1, 0, 1}},
        {"1500 particles", GameMode::Zwonker, 1, 1500, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const SweepCase &c : cases) {
        SCOPED_TRACE(c.name);
        zwonkTestResetState();
        gameMode = c.mode;
        game.missionNumber = c.missionNumber;
        game.progress2 = c.progress2;
        std::vector<int> results;
        for (size_t n = 0; n < c.results.size(); n++) {
            results.push_back(stepBackdrop());
            EXPECT_EQ(Backdrop.stepCursor == 1, results.back() == 1) << "call " << n + 1;
        }
        EXPECT_EQ(results, c.results);
    }
}

TEST_F(BackdropTest, EveryParticleMovesOncePerComposedFrame)
{
    gameMode = GameMode::Zwonker;
    game.missionNumber = 1;
    game.progress2 = 1500;
    Backdrop.particleCount = 1500;
    Backdrop.offset[7] = 100;
    Backdrop.slope[7] = 0.1f;
    Backdrop.slopeSign[7] = 1;
    Backdrop.dir[7] = -1;
    Backdrop.speed[7] = 3;
    // Between two presentations the loops call composeFrame many times: the
    // steps stop after one sweep until a frame has been composed.
    frameDue = false;
    frameTimer = 0;
    for (int n = 0; n < 20; n++)
        composeFrame(FrameKind::Game);
    EXPECT_EQ(Backdrop.offset[7], 97);
    EXPECT_TRUE(backdropStepped);
    frameDue = true;
    composeFrame(FrameKind::Backdrop);
    EXPECT_FALSE(backdropStepped);
    for (int n = 0; n < 20; n++)
        composeFrame(FrameKind::Game);
    EXPECT_EQ(Backdrop.offset[7], 97 - Backdrop.speed[7]) << "a twinkle may have made it faster";
}
