// Drawing of the ramp and of the bin contents.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/sheet_regions.h"
#include "support/test_support.h"
#include "support/playfield_test_art.h"

// Checks ramp and bin drawing by setting global state, calling the real drawing functions and
// reading single pixels back. Ramp tests read assets.BackgroundSurface after drawRamp or
// redrawRamp; bin tests write BinGrid, call drawBinContents and read assets.ComposeBuffer, binFull
// and JokerState. All of this state is shared, so the fixture resets it before a test and restores
// the art after it. Expected positions come from EdgeTable and the BinCell tables, so a wrong
// table shows up here as a wrong pixel.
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
    // Lane 3 takes Rampcolor itself, lanes 2 and 4 one more, lanes 1 and 5 two more, wrapping as a
    // byte: 254 gives 0, 255, 254, 255, 0. A Rampcolor of 0 is a special case that paints all five
    // lanes 0 without offsets. Stepping down from 0 gives 255 and stepping up from 255 gives 0.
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
        // The colour operations change the setting before they paint, so the lanes are compared
        // with the new value: 203 stepped up paints lane 3 in 204.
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
            // The x comes straight from EdgeTable, so this ties the measured table to the drawn
            // lines as well as checking their colour.
            EXPECT_EQ(getpixel(assets.BackgroundSurface, EdgeTable[2 * c - 1][100], 100), 22);
            EXPECT_EQ(getpixel(assets.BackgroundSurface, EdgeTable[2 * c][60], 60), 22);
        }
    }
}

TEST_F(PlayFieldDrawing, RampKeepsACleanCopy)
{
    settings.Rampcolor = 150;
    redrawRamp();
    BITMAP *bg = assets.BackgroundSurface;
    int differing = 0;
    // One count over the 64,000 pixels gives a single failure message instead of one for each
    // differing pixel.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            differing += getpixel(bg, 600 + x, y) != getpixel(bg, 100 + x, y);
    EXPECT_EQ(differing, 0);
    // Two blank areas would also be equal, so one pixel is checked for real content. 600 + 159
    // matches x 259 on the ramp, the middle of lane 3, which shows Rampcolor unshifted.
    EXPECT_EQ(getpixel(bg, 600 + 159, 142), 150) << "the copy holds the lanes";
}

// The fixed parts of the ramp on a sheet of plain test colours: posts, back
// wall and top piece, the lines, and the pattern fills around them.
TEST_F(PlayFieldDrawing, RampFrameLinesPostsAndPatternFills)
{
    useTestArt(false);
    BITMAP *sheet = assets.SpriteSheet;
    auto paint = [sheet](SheetRegionId id, int colour) {
        const SheetRegion &r = sheetRegion(id);
        // rectfill includes both corners, hence the - 1: a region 10 wide at x 50 is filled from
        // 50 to 59.
        rectfill(sheet, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, colour);
    };
    const SheetRegion &leftPost = sheetRegion(SHEET_POST_LEFT), &backWall = sheetRegion(SHEET_BACK_WALL);
    // The pieces must be painted before redrawRamp, which copies them from the sheet. Their plain
    // colours are not expected afterwards, since the pattern fills replace them.
    paint(SHEET_POST_LEFT, 31);
    // A hole the opaque copy keeps.
    rectfill(sheet, leftPost.x + 10, leftPost.y + 200, leftPost.x + 19, leftPost.y + 209, 0);
    paint(SHEET_POST_RIGHT, 32);
    paint(SHEET_BACK_WALL, 33);
    // A hole the masked copy shows through.
    rectfill(sheet, backWall.x, backWall.y + 20, backWall.x + 5, backWall.y + 30, 0);
    paint(SHEET_RAMP_TOP, 34);
    redrawRamp();

    BITMAP *pat = pattern(OBJ_PATTERN_FIRST);
    // Masking with w - 1 equals a remainder only for powers of two. The check is fatal because
    // every expected pattern pixel below depends on it.
    ASSERT_EQ(pat->w & (pat->w - 1), 0);
    ASSERT_EQ(pat->h & (pat->h - 1), 0);
    // No palette index is negative, so -1 cannot be mistaken for a real expected colour.
    const int P = -1;   // the fill pattern, anchored at (0, 0)
    struct Case { const char *what; int x, y, colour; };
    const Case cases[] = {
        {"left end of the front edge", 100, 190, COLOUR_RAMP_LINE},
        {"right end of the front edge", 418, 190, COLOUR_RAMP_LINE},
        {"bottom of lane 1", 130, 180, COLOUR_RAMP_LINE},
        {"bottom of lane 5", 390, 180, COLOUR_RAMP_LINE},
        {"front face", 110, 190, P},
        {"lower edge of the front face", 259, 200, P},
        {"top edge of the posts", 62, 182, COLOUR_RAMP_TOP_EDGE},
        {"top edge of the posts", 200, 182, COLOUR_RAMP_TOP_EDGE},
        {"top edge of the posts", 456, 182, COLOUR_RAMP_TOP_EDGE},
        {"left outer rail", 61, 181, COLOUR_RAMP_LINE},
        {"right outer rail", 457, 181, COLOUR_RAMP_LINE},
        {"between the left rail and the ramp", 90, 172, P},
        {"between the right rail and the ramp", 438, 168, P},
        {"left post", 62, 300, P},
        {"left post", 100, 300, P},
        {"hole in the left post", 75, 385, 0},
        {"right post", 450, 300, P},
        {"right post", 418, 300, P},
        {"between the posts", 101, 300, 0},
        {"back wall", 200, 400, P},
        {"post through the hole in the back wall", 92, 385, P},
    };
    for (const Case &k : cases) {
        // The pattern repeats from the surface's origin, not from each filled shape. With a
        // pattern 64 pixels wide, x 110 would read pattern column 46.
        int expected = k.colour == P ? getpixel(pat, k.x & (pat->w - 1), k.y & (pat->h - 1)) : k.colour;
        EXPECT_EQ(getpixel(assets.BackgroundSurface, k.x, k.y), expected) << k.what << " at " << k.x << "," << k.y;
    }
    // The top piece is filled on the sprite sheet itself.
    for (int y = 803; y < 803 + 44; y += 7)
        for (int x = 295; x < 295 + 129; x += 9)
            ASSERT_EQ(getpixel(sheet, x, y), getpixel(pat, x & (pat->w - 1), y & (pat->h - 1))) << x << "," << y;
}

// Adds tile test art and an empty compose buffer to the ramp fixture. TearDown is inherited, so
// the art is restored after these tests too.
class BinDrawing : public PlayFieldDrawing {
protected:
    void SetUp() override
    {
        PlayFieldDrawing::SetUp();
        useTestArt();
        // With the buffer at 0, a pixel that still reads 0 shows that nothing was drawn there.
        clear_to_color(assets.ComposeBuffer, 0);
    }
    // Writes only the 5 x 5 inner cells; the border at indexes 0 and 6 keeps its value.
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
    // The other 24 cells hold a plain tile, so this one cell decides the result. Joker and bonus
    // count as filling the bin, while a tile marked once or twice does not.
    const Case cases[] = {{4, true}, {TILE_JOKER, true}, {TILE_BONUS, true}, {CELL_EMPTY, false},
                          {CELL_RESERVED, false}, {2 + CELL_MARK, false}, {1012, false}, {5 + 2 * CELL_MARK, false}};
    for (const Case &k : cases) {
        fill(3);
        BinGrid[4][2] = k.cell;
        // Drawing works out binFull and binIsFull only hands back that result, so the draw has to
        // come before both checks.
        drawBinContents();
        EXPECT_EQ(binFull, k.full) << "cell " << k.cell;
        EXPECT_EQ(binIsFull(), k.full) << "cell " << k.cell;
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
        // Empty and reserved cells paint nothing, so the previous case's pixels would otherwise
        // remain and fail the cases that expect 0.
        clear_to_color(assets.ComposeBuffer, 0);
        BinGrid[2][5] = k.cell;
        BinGrid[4][1] = k.cell;
        drawBinContents();
        // The picture covers 30 to 65 pixels below the cell's y. The row above sits 22 pixels
        // higher and reaches only to 43, so cellPixel's offset of 60 belongs to this cell alone.
        EXPECT_EQ(cellPixel(2, 5), k.colour) << "cell " << k.cell;
        EXPECT_EQ(cellPixel(4, 1), k.colour) << "cell " << k.cell;
        // The 70 x 36 picture sits 30 pixels below the cell's y.
        if (k.colour != 0) {
            // Cell (2, 5) is at (375, 570), so its picture covers x 375 to 444 and y 600 to 635.
            // The last three reads lie one pixel outside.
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
    drawBinContents();
    // Rows overlap by 14 pixels; the overlap shows the upper tile.
    int x = BinCellX[3][5] + 10;
    // Row 4's picture covers y 578 to 613 and row 5's starts at 600, so 600 and 613 show tile 2
    // and 614 is the first row of tile 1.
    EXPECT_EQ(getpixel(assets.ComposeBuffer, x, BinCellY[3][5] + 30), tileArtColour(2, 8));
    EXPECT_EQ(getpixel(assets.ComposeBuffer, x, BinCellY[3][5] + 43), tileArtColour(2, 8));
    EXPECT_EQ(getpixel(assets.ComposeBuffer, x, BinCellY[3][5] + 44), tileArtColour(1, 8));
}

TEST_F(BinDrawing, JokerInBinAndLeavingIt)
{
    JokerState = JOKER_IN_PLAY;
    drawBinContents();
    EXPECT_EQ(JokerState, JOKER_IN_PLAY) << "a joker on the ramp is not touched";

    const int held[] = {TILE_JOKER, TILE_JOKER + CELL_MARK};
    for (int cell : held) {
        BinGrid[1][5] = cell;
        bool sawColours[13] = {};
        // The colour is chosen anew at each draw. If the picks are even, the chance of missing a
        // given colour in 300 draws is below one in a billion.
        for (int i = 0; i < 300; i++) {
            drawBinContents();
            EXPECT_EQ(JokerState, JOKER_IN_BIN);
            // Undoes the test art's colour numbering: pixel 44 gives 28, which is picture 8 of the
            // third colour.
            int p = cellPixel(1, 5) - 16;
            int band = cell > CELL_MARK ? 9 : 8;
            ASSERT_EQ(p % 10, band) << "drawn with its resting or marked picture";
            // These checks are fatal because p / 10 + 1 indexes sawColours, whose entries 1 to 12
            // are used.
            ASSERT_GE(p / 10, 0);
            ASSERT_LE(p / 10, 11);
            sawColours[p / 10 + 1] = true;
        }
        int seen = 0;
        for (bool s : sawColours)
            seen += s;
        EXPECT_EQ(seen, 12) << "the joker flickers through all twelve colours";

        BinGrid[1][5] = CELL_EMPTY;
        // Only a joker last seen in the bin is dropped from the state here; the one in play above
        // survived a draw with no joker in the bin.
        drawBinContents();
        EXPECT_EQ(JokerState, JOKER_NONE);
    }
}

TEST_F(BinDrawing, QueryDrawsNothing)
{
    fill(2);
    drawBinContents();
    clear_to_color(assets.ComposeBuffer, 0);
    // The bin changes after the draw, so a true answer below proves the query returns the stored
    // result and does not look at the cells again.
    BinGrid[1][1] = CELL_EMPTY;
    EXPECT_TRUE(binIsFull()) << "the last drawing's result";
    EXPECT_EQ(cellPixel(3, 3), 0);
}
