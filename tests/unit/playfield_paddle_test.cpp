// The paddle: catching, dropping, throwing back, the flights of missed and
// thrown-back tiles and the paddle's picture.
#include <gtest/gtest.h>

#include <allegro.h>
#include <sys/stat.h>
#include <vector>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/playfield_test_art.h"

// Each test loads the paddle with stack(), calls play field functions and then checks either the
// shared records (paddle, BinGrid, ThrowFlight, MissedFlight) or single pixels of
// assets.ComposeBuffer. The pixel checks depend on useTestArt(): its colours tell which tile and
// which picture was drawn, so a pixel proves both place and content. Flights advance one frame per
// step call, and settings.FPS sets how far a frame carries them. These records are global, so
// SetUp resets them before a test and TearDown gives the art back.
class PaddleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        useTestArt();
        // Colour 0 is what the pixel tests expect just outside a picture, so whatever an earlier
        // test drew has to go.
        clear_to_color(assets.ComposeBuffer, 0);
        gameMode = GameMode::Mission;
        // At 100 frames per second the speeds divide into small whole steps: 525 pixels per second
        // gives 5 a frame, 315 gives 3.
        settings.FPS = 100;
    }
    void TearDown() override { restoreArt(); }

    // Sets the paddle directly, without catchTile(). Items count from 1 at the bottom, so
    // items[count] is the top tile; slots above the count keep their old contents.
    void stack(int lane, std::vector<int> codes)
    {
        paddle.lane = lane;
        paddle.count = (int)codes.size();
        for (int i = 0; i < paddle.count; i++)
            paddle.items[i + 1] = codes[i];
    }
    int frameAt(int x, int y) { return getpixel(assets.ComposeBuffer, x, y); }
};

TEST_F(PaddleTest, CatchTakesTheTileOnlyInItsLaneAndWithRoom)
{
    struct Case { int paddleLane, count, tileLane, result; };
    // Result 0 means caught, 1 means not. The paddle holds five: with 4 on it the tile is taken,
    // with 5 it is refused even in the right lane.
    const Case cases[] = {{2, 0, 2, 0}, {2, 4, 2, 0}, {2, 5, 2, 1}, {3, 0, 2, 1}, {1, 2, 5, 1}, {5, 3, 5, 0}};
    for (const Case &k : cases) {
        stack(k.paddleLane, std::vector<int>(k.count, 1));
        EXPECT_EQ(catchTile(k.tileLane, 7), k.result) << "paddle " << k.paddleLane << " with " << k.count;
        EXPECT_EQ(paddle.count, k.count + (k.result == 0 ? 1 : 0));
        if (k.result == 0) {
            EXPECT_EQ(paddle.items[paddle.count], 7);
        }
    }
}

TEST_F(PaddleTest, CaughtTileShowsAtOnceOnTheFrame)
{
    stack(4, {});
    // No drawPaddle() follows: the catch itself has to draw the tile into the frame.
    catchTile(4, 9);
    // One tile: the stack tile at (63 L + 254, 19 - 21 + 369).
    EXPECT_EQ(frameAt(63 * 4 + 254 + 30, 367 + 20), tileArtColour(9, 8));
}

TEST_F(PaddleTest, GeometryWithThreeTilesInLaneOne)
{
    // The positions below fit a paddle that sinks 19 pixels for each tile it carries, with tiles
    // 21 apart: tile i of n lies at y 19 n - 21 i + 369. For n = 3 that gives 405, 384 and 363,
    // and the paddle itself goes from 365 when empty to 365 + 57 = 422.
    stack(1, {2, 5, TILE_BONUS});
    paddle.animFrame = 3;
    paddle.animDir = 1;
    drawPaddle();
    // The paddle picture at (297, 422), 102 x 39, for the frame it had.
    EXPECT_EQ(frameAt(297, 440), paddleArtColour(3));
    // The last column and row of the picture: 297 + 101 = 398 and 422 + 38 = 460. The next three
    // checks lie one pixel outside it.
    EXPECT_EQ(frameAt(398, 460), paddleArtColour(3));
    EXPECT_EQ(frameAt(296, 440), 0);
    EXPECT_EQ(frameAt(399, 460), 0);
    EXPECT_EQ(frameAt(300, 461), 0);
    // Stacked tiles, 62 x 35, at y 405, 384 and 363, the upper over the lower.
    const int ys[] = {405, 384, 363};
    const int codes[] = {2, 5, TILE_BONUS};
    for (int i = 0; i < 3; i++) {
        // The bottom row shows the drawing order. Tile 2 ends at y 418, inside tile 1, which
        // covers 405 to 439; tile 2's colour there means it was drawn later.
        EXPECT_EQ(frameAt(317, ys[i] + 34), tileArtColour(codes[i], 8)) << "tile " << i + 1;
        EXPECT_EQ(frameAt(317 + 61, ys[i] + 20), tileArtColour(codes[i], 8)) << "tile " << i + 1;
        // Only "not this tile" can be asked here, not 0: beside tile 1, at (316, 439), lies the
        // paddle picture.
        EXPECT_NE(frameAt(316, ys[i] + 34), tileArtColour(codes[i], 8)) << "tile " << i + 1;
        EXPECT_NE(frameAt(317 + 62, ys[i] + 20), tileArtColour(codes[i], 8)) << "tile " << i + 1;
    }
    EXPECT_EQ(frameAt(317, 362), 0);
    // Capacity lights at x 332, 340, ..., 364, y 449: three lit.
    const int lights[] = {12, 12, 12, 47, 47};
    // Lights are 8 pixels apart; the pixels at offsets 0 and 3 must both have the light's colour.
    // 12 is lit, 47 is unlit.
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(frameAt(332 + 8 * i, 449), lights[i]) << "light " << i;
        EXPECT_EQ(frameAt(332 + 8 * i + 3, 449), lights[i]) << "light " << i;
    }
}

TEST_F(PaddleTest, AnimationSwingsAtHalfRate)
{
    stack(3, {});
    std::vector<int> frames;
    // 40 draws must give the 20 changes listed below, one for every two draws. The picture is
    // drawn with the frame from before the call, so the frame is read first. At the ends 5 and 0
    // are shown once, not repeated, before the swing turns.
    for (int i = 0; i < 40; i++) {
        int before = paddle.animFrame;
        drawPaddle();
        EXPECT_EQ(frameAt(63 * 3 + 234 + 50, 365 + 20), paddleArtColour(before));
        if (paddle.animFrame != before)
            frames.push_back(paddle.animFrame);
    }
    const std::vector<int> expected = {2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1};
    EXPECT_EQ(frames, expected);
}

TEST_F(PaddleTest, JokerOnThePaddleFlickers)
{
    stack(2, {TILE_JOKER});
    bool seen[12] = {};
    for (int i = 0; i < 300; i++) {
        drawPaddle();
        // Takes the art colour apart as 16 + 10 * (tile - 1) + picture. Tile 3 in picture 8 is 44,
        // so p is 28 and seen[2] is set. The remainder must be 8, the picture used for stacked
        // tiles; an empty pixel gives -16 and stops the test before it can be used as an index.
        int p = frameAt(63 * 2 + 254 + 30, 367 + 20) - 16;
        ASSERT_EQ(p % 10, 8);
        seen[p / 10] = true;
    }
    for (int c = 0; c < 12; c++)
        EXPECT_TRUE(seen[c]) << "colour " << c + 1;
}

TEST_F(PaddleTest, DropAimsAtTheLowestEmptyCell)
{
    // Index 0 is a filler so that the rows keep their numbers. A reserved cell counts as occupied:
    // with row 3 reserved above tiles in 4 and 5, the drop has to aim at row 2.
    struct Case { int column[6]; int row; };   // rows 1-5 of the paddle's column
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 5},
        {{0, 0, 0, 0, 2, 3}, 3},
        {{0, 0, 0, CELL_RESERVED, 2, 3}, 2},
        {{0, 0, CELL_RESERVED, CELL_RESERVED, 1, 1}, 1},
        {{0, 0, 4, 4, 4, 4}, 1},
    };
    for (const Case &k : cases) {
        clearBin();
        clearDropFlights();
        for (int r = 1; r <= 5; r++)
            BinGrid[3][r] = k.column[r];
        stack(3, {5, 9});
        dropTile();
        EXPECT_EQ(paddle.count, 1) << "row " << k.row;
        // The target cell is only reserved at this point; the tile's code is not in the grid while
        // the drop is in flight. The reservation keeps a second drop from aiming at the same cell.
        EXPECT_EQ(BinGrid[3][k.row], CELL_RESERVED) << "row " << k.row;
        for (int r = k.row + 1; r <= 5; r++)
            EXPECT_EQ(BinGrid[3][r], k.column[r]) << "row " << r << " is left alone";
    }
}

TEST_F(PaddleTest, DropLeavesTheTileWhenEveryDropFlightIsBusy)
{
    clearBin();
    clearDropFlights();
    int dropped = 0;
    // No flight is stepped between the drops, so none becomes free again. The first ten tries use
    // up the records and the last two must leave their tile on the paddle.
    for (int i = 0; i < 12; i++) {
        stack(1 + i % 5, {2});
        // Clears the cell that an earlier drop reserved in this lane, so a refusal can come only
        // from the lack of a free flight.
        for (int r = 1; r <= 5; r++)
            BinGrid[paddle.lane][r] = CELL_EMPTY;   // room in every column
        dropTile();
        dropped += paddle.count == 0;
    }
    EXPECT_EQ(dropped, 10);
}

TEST_F(PaddleTest, DropLeavesTheTileWhenTheColumnIsFull)
{
    const int topCells[] = {3, CELL_RESERVED};
    for (int cell : topCells) {
        for (int r = 1; r <= 5; r++)
            BinGrid[2][r] = r == 1 ? cell : 4;
        stack(2, {1, 6});
        dropTile();
        EXPECT_EQ(paddle.count, 2) << "top cell " << cell;
    }
    // Uses the stack and column left by the last pass above. Opening the top cell is the only
    // change, so it alone decides that the drop now works.
    BinGrid[2][1] = CELL_EMPTY;
    dropTile();
    EXPECT_EQ(paddle.count, 1);
    stack(2, {});
    dropTile();
    EXPECT_EQ(paddle.count, 0) << "an empty paddle drops nothing";
}

TEST_F(PaddleTest, DropReportsToTheRulesOnlyWhenTheTileLeaves)
{
    // Zwonker charges tax and counts a taxed tile; maniac counts a saved tile;
    // a drop into a full column reports nothing.
    struct Case { GameMode mode; bool full; int progress1After, progress2After, target2After; };
    // In zwonker mode the tax of 7 comes off the property, 100 - 7 = 93, and one taxed tile is
    // counted. In maniac mode the saved tiles go from 7 to 8. The full columns leave all three
    // values as they were.
    const Case cases[] = {
        {GameMode::Zwonker, false, 7, 93, 1},  {GameMode::Zwonker, true, 7, 100, 0}, {GameMode::Maniac, false, 8, 100, 0},
        {GameMode::Maniac, true, 7, 100, 0},   {GameMode::Mission, true, 7, 100, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << (k.full ? " full column" : ""));
        clearBin();
        clearDropFlights();
        gameMode = k.mode;
        game.progress1 = 7;     // zwonker: tax; maniac: tiles saved
        game.progress2 = 100;   // zwonker: property; maniac: colour level
        game.target2 = 0;       // zwonker: taxed tiles
        for (int r = 1; r <= 5; r++)
            BinGrid[4][r] = k.full ? 3 : CELL_EMPTY;
        stack(4, {2, 6});
        dropTile();
        EXPECT_EQ(paddle.count, k.full ? 2 : 1);
        EXPECT_EQ(game.progress1, k.progress1After);
        EXPECT_EQ(game.progress2, k.progress2After);
        EXPECT_EQ(game.target2, k.target2After);
    }
}

TEST_F(PaddleTest, ThrowBackCostsTaxInZwonkerMode)
{
    struct Case { GameMode mode; int property, tax; bool thrown; int propertyAfter; };
    // In zwonker mode the throw needs property of at least the tax: 10 against 10 is enough and
    // leaves 0, 5 against 10 is refused, and so is -20 against a tax of 0. The other modes neither
    // check nor charge.
    const Case cases[] = {{GameMode::Zwonker, 5, 10, false, 5},  {GameMode::Zwonker, 10, 10, true, 0}, {GameMode::Zwonker, 1000, 25, true, 975},
                          {GameMode::Zwonker, -20, 0, false, -20}, {GameMode::Mission, 0, 10, true, 0}, {GameMode::Maniac, 3, 10, true, 3}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " property " << k.property << " tax " << k.tax);
        clearThrowFlights();
        gameMode = k.mode;
        property() = k.property;
        tax() = k.tax;
        stack(4, {3, 8});
        throwBackTile();
        EXPECT_EQ(property(), k.propertyAfter);
        EXPECT_EQ(paddle.count, k.thrown ? 1 : 2);
        // With the flights cleared, the throw takes record 0; phase 0 marks a free record. The
        // tile thrown is the top one, 8, not the 3 below it.
        EXPECT_EQ(ThrowFlight[0].phase, k.thrown ? 1 : 0);
        if (k.thrown) {
            EXPECT_EQ(ThrowFlight[0].lane, 4);
            EXPECT_EQ(ThrowFlight[0].code, 8);
            EXPECT_EQ(ThrowFlight[0].y, 320);
            EXPECT_EQ(ThrowFlight[0].frame, 2);
        }
    }
}

TEST_F(PaddleTest, ThrownTileTumblesUpAndReentersItsLane)
{
    const int fpsCases[] = {100, 20, 127};
    for (int fps : fpsCases) {
        SCOPED_TRACE(testing::Message() << "FPS " << fps);
        zwonkTestResetState();
        settings.FPS = (int8_t)fps;
        // The tile must come back in the slot after this cursor, which is why slot 41 is checked
        // at the end.
        TileStream.reinsertCursor = 40;
        stack(5, {6});
        throwBackTile();
        // Starts with the frame set by the throw itself, since the loop records only changes.
        std::vector<int> frames{ThrowFlight[0].frame};
        int steps = 0;
        int lastY = 320;
        // The step limit ends the loop should the flight never finish. The record's y is still
        // read after the phase has become 0, so freeing a record must not clear its position.
        while (ThrowFlight[0].phase != 0 && steps < 1000) {
            stepThrowFlights();
            steps++;
            EXPECT_LE(ThrowFlight[0].y, lastY) << "it only rises";
            lastY = ThrowFlight[0].y;
            if (ThrowFlight[0].frame != frames.back())
                frames.push_back(ThrowFlight[0].frame);
        }
        EXPECT_EQ(frames, (std::vector<int>{2, 7, 6, 5, 4, 3, 2, 1, 7, 6}));
        EXPECT_LE(lastY, 180);
        // The flight ends at the first y at or below 180, so it overshoots by less than one step.
        // At 20 frames per second a step is 26 pixels and the last y must lie above 154.
        EXPECT_GT(lastY, 180 - 525 / fps);
        // 525 pixels per second over the 140 pixels, plus one frame per phase change.
        EXPECT_NEAR(steps, 140 / (525 / fps) + 10, 2);
        EXPECT_EQ(rampSlots[41].pos, 32);
        EXPECT_EQ(rampSlots[41].frame, 5);
        EXPECT_EQ(rampSlots[41].lane, 5);
        EXPECT_EQ(rampSlots[41].code, 6);
    }
}

TEST_F(PaddleTest, ThrownTileDrawnAboveItsColumnFirst)
{
    stack(2, {4});
    throwBackTile();
    stepThrowFlights();   // y 320 is above the limit 310: rises by 5
    // size (60 * 315) / 320 + 1 + 10 = 70; x = 375 + 5 * 50 / 180 = 376.
    EXPECT_EQ(ThrowFlight[0].y, 315);
    // Two opposite corners in the tile's colour and the pixels just left and right of the top row
    // in colour 0 fix the scaled width at 70.
    EXPECT_EQ(frameAt(376, 315), tileArtColour(4, 1));
    EXPECT_EQ(frameAt(376 + 69, 315 + 69), tileArtColour(4, 1));
    EXPECT_EQ(frameAt(375, 315), 0);
    EXPECT_EQ(frameAt(376 + 70, 315), 0);
}

TEST_F(PaddleTest, ElevenThrowFlightsAtMost)
{
    for (int i = 0; i < 12; i++) {
        // The code is the number of the throw, so the record shows which throw it holds. Unlike a
        // drop, a throw with all records busy is not refused: the twelfth replaces the eleventh.
        stack(1 + i % 5, {1 + i});
        throwBackTile();
    }
    for (int i = 0; i < THROW_FLIGHTS; i++)
        EXPECT_EQ(ThrowFlight[i].phase, 1);
    EXPECT_EQ(ThrowFlight[10].code, 12) << "the eleventh record takes the latest throw";
}

class MissedTileTest : public PaddleTest {
protected:
    int fallSounds() { return simSoundsOf(OBJ_SAMPLE_FALL); }
    // The drop allowance's miss count, read through its saved state.
    static int allowanceMisses()
    {
        const char *file = "test-output/paddle-allowance.sav";
        mkdir("test-output", 0755);
        // saveDropAllowance() takes no file but writes to this shared handle, so it must be open
        // before the call. It is closed before reading so that the buffered values are on disk.
        savedGameFile = pack_fopen(file, "w");
        saveDropAllowance();
        pack_fclose(savedGameFile);
        savedGameFile = pack_fopen(file, "r");
        // Steps past the first 32-bit value; the miss count is the second.
        pack_igetl(savedGameFile);
        int misses = pack_igetl(savedGameFile);
        pack_fclose(savedGameFile);
        // Leaves no pointer to a closed file behind in the shared handle.
        savedGameFile = nullptr;
        return misses;
    }
};

TEST_F(MissedTileTest, CaughtDuringTheFirstPartOfItsFall)
{
    // The paddle is in the right lane but full, so the tile falls past it uncaught. Ten frames at
    // 3 pixels bring it from 300 to about 330, well short of the catch line at 419.
    stack(2, {1, 1, 1, 1, 1});
    startMissedFlight(2, 4);
    for (int i = 0; i < 10; i++)
        stepMissedFlights();
    EXPECT_EQ(paddle.count, 5);
    EXPECT_LE(MissedFlight[0].y, 419);
    paddle.count = 4;   // the player drops a tile
    stepMissedFlights();
    EXPECT_EQ(paddle.count, 5);
    EXPECT_EQ(paddle.items[5], 4);
    EXPECT_EQ(MissedFlight[0].speed, 0) << "the record is free";
    // Long enough for a tile still falling to pass the catch line: 40 frames of 3 pixels cover the
    // 120 from 300. No sound and no count therefore prove that the catch ended the flight.
    for (int i = 0; i < 100; i++)
        stepMissedFlights();
    EXPECT_EQ(fallSounds(), 0);
    EXPECT_EQ(MissedFlight[0].counted, 0);
}

TEST_F(MissedTileTest, MissCountedOnceWhenPastTheCatchLine)
{
    struct Case { GameMode mode; int fps, property, propertyAfter; bool bankrupt; };
    // A miss costs 200 in zwonker mode. 150 becomes -50 and bankrupts the player, while 200
    // becomes exactly 0 and does not.
    const Case cases[] = {{GameMode::Zwonker, 100, 1000, 800, false}, {GameMode::Zwonker, 20, 150, -50, true},
                          {GameMode::Zwonker, 127, 200, 0, false},    {GameMode::Mission, 100, 1000, 1000, false},
                          {GameMode::Maniac, 60, 40, 40, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " FPS " << k.fps << " property " << k.property);
        zwonkTestResetState();
        gameMode = k.mode;
        settings.FPS = (int8_t)k.fps;
        settings.fall = 7;
        property() = k.property;
        stack(4, {});
        startMissedFlight(1, 3);
        int frames = 0;
        int lastY = 300;
        while (MissedFlight[0].speed != 0 && frames < 10000) {
            stepMissedFlights();
            frames++;
            int y = MissedFlight[0].y;
            // Checked in every frame: at y 419 the miss is not yet counted, beyond it the count
            // and the sound are there, and both stay at 1 for the rest of the fall.
            EXPECT_EQ(fallSounds(), y > 419 ? 1 : 0) << "y " << y;
            EXPECT_EQ(MissedFlight[0].counted, y > 419 ? 1 : 0) << "y " << y;
            EXPECT_GT(y, lastY);
            lastY = y;
        }
        EXPECT_GT(lastY, 820) << "it falls out of the picture";
        EXPECT_LE(lastY, 820 + 80);
        EXPECT_EQ(fallSounds(), 1);
        const SimSound &s = simSounds[0];
        // The setting runs in tenths of full volume: 7 * 255 / 10 is 178 in whole numbers.
        EXPECT_EQ(s.volume, 7 * 255 / 10);
        EXPECT_EQ(s.pan, 155);
        EXPECT_EQ(s.frequency, 800);
        EXPECT_EQ(property(), k.propertyAfter);
        EXPECT_EQ(game.bankruptPending != 0, k.bankrupt);
        EXPECT_EQ(paddle.count, 0);
        EXPECT_EQ(game.statistics.counter[STAT_FALLS], 1) << "a fall in the statistics";
        EXPECT_EQ(allowanceMisses(), k.mode == GameMode::Zwonker ? 0 : 1) << "zwonker pays instead of using the allowance";
    }
}

TEST_F(MissedTileTest, FallsFasterBelowTheBin)
{
    stack(1, {});
    startMissedFlight(3, 2);
    stepMissedFlights();
    EXPECT_EQ(MissedFlight[0].y, 303);   // 15 x 21 pixels per second at 100 frames per second
    // The fall starts at speed 15. The loop stops in the first frame below y 430, while the record
    // is still in use; a freed record would have speed 0 and fail the check.
    while (MissedFlight[0].speed != 0 && MissedFlight[0].y <= 430)
        stepMissedFlights();
    EXPECT_EQ(MissedFlight[0].speed, 16);
}

TEST_F(MissedTileTest, MissedJokerIsGone)
{
    stack(1, {});
    // Set by hand because the flight is started directly here. The loop ends just past the catch
    // line, so the joker must be gone when the miss is counted, not when the tile leaves the
    // picture.
    JokerState = JOKER_IN_PLAY;
    startMissedFlight(3, TILE_JOKER);
    while (MissedFlight[0].speed != 0 && MissedFlight[0].y <= 419)
        stepMissedFlights();
    EXPECT_EQ(JokerState, JOKER_NONE);
}

TEST_F(MissedTileTest, MissedTileDrawnUnderItsColumn)
{
    stack(1, {});
    startMissedFlight(5, 9);
    stepMissedFlights();
    // Frame 3 of the tile, 60 x 60 at (BinCellX[5][1] + 4, y).
    EXPECT_EQ(frameAt(571, 303), tileArtColour(9, 3));
    EXPECT_EQ(frameAt(571 + 59, 303 + 59), tileArtColour(9, 3));
    EXPECT_EQ(frameAt(570, 303), 0);
    EXPECT_EQ(frameAt(571 + 60, 303), 0);
}

TEST_F(MissedTileTest, ElevenMissesAtOnceLoseTheLastTile)
{
    stack(1, {});
    for (int i = 0; i < 11; i++)
        startMissedFlight(3, 1 + i);
    // The first ten records keep codes 1 to 10: an eleventh miss is dropped, whereas an eleventh
    // record of the throws is overwritten.
    for (int i = 0; i < MISSED_FLIGHTS; i++)
        EXPECT_EQ(MissedFlight[i].code, 1 + i);
    // The flights start together in one lane and fall at the same rate, so when record 0 is free
    // the others have finished too.
    while (MissedFlight[0].speed != 0)
        stepMissedFlights();
    EXPECT_EQ(fallSounds(), 10) << "the lost tile is neither drawn nor counted";
}
