// Looking at the simulated screen from the tests of the loading screen, the
// intro and the closing screen: pixel counts in screen regions, a word found
// where a font drew it. (Their working directory of their own for zwonk.cfg
// is TempWorkDir of support/test_support.h.)
#pragma once

#include <allegro.h>
#include <string>

#include "support/test_support.h"

struct ScreenRegion {
    int x0, y0, x1, y1;   // both corners included
};

// Pixels that are not colour 0.
int drawnPixels(BITMAP *b, const ScreenRegion &r);
// Pixels of exactly this colour.
int pixelsOf(BITMAP *b, const ScreenRegion &r, int colour);
// The most frequent colour other than 0 (0 when nothing is drawn).
int dominantColour(BITMAP *b, const ScreenRegion &r);

// Looks for the text as the font draws it in its own colours (every pixel
// of the glyphs the same) with its top-left corner in the search region.
// Returns true and the text's centre x and top y when found.
bool findText(BITMAP *b, FONT *f, const char *text, const ScreenRegion &search, int *centreX, int *top);

// Saves a copy of the simulated screen in the default palette under the
// run folder's test-output directory.
void saveScreen(const char *name, BITMAP *b);
