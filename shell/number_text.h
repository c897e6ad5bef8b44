// A number drawn as text during play. Allegro's textprintf allocates on
// every call; this formats into a buffer on the stack.
#pragma once

#include <allegro.h>
#include <cstdio>

inline void drawNumberCentred(BITMAP *bmp, const FONT *f, int value, int x, int y, int colour, int background)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    textout_centre_ex(bmp, f, text, x, y, colour, background);
}
