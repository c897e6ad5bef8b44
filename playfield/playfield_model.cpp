// The play-field state shared by the ramp, the paddle, the bin and the rules.
#include "playfield/playfield.h"

#include "rules/game_state.h"

// Places the bin cells on screen and returns paddle, stream, flights and bin to their starting
// state; the bin loops count columns and rows from 1.
int32_t BinGrid[BIN_SIZE][BIN_SIZE];
int32_t BinCellX[BIN_SIZE][BIN_SIZE];
int32_t BinCellY[BIN_SIZE][BIN_SIZE];
// A slot with pos 0 is free.
RampSlot rampSlots[RAMP_SLOTS];
// Filled by drawRamp; movementPass reads it to centre tiles in their lanes.
int32_t EdgeTable[EDGE_LINES][EDGE_ROWS];
PaddleState paddle;
int32_t JokerState = JOKER_NONE;
uint8_t rampDrained = 0;

void computeBinCells()
{
    for (int c = 1; c <= BIN_COLUMNS; c++) {
        for (int r = 1; r <= BIN_ROWS; r++) {
            // Row 1 is the top: column 3, row 2 gives x 439, y 504, and drawBin adds 30 to y.
            BinCellX[c][r] = 311 + 64 * (c - 1);
            BinCellY[c][r] = 482 + 22 * (r - 1);
        }
    }
}

void resetPaddle()
{
    paddle.lane = 3;
    paddle.count = 0;
    paddle.capacity = 5;
    paddle.animFrame = 1;
    paddle.animDir = 1;
}

void clearBin()
{
    for (int c = 1; c <= BIN_COLUMNS; c++)
        for (int r = 1; r <= BIN_ROWS; r++)
            BinGrid[c][r] = CELL_EMPTY;
}

void resetPlayField()
{
    resetPaddle();
    clearTileStream();
    clearMissedFlights();
    clearThrowFlights();
    clearDropFlights();
    clearBin();
    resetDropAllowance();
    redrawRamp();
}
