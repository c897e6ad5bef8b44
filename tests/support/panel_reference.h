// Reference pictures of the panel box for the renderer's tests: the lines a
// panel must show, drawn by the test itself from the expected texts, and the
// comparison of such a picture with the box the renderer drew.
#pragma once

#include <allegro.h>

#include <vector>

#include "shell/assets.h"
#include "shell/frame_layers.h"

namespace panelref {

enum Font { LIB, NUM, TITLE, TEXT };
const int CENTRED = -1;
enum Lang { EN = 0, DE = 1 };

inline FONT *fontOf(Font f)
{
    switch (f) {
    case NUM:
        return assets.NumberFont;
    case TITLE:
        return assets.TitleFont;
    case TEXT:
        return assets.TextFont;
    default:
        return font;
    }
}

struct Line {
    Font font;
    const char *text;
    int x;   // left edge in the box, or CENTRED on its middle
    int y;
    int colour;
};

inline void drawLines(BITMAP *ref, const std::vector<Line> &lines)
{
    for (const Line &l : lines) {
        if (l.x == CENTRED)
            textout_centre_ex(ref, fontOf(l.font), l.text, ref->w / 2, l.y, l.colour, -1);
        else
            textout_ex(ref, fontOf(l.font), l.text, l.x, l.y, l.colour, -1);
    }
}

// Pixels of the panel box on BackgroundSurface that differ from ref, and
// where the first one lies.
inline int differences(BITMAP *ref, int *firstX, int *firstY)
{
    int n = 0;
    for (int y = 0; y < ref->h; y++)
        for (int x = 0; x < ref->w; x++)
            if (getpixel(assets.BackgroundSurface, PanelPictureX + x, y) != getpixel(ref, x, y) && n++ == 0) {
                *firstX = x;
                *firstY = y;
            }
    return n;
}

}  // namespace panelref
