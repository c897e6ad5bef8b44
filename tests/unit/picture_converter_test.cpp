// The game's own frame converter: where the picture lies on screens of
// today's sizes, how a fitted picture spreads its pixels, and that the
// changed-row conversion writes exactly the screen pixels of the rows that
// changed, each the palette colour of its frame pixel.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <vector>

#include "shell/picture_converter.h"
#include "support/test_support.h"

namespace {

struct GeometryCase {
    const char *what;
    int screenWidth, screenHeight;
    PictureScaling scaling;
    int left, top, width, height, scale;
};

const GeometryCase GeometryCases[] = {
    {"the picture's own size", 1024, 768, PictureScaling::Whole, 0, 0, 1024, 768, 1},
    {"1920 x 1080: scale 1 on black", 1920, 1080, PictureScaling::Whole, 448, 156, 1024, 768, 1},
    {"2560 x 1440: scale 1 on black", 2560, 1440, PictureScaling::Whole, 768, 336, 1024, 768, 1},
    {"2560 x 1600: scale 2", 2560, 1600, PictureScaling::Whole, 256, 32, 2048, 1536, 2},
    {"3840 x 2160: scale 2", 3840, 2160, PictureScaling::Whole, 896, 312, 2048, 1536, 2},
    {"5120 x 2880: scale 3", 5120, 2880, PictureScaling::Whole, 1024, 288, 3072, 2304, 3},
    {"smaller than the picture: its top left", 800, 600, PictureScaling::Whole, 0, 0, 1024, 768, 1},
    {"fit, 1920 x 1080: as high as the screen", 1920, 1080, PictureScaling::Fit, 240, 0, 1440, 1080, 0},
    {"fit, 3840 x 2160", 3840, 2160, PictureScaling::Fit, 480, 0, 2880, 2160, 0},
    {"fit, 1280 x 1024: as wide as the screen", 1280, 1024, PictureScaling::Fit, 0, 32, 1280, 960, 0},
    {"fit, 2048 x 1536: a whole scale after all", 2048, 1536, PictureScaling::Fit, 0, 0, 2048, 1536, 2},
    {"fit, smaller than the picture: as is", 800, 600, PictureScaling::Fit, 0, 0, 1024, 768, 1},
};

TEST(PictureGeometryTest, PlacesThePictureOnScreensOfTodaysSizes)
{
    static PictureGeometry g;
    for (const GeometryCase &c : GeometryCases) {
        SCOPED_TRACE(c.what);
        screenGeometry(g, c.screenWidth, c.screenHeight, c.scaling);
        EXPECT_EQ(g.screenWidth, c.screenWidth);
        EXPECT_EQ(g.screenHeight, c.screenHeight);
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.top, c.top);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.scale, c.scale);
        EXPECT_EQ(g.columnStart[0], 0);
        EXPECT_EQ(g.columnStart[PictureWidth], c.width);
        EXPECT_EQ(g.rowStart[0], 0);
        EXPECT_EQ(g.rowStart[PictureHeight], c.height);
    }
}

TEST(PictureGeometryTest, LargestWholeScaleIsAtLeastOne)
{
    EXPECT_EQ(largestWholeScale(1024, 768), 1);
    EXPECT_EQ(largestWholeScale(2047, 1536), 1);
    EXPECT_EQ(largestWholeScale(2048, 1536), 2);
    EXPECT_EQ(largestWholeScale(4096, 1600), 2);
    EXPECT_EQ(largestWholeScale(640, 480), 1);
}

// Every frame pixel of a fitted picture is repeated to whole screen pixels,
// the shorter and the longer repeat differing by one and mixed evenly: on a
// 1080-line screen 312 of the 768 rows are two lines high, no two of them
// next to each other.
TEST(PictureGeometryTest, FittedPictureRepeatsPixelsEvenly)
{
    static PictureGeometry g;
    screenGeometry(g, 1920, 1080, PictureScaling::Fit);
    int doubled = 0;
    for (int y = 0; y < PictureHeight; y++) {
        int rows = g.rowStart[y + 1] - g.rowStart[y];
        ASSERT_TRUE(rows == 1 || rows == 2) << "row " << y;
        if (rows == 2) {
            doubled++;
            EXPECT_FALSE(y > 0 && g.rowStart[y] - g.rowStart[y - 1] == 2) << "rows " << y - 1 << " and " << y;
        }
    }
    EXPECT_EQ(doubled, 1080 - 768);
    for (int x = 0; x < PictureWidth; x++) {
        int columns = g.columnStart[x + 1] - g.columnStart[x];
        ASSERT_TRUE(columns == 1 || columns == 2) << "column " << x;
    }
    // Any stretch of 100 frame rows covers 140 or 141 screen rows.
    for (int y = 0; y + 100 <= PictureHeight; y++) {
        int rows = g.rowStart[y + 100] - g.rowStart[y];
        EXPECT_TRUE(rows == 140 || rows == 141) << "from row " << y;
    }
}

// A 32-bit screen in memory, every pixel first set to a colour no palette
// entry has.
struct Screen {
    static constexpr uint32_t Untouched = 0xdeadbeefu;
    int width, height;
    std::vector<uint32_t> pixels;
    std::vector<unsigned char *> lines;
    Screen(int w, int h) : width(w), height(h), pixels((size_t)w * h, Untouched), lines((size_t)h)
    {
        for (int y = 0; y < h; y++)
            lines[y] = (unsigned char *)&pixels[(size_t)y * w];
    }
    uint32_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
    void untouch() { std::fill(pixels.begin(), pixels.end(), Untouched); }
};

struct RowRun {
    int top, rows;
    bool operator==(const RowRun &o) const { return top == o.top && rows == o.rows; }
};

void noteRun(int top, int rows, void *context)
{
    static_cast<std::vector<RowRun> *>(context)->push_back({top, rows});
}

class PictureConversion : public ::testing::Test {
protected:
    BITMAP *frame = nullptr;
    BITMAP *shown = nullptr;
    uint32_t colour[PAL_SIZE];
    void SetUp() override
    {
        zwonkTestInit();
        // A frame in the margin of a larger surface, as ComposeBuffer holds it.
        frame = create_bitmap_ex(8, 1100, 850);
        shown = create_bitmap_ex(8, PictureWidth, PictureHeight);
        srand(20);
        for (int y = 0; y < frame->h; y++)
            for (int x = 0; x < frame->w; x++)
                frame->line[y][x] = (unsigned char)(rand() & 0xff);
        clear_to_color(shown, 0);
        paletteColours(default_palette, colour);
    }
    void TearDown() override
    {
        destroy_bitmap(frame);
        destroy_bitmap(shown);
    }
    // Every screen pixel: inside the picture the colour of its frame pixel,
    // outside untouched.
    void expectPicture(const PictureGeometry &g, const Screen &s)
    {
        std::vector<int> sourceX((size_t)s.width, -1), sourceY((size_t)s.height, -1);
        for (int x = 0; x < PictureWidth; x++)
            for (int k = g.columnStart[x]; k < g.columnStart[x + 1]; k++)
                if (g.left + k < s.width)
                    sourceX[g.left + k] = x;
        for (int y = 0; y < PictureHeight; y++)
            for (int k = g.rowStart[y]; k < g.rowStart[y + 1]; k++)
                if (g.top + k < s.height)
                    sourceY[g.top + k] = y;
        int wrong = 0;
        for (int y = 0; y < s.height; y++)
            for (int x = 0; x < s.width; x++) {
                uint32_t want = sourceX[x] < 0 || sourceY[y] < 0
                                    ? Screen::Untouched
                                    : colour[frame->line[50 + sourceY[y]][50 + sourceX[x]]];
                if (s.at(x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << "screen pixel " << x << ", " << y;
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(PictureConversion, WholeFrameLandsPixelForPixelAtEveryScale)
{
    static PictureGeometry g;
    const GeometryCase *cases[] = {&GeometryCases[0], &GeometryCases[3], &GeometryCases[5], &GeometryCases[6],
                                   &GeometryCases[7], &GeometryCases[9]};
    for (const GeometryCase *c : cases) {
        SCOPED_TRACE(c->what);
        screenGeometry(g, c->screenWidth, c->screenHeight, c->scaling);
        Screen s(c->screenWidth, c->screenHeight);
        std::vector<RowRun> runs;
        EXPECT_EQ(presentChangedRows(g, frame, 50, 50, shown, true, colour, s.lines.data(), noteRun, &runs), PictureHeight);
        expectPicture(g, s);
        // One run: the picture's rows on the screen.
        int visible = g.top + g.height <= s.height ? g.height : s.height - g.top;
        EXPECT_EQ(runs, (std::vector<RowRun>{{g.top, visible}}));
        for (int y = 0; y < PictureHeight; y++)
            ASSERT_EQ(memcmp(shown->line[y], frame->line[50 + y] + 50, PictureWidth), 0) << "shown row " << y;
    }
}

TEST_F(PictureConversion, OnlyChangedRowsAreWrittenAndReported)
{
    static PictureGeometry g;
    screenGeometry(g, 1920, 1080, PictureScaling::Fit);
    Screen s(1920, 1080);
    presentChangedRows(g, frame, 50, 50, shown, true, colour, s.lines.data(), nullptr, nullptr);

    // Nothing changed: nothing written, nothing reported.
    s.untouch();
    std::vector<RowRun> runs;
    EXPECT_EQ(presentChangedRows(g, frame, 50, 50, shown, false, colour, s.lines.data(), noteRun, &runs), 0);
    EXPECT_TRUE(runs.empty());
    for (uint32_t p : s.pixels)
        ASSERT_EQ(p, Screen::Untouched);

    // Rows 10 and 11 (one pixel each, at the rows' ends) and row 767.
    frame->line[50 + 10][50] ^= 1;
    frame->line[50 + 11][50 + 1023] ^= 1;
    frame->line[50 + 767][50 + 500] ^= 1;
    EXPECT_EQ(presentChangedRows(g, frame, 50, 50, shown, false, colour, s.lines.data(), noteRun, &runs), 3);
    EXPECT_EQ(runs, (std::vector<RowRun>{{g.top + g.rowStart[10], g.rowStart[12] - g.rowStart[10]},
                                      {g.top + g.rowStart[767], g.rowStart[768] - g.rowStart[767]}}));
    for (int y = 0; y < s.height; y++) {
        bool changed = false;
        for (const RowRun &r : runs)
            changed = changed || (y >= r.top && y < r.top + r.rows);
        for (int x = 0; x < s.width; x++) {
            bool inPicture = x >= g.left && x < g.left + g.width;
            if (!changed || !inPicture) {
                ASSERT_EQ(s.at(x, y), Screen::Untouched) << x << ", " << y;
            }
        }
    }
    // The rows written are whole and right.
    int y11 = g.top + g.rowStart[11];
    EXPECT_EQ(s.at(g.left + g.width - 1, y11), colour[frame->line[50 + 11][50 + 1023]]);
    EXPECT_EQ(s.at(g.left, g.top + g.rowStart[10]), colour[frame->line[50 + 10][50]]);
}

}  // namespace
