// Drop flights into the bin and the settling they start, on simulated time.
// Each stepDropFlights call is one composed game frame; the settling's pauses
// compose further frames, which step the flights again from inside.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flow/settings.h"
#include "playfield/bin_drop.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

namespace {

const char *const E = ".....";

class BinDrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        readyToSettle();
        settings.FPS = 100;
        simSetTimeLimit(60000);
    }
    void TearDown() override
    {
        simSetTimeLimit(0);
        simSetTickHook(nullptr);
    }
};

int landingSounds() { return simSoundsOf(OBJ_SAMPLE_BIN_LAND); }

bool anyInFlight()
{
    for (const DropFlight &f : dropFlights)
        if (f.phase != 0)
            return true;
    return false;
}

TEST_F(BinDrop, FlightIntoAnEmptyColumnAtOneHundredFramesPerSecond)
{
    settings.drop = 4;   // the landing's own volume, not the vanishing one
    settings.away = 9;
    ASSERT_TRUE(startDropFlight(3, 4, 5));
    EXPECT_EQ(BinGrid[3][5], CELL_RESERVED);
    std::vector<int> y(1, dropFlights[0].y);
    int landedOn = 0;
    for (int frame = 1; frame <= 100 && landedOn == 0; frame++) {
        stepDropFlights();
        y.push_back(dropFlights[0].y);
        if (dropFlights[0].phase == 0)
            landedOn = frame;
        if (frame < 79) {
            EXPECT_EQ(BinGrid[3][5], CELL_RESERVED) << frame;
        }
    }
    EXPECT_EQ(y[0], 300);
    EXPECT_EQ(y[12], 240);
    EXPECT_EQ(y[30], 330);
    EXPECT_EQ(y[31], 335);
    EXPECT_EQ(landedOn, 79);
    EXPECT_EQ(y[79], 570);
    EXPECT_EQ(dropFlights[0].frame, 8);   // the flat frame
    EXPECT_EQ(BinGrid[3][5], 4);
    EXPECT_EQ(landingSounds(), 1);
    const SimSound &s = simSounds[0];
    EXPECT_EQ(s.volume, 4 * 255 / 10);
    EXPECT_EQ(s.pan, 155);
    EXPECT_EQ(s.frequency, 1000);
    EXPECT_EQ(s.loop, 0);
    // Only the frames 2 to 8 are ever shown.
    for (int i = 0; i < 10; i++)
        stepDropFlights();
    EXPECT_EQ(landingSounds(), 1);
}

TEST_F(BinDrop, StagesPassedWithinOneFrameAtLowFrameRates)
{
    // FPS 20: d = 26. 300 -> 274 (phase 1); 274 passes 1 and 2 and rises
    // in 3 to 248; 248 passes 3 and rises in 4 to 222; 222 passes 4 and
    // falls in 5 to 248; 248 passes 5 and 6 and falls in 7 to 274.
    settings.FPS = 20;
    startDropFlight(1, 2, 5);
    const int expectedY[] = {274, 248, 222, 248, 274};
    const int expectedPhase[] = {1, 3, 4, 5, 7};
    // Each hand-over sets the frame of the next stage: 3 and 4 on the second
    // call, 5, then 6 (the fall from 222 shows it), then 7 and 8 together.
    const int expectedFrame[] = {2, 4, 5, 6, 8};
    for (int i = 0; i < 5; i++) {
        stepDropFlights();
        EXPECT_EQ(dropFlights[0].y, expectedY[i]) << i;
        EXPECT_EQ(dropFlights[0].phase, expectedPhase[i]) << i;
        EXPECT_EQ(dropFlights[0].frame, expectedFrame[i]) << i;
    }
    int frames = 5;
    while (dropFlights[0].phase != 0 && frames < 100) {
        stepDropFlights();
        frames++;
    }
    EXPECT_EQ(dropFlights[0].y, 570);
    EXPECT_EQ(BinGrid[1][5], 2);
}

TEST_F(BinDrop, FlightOntoThreeTilesLandsInRowTwo)
{
    const char *rows[5] = {E, E, "..a..", "..b..", "..c.."};
    loadBin(rows);
    startDropFlight(3, 4, 2);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(dropFlights[0].y, 504);
    EXPECT_EQ(binText(), "...../..d../..a../..b../..c..");
    EXPECT_EQ(landingSounds(), 1);
}

// The game drops with dropTile, which reserves the lowest empty cell: the
// second of two quick drops gets row 4 while the first still holds row 5.
TEST_F(BinDrop, TwoQuickDropsIntoOneColumn)
{
    startDropFlight(2, 1, 5);
    for (int i = 0; i < 18; i++)
        stepDropFlights();
    startDropFlight(2, 2, 4);
    bool bothReserved = false;
    int frames = 0;
    while (dropFlights[0].phase != 0) {
        stepDropFlights();
        frames++;
        bothReserved |= BinGrid[2][5] == CELL_RESERVED && BinGrid[2][4] == CELL_RESERVED;
        // Until the first has landed both aim at the lower cell.
        if (dropFlights[0].phase != 0) {
            EXPECT_EQ(dropFlights[1].row, 5);
        }
    }
    EXPECT_TRUE(bothReserved);
    EXPECT_EQ(frames, 79 - 18);
    EXPECT_EQ(BinGrid[2][5], 1);
    EXPECT_EQ(BinGrid[2][4], CELL_RESERVED);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(dropFlights[1].row, 4);
    EXPECT_EQ(dropFlights[1].y, 548);
    EXPECT_EQ(binText(), "...../...../...../.b.../.a...");
    EXPECT_EQ(landingSounds(), 2);
}

// Flight A completes a row at the bottom; flight B, heading for row 4 of
// column 1 above that row, is still in the air when the row vanishes and
// follows its column down.
TEST_F(BinDrop, ZwonkBelowAFlightMovesItsTargetDown)
{
    const char *rows[5] = {E, E, E, E, "aa..b"};
    loadBin(rows);
    startDropFlight(3, 1, 5);   // A
    for (int i = 0; i < 55; i++)
        stepDropFlights();
    startDropFlight(1, 3, 4);   // B
    while (dropFlights[0].phase != 0)
        stepDropFlights();
    // A's landing settled with one resolution; B, stepped after A in the
    // same call, settled the bin once more, which found nothing.
    EXPECT_EQ(game.score, 100);
    EXPECT_NE(dropFlights[1].phase, 0);
    EXPECT_EQ(game.chainMultiplier, 1);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(game.score, 100);
    EXPECT_EQ(dropFlights[1].row, 5);
    EXPECT_EQ(dropFlights[1].y, 570);
    EXPECT_EQ(binText(), "...../...../...../...../c...b");
    EXPECT_EQ(landingSounds(), 2);
}

// A landing completes an h3; after it vanishes the tiles above sink into a
// second h3, which scores at multiplier 2.
TEST_F(BinDrop, ChainRunsTheResolutionWithMultipliersOneAndTwo)
{
    const char *rows[5] = {E, E, E, ".bb..", ".aabc"};
    loadBin(rows);
    startDropFlight(1, 1, 5);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(game.score, 100 * 1 + 100 * 2);
    EXPECT_EQ(game.zwonkerTotal, 20 * 1 + 20 * 2);
    EXPECT_EQ(game.chainMultiplier, 3);
    EXPECT_EQ(game.matchesFound, 0);
    EXPECT_EQ(game.statistics.counter[1], 2);
    EXPECT_EQ(simSoundsOf(OBJ_SAMPLE_VANISH), 2);
    EXPECT_EQ(binText(), "...../...../...../...../....c");
}

struct BankruptCase {
    const char *name;
    GameMode mode;
    int property;
    const char *rows[5];
    int pending;
};

const BankruptCase BankruptCases[] = {
    {"zwonker mode below 0, no zwonk", GameMode::Zwonker, -5, {E, E, E, E, "ab..."}, 1},
    {"zwonker mode at 0", GameMode::Zwonker, 0, {E, E, E, E, "ab..."}, 0},
    {"zwonker mode, a zwonk lifts it to 15", GameMode::Zwonker, -5, {E, E, E, E, "aa..."}, 0},
    {"mission mode ignores the field", GameMode::Mission, -5, {E, E, E, E, "ab..."}, 0},
};

TEST_F(BinDrop, SettlingInZwonkerModeFlagsBankruptcy)
{
    for (const BankruptCase &c : BankruptCases) {
        zwonkTestResetState();
        settings.FPS = 100;
        gameMode = c.mode;
        game.missionNumber = 1;
        property() = c.property;
        tax() = 10;
        loadBin(c.rows);
        startDropFlight(3, 1, 5);
        while (anyInFlight())
            stepDropFlights();
        EXPECT_EQ(game.bankruptPending, c.pending) << c.name;
    }
}

// Flight B lands in column 5 during the pause of A's resolution, completing
// a vertical. The nested frame does not settle; the outer loop's next pass
// finds the vertical and scores it at multiplier 2.
TEST_F(BinDrop, LandingDuringTheResolutionPauseIsTakenInByTheOuterLoop)
{
    const char *rows[5] = {E, E, E, "....d", "aa..d"};
    loadBin(rows);
    startDropFlight(3, 1, 5);   // A
    for (int i = 0; i < 20; i++)
        stepDropFlights();
    startDropFlight(5, 4, 3);   // B
    while (anyInFlight())
        stepDropFlights();

    ASSERT_EQ(simSoundsOf(OBJ_SAMPLE_VANISH), 2);
    ASSERT_EQ(landingSounds(), 2);
    long vanish[2], landing[2];
    int nv = 0, nl = 0;
    for (int i = 0; i < simSoundCount; i++) {
        if (simSounds[i].index == OBJ_SAMPLE_VANISH)
            vanish[nv++] = simSounds[i].at;
        if (simSounds[i].index == OBJ_SAMPLE_BIN_LAND)
            landing[nl++] = simSounds[i].at;
    }
    // B landed inside the first pause; the second resolution came after it.
    EXPECT_GT(landing[1], vanish[0]);
    EXPECT_LT(landing[1], vanish[0] + 500);
    EXPECT_GE(vanish[1], vanish[0] + 500);
    EXPECT_EQ(game.score, 100 * 1 + 50 * 2);
    EXPECT_EQ(game.statistics.counter[1], 1);
    EXPECT_EQ(game.statistics.counter[4], 1);
    EXPECT_EQ(game.chainMultiplier, 3);
    EXPECT_EQ(binText(), "...../...../...../...../.....");
}

// A bin emptied under a flight (as the mission tally clears its cells): the
// re-aim takes the empty bottom cell and reserves it, so no other drop is
// given that cell and the bin drawing leaves it alone.
TEST_F(BinDrop, ReaimReservesAnEmptiedCell)
{
    const char *rows[5] = {E, E, E, "..a..", "..b.."};
    loadBin(rows);
    startDropFlight(3, 4, 3);
    for (int i = 0; i < 10; i++)
        stepDropFlights();
    clearBin();
    stepDropFlights();
    EXPECT_EQ(dropFlights[0].row, 5);
    EXPECT_EQ(BinGrid[3][5], CELL_RESERVED);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(binText(), "...../...../...../...../..d..");
}

// The flight is drawn from the tile's column and the stage's frame of
// TileSurface at (column x, y); a joker shows a colour drawn anew each frame,
// from the joker's own columns (columns 12-23: the joker's symbol).
TEST_F(BinDrop, FlightPictureFollowsCodeAndFrame)
{
    BITMAP *tiles = assets.TileSurface;
    BITMAP *saved = create_bitmap(tiles->w, tiles->h);
    blit(tiles, saved, 0, 0, 0, 0, tiles->w, tiles->h);
    for (int col = 0; col < 24; col++)
        for (int row = 0; row < 9; row++)
            rectfill(tiles, 70 * col, 70 * row, 70 * col + 69, 70 * row + 69, 1 + col * 9 + row);
    BITMAP *frame = assets.ComposeBuffer;

    startDropFlight(2, 5, 5);
    int frames = 0;
    while (anyInFlight()) {
        clear_to_color(frame, 0);
        stepDropFlights();
        const DropFlight &f = dropFlights[0];
        int x = BinCellX[2][1];
        int colour = 1 + 4 * 9 + (f.frame - 1);
        EXPECT_EQ(getpixel(frame, x, f.y), colour) << frames;
        EXPECT_EQ(getpixel(frame, x + 69, f.y + 69), colour) << frames;
        EXPECT_EQ(getpixel(frame, x - 1, f.y), 0) << frames;
        EXPECT_EQ(getpixel(frame, x, f.y - 1), 0) << frames;
        EXPECT_EQ(getpixel(frame, x + 70, f.y + 70), 0) << frames;
        frames++;
    }
    EXPECT_EQ(dropFlights[0].frame, 8);   // landed showing the flat frame

    bool seen[12] = {};
    for (int flight = 0; flight < 3; flight++) {
        startDropFlight(4, TILE_JOKER, 5);
        while (anyInFlight()) {
            clear_to_color(frame, 0);
            stepDropFlights();
            const DropFlight &f = dropFlights[0];
            int v = getpixel(frame, BinCellX[4][1] + 10, f.y + 10) - 1;
            ASSERT_GE(v, 12 * 9) << "drawn from a colour's own column";
            EXPECT_EQ(v % 9, f.frame - 1);
            seen[v / 9 - 12] = true;
        }
        clearBin();
    }
    for (int col = 0; col < 12; col++)
        EXPECT_TRUE(seen[col]) << "colour " << col + 1 << " never drawn for the joker";

    blit(saved, tiles, 0, 0, 0, 0, tiles->w, tiles->h);
    destroy_bitmap(saved);
}

TEST_F(BinDrop, AllTenRecordsBusyIgnoresTheDrop)
{
    for (int i = 0; i < DROP_FLIGHTS; i++)
        ASSERT_TRUE(startDropFlight(1 + i % 5, 1 + i, 5 - i / 5)) << i;
    BinGrid[3][1] = CELL_EMPTY;
    EXPECT_FALSE(startDropFlight(3, 7, 1));
    EXPECT_EQ(BinGrid[3][1], CELL_EMPTY);
    clearDropFlights();
    EXPECT_FALSE(anyInFlight());
    EXPECT_EQ(BinGrid[1][5], CELL_RESERVED);   // the reset clears the bin itself
    EXPECT_TRUE(startDropFlight(3, 7, 1));
    EXPECT_EQ(dropFlights[0].lane, 3);
}

// A column that fills behind a flight's back: the flight keeps its row, and
// the tiles lying there are not written over.
TEST_F(BinDrop, FlightIntoAColumnFilledMeanwhileLeavesItsTiles)
{
    startDropFlight(4, 1, 5);
    for (int i = 0; i < 40; i++)
        stepDropFlights();
    const char *rows[5] = {"...a.", "...b.", "...c.", "...d.", "...e."};
    loadBin(rows);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(binText(), "...a./...b./...c./...d./...e.");
}

TEST_F(BinDrop, JokerFlightDrawsARandomColour)
{
    startDropFlight(2, TILE_JOKER, 5);
    while (anyInFlight())
        stepDropFlights();
    EXPECT_EQ(BinGrid[2][5], TILE_JOKER);
}

// Through the compositor: the flight is stepped once per composed frame, so
// at 100 frames per second (a frame every 11 ms) it lands after 79 frames.
TEST_F(BinDrop, CompositorStepsTheFlightOncePerFrame)
{
    startDropFlight(5, 3, 5);
    long landedAt = -1;
    while (simNow < 2000 && landedAt < 0) {
        composeFrame(FrameKind::Game);
        platformIdle();
        if (BinGrid[5][5] == 3)
            landedAt = simNow;
    }
    EXPECT_GE(landedAt, 79 * 11 - 11);
    EXPECT_LE(landedAt, 79 * 11 + 11);
    // Frames of kind PanelOnly do not move it.
    startDropFlight(4, 3, 5);
    long until = simNow + 200;
    while (simNow < until) {
        composeFrame(FrameKind::PanelOnly);
        platformIdle();
    }
    EXPECT_EQ(dropFlights[0].y, 300);
}

}  // namespace
