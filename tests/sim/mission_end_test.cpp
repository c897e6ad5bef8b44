// The end of a game and of a mission on simulated time: the bad endings in
// their order, the no-more-tiles countdown, and the mission tally with its
// ticks, its speeds and what it pours into the score.
#include <gtest/gtest.h>

#include <allegro.h>
#include <functional>
#include <vector>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/sheet_regions.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

enum { COUNTING_FREQ = 7000, TRANSFER_FREQ = 9000 };
// The countdown's digit on the ramp picture: glyph pixel (x, y) fills the
// cell at (220 + 40 x, 65 + 17 y) of the background in colour 39 + digit.
enum { DIGIT_CELL_X = 220, DIGIT_CELL_DX = 40, DIGIT_CELL_Y = 65, DIGIT_CELL_DY = 17, DIGIT_COLOUR_FIRST = 39 };
enum { DIGIT_GLYPH_W = 3, DIGIT_GLYPH_H = 6 };

std::vector<long> tickTimes(int frequency)
{
    std::vector<long> t;
    for (int i = 0; i < simSoundCount; i++)
        if (simSounds[i].index == OBJ_SAMPLE_TALLY_TICK && simSounds[i].frequency == frequency)
            t.push_back(simSounds[i].at);
    return t;
}

// What the hook saw of the score while the tally ran: every change.
std::vector<int> scoreSteps;
int lastScore;
std::function<void()> extraHook;

void watch()
{
    if (game.score != lastScore)
        scoreSteps.push_back(game.score - lastScore);
    lastScore = game.score;
    if (extraHook)
        extraHook();
}

// Splits the score's steps into the tile bonus's and the missions bonus's.
std::vector<std::vector<int>> runsOf(const std::vector<int> &steps, int tileBonus)
{
    std::vector<std::vector<int>> runs(1);
    int poured = 0;
    for (int s : steps) {
        if (poured == tileBonus && tileBonus > 0 && runs.size() == 1 && !runs[0].empty())
            runs.emplace_back();
        runs.back().push_back(s);
        poured += s;
    }
    return runs;
}

int sum(const std::vector<int> &v)
{
    int s = 0;
    for (int x : v)
        s += x;
    return s;
}

}  // namespace

class MissionEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        simSetTimeLimit(300000);
        scoreSteps.clear();
        lastScore = 0;
        extraHook = nullptr;
        simSetTickHook(watch);
        gameMode = GameMode::Mission;
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
    // The play field at the moment a mission is accomplished.
    void inPlay(int mission, int undealt, int onRamp, int onPaddle, int inBin)
    {
        setMission(mission);
        game.score = 1000;
        lastScore = 1000;
        TileStream.supplyCount = undealt;
        for (int i = 0; i < onRamp; i++)
            rampSlots[20 * i + 3] = RampSlot{2, 1 + i % 5, 1 + i % 3, 40 + 20 * i};
        for (int i = 1; i <= onPaddle; i++)
            paddle.items[i] = 2;
        paddle.count = onPaddle;
        for (int i = 0; i < inBin; i++)
            BinGrid[1 + i % 5][5 - i / 5] = 1 + i % 4;
    }
    void fillBin(int exceptionCell)
    {
        for (int c = 1; c <= 5; c++)
            for (int r = 1; r <= 5; r++)
                BinGrid[c][r] = 1 + (c + 2 * r) % 4;
        if (exceptionCell != 0)
            BinGrid[3][1] = exceptionCell;
        drawBinContents();   // the full flag comes from the bin drawn last
    }
};

// Each pass tests the endings in this order: misses, no more tiles, a full
// bin. A bin with a cell still marked or reserved is not full, and a bonus
// mission that runs out of tiles is finished, not lost.
TEST_F(MissionEnd, EndReasonsInTheirOrder)
{
    enum { RESERVED = CELL_RESERVED, MARKED = CELL_MARK + 2 };
    struct Case {
        const char *name;
        int mission;
        bool missesUsedUp, outOfTiles, binFullOfTiles;
        int exceptionCell;
        int over;
        PanelType panel;
    };
    const Case cases[] = {
        {"misses first", 4, true, true, true, 0, 1, PanelType::FailedTilesMissed},
        {"then no more tiles", 4, false, true, true, 0, 1, PanelType::FailedNoMoreTiles},
        {"then an overfull bin", 4, false, false, true, 0, 1, PanelType::FailedBinOverload},
        {"one reserved cell", 4, false, false, true, RESERVED, 0, PanelType::NoPanel},
        {"one marked cell", 4, false, false, true, MARKED, 0, PanelType::NoPanel},
        {"bonus mission out of tiles", 20, false, true, false, 0, 0, PanelType::NoPanel},
        {"nothing", 4, false, false, false, 0, 0, PanelType::NoPanel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setMission(c.mission);
        lastFailure = PanelType::NoPanel;
        if (c.missesUsedUp)
            for (int i = 0; i < 4; i++)
                countMiss();
        if (c.binFullOfTiles)
            fillBin(c.exceptionCell);
        rampDrained = c.outOfTiles;
        game.noTileCountdown = 1;
        tenthsCounter = 11;
        long before = simNow;
        EXPECT_EQ(checkGameEnd(), c.over);
        EXPECT_EQ(lastFailure, c.panel);
        if (c.over) {
            EXPECT_GE(simNow - before, 2000);   // the failure panel, then "game over"
        }
        EXPECT_EQ(game.bonusMissionFinished, c.mission == 20 && c.outOfTiles);
    }
}

// With the ramp drained and the goal unmet the countdown runs from 7 to 0,
// one step every 1.1 s, so the game ends about 6.6 s after the last tile
// left the ramp; from 5 on its digit lies on the ramp. A tile thrown back
// meanwhile starts it again at 7.
TEST_F(MissionEnd, NoMoreTilesCountdown)
{
    struct Case { const char *name; bool throwBack; };
    for (Case c : {Case{"drained", false}, Case{"a tile thrown back", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        startTestMission(4, 0, 3);
        // As the busy ramp left them: the countdown full, the tenths run up.
        game.noTileCountdown = 7;
        tenthsCounter = 60;
        static bool thrown;
        static long drainedAt, zeroAt, resetSeen;
        static int digitWrong;
        thrown = c.throwBack;
        drainedAt = 0;
        zeroAt = resetSeen = -1;
        digitWrong = 0;
        extraHook = [] {
            if (thrown && simNow == 3000) {
                reinsertTile(paddle.lane, 2);
                drainedAt = -1;
            }
            if (drainedAt < 0 && simNow > 3000 && game.noTileCountdown == 7)
                resetSeen = simNow;
            if (drainedAt < 0 && resetSeen > 0 && rampDrained)
                drainedAt = simNow;
            if (zeroAt < 0 && game.noTileCountdown == 0)
                zeroAt = simNow;
            static bool shown = false;
            if (!shown && game.noTileCountdown == 3) {
                shown = true;   // for looking at: the ramp with its digit
                zwonkSaveBitmap("countdown-3", assets.BackgroundSurface);
            }
            // The digit: every lit glyph pixel fills its ramp cell in 39 + d.
            int d = game.noTileCountdown;
            if (zwonkRealData() && rampDrained && d >= 0 && d <= 5 && simNow % 50 == 0) {
                const SheetRegion &glyphs = sheetRegion(SHEET_COUNTDOWN_DIGITS);
                for (int y = 0; y < DIGIT_GLYPH_H; y++)
                    for (int x = 0; x < DIGIT_GLYPH_W; x++) {
                        bool lit = getpixel(assets.SpriteSheet, glyphs.x + x, glyphs.y + DIGIT_GLYPH_H * d + y) != 0;
                        bool filled = getpixel(assets.BackgroundSurface, DIGIT_CELL_X + DIGIT_CELL_DX * x,
                                               DIGIT_CELL_Y + DIGIT_CELL_DY * y) == DIGIT_COLOUR_FIRST + d;
                        digitWrong += lit != filled;
                    }
            }
        };
        int over = 0;
        while (!over) {
            stepTileStream();
            over = checkGameEnd();
            composeFrame(FrameKind::Game);
            platformIdle();
        }
        EXPECT_EQ(lastFailure, PanelType::FailedNoMoreTiles);
        ASSERT_GE(drainedAt, 0);
        if (c.throwBack) {
            EXPECT_GT(resetSeen, 3000);
            EXPECT_GT(drainedAt, 4000);   // the tile came down to the paddle
            EXPECT_EQ(paddle.count, 1);
        }
        EXPECT_GE(zeroAt - drainedAt, 6500);
        EXPECT_LE(zeroAt - drainedAt, 6700);
        EXPECT_EQ(digitWrong, 0);
    }
}

// The tally counts 10 points for every tile undealt or on the ramp, 10 for
// every tile on the paddle and 5 for every tile in the bin, one tick a
// point, and pours that and the missions bonus into the score, each in steps
// of 1, 2, 3 ... points. Afterwards the next mission is loaded on an empty
// play field.
TEST_F(MissionEnd, TallyCountsTheTilesInPlay)
{
    struct Case { int mission, undealt, onRamp, onPaddle, inBin, tileBonus, missionsBonus; };
    const Case cases[] = {
        {7, 3, 2, 1, 4, 80, 250},
        {1, 0, 0, 0, 0, 0, 100},
        {23, 0, 1, 5, 25, 10 + 50 + 125, 650},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        SetUp();
        settings.Rampcolor = 17;
        inPlay(c.mission, c.undealt, c.onRamp, c.onPaddle, c.inBin);
        missionSuccess();
        EXPECT_EQ(game.score, 1000 + c.tileBonus + c.missionsBonus);
        EXPECT_EQ((int)tickTimes(COUNTING_FREQ).size(), c.tileBonus);
        std::vector<std::vector<int>> runs = runsOf(scoreSteps, c.tileBonus);
        ASSERT_EQ(runs.size(), c.tileBonus > 0 ? 2u : 1u);
        EXPECT_EQ(sum(runs.front()), c.tileBonus > 0 ? c.tileBonus : c.missionsBonus);
        EXPECT_EQ(sum(runs.back()), c.missionsBonus);
        // The step grows by one on every tenth step (nine of 1, ten of 2,
        // ten of 3 ...); the last takes what is left.
        for (const std::vector<int> &run : runs) {
            for (size_t i = 0; i + 1 < run.size(); i++)
                EXPECT_EQ(run[i], (int)(i + 1) / 10 + 1) << "step " << i;
            EXPECT_LE(run.back(), (int)run.size() / 10 + 1);
        }
        EXPECT_EQ((int)tickTimes(TRANSFER_FREQ).size(), (int)scoreSteps.size());

        EXPECT_EQ(game.missionNumber, c.mission + 1);
        EXPECT_EQ(game.goalKind, MissionTable[c.mission + 1].goalKind);
        EXPECT_EQ(paddle.count, 0);
        EXPECT_EQ(TileStream.supplyCount, -1);
        int left = 0;
        for (const RampSlot &s : rampSlots)
            left += s.pos != 0;
        for (int col = 1; col <= 5; col++)
            for (int r = 1; r <= 5; r++)
                left += BinGrid[col][r] != CELL_EMPTY;
        EXPECT_EQ(left, 0);
        EXPECT_EQ(settings.Rampcolor, 17);   // the ramp lights up again
    }
}

// More than ten undealt tiles count at 5 ms a point until ten are left, then
// at 30 ms; a key pressed during the tally makes every step 2 ms from the
// next tile on (the key is looked at once a tile), and the score ends the
// same.
TEST_F(MissionEnd, TallySpeeds)
{
    struct Case { const char *name; int undealt; int keyAfterTicks; int fastTicks; int hurryFrom; };
    const Case cases[] = {
        {"fifteen undealt", 15, -1, 40, 1000},
        {"a key after ten ticks", 3, 10, 0, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        inPlay(7, c.undealt, 2, 1, 4);
        static int keyAfter;
        static bool pressed;
        keyAfter = c.keyAfterTicks;
        pressed = false;
        extraHook = [] {
            if (keyAfter >= 0 && !pressed && (int)tickTimes(COUNTING_FREQ).size() == keyAfter) {
                simPressAt(simNow + 1, KEY_SPACE, ' ');
                pressed = true;
            }
        };
        missionSuccess();
        int tileBonus = 10 * c.undealt + 20 + 10 + 20;
        EXPECT_EQ(game.score, 1000 + tileBonus + 250);

        std::vector<long> counting = tickTimes(COUNTING_FREQ);
        ASSERT_EQ((int)counting.size(), tileBonus);
        for (int i = 1; i < (int)counting.size(); i++) {
            long gap = counting[i] - counting[i - 1];
            EXPECT_EQ(gap, i >= c.hurryFrom ? 2 : i < c.fastTicks ? 5 : 30) << "tick " << i;
        }
        std::vector<long> transfer = tickTimes(TRANSFER_FREQ);
        ASSERT_FALSE(transfer.empty());
        EXPECT_EQ(transfer[0] - counting.back(), keyAfter >= 0 ? 2 : 20);
        for (size_t i = 1; i < transfer.size(); i++)
            EXPECT_EQ(transfer[i] - transfer[i - 1], keyAfter >= 0 ? 2 : 20) << "transfer step " << i;
    }
}

// A bonus mission whose tiles ran out with its goal unmet is finished: it
// shows as "finished" (the flag is set while the sequence runs), is tallied
// and goes on to the next mission.
TEST_F(MissionEnd, BonusMissionOutOfTilesGoesOn)
{
    setMission(30);
    game.score = 1000;
    lastScore = 1000;
    BinGrid[1][5] = 3;
    TileStream.supplyCount = 0;
    rampDrained = 1;
    game.noTileCountdown = 1;
    tenthsCounter = 11;
    EXPECT_EQ(checkGameEnd(), 0);
    EXPECT_EQ(game.bonusMissionFinished, 1);
    int finishedWhileDark{};
    finishedWhileDark = -1;
    extraHook = [&] {
        if (finishedWhileDark < 0 && settings.Rampcolor == 0)
            finishedWhileDark = game.bonusMissionFinished;
    };
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(finishedWhileDark, 1);
    EXPECT_EQ(game.bonusMissionFinished, 0);
    EXPECT_EQ(game.missionNumber, 31);
    EXPECT_EQ(game.score, 1000 + 5 + 25 * 30 + 75);
}
