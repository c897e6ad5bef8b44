// Drawing of the ramp (into the background surface, measuring the lane edges
// on the way) and of the bin contents (onto every composed frame).
#include "playfield/playfield.h"

#include <allegro.h>
#include <cstdlib>

#include "flow/settings.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/sheet_regions.h"

// The twelve edge lines of the ramp, from the bottom (y 180) to the top (y 0).
static const int edgeBottomX[EDGE_LINES] = {100, 103, 163, 166, 226, 229, 289, 292, 352, 355, 415, 418};
static const int edgeTopX[EDGE_LINES] = {200, 203, 223, 226, 246, 249, 269, 272, 292, 295, 315, 318};
enum { EdgeBottomY = 180, EdgeTopY = 0 };

// Cross-stripe rows of every lane: the gaps shrink towards the top.
static const int rampStripeRows[12] = {155, 137, 120, 104, 89, 75, 62, 50, 39, 29, 20, 12};

// Pattern fills of the ramp surroundings on the background surface.
static const int surroundFills[][2] = {{90, 172}, {438, 168}, {80, 185}, {440, 185}, {105, 483}};

// Rows of the resting and the marked tile on TileSurface.
enum {
    BinRestingRow = BinTileSheetRow - TileTemplateFirstRow,
    BinMarkedRow = MarkedBinTileSheetRow - TileTemplateFirstRow
};

bool binFull = false;

// do_line callback: remembers the x of edge line d at row y.
static void storeLaneEdge(BITMAP *, int x, int y, int d)
{
    if (d >= 0 && d < EDGE_LINES && y >= 0 && y < EDGE_ROWS)
        EdgeTable[d][y] = x;
}

void drawRamp(int op)
{
    if (op == RAMP_COLOUR_UP)
        settings.Rampcolor = (uint8_t)(settings.Rampcolor + 1);
    else if (op == RAMP_COLOUR_DOWN)
        settings.Rampcolor = (uint8_t)(settings.Rampcolor - 1);
    uint8_t r = settings.Rampcolor;
    uint8_t laneColour[LANE_COUNT + 1] = {0, (uint8_t)(r + 2), (uint8_t)(r + 1), r, (uint8_t)(r + 1), (uint8_t)(r + 2)};
    if (r == 0)
        for (uint8_t &c : laneColour)
            c = 0;

    BITMAP *bg = assets.BackgroundSurface;
    BITMAP *sheet = assets.SpriteSheet;

    rectfill(bg, 60, 0, 460, 200, COLOUR_TRANSPARENT);
    vline(bg, 100, 180, 200, COLOUR_RAMP_LINE);
    vline(bg, 418, 180, 200, COLOUR_RAMP_LINE);
    for (int c = 1; c <= LANE_COUNT; c++)
        line(bg, edgeBottomX[2 * c - 1], EdgeBottomY, edgeBottomX[2 * c], EdgeBottomY, COLOUR_RAMP_LINE);
    line(bg, 100, 200, 418, 200, COLOUR_RAMP_FRONT_EDGE);
    for (int d = 0; d < EDGE_LINES; d++) {
        line(bg, edgeBottomX[d], EdgeBottomY, edgeTopX[d], EdgeTopY, COLOUR_RAMP_LINE);
        do_line(bg, edgeBottomX[d], EdgeBottomY, edgeTopX[d], EdgeTopY, d, storeLaneEdge);
    }
    for (int c = 1; c <= LANE_COUNT; c++)
        floodfill(bg, EdgeTable[2 * c - 1][137] + 5, 142, laneColour[c]);
    for (int c = 1; c <= LANE_COUNT; c++)
        for (int s : rampStripeRows)
            hline(bg, EdgeTable[2 * c - 1][s], s, EdgeTable[2 * c][s], COLOUR_RAMP_STRIPE);

    const SheetRegion &postLeft = sheetRegion(SHEET_POST_LEFT), &postRight = sheetRegion(SHEET_POST_RIGHT);
    const SheetRegion &backWall = sheetRegion(SHEET_BACK_WALL), &rampTop = sheetRegion(SHEET_RAMP_TOP);
    blit(sheet, bg, postLeft.x, postLeft.y, 61, 181, postLeft.w, postLeft.h);
    blit(sheet, bg, postRight.x, postRight.y, 418, 181, postRight.w, postRight.h);
    masked_blit(sheet, bg, backWall.x, backWall.y, 90, 360, backWall.w, backWall.h);
    line(bg, 61, 181, 195, 0, COLOUR_RAMP_LINE);
    line(bg, 457, 181, 323, 0, COLOUR_RAMP_LINE);

    drawing_mode(DRAW_MODE_COPY_PATTERN, pattern(OBJ_PATTERN_FIRST), 0, 0);
    line(bg, 100, 200, 418, 200, COLOUR_RAMP_LINE);
    floodfill(bg, 110, 190, COLOUR_PATTERN_FILL);
    // The ramp's top piece on the sheet itself: the compositor copies it.
    floodfill(sheet, rampTop.x + RampTopPatternPoint.x, rampTop.y + RampTopPatternPoint.y, COLOUR_PATTERN_FILL);
    for (const int *p : surroundFills)
        floodfill(bg, p[0], p[1], COLOUR_PATTERN_FILL);
    solid_mode();

    line(bg, 62, 182, 456, 182, COLOUR_RAMP_TOP_EDGE);
    // The clean copy the tile stream restores the ramp from.
    blit(bg, bg, 100, 0, 600, 0, 320, 200);
}

int drawBin(int op)
{
    if (op == BIN_QUERY_FULL)
        return binFull;

    binFull = true;
    bool jokerDrawn = false;
    for (int r = BIN_ROWS; r >= 1; r--) {
        for (int c = 1; c <= BIN_COLUMNS; c++) {
            int v = BinGrid[c][r];
            if (v == CELL_EMPTY || v == CELL_RESERVED) {
                binFull = false;
                continue;
            }
            int row = BinRestingRow;
            if (v > CELL_MARK) {
                binFull = false;
                while (v > CELL_MARK)
                    v -= CELL_MARK;
                row = BinMarkedRow;
            }
            const bool joker = v == TILE_JOKER;
            if (joker) {
                v = jokerLook(JOKER_LOOKS);
                JokerState = JOKER_IN_BIN;
                jokerDrawn = true;
            }
            masked_blit(assets.TileSurface, assets.ComposeBuffer, tileColumnX(v, joker), row, BinCellX[c][r],
                        BinCellY[c][r] + 30, TileFrameSize, BinTileHeight);
        }
    }
    if (JokerState == JOKER_IN_BIN && !jokerDrawn)
        JokerState = JOKER_NONE;
    return binFull;
}
