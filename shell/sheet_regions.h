// The regions of the sprite sheet (data-file object 0): where each picture
// lies, the one table the data-file generator paints by and the game copies
// from. A region moved here moves for the generator, the game and the tests.
#pragma once

enum SheetRegionId {
    SHEET_TILE_TEMPLATE,
    SHEET_PADDLE_FIRST,   // six animation frames, one below the other
    SHEET_PADDLE_LAST = SHEET_PADDLE_FIRST + 5,
    SHEET_POST_LEFT,
    SHEET_POST_RIGHT,
    SHEET_COUNTDOWN_DIGITS,
    SHEET_BACK_WALL,
    SHEET_HEADING_PLATE,
    SHEET_SIDE_PANEL,
    SHEET_BIN_FRONT,
    SHEET_CORNER_PLATE,
    SHEET_FIGURE,
    SHEET_PANEL_FRAME,
    SHEET_RAMP_TOP,
    SHEET_INTRO_PICTURE,
    SHEET_CAPTION_DE_MISSION,
    SHEET_CAPTION_DE_SCORE,
    SHEET_CAPTION_DE_ZWONKER,
    SHEET_CAPTION_EN_MISSION,
    SHEET_CAPTION_EN_SCORE,
    SHEET_CAPTION_EN_ZWONKER,
    // The tile symbols, one for each tile colour and one for the joker: each
    // a column like the tile template's recoloured rows (70-699), holding the
    // symbol where it lies on every frame's face.
    SHEET_SYMBOL_FIRST,
    SHEET_SYMBOL_LAST = SHEET_SYMBOL_FIRST + 11,
    SHEET_SYMBOL_JOKER,
    SHEET_REGION_COUNT
};

struct SheetRegion {
    SheetRegionId id;
    const char *name;
    int x, y, w, h;
    const char *purpose;
};

inline constexpr SheetRegion SheetRegions[SHEET_REGION_COUNT] = {
    {SHEET_TILE_TEMPLATE, "tile_template", 0, 0, 70, 700, "tile frames in template indices; rows 70-699 are recoloured"},
    {SHEET_PADDLE_FIRST, "paddle_0", 70, 19, 102, 39, "paddle animation frame 0"},
    {SheetRegionId(SHEET_PADDLE_FIRST + 1), "paddle_1", 70, 63, 102, 39, "paddle animation frame 1"},
    {SheetRegionId(SHEET_PADDLE_FIRST + 2), "paddle_2", 70, 107, 102, 39, "paddle animation frame 2"},
    {SheetRegionId(SHEET_PADDLE_FIRST + 3), "paddle_3", 70, 151, 102, 39, "paddle animation frame 3"},
    {SheetRegionId(SHEET_PADDLE_FIRST + 4), "paddle_4", 70, 195, 102, 39, "paddle animation frame 4"},
    {SHEET_PADDLE_LAST, "paddle_5", 70, 239, 102, 39, "paddle animation frame 5"},
    {SHEET_POST_LEFT, "post_left", 76, 320, 40, 300, "left side post, copied opaquely; face pattern-filled at (80,185)"},
    {SHEET_POST_RIGHT, "post_right", 117, 320, 40, 300, "right side post, copied opaquely; face pattern-filled at (440,185)"},
    {SHEET_COUNTDOWN_DIGITS, "countdown_digits", 170, 320, 3, 36, "3x6 digits 0-5 of the mission-end countdown"},
    {SHEET_BACK_WALL, "back_wall", 180, 0, 338, 136, "back wall of the bin; rim pattern-filled at (105,483)"},
    {SHEET_HEADING_PLATE, "heading_plate", 180, 139, 280, 120, "heading plate with the title above the side panel"},
    {SHEET_SIDE_PANEL, "side_panel", 180, 263, 271, 414, "side-panel background with windows for banner, score, zwonker"},
    {SHEET_BIN_FRONT, "bin_front", 75, 680, 404, 110, "front of the bin with the display for goal strip and scoring line"},
    {SHEET_CORNER_PLATE, "corner_plate", 5, 795, 170, 70, "plate at the bottom right of the screen"},
    {SHEET_FIGURE, "figure", 176, 794, 59, 65, "small figure at the top left; eyes flood-filled to blink"},
    {SHEET_PANEL_FRAME, "panel_frame", 235, 797, 55, 55, "message-panel frame pieces; outer and inner bands recoloured"},
    {SHEET_RAMP_TOP, "ramp_top", 295, 803, 129, 44, "top piece of the ramp; counter window and pattern area"},
    {SHEET_INTRO_PICTURE, "intro_picture", 431, 791, 110, 130, "picture of the opening titles and the closing screen"},
    {SHEET_CAPTION_DE_MISSION, "caption_de_mission", 0, 879, 140, 30, "German side-panel caption over the banner"},
    {SHEET_CAPTION_DE_SCORE, "caption_de_score", 150, 879, 125, 30, "German side-panel caption over the score"},
    {SHEET_CAPTION_DE_ZWONKER, "caption_de_zwonker", 280, 879, 140, 30, "German side-panel caption over the zwonker total"},
    {SHEET_CAPTION_EN_MISSION, "caption_en_mission", 0, 916, 150, 30, "English side-panel caption over the banner"},
    {SHEET_CAPTION_EN_SCORE, "caption_en_score", 155, 916, 105, 25, "English side-panel caption over the score"},
    {SHEET_CAPTION_EN_ZWONKER, "caption_en_zwonker", 265, 916, 150, 30, "English side-panel caption over the zwonker total"},
    {SHEET_SYMBOL_FIRST, "symbol_disc", 544, 0, 70, 630, "symbol of tile colour 0: a disc"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 1), "symbol_triangle", 614, 0, 70, 630, "symbol of tile colour 1: a triangle"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 2), "symbol_square", 684, 0, 70, 630, "symbol of tile colour 2: a square"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 3), "symbol_star", 754, 0, 70, 630, "symbol of tile colour 3: a five-pointed star"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 4), "symbol_ring", 824, 0, 70, 630, "symbol of tile colour 4: a ring"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 5), "symbol_plus", 894, 0, 70, 630, "symbol of tile colour 5: a plus"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 6), "symbol_heart", 964, 0, 70, 630, "symbol of tile colour 6: a heart"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 7), "symbol_crescent", 1034, 0, 70, 630, "symbol of tile colour 7: a crescent"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 8), "symbol_hourglass", 1104, 0, 70, 630, "symbol of tile colour 8: an hourglass"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 9), "symbol_bars", 1174, 0, 70, 630, "symbol of tile colour 9: two bars"},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 10), "symbol_dots", 1244, 0, 70, 630, "symbol of tile colour 10: three dots"},
    {SHEET_SYMBOL_LAST, "symbol_arrow", 1314, 0, 70, 630, "symbol of tile colour 11: an arrow"},
    {SHEET_SYMBOL_JOKER, "symbol_joker", 1384, 0, 70, 630, "symbol of the joker: a question mark"},
};

// True when each entry of a table indexed by its names stands at the place
// of its name.
template <class Entry, int N>
constexpr bool entriesInOrder(const Entry (&table)[N])
{
    for (int i = 0; i < N; i++)
        if (table[i].id != i)
            return false;
    return true;
}
static_assert(entriesInOrder(SheetRegions), "SheetRegions out of the order of SheetRegionId");

constexpr const SheetRegion &sheetRegion(SheetRegionId id) { return SheetRegions[id]; }

// The sheet the generator makes; the game accepts no smaller one than holds
// every region.
inline constexpr int SheetWidth = 1454;
inline constexpr int SheetHeight = 950;

// Tile template (SHEET_TILE_TEMPLATE): 70 x 70 frames from row 70 down, in
// the template indices of shell/palette.h. Frames 0-6 tumble; the flat
// frame 7 holds the tile lying in the bin 30 rows down, 70 x 36, and the
// marked tile follows 70 rows below that.
inline constexpr int TileFrameSize = 70;
inline constexpr int TileTemplateFirstRow = 70;
inline constexpr int BinTileSheetRow = 590;
inline constexpr int MarkedBinTileSheetRow = 660;
inline constexpr int BinTileHeight = 36;
// The rows of the template that are recoloured: one column of TileSurface.
inline constexpr int TileColumnHeight = SheetRegions[SHEET_TILE_TEMPLATE].h - TileTemplateFirstRow;

// The symbol columns stand side by side, each as wide as a tile frame and as
// high as a column of TileSurface.
constexpr bool symbolColumnsInPlace()
{
    for (int i = SHEET_SYMBOL_FIRST; i <= SHEET_SYMBOL_JOKER; i++) {
        const SheetRegion &r = SheetRegions[i];
        if (r.w != TileFrameSize || r.h != TileColumnHeight || r.y != SheetRegions[SHEET_SYMBOL_FIRST].y ||
            r.x != SheetRegions[SHEET_SYMBOL_FIRST].x + TileFrameSize * (i - SHEET_SYMBOL_FIRST))
            return false;
    }
    return true;
}
static_assert(symbolColumnsInPlace(), "symbol columns out of place");

// Paddle frames stand 44 rows apart.
inline constexpr int PaddleFrameStep = 44;

// Points inside a picture, relative to its region.
struct SheetPoint {
    int x, y;
};
// The figure's two eyes: closed areas the compositor flood-fills to blink.
inline constexpr SheetPoint FigureEyes[2] = {{26, 41}, {37, 41}};
// The ramp top piece's lower band, filled with the ramp pattern.
inline constexpr SheetPoint RampTopPatternPoint = {70, 37};
// The panel frame's two coloured bands, one point of each in each corner
// piece: the frame colours are flood-filled from them, the outer band with
// Bordercolor1, the inner with Bordercolor2.
inline constexpr int PanelFrameBandPoints = 4;
inline constexpr SheetPoint PanelFrameOuterBand[PanelFrameBandPoints] = {{5, 23}, {15, 48}, {50, 33}, {35, 3}};
inline constexpr SheetPoint PanelFrameInnerBand[PanelFrameBandPoints] = {{15, 23}, {25, 38}, {35, 28}, {30, 16}};
// The counter window of the ramp top piece: transparent, so the tiles-left
// counter drawn below shows through.
struct SheetBox {
    int x, y, w, h;
};
inline constexpr SheetBox RampTopCounterWindow = {44, 14, 40, 15};

static_assert(SheetRegions[SHEET_PADDLE_FIRST + 1].y - SheetRegions[SHEET_PADDLE_FIRST].y == PaddleFrameStep &&
                  SheetRegions[SHEET_PADDLE_LAST].y - SheetRegions[SHEET_PADDLE_FIRST].y == 5 * PaddleFrameStep,
              "paddle frames stand PaddleFrameStep rows apart");
