// Test pictures for the play-field tests: a tile surface with a known colour in
// every region the play field copies from, and a sprite sheet holding only the
// paddle frames. They stand in for the data file's art while a test runs.
#pragma once

#include <allegro.h>

#include "shell/assets.h"
#include "shell/sheet_regions.h"

// Colour of tile code (1-12) in band 0-6 (tumbling frames), 7 (top of the flat
// frame, rows 490-519), 8 (resting picture, 520-589) or 9 (marked, 590-629).
inline int tileArtColour(int code, int band)
{
    return 16 + (code - 1) * 10 + band;
}

// Colour of paddle animation frame a (0-5) on the test sheet.
inline int paddleArtColour(int a)
{
    return 150 + a;
}

struct TestArt {
    BITMAP *sheet;
    BITMAP *tiles;
    BITMAP *realSheet;
    BITMAP *realTiles;
};

inline TestArt &testArt()
{
    static TestArt art;
    return art;
}

inline void paintTestArt(bool withPaddle)
{
    TestArt &a = testArt();
    clear_to_color(a.sheet, 0);
    if (withPaddle)
        for (int f = 0; f <= SHEET_PADDLE_LAST - SHEET_PADDLE_FIRST; f++) {
            const SheetRegion &r = sheetRegion(SheetRegionId(SHEET_PADDLE_FIRST + f));
            rectfill(a.sheet, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, paddleArtColour(f));
        }
    clear_to_color(a.tiles, 0);
    // The joker's columns hold the same pictures, as without the tile symbols.
    for (int column = 0; column < 24; column++) {
        int code = column % 12 + 1;
        int x = 70 * column;
        for (int f = 0; f < 7; f++)
            rectfill(a.tiles, x, 70 * f, x + 69, 70 * f + 69, tileArtColour(code, f));
        rectfill(a.tiles, x, 490, x + 69, 519, tileArtColour(code, 7));
        rectfill(a.tiles, x, 520, x + 69, 589, tileArtColour(code, 8));
        rectfill(a.tiles, x, 590, x + 69, 629, tileArtColour(code, 9));
    }
}

// Puts the test art in place of the sprite sheet and the tile surface.
inline void useTestArt(bool withPaddle = true)
{
    TestArt &a = testArt();
    if (a.sheet == NULL) {
        a.sheet = create_bitmap_ex(8, SheetWidth, SheetHeight);
        a.tiles = create_bitmap_ex(8, TileSurfaceWidth, TileColumnHeight);
    }
    if (assets.SpriteSheet != a.sheet) {
        a.realSheet = assets.SpriteSheet;
        a.realTiles = assets.TileSurface;
    }
    paintTestArt(withPaddle);
    assets.SpriteSheet = a.sheet;
    assets.TileSurface = a.tiles;
}

inline void restoreArt()
{
    TestArt &a = testArt();
    if (a.realSheet != NULL && assets.SpriteSheet == a.sheet) {
        assets.SpriteSheet = a.realSheet;
        assets.TileSurface = a.realTiles;
    }
}
