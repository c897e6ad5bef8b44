// Start-up pieces: the palette, the tile recolouring, the side panel and the
// check of a loaded data file.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>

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
            EXPECT_EQ(getpixel(bg, c.dx - 1, c.dy), 7) << at;
            EXPECT_EQ(getpixel(bg, c.dx + r.w, c.dy + r.h - 1), 7) << at;
            EXPECT_EQ(getpixel(bg, c.dx, c.dy + r.h), 7) << at;
        }
        int foreign = 0;
        for (int y = 250; y <= 663; y++)
            for (int x = 600; x <= 870; x++) {
                int p = getpixel(bg, x, y);
                foreign += p >= 40 && p <= 45 && (p - 40) % 2 != lc.row;
            }
        EXPECT_EQ(foreign, 0) << "language " << lc.language;
    }
}

TEST(DataFileCheck, RejectsFilesWithoutTheExpectedObjects)
{
    zwonkTestInit();
    DATAFILE copy[OBJ_COUNT + 1];
    memcpy(copy, assets.data, sizeof copy);
    EXPECT_EQ(validateDataFile(copy), 0);

    DATAFILE shortFile[OBJ_COUNT + 1];
    memcpy(shortFile, assets.data, sizeof shortFile);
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
    smallSheet[0].dat = small;
    EXPECT_NE(validateDataFile(smallSheet), 0) << "a sprite sheet too small for its regions";
    destroy_bitmap(small);
}
