// The play-field model: the reset of a new game, bin cell positions, the
// measured lane edges.
#include <gtest/gtest.h>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "support/test_support.h"

// Checks the data behind the play field: what resetPlayField clears, where the bin cells lie and
// what EdgeTable holds. The fixture resets the global state first, and the two table tests then
// read the tables without drawing anything themselves. The reset test dirties each part by hand,
// so that a cleared value can only come from the call.
class PlayFieldModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
    }
};

TEST_F(PlayFieldModel, ResetEmptiesRampPaddleBinAndFlights)
{
    for (int i = 0; i < RAMP_SLOTS; i += 7)
        rampSlots[i] = RampSlot{3, 2, 4, 50};
    paddle = PaddleState{5, 4, 2, {0, 1, 2, 3, 4, 5}, 4, -1};
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            BinGrid[c][r] = c + r;
    BinGrid[0][3] = 7;   // a border cell: the reset must leave it alone
    JokerState = JOKER_IN_BIN;
    game.bonusTileRequested = 1;
    TileStream.spawnCursor = 70;
    startMissedFlight(2, 3);
    ThrowFlight[4].phase = 3;
    // No lane edge is at -1, so this value can only disappear if the reset fills the table again.
    EdgeTable[5][90] = -1;

    resetPlayField();

    for (int i = 0; i < RAMP_SLOTS; i++)
        ASSERT_EQ(rampSlots[i].pos, 0) << "slot " << i;
    EXPECT_EQ(paddle.lane, 3);
    EXPECT_EQ(paddle.count, 0);
    EXPECT_EQ(paddle.capacity, 5);
    EXPECT_EQ(paddle.animFrame, 1);
    EXPECT_EQ(paddle.animDir, 1);
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            EXPECT_EQ(BinGrid[c][r], CELL_EMPTY) << c << "," << r;
    EXPECT_EQ(BinGrid[0][3], 7);
    // The reset leaves border cells alone, so the test puts this one back to 0 itself;
    // BinCellPositions expects a border of zeros.
    BinGrid[0][3] = 0;
    EXPECT_EQ(JokerState, JOKER_NONE);
    EXPECT_EQ(game.bonusTileRequested, 0);
    EXPECT_EQ(TileStream.spawnCursor, 0);
    for (const MissedFlightRecord &f : MissedFlight)
        EXPECT_EQ(f.speed, 0);
    for (const ThrowFlightRecord &f : ThrowFlight)
        EXPECT_EQ(f.phase, 0);
    EXPECT_NE(EdgeTable[5][90], -1) << "the ramp is drawn afresh";
}

TEST_F(PlayFieldModel, BinCellPositions)
{
    struct Case { int c, r, x, y; };
    // The cells follow x = 247 + 64c and y = 460 + 22r: cell (3, 2) gives 439 and 504.
    const Case cases[] = {{1, 1, 311, 482}, {5, 5, 567, 570}, {3, 2, 439, 504}, {2, 4, 375, 548}, {5, 1, 567, 482}};
    for (const Case &k : cases) {
        EXPECT_EQ(BinCellX[k.c][k.r], k.x) << k.c << "," << k.r;
        EXPECT_EQ(BinCellY[k.c][k.r], k.y) << k.c << "," << k.r;
    }
    for (int i = 0; i < BIN_SIZE; i++) {
        for (int j = 0; j < BIN_SIZE; j++) {
            if (i == 0 || i == 6 || j == 0 || j == 6) {
                EXPECT_EQ(BinGrid[i][j], 0) << "border " << i << "," << j;
            }
        }
    }
}

TEST_F(PlayFieldModel, EdgeTableHoldsTheLaneEdges)
{
    struct Case { int line, row, x; };
    const Case ends[] = {{0, 180, 100}, {0, 0, 200},  {1, 180, 103}, {2, 0, 223},  {5, 180, 229},
                         {6, 0, 269},   {10, 180, 415}, {11, 180, 418}, {11, 0, 318}};
    for (const Case &k : ends)
        EXPECT_EQ(EdgeTable[k.line][k.row], k.x) << "line " << k.line << " row " << k.row;

    // Every line is steep: one value per row, moving by at most one pixel.
    for (int d = 0; d < EDGE_LINES; d++) {
        for (int y = 1; y <= 180; y++)
            EXPECT_LE(abs(EdgeTable[d][y] - EdgeTable[d][y - 1]), 1) << "line " << d << " row " << y;
        // The ramp ends at row 180; the remaining rows must stay 0, so code that looks up an edge
        // there gets no usable position.
        for (int y = 181; y < EDGE_ROWS; y++)
            ASSERT_EQ(EdgeTable[d][y], 0) << "line " << d << " row " << y;
    }

    struct Centre { int lane, row, x; };
    // Lane centres mirror too: lanes 1 and 5 at row 180 give 133 and 385, each 126 from 259.
    const Centre centres[] = {{1, 180, 133}, {5, 180, 385}, {3, 180, 259}, {3, 0, 259}, {1, 0, 213}, {5, 0, 305}};
    for (const Centre &k : centres)
        EXPECT_EQ((EdgeTable[2 * k.lane - 1][k.row] + EdgeTable[2 * k.lane][k.row]) / 2, k.x)
            << "lane " << k.lane << " row " << k.row;
}
