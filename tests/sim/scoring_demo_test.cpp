// The scoring demonstration on simulated time: the kinds it shows in the bin,
// what the detection finds in each, its pace, a key ending it early, and the
// game's figures left alone.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>
#include <vector>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "screens/menus.h"
#include "shell/assets.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

namespace {

// What the bin showed while one kind was in it.
struct ShownKind {
    long placedAt = -1;     // the tiles appeared
    long markedAt = -1;     // the resolution marked them
    long emptiedAt = -1;    // they were gone again
    std::string cells;      // the bin when placed, '.' empty, 'x' a tile
    int colour = 0;         // the tile code of the first tile found
    bool oneColour = true;  // every tile of the kind has that code
    int panelX = 0, panelY = 0;
    std::vector<ZwonkMatch> matches;   // recorded when marked
};

std::vector<ShownKind> shown;
bool wasFilled, wasMarked;
enum { SHOTS = 3 };
long shotAt[SHOTS];
const char *shotName[SHOTS];

void watchBin()
{
    int tiles = 0, marked = 0;
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++) {
            tiles += BinGrid[c][r] != CELL_EMPTY;
            marked += BinGrid[c][r] > CELL_MARK;
        }
    if (tiles > 0 && !wasFilled) {
        ShownKind k;
        k.placedAt = simNow;
        for (int r = 1; r <= 5; r++) {
            for (int c = 1; c <= 5; c++) {
                int v = BinGrid[c][r];
                k.cells += v == CELL_EMPTY ? '.' : 'x';
                if (v != CELL_EMPTY && k.colour == 0)
                    k.colour = v;
                if (v != CELL_EMPTY && v != k.colour)
                    k.oneColour = false;
            }
            if (r < 5)
                k.cells += '/';
        }
        k.panelX = PanelBox.x;
        k.panelY = PanelBox.y;
        shown.push_back(k);
    }
    if (marked > 0 && !wasMarked && !shown.empty()) {
        shown.back().markedAt = simNow;
        shown.back().matches.assign(matchList.entries, matchList.entries + matchList.count);
    }
    if (tiles == 0 && wasFilled && !shown.empty())
        shown.back().emptiedAt = simNow;
    wasFilled = tiles > 0;
    wasMarked = marked > 0;
    for (int i = 0; i < SHOTS; i++)
        if (simNow == shotAt[i])
            zwonkSaveBitmap(shotName[i], simScreen);
}

// The demonstration's pace without a key: the panel comes in and moves below
// the bin in 1.9 s, each kind takes two 800 ms transitions, a second on show
// and two seconds marked, the panel zooms out in 800 ms.
const long FirstKindAt = 1900 + 800;
const long KindPeriod = 4600;
const long DemoLength = 1900 + 9 * KindPeriod + 800;

class ScoringDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        shown.clear();
        wasFilled = wasMarked = false;
        for (long &at : shotAt)
            at = -1;
        simSetTickHook(watchBin);
        simSetTimeLimit(2 * DemoLength);
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        simSetTimeLimit(0);
    }
};

bool binEmpty()
{
    for (int c = 0; c < BIN_SIZE; c++)
        for (int r = 0; r < BIN_SIZE; r++)
            if (BinGrid[c][r] != CELL_EMPTY)
                return false;
    return true;
}

TEST_F(ScoringDemo, NineKindsFoundOneEachAndTheBinLeftEmpty)
{
    // Pictures to look at: the title zoomed in, a horizontal kind on show
    // with its panel, and the long diagonal marked.
    shotAt[2] = 700;
    shotName[2] = "scoring_demo_title";
    shotAt[0] = FirstKindAt + 1 * KindPeriod + 1500;
    shotName[0] = "scoring_demo_h4";
    shotAt[1] = FirstKindAt + 8 * KindPeriod + 2500;
    shotName[1] = "scoring_demo_d5_marked";

    scoringDemo();

    EXPECT_NEAR(simNow, DemoLength, 20);
    EXPECT_TRUE(binEmpty());
    EXPECT_EQ(game.matchesFound, 0);
    EXPECT_EQ(matchList.count, 0);
    EXPECT_FALSE(keyPressed());
    ASSERT_EQ(shown.size(), 9u);
    for (int i = 0; i < 9; i++) {
        const ShownKind &k = shown[i];
        SCOPED_TRACE("kind index " + std::to_string(i) + ", bin " + k.cells);
        EXPECT_NEAR(k.placedAt, FirstKindAt + i * KindPeriod, 20);
        // On show for the opening and a second, then marked for two seconds.
        EXPECT_NEAR(k.markedAt - k.placedAt, 1800, 10);
        EXPECT_NEAR(k.emptiedAt - k.markedAt, 2000, 10);
        EXPECT_EQ(k.panelX, 280);
        EXPECT_EQ(k.panelY, 670);
        // One zwonk of the kind shown, of one colour, 1 to 11.
        ASSERT_EQ(k.matches.size(), 1u);
        EXPECT_EQ(zwonkKind(k.matches[0].matchDirection, k.matches[0].matchLength), i + 1);
        EXPECT_TRUE(k.oneColour);
        EXPECT_GE(k.colour, 1);
        EXPECT_LE(k.colour, 11);
        // One colour per direction.
        if (i % 3 != 0) {
            EXPECT_EQ(k.colour, shown[i - 1].colour);
        }
    }
}

TEST_F(ScoringDemo, LongDiagonalRunsFromBottomLeftToTopRight)
{
    scoringDemo();
    ASSERT_EQ(shown.size(), 9u);
    const ShownKind &d5 = shown[8];
    EXPECT_EQ(d5.cells, "....x/...x./..x../.x.../x....");
    ASSERT_EQ(d5.matches.size(), 1u);
    // Recorded from its topmost cell, (5, 1), going down to the left.
    EXPECT_EQ(d5.matches[0].matchColumn, 5);
    EXPECT_EQ(d5.matches[0].matchRow, 1);
    EXPECT_EQ(d5.matches[0].matchLength, 5);
    EXPECT_EQ(d5.matches[0].matchDirection, Direction::DownLeft);
}

struct KeyCase {
    const char *name;
    long pressAt;
    int kindsShown;      // kinds put into the bin
    int kindsResolved;   // kinds whose tiles were marked and removed
    long endsAt;
};

// A kind's second on show runs from 800 ms after it is placed to 1800 ms.
long showStart(int kind) { return FirstKindAt + kind * KindPeriod + 800; }

const KeyCase KeyCases[] = {
    {"while the panel zooms in: no kind at all", 300, 0, 0, 1900 + 800},
    {"early in the first kind's second", showStart(0) + 5, 1, 0, showStart(0) + 1000 + 800},
    {"mid-second of the fifth kind", showStart(4) + 500, 5, 4, showStart(4) + 1000 + 800},
    {"late in the last kind's second", showStart(8) + 990, 9, 8, showStart(8) + 1000 + 800},
    {"while the third kind's panel closes", FirstKindAt + 2 * KindPeriod - 400, 3, 2, showStart(2) + 1000 + 800},
    {"while the first kind's tiles vanish", FirstKindAt + KindPeriod - 1000, 1, 1, FirstKindAt + KindPeriod - 800 + 800},
};

TEST_F(ScoringDemo, KeyEndsItAfterTheSecondOnShowWithTheBinEmptied)
{
    for (const KeyCase &c : KeyCases) {
        SCOPED_TRACE(c.name);
        zwonkTestResetState();
        shown.clear();
        wasFilled = wasMarked = false;
        simSetTickHook(watchBin);
        simSetTimeLimit(2 * DemoLength);
        simPressAt(c.pressAt, KEY_SPACE, ' ');
        simReleaseAt(c.pressAt + 30, KEY_SPACE);

        scoringDemo();

        EXPECT_NEAR(simNow, c.endsAt, 20);
        EXPECT_TRUE(binEmpty());
        EXPECT_EQ((int)shown.size(), c.kindsShown);
        int resolved = 0;
        for (const ShownKind &k : shown)
            resolved += k.markedAt >= 0;
        EXPECT_EQ(resolved, c.kindsResolved);
        // The key is left for the main menu to discard.
        EXPECT_TRUE(keyPressed());
    }
}

TEST_F(ScoringDemo, ScoreStatisticsAndMissionStateUnchanged)
{
    // Figures of a game in progress, and their displays drawn.
    gameMode = GameMode::Mission;
    game.missionNumber = 10;   // a bonus mission: long zwonks would ask for the bonus tile
    game.goalKind = 15;        // let tiles vanish
    game.target1 = 40;
    game.progress1 = 7;
    game.score = 12345;
    game.zwonkerTotal = 678;
    game.chainMultiplier = 1;
    for (int i = 1; i < STAT_COUNT; i++)
        game.statistics.counter[i] = 3 * i;
    scorePendingZwonks();   // nothing pending: only the statistics redrawn
    const int misses = allowedMisses();
    GameState before = game;
    BITMAP *overlayBefore = create_bitmap_ex(8, assets.OverlaySurface->w, assets.OverlaySurface->h);
    blit(assets.OverlaySurface, overlayBefore, 0, 0, 0, 0, overlayBefore->w, overlayBefore->h);

    scoringDemo();

    EXPECT_EQ(memcmp(&before, &game, sizeof game), 0);
    EXPECT_EQ(game.score, 12345);
    EXPECT_EQ(game.progress1, 7);
    EXPECT_EQ(game.bonusTileRequested, 0);
    EXPECT_EQ(allowedMisses(), misses);
    EXPECT_EQ(simSoundCount, 0);
    // The score box, the statistics column and the goal strip show the same.
    int differing = 0;
    for (int y = 0; y < overlayBefore->h; y++)
        for (int x = 0; x < overlayBefore->w; x++)
            differing += getpixel(overlayBefore, x, y) != getpixel(assets.OverlaySurface, x, y);
    EXPECT_EQ(differing, 0);
    destroy_bitmap(overlayBefore);
}

}  // namespace
