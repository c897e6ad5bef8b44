// Start-up pieces: the palette, the tile recolouring, the side panel and the
// check of a loaded data file.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>
#include <vector>

#include "flow/settings.h"
#include "shell/assets.h"
#include "shell/sheet_regions.h"
#include "shell/startup.h"
#include "support/test_support.h"

class Startup : public ::testing::Test {
protected:
    BITMAP *saved = nullptr;
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        saved = create_bitmap_ex(8, assets.SpriteSheet->w, assets.SpriteSheet->h);
        blit(assets.SpriteSheet, saved, 0, 0, 0, 0, saved->w, saved->h);
    }
    void TearDown() override
    {
        blit(saved, assets.SpriteSheet, 0, 0, 0, 0, saved->w, saved->h);
        destroy_bitmap(saved);
        setUpPalette(false);
        zwonkTestResetState();
    }
};

TEST_F(Startup, PaletteHoldsTileColoursInEntries210To245Only)
{
    set_palette(default_palette);
    setUpPalette(true);
    for (int i = 0; i < 256; i++) {
        RGB c;
        get_color(i, &c);
        const RGB &want = (i >= 210 && i <= 245) ? TileColourTable[i - 210] : default_palette[i];
        EXPECT_EQ(c.r, want.r) << "entry " << i;
        EXPECT_EQ(c.g, want.g) << "entry " << i;
        EXPECT_EQ(c.b, want.b) << "entry " << i;
    }
}

// Template indices map to the shades of each colour column; anything else,
// and the rows above 70, never reach TileSurface.
TEST_F(Startup, TileTemplateIsRecolouredPerColumn)
{
    struct Case { int x, y, index; int expected[2]; };   // expected for colours 0 and 11
    const Case cases[] = {
        {5, 100, 1, {212, 245}},
        {6, 100, 2, {211, 244}},
        {7, 100, 3, {210, 243}},
        {8, 100, 15, {255, 255}},
        {9, 100, 4, {0, 0}},
        {10, 699, 3, {210, 243}},
    };
    rectfill(assets.SpriteSheet, 0, 0, 69, 699, 0);
    for (const Case &c : cases)
        putpixel(assets.SpriteSheet, c.x, c.y, c.index);
    putpixel(assets.SpriteSheet, 20, 30, 3);   // in the rows that are clipped away
    setUpPalette(false);
    for (const Case &c : cases) {
        EXPECT_EQ(getpixel(assets.TileSurface, c.x, c.y - 70), c.expected[0]) << "index " << c.index;
        EXPECT_EQ(getpixel(assets.TileSurface, 770 + c.x, c.y - 70), c.expected[1]) << "index " << c.index;
    }
    int nonZero = 0;
    for (int y = 0; y < 630; y++)
        for (int x = 0; x < 840; x++)
            nonZero += getpixel(assets.TileSurface, x, y) != 0;
    EXPECT_EQ(nonZero, 5 * 12);
}

// Each language's three captions land in their places on the side panel;
// the other language's don't.
TEST_F(Startup, SidePanelCarriesTheCaptionsOfTheLanguage)
{
    // English captions have even colours and German ones odd, so a pixel's parity tells which row
    // it came from.
    struct Caption { SheetRegionId region; int dx, dy, colour; };
    const Caption captions[2][3] = {
        {{SHEET_CAPTION_EN_MISSION, 660, 335, 40}, {SHEET_CAPTION_EN_SCORE, 680, 427, 42},
         {SHEET_CAPTION_EN_ZWONKER, 663, 517, 44}},
        {{SHEET_CAPTION_DE_MISSION, 665, 339, 41}, {SHEET_CAPTION_DE_SCORE, 674, 427, 43},
         {SHEET_CAPTION_DE_ZWONKER, 667, 521, 45}},
    };
    const SheetRegion &panel = sheetRegion(SHEET_SIDE_PANEL);
    rectfill(assets.SpriteSheet, panel.x, panel.y, panel.x + panel.w - 1, panel.y + panel.h - 1, 7);
    for (const auto &row : captions)
        for (const Caption &c : row) {
            const SheetRegion &r = sheetRegion(c.region);
            rectfill(assets.SpriteSheet, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, c.colour);
        }
    struct Case { int language; int row; };
    // Language 3, neither English nor German, takes the German captions.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 1}};
    for (const Case &lc : cases) {
        settings.language = (int8_t)lc.language;
        clear_to_color(assets.BackgroundSurface, 0);
        buildSidePanel();
        BITMAP *bg = assets.BackgroundSurface;
        EXPECT_EQ(getpixel(bg, 600, 250), 7);
        EXPECT_EQ(getpixel(bg, 870, 663), 7);
        EXPECT_EQ(getpixel(bg, 871, 250), 0);
        EXPECT_EQ(getpixel(bg, 600, 664), 0);
        for (int i = 0; i < 3; i++) {
            const Caption &c = captions[lc.row][i];
            const SheetRegion &r = sheetRegion(c.region);
            std::string at = "language " + std::to_string(lc.language) + ", caption " + std::to_string(i + 1);
            EXPECT_EQ(getpixel(bg, c.dx, c.dy), c.colour) << at;
            EXPECT_EQ(getpixel(bg, c.dx + r.w - 1, c.dy + r.h - 1), c.colour) << at;
            // The neighbours still show panel colour 7, so the caption is neither shifted nor
            // larger than its region.
            EXPECT_EQ(getpixel(bg, c.dx - 1, c.dy), 7) << at;
            EXPECT_EQ(getpixel(bg, c.dx + r.w, c.dy + r.h - 1), 7) << at;
            EXPECT_EQ(getpixel(bg, c.dx, c.dy + r.h), 7) << at;
        }
        int foreign = 0;
        for (int y = 250; y <= 663; y++)
            for (int x = 600; x <= 870; x++) {
                int p = getpixel(bg, x, y);
                // For example, 41 gives (41 - 40) % 2 = 1 and counts as foreign when row 0 is
                // expected.
                foreign += p >= 40 && p <= 45 && (p - 40) % 2 != lc.row;
            }
        EXPECT_EQ(foreign, 0) << "language " << lc.language;
    }
}

TEST(DataFileCheck, RejectsFilesWithoutTheExpectedObjects)
{
    zwonkTestInit();
    // One entry more than the objects, for the DAT_END that closes an Allegro data file.
    DATAFILE copy[OBJ_COUNT + 1];
    memcpy(copy, assets.data, sizeof copy);
    EXPECT_EQ(validateDataFile(copy), 0);

    DATAFILE shortFile[OBJ_COUNT + 1];
    memcpy(shortFile, assets.data, sizeof shortFile);
    // The array now ends after ten objects, whatever follows.
    shortFile[10].type = DAT_END;
    EXPECT_NE(validateDataFile(shortFile), 0) << "too few objects";

    DATAFILE wrongKind[OBJ_COUNT + 1];
    memcpy(wrongKind, assets.data, sizeof wrongKind);
    wrongKind[3].type = DAT_BITMAP;
    EXPECT_NE(validateDataFile(wrongKind), 0) << "a bitmap where a font belongs";

    DATAFILE extra[OBJ_COUNT + 2];
    memcpy(extra, assets.data, sizeof(DATAFILE) * OBJ_COUNT);
    extra[OBJ_COUNT] = assets.data[OBJ_COUNT - 1];
    extra[OBJ_COUNT + 1].type = DAT_END;
    EXPECT_NE(validateDataFile(extra), 0) << "an object too many";

    BITMAP *small = create_bitmap_ex(8, 100, 100);
    DATAFILE smallSheet[OBJ_COUNT + 1];
    memcpy(smallSheet, assets.data, sizeof smallSheet);
    // Only the copy's pointer changes; the loaded sheet stays in place, and the small bitmap has
    // to be destroyed here.
    smallSheet[0].dat = small;
    EXPECT_NE(validateDataFile(smallSheet), 0) << "a sprite sheet too small for its regions";
    destroy_bitmap(small);
}

// The tile symbols stand on the tile's own pixels only: a symbol pixel where
// the template has none draws nothing. Each colour takes its own symbol
// column, the joker's columns the joker's; without the symbols every column
// is the plain recolouring, the joker's the same as its colour's.
TEST_F(Startup, TileSymbolsStandOnTheTilesPixelsOnly)
{
    const SheetRegion &t = sheetRegion(SHEET_TILE_TEMPLATE);
    const SheetRegion &first = sheetRegion(SHEET_SYMBOL_FIRST), &joker = sheetRegion(SHEET_SYMBOL_JOKER);
    rectfill(assets.SpriteSheet, t.x, t.y, t.x + t.w - 1, t.y + t.h - 1, 0);
    for (int i = SHEET_SYMBOL_FIRST; i <= SHEET_SYMBOL_JOKER; i++) {
        const SheetRegion &r = sheetRegion(SheetRegionId(i));
        rectfill(assets.SpriteSheet, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 0);
    }
    // Template pixels at (12, 100) and (14, 100); none at (13, 100).
    putpixel(assets.SpriteSheet, t.x + 12, t.y + 100, TEMPLATE_MID);
    putpixel(assets.SpriteSheet, t.x + 14, t.y + 100, TEMPLATE_MID);
    const int row = 100 - TileTemplateFirstRow;
    putpixel(assets.SpriteSheet, first.x + 12, first.y + row, COLOUR_SYMBOL_INK);
    putpixel(assets.SpriteSheet, first.x + 13, first.y + row, COLOUR_SYMBOL_INK);
    putpixel(assets.SpriteSheet, joker.x + 14, joker.y + row, COLOUR_SYMBOL_RIM);
    struct Case { int colour; bool joker; int x; int plain; int symbols; };
    const Case cases[] = {
        {1, false, 12, tileShade(0, 1), COLOUR_SYMBOL_INK},
        {1, false, 13, 0, 0},   // no tile pixel: no symbol either
        {1, false, 14, tileShade(0, 1), tileShade(0, 1)},
        {2, false, 12, tileShade(1, 1), tileShade(1, 1)},   // colour 1 has a symbol of its own
        {1, true, 12, tileShade(0, 1), tileShade(0, 1)},
        {1, true, 14, tileShade(0, 1), COLOUR_SYMBOL_RIM},
        {12, true, 14, tileShade(11, 1), COLOUR_SYMBOL_RIM},
    };
    for (int symbols = 0; symbols <= 1; symbols++) {
        settings.tile_symbols = (uint8_t)symbols;
        buildTileSurface();
        for (const Case &c : cases)
            EXPECT_EQ(getpixel(assets.TileSurface, tileColumnX(c.colour, c.joker) + c.x, row), symbols ? c.symbols : c.plain)
                << "colour " << c.colour << (c.joker ? " (joker)" : "") << " x " << c.x << " symbols " << symbols;
    }
}

namespace {

// The pixels of a frame of TileSurface column x, rows top to top + rows.
struct FramePixels {
    int x, top, rows;
};

int inkDifference(int xa, int xb, const FramePixels &f)
{
    int n = 0;
    for (int y = f.top; y < f.top + f.rows; y++)
        for (int x = 0; x < TileFrameSize; x++)
            n += (getpixel(assets.TileSurface, xa + x, y) == COLOUR_SYMBOL_INK) !=
                 (getpixel(assets.TileSurface, xb + x, y) == COLOUR_SYMBOL_INK);
    return n;
}

}  // namespace

// With the real art: on every frame a tile shows (seven tumbling, resting
// in the bin, marked), every two of the twelve colours and the joker differ
// in their symbols' ink by a good many pixels, the tile keeps its outline,
// and the joker's columns without the symbols are exactly its colour's.
TEST_F(Startup, EveryTileColourCarriesASymbolOfItsOwn)
{
    ASSERT_TRUE(zwonkRealData());
    std::vector<FramePixels> frames;
    for (int f = 0; f < 7; f++)
        frames.push_back({0, TileFrameSize * f, TileFrameSize});
    frames.push_back({0, BinTileSheetRow - TileTemplateFirstRow, BinTileHeight});
    frames.push_back({0, MarkedBinTileSheetRow - TileTemplateFirstRow, BinTileHeight});
    BITMAP *plain = create_bitmap_ex(8, assets.TileSurface->w, assets.TileSurface->h);
    settings.tile_symbols = 0;
    buildTileSurface();
    blit(assets.TileSurface, plain, 0, 0, 0, 0, plain->w, plain->h);
    for (int y = 0; y < plain->h; y++)
        for (int x = 0; x < TileJokerBandX; x++)
            ASSERT_EQ(getpixel(plain, x, y), getpixel(plain, x + TileJokerBandX, y)) << x << "," << y;
    settings.tile_symbols = 1;
    buildTileSurface();
    // The twelve colours' columns, then the joker's (in colour 1).
    int columns[13];
    for (int k = 0; k < 12; k++)
        columns[k] = tileColumnX(k + 1, false);
    columns[12] = tileColumnX(1, true);
    for (size_t i = 0; i < frames.size(); i++) {
        const FramePixels &f = frames[i];
        // The flat frames lie on the small front face; the tumbling ones on
        // a face seen at a slant.
        const int least = i < 7 ? 12 : 24;
        for (int a = 0; a < 13; a++)
            for (int b = a + 1; b < 13; b++)
                EXPECT_GE(inkDifference(columns[a], columns[b], f), least) << "frame " << i << ": " << a << " and " << b;
    }
    for (int y = 0; y < plain->h; y++)
        for (int x = 0; x < plain->w; x++)
            ASSERT_EQ(getpixel(plain, x, y) != 0, getpixel(assets.TileSurface, x, y) != 0) << x << "," << y;
    destroy_bitmap(plain);
}
