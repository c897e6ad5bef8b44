// Drawing of the ramp and of the bin contents.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "shell/assets.h"
#include "support/test_support.h"
#include "unit/playfield_test_art.h"

class PlayFieldDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
    }
    void TearDown() override { restoreArt(); }
};

// A point inside lane c away from its stripes and edges.
static int lanePixel(int c, int row)
{
    int x = (EdgeTable[2 * c - 1][row] + EdgeTable[2 * c][row]) / 2;
    return getpixel(assets.BackgroundSurface, x, row);
}

TEST_F(PlayFieldDrawing, RampColoursFollowRampcolor)
{
    struct Case { int rampcolor, op, after; int lanes[5]; };
    const Case cases[] = {
        {204, RAMP_DRAW, 204, {206, 205, 204, 205, 206}},
        {0, RAMP_DRAW, 0, {0, 0, 0, 0, 0}},
        {0, RAMP_COLOUR_DOWN, 255, {1, 0, 255, 0, 1}},
        {255, RAMP_COLOUR_UP, 0, {0, 0, 0, 0, 0}},
        {203, RAMP_COLOUR_UP, 204, {206, 205, 204, 205, 206}},
        {254, RAMP_DRAW, 254, {0, 255, 254, 255, 0}},
    };
    for (const Case &k : cases) {
        settings.Rampcolor = (uint8_t)k.rampcolor;
        drawRamp(k.op);
        EXPECT_EQ(settings.Rampcolor, k.after) << "Rampcolor " << k.rampcolor << " op " << k.op;
        for (int c = 1; c <= 5; c++) {
            SCOPED_TRACE(testing::Message() << "Rampcolor " << k.rampcolor << " op " << k.op << " lane " << c);
            EXPECT_EQ(lanePixel(c, 142), k.lanes[c - 1]);
            EXPECT_EQ(lanePixel(c, 3), k.lanes[c - 1]) << "filled up to the top";
            EXPECT_EQ(lanePixel(c, 170), k.lanes[c - 1]);
            // Stripes and edges are drawn whatever the lane colour.
            EXPECT_EQ(lanePixel(c, 137), 121);
            EXPECT_EQ(lanePixel(c, 12), 121);
            EXPECT_EQ(getpixel(assets.BackgroundSurface, EdgeTable[2 * c - 1][100], 100), 22);
            EXPECT_EQ(getpixel(assets.BackgroundSurface, EdgeTable[2 * c][60], 60), 22);
        }
    }
}

TEST_F(PlayFieldDrawing, RampKeepsACleanCopy)
{
    settings.Rampcolor = 150;
    drawRamp(0);
    BITMAP *bg = assets.BackgroundSurface;
    int differing = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            differing += getpixel(bg, 600 + x, y) != getpixel(bg, 100 + x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(getpixel(bg, 600 + 159, 142), 150) << "the copy holds the lanes";
}

class BinDrawing : public PlayFieldDrawing {
protected:
    void SetUp() override
    {
        PlayFieldDrawing::SetUp();
        useTestArt();
        clear_to_color(assets.ComposeBuffer, 0);
    }
    void fill(int code)
    {
        for (int c = 1; c <= 5; c++)
            for (int r = 1; r <= 5; r++)
                BinGrid[c][r] = code;
    }
    // A pixel of cell (c, r) that the row above does not cover.
    int cellPixel(int c, int r) { return getpixel(assets.ComposeBuffer, BinCellX[c][r] + 35, BinCellY[c][r] + 60); }
};

TEST_F(BinDrawing, BinFullOnlyWithNoEmptyReservedOrMarkedCell)
{
    struct Case { int cell; bool full; };
    const Case cases[] = {{4, true}, {TILE_JOKER, true}, {TILE_BONUS, true}, {CELL_EMPTY, false},
                          {CELL_RESERVED, false}, {2 + CELL_MARK, false}, {1012, false}, {5 + 2 * CELL_MARK, false}};
    for (const Case &k : cases) {
        fill(3);
        BinGrid[4][2] = k.cell;
        drawBin(BIN_DRAW);
        EXPECT_EQ(binFull, k.full) << "cell " << k.cell;
        EXPECT_EQ(drawBin(BIN_QUERY_FULL) != 0, k.full) << "cell " << k.cell;
    }
}

TEST_F(BinDrawing, CellsDrawnRestingOrMarkedInTheirColour)
{
    struct Case { int cell; int colour; };
    const Case cases[] = {
        {5, tileArtColour(5, 8)},    {1, tileArtColour(1, 8)},    {TILE_BONUS, tileArtColour(12, 8)},
        {2005, tileArtColour(5, 9)}, {1012, tileArtColour(12, 9)}, {1003, tileArtColour(3, 9)},
        {CELL_EMPTY, 0},             {CELL_RESERVED, 0},
    };
    for (const Case &k : cases) {
        clearBin();
        clear_to_color(assets.ComposeBuffer, 0);
        BinGrid[2][5] = k.cell;
        BinGrid[4][1] = k.cell;
        drawBin(BIN_DRAW);
        EXPECT_EQ(cellPixel(2, 5), k.colour) << "cell " << k.cell;
        EXPECT_EQ(cellPixel(4, 1), k.colour) << "cell " << k.cell;
        // The 70 x 36 picture sits 30 pixels below the cell's y.
        if (k.colour != 0) {
            EXPECT_EQ(getpixel(assets.ComposeBuffer, 375, 600), k.colour);
            EXPECT_EQ(getpixel(assets.ComposeBuffer, 375 + 69, 600 + 35), k.colour);
            EXPECT_EQ(getpixel(assets.ComposeBuffer, 374, 600), 0);
            EXPECT_EQ(getpixel(assets.ComposeBuffer, 375, 599), 0);
            EXPECT_EQ(getpixel(assets.ComposeBuffer, 375 + 70, 600), 0);
        }
    }
}

TEST_F(BinDrawing, UpperRowsDrawnOverLowerOnes)
{
    BinGrid[3][5] = 1;
    BinGrid[3][4] = 2;
    drawBin(BIN_DRAW);
    // Rows overlap by 14 pixels; the overlap shows the upper tile.
    int x = BinCellX[3][5] + 10;
    EXPECT_EQ(getpixel(assets.ComposeBuffer, x, BinCellY[3][5] + 30), tileArtColour(2, 8));
    EXPECT_EQ(getpixel(assets.ComposeBuffer, x, BinCellY[3][5] + 43), tileArtColour(2, 8));
    EXPECT_EQ(getpixel(assets.ComposeBuffer, x, BinCellY[3][5] + 44), tileArtColour(1, 8));
}

TEST_F(BinDrawing, JokerInBinAndLeavingIt)
{
    JokerState = JOKER_IN_PLAY;
    drawBin(BIN_DRAW);
    EXPECT_EQ(JokerState, JOKER_IN_PLAY) << "a joker on the ramp is not touched";

    const int held[] = {TILE_JOKER, TILE_JOKER + CELL_MARK};
    for (int cell : held) {
        BinGrid[1][5] = cell;
        bool sawColours[13] = {};
        for (int i = 0; i < 300; i++) {
            drawBin(BIN_DRAW);
            EXPECT_EQ(JokerState, JOKER_IN_BIN);
            int p = cellPixel(1, 5) - 16;
            int band = cell > CELL_MARK ? 9 : 8;
            ASSERT_EQ(p % 10, band) << "drawn with its resting or marked picture";
            ASSERT_GE(p / 10, 0);
            ASSERT_LE(p / 10, 11);
            sawColours[p / 10 + 1] = true;
        }
        int seen = 0;
        for (bool s : sawColours)
            seen += s;
        EXPECT_EQ(seen, 12) << "the joker flickers through all twelve colours";

        BinGrid[1][5] = CELL_EMPTY;
        drawBin(BIN_DRAW);
        EXPECT_EQ(JokerState, JOKER_NONE);
    }
}

TEST_F(BinDrawing, QueryDrawsNothing)
{
    fill(2);
    drawBin(BIN_DRAW);
    clear_to_color(assets.ComposeBuffer, 0);
    BinGrid[1][1] = CELL_EMPTY;
    EXPECT_EQ(drawBin(BIN_QUERY_FULL), 1) << "the last drawing's result";
    EXPECT_EQ(cellPixel(3, 3), 0);
}
