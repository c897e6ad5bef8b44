// Zwonk detection: one pass over the bin in a fixed order. It is not a general
// line search; the start positions and the skipping rules decide which zwonks
// a bin yields, and the order decides how they are scored.
#include "rules/zwonks.h"

#include "playfield/playfield.h"
#include "rules/game_state.h"

enum CheckLength { CHECK_THREE = 3, CHECK_FOUR = 4, CHECK_FIVE = 5 };

struct DiagonalCheck {
    int length;      // CheckLength
    int column;      // first cell
    int row;
    Direction direction;
};

// The ten diagonals of three cells or more, in the order they are checked.
static const DiagonalCheck DiagonalChecks[10] = {
    {CHECK_THREE, 1, 3, Direction::DownRight},
    {CHECK_FOUR, 1, 2, Direction::DownRight},
    {CHECK_FIVE, 1, 1, Direction::DownRight},
    {CHECK_FOUR, 5, 2, Direction::DownLeft},
    {CHECK_FOUR, 2, 1, Direction::DownRight},
    {CHECK_THREE, 3, 1, Direction::DownRight},
    {CHECK_THREE, 5, 3, Direction::DownLeft},
    {CHECK_FIVE, 5, 1, Direction::DownLeft},
    {CHECK_FOUR, 4, 1, Direction::DownLeft},
    {CHECK_THREE, 3, 1, Direction::DownLeft},
};

// A tile of any colour, the joker included; empty, reserved and marked cells
// are not.
static inline bool canStart(int v) { return v >= 1 && v <= 899; }
static inline bool continues(int v, int colour) { return v == colour || v == TILE_JOKER; }

static void found(int row, int column, int length, Direction direction)
{
    game.matchesFound++;
    recordZwonk(row, column, length, direction);
}

// Straight line: L[1..5] are the cells of a row (left to right) or of a
// column (top to bottom); fixed is the row's or the column's number.
static void scanLine(const int32_t *L, int fixed, Direction direction)
{
    int p = 1;
    while (p <= 3) {
        int n = 1;
        int s = p;
        if (L[p] == TILE_JOKER) {
            n = 2;
            s = p + 1;
        }
        if (!canStart(L[s])) {
            p = s + 1;
            continue;
        }
        int colour = L[s];
        for (int k = s + 1; k <= 5 && continues(L[k], colour); k++)
            n++;
        if (n < 3) {
            p = s + 1;
            continue;
        }
        if (direction == Direction::Horizontal)
            found(fixed, p, n, direction);
        else
            found(p, fixed, n, direction);
        // A joker in the middle may serve a second zwonk on its other side.
        if (L[3] == TILE_JOKER && L[4] != L[1])
            p = p + 1;
        else
            return;
    }
}

static inline int stepColumn(Direction direction) { return direction == Direction::DownRight ? 1 : -1; }

// Reads the cells C1..C[length] of a diagonal into C[1..].
static void readDiagonal(int column, int row, Direction direction, int length, int32_t *C)
{
    int dc = stepColumn(direction);
    for (int i = 1; i <= length; i++, column += dc, row++)
        C[i] = BinGrid[column][row];
}

static void threeCheck(int column, int row, Direction direction)
{
    int32_t C[4];
    readDiagonal(column, row, direction, 3, C);
    if (C[1] == TILE_JOKER) {
        if (canStart(C[2]) && C[3] == C[2])
            found(row, column, 3, direction);
    } else if (canStart(C[1]) && continues(C[2], C[1]) && continues(C[3], C[1])) {
        found(row, column, 3, direction);
    }
}

static void fourCheck(int column, int row, Direction direction)
{
    int32_t C[5];
    readDiagonal(column, row, direction, 4, C);
    if (C[1] == TILE_JOKER) {
        if (canStart(C[2]) && C[3] == C[2]) {
            found(row, column, C[4] == C[2] ? 4 : 3, direction);
            return;
        }
    } else if (canStart(C[1]) && continues(C[2], C[1]) && continues(C[3], C[1])) {
        found(row, column, continues(C[4], C[1]) ? 4 : 3, direction);
        return;
    }
    threeCheck(column + stepColumn(direction), row + 1, direction);
}

static void fiveCheck(int column, int row, Direction direction)
{
    int32_t C[6];
    readDiagonal(column, row, direction, 5, C);
    if (C[1] == TILE_JOKER) {
        if (canStart(C[2]) && C[3] == C[2]) {
            int n = C[4] != C[2] ? 3 : C[5] == C[2] ? 5 : 4;
            found(row, column, n, direction);
            return;
        }
    } else if (canStart(C[1]) && continues(C[2], C[1]) && continues(C[3], C[1])) {
        int n = 3;
        if (continues(C[4], C[1])) {
            n = 4;
            if (continues(C[5], C[1]))
                n = 5;
        }
        found(row, column, n, direction);
        // A joker in the centre may serve a second zwonk below it.
        if (BinGrid[3][3] == TILE_JOKER && C[4] != C[1])
            threeCheck(3, 3, direction);
        return;
    }
    fourCheck(column + stepColumn(direction), row + 1, direction);
}

void detectZwonks()
{
    int32_t L[6];
    for (int r = 1; r <= BIN_ROWS; r++) {
        for (int c = 1; c <= BIN_COLUMNS; c++)
            L[c] = BinGrid[c][r];
        scanLine(L, r, Direction::Horizontal);
    }
    for (int c = 1; c <= BIN_COLUMNS; c++) {
        for (int r = 1; r <= BIN_ROWS; r++)
            L[r] = BinGrid[c][r];
        scanLine(L, c, Direction::Vertical);
    }
    for (const DiagonalCheck &d : DiagonalChecks) {
        if (d.length == CHECK_THREE)
            threeCheck(d.column, d.row, d.direction);
        else if (d.length == CHECK_FOUR)
            fourCheck(d.column, d.row, d.direction);
        else
            fiveCheck(d.column, d.row, d.direction);
    }
}
