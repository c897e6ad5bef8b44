// The game's own way from its 8-bit frame to a 32-bit screen: where the
// 1024 x 768 picture lies on the screen and how large, and the conversion of
// the frame rows that changed since the last presentation, each written as
// its screen rows (every frame pixel a block of whole screen pixels).
#pragma once

#include <allegro.h>
#include <cstdint>

enum { PictureWidth = 1024, PictureHeight = 768 };
// The largest screen the geometry describes, in either direction.
enum { LargestScreenSide = 8192 };

enum class PictureScaling {
    Whole,   // the largest whole-number scale that fits, centred on black
    Fit,     // as high (or as wide) as the screen, aspect kept, centred
};

// The picture on a screen of screenWidth x screenHeight: frame column x
// covers the screen columns left + columnStart[x] up to (not including)
// left + columnStart[x + 1], frame row y the screen rows top + rowStart[y]
// up to top + rowStart[y + 1]. Everything outside the picture is black.
struct PictureGeometry {
    int screenWidth, screenHeight;
    int left, top;
    int width, height;
    int scale;   // the whole-number scale, 0 for a picture fitted to the screen
    uint16_t columnStart[PictureWidth + 1];
    uint16_t rowStart[PictureHeight + 1];
    // The frame column each of the picture's width columns shows.
    uint16_t columnSource[LargestScreenSide];
};

// The largest whole-number scale at which the picture fits the screen (at
// least 1).
int largestWholeScale(int screenWidth, int screenHeight);

// The picture at the given whole-number scale (1 or more), centred.
void wholeScaleGeometry(PictureGeometry &g, int screenWidth, int screenHeight, int scale);
// The picture for a full screen of that size.
void screenGeometry(PictureGeometry &g, int screenWidth, int screenHeight, PictureScaling scaling);

// The 32-bit value of each palette entry (Allegro's makecol32 of the entry's
// 6-bit components scaled to 8 bits).
void paletteColours(const RGB *palette, uint32_t colour[PAL_SIZE]);

// Called for every run of screen rows written: top row and row count.
typedef void (*ScreenRowsWritten)(int top, int rows, void *context);

// Presents the 1024 x 768 region at (fromX, fromY) of the 8-bit frame: each
// row that differs from the same row of shown (every row when all is set)
// is copied into shown and converted into its screen rows, the lines of a
// 32-bit screen as the geometry lays them out; every run of consecutive
// screen rows so written is reported once. Returns the number of frame rows
// converted.
int presentChangedRows(const PictureGeometry &g, BITMAP *frame, int fromX, int fromY, BITMAP *shown, bool all,
                       const uint32_t colour[PAL_SIZE], unsigned char *const *screenLines,
                       ScreenRowsWritten written, void *context);
