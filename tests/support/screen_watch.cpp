// Looking at the simulated screen: see screen_watch.h.
#include "support/screen_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_support.h"

int drawnPixels(BITMAP *b, const ScreenRegion &r)
{
    // getpixel gives -1 outside the bitmap, so the test against 0 leaves out undrawn pixels and a
    // region's overhang alike.
    int n = 0;
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++)
            n += getpixel(b, x, y) > 0;
    return n;
}

int pixelsOf(BITMAP *b, const ScreenRegion &r, int colour)
{
    return countColour(b, r.x0, r.y0, r.x1, r.y1, colour);
}

int dominantColour(BITMAP *b, const ScreenRegion &r)
{
    int counts[256] = {0};
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++) {
            int c = getpixel(b, x, y);
            if (c > 0 && c < 256)
                counts[c]++;
        }
    // Index 0 is never counted, so best starts at an empty slot. The strict comparison lets the
    // lowest colour win a tie: with 12 pixels each of colours 5 and 9 the answer is 5.
    int best = 0;
    for (int c = 1; c < 256; c++)
        if (counts[c] > counts[best] || (best == 0 && counts[c] > 0))
            best = c;
    return counts[best] > 0 ? best : 0;
}

bool findText(BITMAP *b, FONT *f, const char *text, const ScreenRegion &search, int *centreX, int *top)
{
    const int w = text_length(f, text), h = text_height(f);
    BITMAP *glyphs = create_bitmap_ex(8, w, h);
    clear_to_color(glyphs, 0);
    // Colour -1 keeps the font's own colours and background -1 leaves the gaps at 0, so only glyph
    // pixels are collected below.
    textout_ex(glyphs, f, text, 0, 0, -1, -1);
    // The text's pixels, the first one as the anchor that rejects most places.
    static int px[65536], py[65536], pc[65536];
    int n = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int c = getpixel(glyphs, x, y);
            if (c != 0 && n < 65536) {
                px[n] = x;
                py[n] = y;
                pc[n] = c;
                n++;
            }
        }
    destroy_bitmap(glyphs);
    // Rows are scanned from the top and the first full match wins. Whatever lies behind the gaps
    // between glyphs is ignored, and centreX and top stay untouched when nothing matches.
    for (int y = search.y0; y <= search.y1; y++)
        for (int x = search.x0; x <= search.x1; x++) {
            int i = 0;
            while (i < n && getpixel(b, x + px[i], y + py[i]) == pc[i])
                i++;
            if (n > 0 && i == n) {
                *centreX = x + w / 2;
                *top = y;
                return true;
            }
        }
    return false;
}

void saveScreen(const char *name, BITMAP *b)
{
    // zwonkSaveBitmap writes the file with the palette in force, so the default one is set for the
    // save and the previous one put back.
    PALETTE before;
    get_palette(before);
    set_palette(default_palette);
    zwonkSaveBitmap(name, b);
    set_palette(before);
}
