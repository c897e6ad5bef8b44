// Bins written as five strings, row 1 (top) to row 5 (bottom), column 1 at
// the left: '.' empty, 'a'-'k' colours 1-11, 'B' the bonus tile, 'J' the
// joker, 'R' a reserved cell, 'M' a marked colour-1 tile (1001), 'W' a
// colour-1 tile marked twice (2001).
#pragma once

#include <cstring>
#include <string>

#include "playfield/playfield.h"

inline int zwonkCellCode(char ch)
{
    switch (ch) {
    case '.': return CELL_EMPTY;
    case 'B': return TILE_BONUS;
    case 'J': return TILE_JOKER;
    case 'R': return CELL_RESERVED;
    case 'M': return 1 + CELL_MARK;
    case 'W': return 1 + 2 * CELL_MARK;
    default: return ch - 'a' + 1;
    }
}

inline void loadBin(const char *const rows[5])
{
    memset(BinGrid, 0, sizeof BinGrid);
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++)
            BinGrid[c][r] = zwonkCellCode(rows[r - 1][c - 1]);
}

// The bin in the same notation; cells it cannot write show as '?'.
inline void binRows(char out[5][6])
{
    for (int r = 1; r <= 5; r++) {
        for (int c = 1; c <= 5; c++) {
            int v = BinGrid[c][r];
            char ch = '?';
            if (v == CELL_EMPTY) ch = '.';
            else if (v == TILE_BONUS) ch = 'B';
            else if (v == TILE_JOKER) ch = 'J';
            else if (v == CELL_RESERVED) ch = 'R';
            else if (v >= 1 && v <= 11) ch = (char)('a' + v - 1);
            out[r - 1][c - 1] = ch;
        }
        out[r - 1][5] = 0;
    }
}

// The bin as one string, rows joined by '/'.
inline std::string binText()
{
    char rows[5][6];
    binRows(rows);
    std::string s;
    for (int r = 0; r < 5; r++)
        s += std::string(rows[r]) + (r < 4 ? "/" : "");
    return s;
}
