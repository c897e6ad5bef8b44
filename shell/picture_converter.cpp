// The game's own frame converter: geometry and the changed-row conversion.
// A frame row that is the same as on the screen costs one comparison of
// 1024 bytes; a changed row is converted once through the palette and its
// copies below it (a scale above 1) are plain copies of that screen row.
#include "shell/picture_converter.h"

#include <cstring>

int largestWholeScale(int screenWidth, int screenHeight)
{
    int across = screenWidth / PictureWidth;
    int down = screenHeight / PictureHeight;
    int scale = across < down ? across : down;
    return scale < 1 ? 1 : scale;
}

static int clampSide(int side)
{
    return side < 1 ? 1 : (side > LargestScreenSide ? LargestScreenSide : side);
}

// Frame pixel i of count covers the screen pixels from i * length / count:
// every pixel gets length / count of them or one more, spread evenly.
static void spread(uint16_t *start, int count, int length)
{
    for (int i = 0; i <= count; i++)
        start[i] = (uint16_t)((long long)i * length / count);
}

static void place(PictureGeometry &g, int screenWidth, int screenHeight, int width, int height)
{
    g.screenWidth = clampSide(screenWidth);
    g.screenHeight = clampSide(screenHeight);
    g.width = width;
    g.height = height;
    // A screen smaller than the picture shows its top left.
    g.left = g.screenWidth > width ? (g.screenWidth - width) / 2 : 0;
    g.top = g.screenHeight > height ? (g.screenHeight - height) / 2 : 0;
    spread(g.columnStart, PictureWidth, width);
    spread(g.rowStart, PictureHeight, height);
    for (int x = 0; x < PictureWidth; x++)
        for (int k = g.columnStart[x]; k < g.columnStart[x + 1]; k++)
            g.columnSource[k] = (uint16_t)x;
}

void wholeScaleGeometry(PictureGeometry &g, int screenWidth, int screenHeight, int scale)
{
    if (scale < 1)
        scale = 1;
    if (PictureWidth * scale > LargestScreenSide)
        scale = LargestScreenSide / PictureWidth;
    place(g, screenWidth, screenHeight, PictureWidth * scale, PictureHeight * scale);
    g.scale = scale;
}

void screenGeometry(PictureGeometry &g, int screenWidth, int screenHeight, PictureScaling scaling)
{
    screenWidth = clampSide(screenWidth);
    screenHeight = clampSide(screenHeight);
    if (scaling == PictureScaling::Whole || screenWidth < PictureWidth || screenHeight < PictureHeight) {
        wholeScaleGeometry(g, screenWidth, screenHeight, largestWholeScale(screenWidth, screenHeight));
        return;
    }
    // As high as the screen, or as wide where the screen is narrower than 4:3.
    int height = screenHeight;
    int width = (int)((long long)PictureWidth * height / PictureHeight);
    if (width > screenWidth) {
        width = screenWidth;
        height = (int)((long long)PictureHeight * width / PictureWidth);
    }
    place(g, screenWidth, screenHeight, width, height);
    // A screen of exactly 4:3 at a whole multiple fits as the whole scale does.
    int k = width / PictureWidth;
    g.scale = width == PictureWidth * k && height == PictureHeight * k ? k : 0;
}

void paletteColours(const RGB *palette, uint32_t colour[PAL_SIZE])
{
    for (int i = 0; i < PAL_SIZE; i++) {
        const RGB &c = palette[i];
        colour[i] = (uint32_t)makecol32(_rgb_scale_6[c.r & 63], _rgb_scale_6[c.g & 63], _rgb_scale_6[c.b & 63]);
    }
}

static void convertRow(const PictureGeometry &g, const unsigned char *from, const uint32_t *colour, uint32_t *to)
{
    switch (g.scale) {
    case 1:
        for (int x = 0; x < PictureWidth; x++)
            to[x] = colour[from[x]];
        break;
    case 2:
        for (int x = 0; x < PictureWidth; x++)
            to[2 * x] = to[2 * x + 1] = colour[from[x]];
        break;
    default:
        for (int k = 0; k < g.width; k++)
            to[k] = colour[from[g.columnSource[k]]];
        break;
    }
}

int presentChangedRows(const PictureGeometry &g, BITMAP *frame, int fromX, int fromY, BITMAP *shown, bool all,
                       const uint32_t colour[PAL_SIZE], unsigned char *const *screenLines,
                       ScreenRowsWritten written, void *context)
{
    // Screen rows past the screen's bottom (a screen smaller than the
    // picture) are not written.
    const int lastRow = g.screenHeight - g.top;
    const int widthShown = g.left + g.width <= g.screenWidth ? g.width : g.screenWidth - g.left;
    int converted = 0;
    int runTop = -1, runRows = 0;
    for (int y = 0; y < PictureHeight; y++) {
        const unsigned char *from = frame->line[fromY + y] + fromX;
        if (!all && memcmp(from, shown->line[y], PictureWidth) == 0)
            continue;
        if (from != shown->line[y])
            memcpy(shown->line[y], from, PictureWidth);
        converted++;
        int first = g.rowStart[y], end = g.rowStart[y + 1];
        if (end > lastRow)
            end = lastRow;
        if (first >= end)
            continue;
        uint32_t *to = (uint32_t *)screenLines[g.top + first] + g.left;
        if (widthShown == g.width) {
            convertRow(g, from, colour, to);
        } else {
            // Wider than the screen: converted aside, the visible part copied.
            static uint32_t row[LargestScreenSide];
            convertRow(g, from, colour, row);
            memcpy(to, row, (size_t)widthShown * sizeof *row);
        }
        for (int r = first + 1; r < end; r++)
            memcpy((uint32_t *)screenLines[g.top + r] + g.left, to, (size_t)widthShown * sizeof *to);
        if (runTop >= 0 && runTop + runRows == g.top + first) {
            runRows += end - first;
        } else {
            if (runTop >= 0 && written != NULL)
                written(runTop, runRows, context);
            runTop = g.top + first;
            runRows = end - first;
        }
    }
    if (runTop >= 0 && written != NULL)
        written(runTop, runRows, context);
    return converted;
}
