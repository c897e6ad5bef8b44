// Start-up pieces: the palette, the tile recolouring, the data-file check.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>

#include "shell/assets.h"
#include "support/test_support.h"

TEST(Palette, TileColoursFillEntries210To245)
{
    zwonkTestInit();
    set_palette(default_palette);
    setUpPalette(1);
    for (int i = 0; i < 36; i++) {
        RGB c;
        get_color(210 + i, &c);
        EXPECT_EQ(c.r, TileColourTable[i].r) << "entry " << 210 + i;
        EXPECT_EQ(c.g, TileColourTable[i].g) << "entry " << 210 + i;
        EXPECT_EQ(c.b, TileColourTable[i].b) << "entry " << 210 + i;
    }
    RGB before;
    get_color(209, &before);
    EXPECT_EQ(before.r, default_palette[209].r);
}
