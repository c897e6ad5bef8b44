// Tests of the generated data file zwonk.dat and the MIDI patch set: object
// kinds and order, the sprite-sheet regions the game copies and flood-fills,
// the fonts' German letters, the samples, the music and a composed frame.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"
#include "shell/sheet_regions.h"

namespace {

// Both files are loaded once by SetUpTestSuite and shared by the tests that follow, so a test
// reads them and draws on copies. A pixel changed here would show up in later tests.
DATAFILE *data = nullptr;
DATAFILE *patches = nullptr;

// The fixture needs no display: the tests work on memory bitmaps and loaded objects. A missing
// zwonk.dat stops each test in SetUp, while a missing patches.dat matters to the music test, which
// checks for it itself.
class DataFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The system driver is null until the library is installed, so a second call of this
        // set-up does not install it again. SYSTEM_NONE does without a window or input devices.
        if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
        // This comes before the loading because the library may convert bitmaps to the current
        // colour depth as it loads them. At depth 8 the pixels stay palette indices, which the
        // tests compare directly.
        set_color_depth(8);
        if (!data) data = load_datafile(ZWONK_RUN_DIR "/zwonk.dat");
        if (!patches) patches = load_datafile(ZWONK_RUN_DIR "/patches.dat");
    }
    // A fatal failure in SetUp keeps the test body from running, so the bodies may index data
    // without checking it.
    void SetUp() override { ASSERT_NE(data, nullptr) << "zwonk.dat does not load"; }
    // Returns the loaded sheet itself, not a copy. Anything that fills or draws goes through
    // copyOf or fillOnCopy first.
    static BITMAP *sheet() { return (BITMAP *)data[OBJ_SPRITE_SHEET].dat; }
    static FONT *fontAt(int i) { return (FONT *)data[i].dat; }
};

// The right and bottom edges are exclusive: x = 4 with w = 62 contains columns 4 to 65.
struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

Rect regionOf(SheetRegionId id) {
    const SheetRegion &r = sheetRegion(id);
    return {r.x, r.y, r.w, r.h};
}

// Fills a copy from (x, y) and reports where pixels changed.
struct FillResult {
    // The extremes start inverted so that the first changed pixel sets all four of them.
    // Afterwards x1 and y1 are the last changed column and row, inclusive.
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    // Testing two opposite corners of the bounding box is enough for a rectangle. A fill that
    // changed nothing is not inside, so a seed on the wrong spot fails the test instead of passing
    // unnoticed.
    bool inside(const Rect &r) const {
        return count > 0 && r.contains(x0, y0) && r.contains(x1, y1);
    }
};

// Compares over the size of the first bitmap, so the second must be at least as large. A pixel
// painted in the colour it already had does not count as changed.
FillResult diff(BITMAP *before, BITMAP *after) {
    FillResult r;
    for (int y = 0; y < before->h; y++)
        for (int x = 0; x < before->w; x++)
            if (getpixel(before, x, y) != getpixel(after, x, y)) {
                r.count++;
                r.x0 = std::min(r.x0, x);
                r.y0 = std::min(r.y0, y);
                r.x1 = std::max(r.x1, x);
                r.y1 = std::max(r.y1, y);
            }
    return r;
}

// A plain blit, so index 0 is copied like the other indices and the copy matches pixel for pixel.
// The caller destroys the result.
BITMAP *copyOf(BITMAP *b) {
    BITMAP *c = create_bitmap_ex(8, b->w, b->h);
    blit(b, c, 0, 0, 0, 0, b->w, b->h);
    return c;
}

// Fills a fresh copy and leaves b as it was. With keep the filled copy passes to the caller, who
// must destroy it; without keep it is destroyed here.
FillResult fillOnCopy(BITMAP *b, int x, int y, int colour, BITMAP **keep = nullptr) {
    BITMAP *c = copyOf(b);
    floodfill(c, x, y, colour);
    FillResult r = diff(b, c);
    if (keep) *keep = c;
    else destroy_bitmap(c);
    return r;
}

// Brightness from 0 to 255. Palette components run from 0 to 63 and the weights 3, 6 and 1 add up
// to 10, hence the divisor 63 * 10. White gives 630 * 255 / 630 = 255; components 10, 20, 30 give
// 180 * 255 / 630 = 72.
int luma(int index) {
    const RGB &c = default_palette[index];
    return (c.r * 3 + c.g * 6 + c.b) * 255 / (63 * 10);
}

// ---------------------------------------------------------------- kinds --

TEST_F(DataFileTest, EveryObjectIsUsableForWhatTheGameTakesItFor) {
    // The game's own check (kinds, order, an 8-bit sheet holding every
    // region) accepts the generated file ...
    EXPECT_EQ(validateDataFile(data), 0);
    // The loaded array ends in a DAT_END entry, so finding it at exactly OBJ_COUNT also catches an
    // object added at the end.
    EXPECT_EQ(data[OBJ_COUNT].type, DAT_END);
    // ... and each object does its job: fonts draw text, samples and tunes
    // hold something to play.
    for (int i = OBJ_TEXT_FONT; i <= OBJ_SCORE_FONT; i++)
        EXPECT_GT(text_length((FONT *)data[i].dat, "Zwonk 0123"), 0) << "font " << i;
    for (int i = OBJ_SAMPLE_VANISH; i <= OBJ_SAMPLE_FALL; i++)
        EXPECT_GT(((SAMPLE *)data[i].dat)->len, 0u) << "sample " << i;
    for (int i = OBJ_MIDI_THEME; i <= OBJ_MIDI_FANFARE; i++)
        EXPECT_GT(((MIDI *)data[i].dat)->divisions, 0) << "tune " << i;
}

TEST_F(DataFileTest, PatternsTileForThePatternModeAndDifferFromEachOther) {
    for (int i = 13; i <= 21; i++) {
        BITMAP *p = (BITMAP *)data[i].dat;
        EXPECT_EQ(bitmap_color_depth(p), 8);
        // The copy-pattern mode needs power-of-two sizes.
        EXPECT_EQ(p->w & (p->w - 1), 0) << "object " << i;
        // A power of two has one bit set, so ANDing it with itself minus one gives 0: 32 & 31 is
        // 0, while 48 & 47 is 32.
        EXPECT_EQ(p->h & (p->h - 1), 0) << "object " << i;
        int zeros = 0;
        // Index 0 is the transparent colour of the masked blits, so a single such pixel would let
        // the layer behind show through.
        for (int y = 0; y < p->h; y++)
            for (int x = 0; x < p->w; x++) zeros += getpixel(p, x, y) == 0;
        EXPECT_EQ(zeros, 0) << "pattern " << i << " would punch transparent holes";
        // Starting j at 13 and stopping below i compares each pair once.
        for (int j = 13; j < i; j++) {
            BITMAP *q = (BITMAP *)data[j].dat;
            int same = 0;
            // Sizes may differ, so the two are laid corner on corner and the common area is
            // compared. The limit is a quarter of pattern i: for 64 x 64 pixels, fewer than 1024
            // may agree.
            for (int y = 0; y < std::min(p->h, q->h); y++)
                for (int x = 0; x < std::min(p->w, q->w); x++) same += getpixel(p, x, y) == getpixel(q, x, y);
            EXPECT_LT(same, p->w * p->h / 4) << "patterns " << j << " and " << i;
        }
    }
    // Lights still available and used up are told apart at a glance.
    auto meanLuma = [](BITMAP *p) {
        long s = 0;
        for (int y = 0; y < p->h; y++)
            for (int x = 0; x < p->w; x++) s += luma(getpixel(p, x, y));
        return s / (p->w * p->h);
    };
    // The composed frame below uses the same two objects: 19 for the first light and 18 for the
    // other two.
    EXPECT_GT(meanLuma((BITMAP *)data[18].dat), meanLuma((BITMAP *)data[19].dat) + 60);
    // The panel interior is dark, so text in any bright colour reads on it.
    EXPECT_LT(meanLuma((BITMAP *)data[15].dat), 50);
}

// ---------------------------------------------------------------- sheet --

TEST_F(DataFileTest, TileTemplateUsesOnlyTemplateIndices) {
    // Collecting the distinct indices first gives one failure message for a stray index instead of
    // one for each pixel that has it.
    std::set<int> seen;
    const Rect t = regionOf(SHEET_TILE_TEMPLATE);
    for (int y = t.y; y < t.y + t.h; y++)
        for (int x = t.x; x < t.x + t.w; x++) seen.insert(getpixel(sheet(), x, y));
    for (int c : seen)
        EXPECT_TRUE(c == 0 || c == TEMPLATE_DARK || c == TEMPLATE_MID || c == TEMPLATE_BRIGHT ||
                    c == TEMPLATE_HIGHLIGHT)
            << "index " << c;
    // The loop above would also accept a template missing one of its shades, so the four are
    // required here.
    EXPECT_TRUE(seen.count(TEMPLATE_DARK) && seen.count(TEMPLATE_MID) && seen.count(TEMPLATE_BRIGHT) &&
                seen.count(TEMPLATE_HIGHLIGHT));
}

TEST_F(DataFileTest, TileFramesAreDistinctPicturesThatCycle) {
    // Seven tumbling frames, each a picture, neighbours different, and the
    // marked tile unmistakably different from the resting one.
    const int n = TileFrameSize;
    // The frames lie one below the other at the left edge of the sheet, each TileFrameSize rows
    // high. Frame 7 is the flat one after the seven tumbling frames 0 to 6.
    auto frameRow = [&](int f) { return TileTemplateFirstRow + n * f; };
    // Counts the differing pixels of two strips that start at rows ya and yb, each one frame wide
    // and h rows high.
    auto rowsDiffer = [&](int ya, int yb, int h) {
        int d = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < n; x++) d += getpixel(sheet(), x, ya + y) != getpixel(sheet(), x, yb + y);
        return d;
    };
    // The modulo makes frame 6 compare with frame 0, since the animation runs round.
    for (int f = 0; f < 7; f++) {
        int ink = 0;
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) ink += getpixel(sheet(), x, frameRow(f) + y) != 0;
        EXPECT_GT(ink, 800) << "frame " << f;
        EXPECT_GT(rowsDiffer(frameRow(f), frameRow((f + 1) % 7), n), 100) << "frames " << f << " and next";
    }
    EXPECT_GT(rowsDiffer(BinTileSheetRow, MarkedBinTileSheetRow, BinTileHeight), 600);
    // The flat frame holds the bin tile 30 rows down and nothing else.
    EXPECT_EQ(BinTileSheetRow, frameRow(7) + 30);
    // Checks the rows of the flat frame above the bin tile. ASSERT ends the test at the first
    // stray pixel rather than reporting a whole block of them.
    for (int y = frameRow(7); y < BinTileSheetRow; y++)
        for (int x = 0; x < n; x++) ASSERT_EQ(getpixel(sheet(), x, y), 0);
}

TEST_F(DataFileTest, OpaqueRegionsHaveNoHolesAndMaskedOnesAreTransparentOutside) {
    struct Case {
        const char *what;
        Rect r;
    };
    // Regions copied with a plain blit.
    const Case Opaque[] = {
        {"left post", regionOf(SHEET_POST_LEFT)},
        {"right post", regionOf(SHEET_POST_RIGHT)},
        {"side panel", regionOf(SHEET_SIDE_PANEL)},
        {"stacked tile on the paddle", {4, 591, 62, 35}},
        {"panel frame top edge", {261, 797, 1, 22}},
        {"panel frame left edge", {235, 823, 22, 1}},
        {"panel frame right edge", {268, 823, 22, 1}},
        {"panel frame bottom edge", {261, 830, 1, 22}},
    };
    // The posts, the panel and the edge strips are copied with index 0 included, so a hole would
    // arrive on the target as a pixel of colour 0.
    for (const Case &c : Opaque)
        for (int y = c.r.y; y < c.r.y + c.r.h; y++)
            for (int x = c.r.x; x < c.r.x + c.r.w; x++)
                ASSERT_NE(getpixel(sheet(), x, y), 0) << c.what << " has a hole at " << x << "," << y;
    // Masked pictures: transparent at their outer corners.
    const Case Masked[] = {
        {"figure", regionOf(SHEET_FIGURE)},
        {"plate", regionOf(SHEET_CORNER_PLATE)},
        {"heading plate", regionOf(SHEET_HEADING_PLATE)},
        {"bin front", regionOf(SHEET_BIN_FRONT)},
        {"ramp top", regionOf(SHEET_RAMP_TOP)},
        {"intro picture", regionOf(SHEET_INTRO_PICTURE)},
        {"paddle frame 0", regionOf(SHEET_PADDLE_FIRST)},
        {"tumbling tile", {0, TileTemplateFirstRow, TileFrameSize, TileFrameSize}},
    };
    for (const Case &c : Masked) {
        // The two upper corners are the ones read. A picture may therefore stand on a solid base
        // and still pass.
        EXPECT_EQ(getpixel(sheet(), c.r.x, c.r.y), 0) << c.what;
        EXPECT_EQ(getpixel(sheet(), c.r.x + c.r.w - 1, c.r.y), 0) << c.what;
        int ink = 0;
        for (int y = c.r.y; y < c.r.y + c.r.h; y++)
            for (int x = c.r.x; x < c.r.x + c.r.w; x++) ink += getpixel(sheet(), x, y) != 0;
        // Guards against a region that is transparent at its corners because it is empty: more
        // than a third of it must be drawn.
        EXPECT_GT(ink, c.r.w * c.r.h / 3) << c.what << " is mostly empty";
    }
    // The counter window of the ramp top piece lets the counter through.
    const Rect top = regionOf(SHEET_RAMP_TOP);
    // The window is given relative to the corner of the ramp top piece, so the region's position
    // is added to reach sheet coordinates.
    const SheetBox &w = RampTopCounterWindow;
    for (int y = top.y + w.y; y < top.y + w.y + w.h; y++)
        for (int x = top.x + w.x; x < top.x + w.x + w.w; x++) ASSERT_EQ(getpixel(sheet(), x, y), 0);
    // Paddle frames differ from one step of the animation to the next.
    for (int f = SHEET_PADDLE_FIRST; f < SHEET_PADDLE_LAST; f++) {
        // The loop stops one short of the last frame because it reads f + 1. Both frames are
        // walked over the size of the first, which takes the paddle regions to be equally large.
        const Rect a = regionOf(SheetRegionId(f)), b = regionOf(SheetRegionId(f + 1));
        int n = 0;
        for (int y = 0; y < a.h; y++)
            for (int x = 0; x < a.w; x++) n += getpixel(sheet(), a.x + x, a.y + y) != getpixel(sheet(), b.x + x, b.y + y);
        EXPECT_GT(n, 20) << "paddle frames " << f - SHEET_PADDLE_FIRST << " and " << f + 1 - SHEET_PADDLE_FIRST;
    }
}

TEST_F(DataFileTest, CountdownDigitsAreThreeBySixGlyphs) {
    // Each digit becomes a string of 18 characters, row by row. The set drops repeats, so six
    // entries at the end mean that no two digits look alike.
    std::set<std::string> shapes;
    const Rect r = regionOf(SHEET_COUNTDOWN_DIGITS);
    // The digits are stacked without a gap, 6 rows each: digit 4 starts 24 rows below the top of
    // the region.
    for (int d = 0; d < 6; d++) {
        std::string s;
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 3; x++) s += getpixel(sheet(), r.x + x, r.y + 6 * d + y) ? '#' : '.';
        EXPECT_NE(s.find('#'), std::string::npos);
        shapes.insert(s);
    }
    EXPECT_EQ(shapes.size(), 6u);
}

TEST_F(DataFileTest, SheetFloodFillsStayInTheirPictures) {
    // A seed point, the box its fill may not leave, and the range of pixels it should change. The
    // lower bound catches a seed on an outline or a speck, the upper one an area much larger than
    // intended.
    struct Case {
        const char *what;
        int x, y;
        Rect within;
        int minArea, maxArea;
    };
    const Rect top = regionOf(SHEET_RAMP_TOP), fig = regionOf(SHEET_FIGURE);
    // Each eye's fill stays within 6 pixels left and right of its point, 8 above and 7 below.
    auto eye = [&](int e) { return Rect{fig.x + FigureEyes[e].x - 6, fig.y + FigureEyes[e].y - 8, 13, 16}; };
    // The eye boxes are 6 + 1 + 6 = 13 wide and 8 + 1 + 7 = 16 high, counting the seed point
    // itself.
    const Case Cases[] = {
        {"ramp top pattern area", top.x + RampTopPatternPoint.x, top.y + RampTopPatternPoint.y, top, 300, top.w * top.h},
        {"left eye", fig.x + FigureEyes[0].x, fig.y + FigureEyes[0].y, eye(0), 10, 120},
        {"right eye", fig.x + FigureEyes[1].x, fig.y + FigureEyes[1].y, eye(1), 10, 120},
    };
    for (const Case &c : Cases) {
        // Each case starts from an unfilled sheet, so one fill cannot close off or widen the area
        // of the next. Colour 254 has to differ from the colour at the seed, or nothing would
        // change and inside() would fail.
        FillResult r = fillOnCopy(sheet(), c.x, c.y, 254);
        EXPECT_TRUE(r.inside(c.within)) << c.what << ": fill reached " << r.x0 << "," << r.y0 << "-" << r.x1 << ","
                                        << r.y1;
        EXPECT_GE(r.count, c.minArea) << c.what;
        EXPECT_LE(r.count, c.maxArea) << c.what;
    }
}

TEST_F(DataFileTest, PanelFrameRecolourPointsReachTheirBands) {
    const SheetRegion &region = sheetRegion(SHEET_PANEL_FRAME);
    // Four points on each band, moved from the region's own coordinates to those of the sheet.
    int Outer[4][2], Inner[4][2];
    for (int p = 0; p < 4; p++) {
        Outer[p][0] = region.x + PanelFrameOuterBand[p].x;
        Outer[p][1] = region.y + PanelFrameOuterBand[p].y;
        Inner[p][0] = region.x + PanelFrameInnerBand[p].x;
        Inner[p][1] = region.y + PanelFrameInnerBand[p].y;
    }
    const Rect frame{region.x, region.y, region.w, region.h};
    for (int band = 0; band < 2; band++) {
        // The same checks run for both bands: pts is the band being filled and others the one that
        // must stay untouched.
        const int(*pts)[2] = band ? Inner : Outer;
        const int(*others)[2] = band ? Outer : Inner;
        for (int p = 0; p < 4; p++) {
            BITMAP *after = nullptr;
            // The filled copy is kept because the test has to look at single pixels in it, not
            // just at the extent of the change.
            FillResult r = fillOnCopy(sheet(), pts[p][0], pts[p][1], 254, &after);
            EXPECT_TRUE(r.inside(frame)) << (band ? "inner" : "outer") << " point " << p;
            // From whichever of its four points a fill starts, it must reach all four points of
            // its own band and none of the other. A gap in a band or a leak between the two
            // therefore shows up in at least one combination.
            for (int q = 0; q < 4; q++) {
                EXPECT_EQ(getpixel(after, pts[q][0], pts[q][1]), 254) << "point " << p << " reaches " << q;
                EXPECT_NE(getpixel(after, others[q][0], others[q][1]), 254) << "point " << p << " leaks";
            }
            destroy_bitmap(after);
        }
    }
    // Outer and inner bands stay apart even when both carry the same colour.
    BITMAP *c = copyOf(sheet());
    // With both bands in colour 40, a difference in colour can no longer keep them apart; pixels
    // of another colour between them have to.
    for (int p = 0; p < 4; p++) {
        floodfill(c, Outer[p][0], Outer[p][1], 40);
        floodfill(c, Inner[p][0], Inner[p][1], 40);
    }
    BITMAP *before = copyOf(c);
    // If the bands touched, this fill would run from the outer one into the inner one and turn the
    // inner point to 41 as well.
    floodfill(c, Outer[0][0], Outer[0][1], 41);
    EXPECT_NE(getpixel(c, Inner[0][0], Inner[0][1]), 41);
    destroy_bitmap(before);
    destroy_bitmap(c);
}

// ------------------------------------------------------------- fonts -----

// Renders one character in the font's own colours.
BITMAP *glyph(FONT *f, char ch) {
    // The text routines take a string, so the character gets a terminator. The caller destroys the
    // returned bitmap.
    char s[2] = {ch, 0};
    // The width is at least 1 so that a character without width still yields a valid bitmap.
    BITMAP *b = create_bitmap_ex(8, std::max(1, text_length(f, s)), text_height(f));
    clear_to_color(b, 0);
    // Text colour -1 keeps the glyph's own colours and background -1 leaves the rest alone. On the
    // cleared bitmap, a pixel other than 0 is therefore ink.
    textout_ex(b, f, s, 0, 0, -1, -1);
    return b;
}

// The bounds are inclusive, so a single pixel has top equal to bottom. Without ink they keep their
// inverted start values and count stays 0.
struct Ink {
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1, count = 0;
};
// Measures rows fromRow up to, but not including, toRow, cut off at the bitmap's height. The
// results are rows of the bitmap, not offsets from fromRow.
Ink inkOf(BITMAP *b, int fromRow = 0, int toRow = 1 << 30) {
    Ink k;
    for (int y = fromRow; y < std::min(b->h, toRow); y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y)) {
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.count++;
            }
    return k;
}

TEST_F(DataFileTest, FontsAreColourFontsOfTheRightSizes) {
    for (int i = 1; i <= 4; i++) {
        BITMAP *b = glyph(fontAt(i), 'E');
        // Index 0 is left out, so the three colours asked for are shades within the letter itself.
        std::set<int> colours;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                if (getpixel(b, x, y)) colours.insert(getpixel(b, x, y));
        EXPECT_GE(colours.size(), 3u) << "font " << i << " is not a colour font";
        destroy_bitmap(b);
    }
    EXPECT_LE(text_height(fontAt(1)), 30);  // lines 30 pixels apart
    EXPECT_GE(text_height(fontAt(1)), 18);
    EXPECT_GT(text_height(fontAt(2)), text_height(fontAt(1)));
    EXPECT_GT(text_height(fontAt(3)), text_height(fontAt(1)));
    EXPECT_LE(text_height(fontAt(4)), 45);  // the scoring line is 45 high
    // The tiles-left counter shows rows 5-19 of TextFont digits.
    BITMAP *d = glyph(fontAt(1), '8');
    // The digit 8 stands for the others here. Its ink must fit the 15 visible rows 5 to 19, or the
    // counter would cut it off.
    Ink k = inkOf(d);
    EXPECT_GE(k.top, 5);
    EXPECT_LE(k.bottom, 19);
    destroy_bitmap(d);
    // The score box clears from row 11 of NumberFont figures downwards.
    BITMAP *n = glyph(fontAt(2), '8');
    EXPECT_GE(inkOf(n).top, 8);
    destroy_bitmap(n);
}

TEST_F(DataFileTest, FontsDrawTheGermanLettersOnTheirSubstitutes) {
    struct Case {
        int font;
        char stored, base;  // the umlaut is the base letter with two dots above
    };
    // The same stored character can mean different letters: '(' is an ä in font 1 and an ö in font
    // 2. The font number is therefore part of each case.
    const Case Umlauts[] = {{1, '%', 'u'}, {1, '(', 'a'}, {2, '(', 'o'}, {2, ')', 'a'},
                            {2, '*', 'u'}, {3, '%', 'u'}, {3, '$', 'a'}};
    for (const Case &c : Umlauts) {
        BITMAP *sub = glyph(fontAt(c.font), c.stored), *base = glyph(fontAt(c.font), c.base);
        Ink b = inkOf(base);
        // Below the dots the letter is the base letter.
        Ink lower = inkOf(sub, b.top + 2);
        // The bottom rows have to match exactly, so a word with an umlaut keeps its baseline.
        EXPECT_EQ(lower.bottom, b.bottom) << "font " << c.font << " '" << c.stored << "'";
        int same = 0, total = 0;
        // Counts pixels inked in either glyph and in both, with the two laid left edge on left
        // edge. A letter shifted sideways would lower the share.
        for (int y = b.top + 2; y <= b.bottom; y++)
            for (int x = 0; x < std::min(sub->w, base->w); x++) {
                bool a = getpixel(sub, x, y), z = getpixel(base, x, y);
                total += a || z;
                same += a && z;
            }
        // More than 80 percent of the combined ink must be shared, in whole numbers: 81 of 100
        // pixels pass, 80 do not.
        EXPECT_GT(same * 10, total * 8) << "font " << c.font << " '" << c.stored << "' is not " << c.base;
        // Two dots above it.
        Ink dots = inkOf(sub, 0, b.top - 1);
        // The dots are sought above row b.top - 1 and the letter from b.top + 2 on. With a base
        // letter starting at row 8, rows 0 to 6 must hold dots and rows 10 onwards the letter;
        // rows 7 to 9 belong to neither check.
        EXPECT_GT(dots.count, 2) << "font " << c.font << " '" << c.stored << "' has no dots";
        destroy_bitmap(sub);
        destroy_bitmap(base);
    }
    // NumberFont '#' is the sharp s: a letter as tall as the capitals.
    BITMAP *ss = glyph(fontAt(2), '#'), *b = glyph(fontAt(2), 'B');
    // The feet may differ by one row and the tops by three, which leaves room for the rounded top
    // of the sharp s.
    EXPECT_LE(std::abs(inkOf(ss).bottom - inkOf(b).bottom), 1);
    EXPECT_LE(std::abs(inkOf(ss).top - inkOf(b).top), 3);
    destroy_bitmap(ss);
    destroy_bitmap(b);
    // TitleFont keeps plain parentheses: tall, thin and mirror images.
    BITMAP *open = glyph(fontAt(3), '('), *close = glyph(fontAt(3), ')');
    Ink o = inkOf(open), c = inkOf(close);
    // Tall and thin means a height of more than twice the width. The pair is then compared by
    // size: equal height, and widths within one pixel.
    EXPECT_GT(o.bottom - o.top, 2 * (o.right - o.left));
    EXPECT_EQ(o.bottom - o.top, c.bottom - c.top);
    EXPECT_LE(std::abs((o.right - o.left) - (c.right - c.left)), 1);
    destroy_bitmap(open);
    destroy_bitmap(close);
}

TEST_F(DataFileTest, ScoreFontIconsDifferAndTheTimesSignIsThere) {
    // The bitmaps are kept until the end because each new icon is compared with those before it:
    // nine icons make 36 pairs.
    std::vector<BITMAP *> icons;
    for (char ch = 'A'; ch <= 'I'; ch++) icons.push_back(glyph(fontAt(4), ch));
    for (size_t i = 0; i < icons.size(); i++) {
        EXPECT_GT(inkOf(icons[i]).count, 300) << char('A' + i);
        EXPECT_LE(icons[i]->w, 50) << "icons are drawn 50 pixels apart";
        for (size_t j = 0; j < i; j++) {
            // The heights agree because both glyphs come from the same font; the widths may not,
            // so the narrower one sets the limit.
            int d = 0;
            for (int y = 0; y < icons[i]->h; y++)
                for (int x = 0; x < std::min(icons[i]->w, icons[j]->w); x++)
                    d += getpixel(icons[i], x, y) != getpixel(icons[j], x, y);
            EXPECT_GT(d, 20) << char('A' + j) << " and " << char('A' + i);
        }
    }
    for (BITMAP *b : icons) destroy_bitmap(b);
    BITMAP *times = glyph(fontAt(4), '#');
    Ink t = inkOf(times);
    EXPECT_GT(t.count, 30);
    EXPECT_LE(std::abs((t.right - t.left) - (t.bottom - t.top)), 3);  // square, like a x
    destroy_bitmap(times);
}

// ------------------------------------------------------------- sound -----

TEST_F(DataFileTest, SamplesAreAudibleUnclippedBalancedAndEndInSilence) {
    // One loudness value per sample, gathered in the loop so that the samples can be compared with
    // each other after it.
    std::vector<double> loudness;
    for (int i = 5; i <= 10; i++) {
        SAMPLE *s = (SAMPLE *)data[i].dat;
        // These two checks must precede the use of at(), which knows just these two widths and
        // takes one value per position. Stereo data would hold two.
        ASSERT_TRUE(s->bits == 8 || s->bits == 16);
        ASSERT_EQ(s->stereo, 0);
        // Samples are stored unsigned with silence in the middle. This brings both widths to one
        // signed scale: 16-bit 40000 becomes 7232, and 8-bit 255 becomes 127 * 256 = 32512.
        auto at = [&](unsigned long k) {
            return s->bits == 16 ? (int)((unsigned short *)s->data)[k] - 32768
                                 : ((int)((unsigned char *)s->data)[k] - 128) * 256;
        };
        int peak = 0;
        for (unsigned long k = 0; k < s->len; k++) peak = std::max(peak, std::abs(at(k)));
        EXPECT_GT(peak, 8000) << "sample " << i << " is too quiet";
        EXPECT_LT(peak, 32000) << "sample " << i << " clips";
        // One step of an 8-bit sample is 256 on this scale, so such a sample may start and end at
        // most one step from silence.
        EXPECT_LT(std::abs(at(0)), 300) << "sample " << i << " starts with a click";
        EXPECT_LT(std::abs(at(s->len - 1)), 300) << "sample " << i << " ends with a click";
        // The length counts sample values, so twice the frequency is two seconds.
        EXPECT_LT(s->len, s->freq * 2u) << "sample " << i << " is long";
        double sum = 0;
        long n = 0;
        // Values up to a tenth of the peak are left out. Otherwise a long fading tail would make a
        // sample seem quieter than it sounds.
        for (unsigned long k = 0; k < s->len; k++)
            if (std::abs(at(k)) > peak / 10) {
                sum += double(at(k)) * at(k);
                n++;
            }
        // The root of the mean square of the values counted. The lower limit of 1 avoids a
        // division by zero if none were.
        loudness.push_back(std::sqrt(sum / std::max(1L, n)));
    }
    double lo = *std::min_element(loudness.begin(), loudness.end());
    double hi = *std::max_element(loudness.begin(), loudness.end());
    // The loudest may have up to 1.6 times the level of the quietest, about 4 decibels.
    EXPECT_LT(hi / lo, 1.6) << "base loudness differs between samples";
}

// Programs (0-127) and drum keys (128 + key) used by a MIDI piece.
std::set<int> instrumentsOf(const MIDI *m) {
    // Walks the raw events of each track. Notes are skipped except on the drum channel, where the
    // key selects the instrument; elsewhere the program change does.
    std::set<int> used;
    for (int t = 0; t < MIDI_TRACKS; t++) {
        const unsigned char *p = m->track[t].data;
        // A piece has a fixed number of track slots, and the unused ones hold no data.
        if (!p) continue;
        const unsigned char *end = p + m->track[t].len;
        int status = 0;
        while (p < end) {
            while (p < end && (*p & 0x80)) p++;  // delta time
            // Bytes with the top bit set continue the delta time and the first without it ends it:
            // 0x81 0x48 is one time of 200 ticks. The loop above passes the continued bytes, this
            // line the last.
            p++;
            if (p >= end) break;
            // A meta event is 0xff, a type, a length and that many bytes. A tempo event with
            // length 3 is therefore passed in 6 bytes.
            if (*p == 0xff) {
                int len = p[2];
                p += 3 + len;
                continue;
            }
            // A status byte has its top bit set. Without one the previous status still holds,
            // which is why it is kept between events and starts afresh with each track.
            if (*p & 0x80) status = *p++;
            int kind = status & 0xf0, ch = status & 15;
            if (kind == 0xc0) {
                used.insert(*p);
                p += 1;
            } else if (kind == 0xd0) {
                // Channel pressure carries one data byte, as a program change does. The remaining
                // channel messages carry two.
                p += 1;
            } else {
                // Channel 9, counted from 0, is the drum channel. A note-on with velocity 0 means
                // note-off and is not counted. Drum key 38 is entered as 166, clear of the
                // programs 0 to 127.
                if (kind == 0x90 && ch == 9 && p[1]) used.insert(128 + p[0]);
                p += 2;
            }
        }
    }
    return used;
}

TEST_F(DataFileTest, MusicLoadsAndThePatchSetHoldsEveryInstrument) {
    // The fixture lets a missing patches.dat pass, so this test has to stop here before it walks
    // the array.
    ASSERT_NE(patches, nullptr) << "patches.dat does not load";
    static const char *const pieces[2] = {"o11_theme.mid", "o12_fanfare.mid"};
    for (int i = 11; i <= 12; i++) {
        const MIDI *m = (const MIDI *)data[i].dat;
        EXPECT_GT(m->divisions, 0);
        // Comparing instruments and divisions recognises the same piece without requiring both
        // copies to be equal byte for byte.
        std::set<int> used = instrumentsOf(m);
        // The MIDI file the generator packed loads as a tune of its own and is
        // the same piece the data file holds.
        std::string path = std::string(ZWONK_DATA_WORK_DIR) + "/" + pieces[i - 11];
        MIDI *file = load_midi(path.c_str());
        ASSERT_NE(file, nullptr) << path;
        EXPECT_EQ(file->divisions, m->divisions);
        EXPECT_EQ(instrumentsOf(file), used) << path;
        destroy_midi(file);
        EXPECT_GE(used.size(), 3u) << "piece " << i;
        // The patch index maps program p (1-based in the index) and drum key k
        // to patch names; each named patch must be in the file.
        std::string index;
        std::set<std::string> names;
        // Splits the file in two: the text of the index goes into index, and the names of the
        // other objects into names, to be looked up further down.
        for (DATAFILE *d = patches; d->type != DAT_END; d++) {
            std::string name = get_datafile_property(d, DAT_ID('N', 'A', 'M', 'E'));
            // The object is raw data without a terminator, so the text is taken by its size.
            if (d->type == DAT_DATA && name == "default_cfg") index.assign((char *)d->dat, d->size);
            else names.insert(name);
        }
        ASSERT_FALSE(index.empty());
        // Programs and drum keys use the same range of numbers, hence two maps. A single one would
        // let drum 38 overwrite program 38.
        std::map<int, std::string> programs, drums;
        std::istringstream in(index);
        std::string line;
        bool inDrums = false;
        while (std::getline(in, line)) {
            // The entries after this word belong to the drums. The flag stays set to the end of
            // the text, so the order of the lines matters.
            if (line.find("begin_multipatch") != std::string::npos) inDrums = true;
            std::istringstream ls(line);
            int n;
            std::string name;
            // Just lines that begin with a number and a name count as entries; comments, blank
            // lines and keywords fall through here.
            if (line.empty() || line[0] == '#' || !(ls >> n >> name)) continue;
            (inDrums ? drums : programs)[n] = name;
        }
        for (int u : used) {
            // Undoes the numbering of instrumentsOf: program 0 is looked up as entry 1, and 166 as
            // drum 38.
            std::string name = u < 128 ? programs[u + 1] : drums[u - 128];
            EXPECT_TRUE(names.count(name)) << "piece " << i << " uses " << (u < 128 ? "program " : "drum ")
                                           << (u < 128 ? u : u - 128) << " (" << name << ") missing from patches.dat";
        }
    }
}

// The software synthesizer reads the index object of patches.dat. A relative
// "patches" entry in allegro.cfg is taken as the file without that object and
// every note plays as silence, so the run folder's allegro.cfg names none (or
// an absolute path): the library then finds patches.dat beside the program.
TEST_F(DataFileTest, RunFolderLetsTheLibraryFindThePatchSet) {
    // Puts the current configuration aside, so that the file read here does not stay in force for
    // the tests that follow.
    push_config_state();
    set_config_file(ZWONK_RUN_DIR "/allegro.cfg");
    // The text is copied into a std::string because the library's pointer belongs to the
    // configuration that pop_config_state discards.
    std::string named = get_config_string("sound", "patches", "");
    pop_config_state();
    EXPECT_TRUE(named.empty() || named[0] == '/') << "allegro.cfg names the patch set as '" << named << "'";
    DATAFILE *index = load_datafile_object(ZWONK_RUN_DIR "/patches.dat", "default_cfg");
    ASSERT_NE(index, nullptr) << "patches.dat beside the program has no index object";
    EXPECT_GT(index->size, 0);
    // An object loaded singly by name is released with its own call, not with unload_datafile.
    unload_datafile_object(index);
}

// ------------------------------------------------------ composed frame --

int edgeX[12][200];
// do_line calls this for each point of a line, and d carries the number of the line. Where a line
// has several points in one row, the last one visited remains.
void edgeCallback(BITMAP *, int x, int y, int d) {
    if (y >= 0 && y < 200) edgeX[d][y] = x;
}

// The ramp as the play-field drawing builds it on the background surface,
// with every pattern fill's reach recorded.
struct RampFill {
    const char *what;
    // A negative x sends the fill to the copy of the sheet instead of the background, at the
    // absolute value of x.
    int x, y;
    Rect within;
};

// Builds the picture in stages: background, overlays, recoloured tiles, then the frame from the
// layer table. The flood fills depend on lines and pictures drawn before them, so the order of the
// steps is part of the test.
TEST_F(DataFileTest, ComposedFrameShowsEveryLayerWhereItBelongs) {
    // The pattern fill of the ramp top piece is painted into the sheet, so the test works on a
    // copy and the shared sheet stays as loaded.
    BITMAP *sheetCopy = copyOf(sheet());
    BITMAP *bg = create_bitmap_ex(8, 1600, 700);
    BITMAP *overlay = create_bitmap_ex(8, 1000, 1000);
    BITMAP *frame = create_bitmap_ex(8, 1100, 850);
    clear_to_color(bg, 0);
    clear_to_color(overlay, 0);
    // Twelve lines form six rails of two lines, 3 pixels apart, at the foot and at the top of the
    // ramp. Between them lie five lanes that narrow from 60 pixels (103 to 163) to 20 (203 to
    // 223).
    static const int Bottom[12] = {100, 103, 163, 166, 226, 229, 289, 292, 352, 355, 415, 418};
    static const int Top[12] = {200, 203, 223, 226, 246, 249, 269, 272, 292, 295, 315, 318};
    rectfill(bg, 60, 0, 460, 200, 0);
    vline(bg, 100, 180, 200, 22);
    vline(bg, 418, 180, 200, 22);
    // Closes the foot of each lane, from the right line of one rail to the left line of the next.
    // The feet of the rails themselves stay open.
    for (int c = 1; c <= 5; c++) line(bg, Bottom[2 * c - 1], 180, Bottom[2 * c], 180, 22);
    line(bg, 100, 200, 418, 200, 8);
    for (int d = 0; d < 12; d++) {
        line(bg, Bottom[d], 180, Top[d], 0, 22);
        // Walks the line just drawn once more to note its x in each row, which the lane fills need
        // for their starting points.
        do_line(bg, Bottom[d], 180, Top[d], 0, d, edgeCallback);
    }
    static const int Lane[5] = {206, 205, 204, 205, 206};
    // The seed is 5 pixels right of the lane's left line. For lane 1 that line is near x = 127 in
    // row 137, so the fill starts near 132 in row 142, where the lane spans about 124 to 176.
    for (int c = 1; c <= 5; c++) floodfill(bg, edgeX[2 * c - 1][137] + 5, 142, Lane[c - 1]);
    const Rect postLeft = regionOf(SHEET_POST_LEFT), postRight = regionOf(SHEET_POST_RIGHT);
    const Rect backWall = regionOf(SHEET_BACK_WALL), rampTop = regionOf(SHEET_RAMP_TOP);
    blit(sheetCopy, bg, postLeft.x, postLeft.y, 61, 181, postLeft.w, postLeft.h);
    blit(sheetCopy, bg, postRight.x, postRight.y, 418, 181, postRight.w, postRight.h);
    masked_blit(sheetCopy, bg, backWall.x, backWall.y, 90, 360, backWall.w, backWall.h);
    // These two slanting lines bound the areas beside the ramp. Without them the fills left and
    // right of it would run out over the background.
    line(bg, 61, 181, 195, 0, 22);
    line(bg, 457, 181, 323, 0, 22);
    BITMAP *pattern = (BITMAP *)data[OBJ_PATTERN_FIRST].dat;
    // From here until solid_mode, lines and fills take their pixels from the pattern, aligned to
    // the corner of the target bitmap.
    drawing_mode(DRAW_MODE_COPY_PATTERN, pattern, 0, 0);
    line(bg, 100, 200, 418, 200, 22);
    const RampFill Fills[] = {
        // The front face; through the open feet of the rails it also reaches
        // the narrow gaps between the rail lines up the ramp.
        {"front face", 110, 190, {100, 0, 319, 200}},
        {"ramp top piece", -(rampTop.x + RampTopPatternPoint.x), rampTop.y + RampTopPatternPoint.y, rampTop},
        {"left of the ramp", 90, 172, {61, 0, 140, 181}},
        {"right of the ramp", 438, 168, {318, 0, 140, 181}},
        {"left post", 80, 185, {61, 181, 40, 300}},
        {"right post", 440, 185, {418, 181, 40, 300}},
        {"around the bin", 105, 483, {90, 360, 338, 136}},
    };
    for (const RampFill &f : Fills) {
        BITMAP *target = f.x < 0 ? sheetCopy : bg;
        // Taken anew for each fill, since the fills build on one another: the difference then
        // shows the reach of this one alone.
        BITMAP *before = copyOf(target);
        floodfill(target, std::abs(f.x), f.y, COLOUR_PATTERN_FILL);
        FillResult r = diff(before, target);
        EXPECT_TRUE(r.inside(f.within)) << f.what << ": fill reached " << r.x0 << "," << r.y0 << "-" << r.x1 << ","
                                        << r.y1;
        EXPECT_GT(r.count, 40) << f.what;
        destroy_bitmap(before);
    }
    // The drawing mode is global to the library, so it must be reset or the next line would be
    // drawn in the pattern too.
    solid_mode();
    line(bg, 62, 182, 456, 182, 23);
    // Drop-allowance lights, side panel and captions.
    for (int i = 0; i < 3; i++) {
        // The pattern's origin moves 5 pixels per light. The lights themselves are 64 apart, at x
        // = 199, 263 and 327.
        drawing_mode(DRAW_MODE_COPY_PATTERN, (BITMAP *)data[i == 0 ? 19 : 18].dat, 5 * i, 0);
        ellipse(bg, 199 + 64 * i, 550, 18, 6, 11);
        ellipsefill(bg, 199 + 64 * i, 550, 15, 5, 11);
        solid_mode();
    }
    const Rect side = regionOf(SHEET_SIDE_PANEL);
    blit(sheetCopy, bg, side.x, side.y, SidePanelRegion.x, SidePanelRegion.y, side.w, side.h);
    struct Caption { SheetRegionId region; int x, y; };
    const Caption English[3] = {{SHEET_CAPTION_EN_MISSION, 660, 335}, {SHEET_CAPTION_EN_SCORE, 680, 427},
                                {SHEET_CAPTION_EN_ZWONKER, 663, 517}};
    for (const Caption &c : English) {
        const Rect r = regionOf(c.region);
        masked_blit(sheetCopy, bg, r.x, r.y, c.x, c.y, r.w, r.h);
    }
    // Overlays: tiles-left counter, banner and score box, goal strip, scoring line.
    textout_centre_ex(overlay, fontAt(1), "42", 500, 100, 2, -1);
    textout_centre_ex(overlay, fontAt(2), "12", 306, 0, -1, -1);
    textout_centre_ex(overlay, fontAt(2), "12400", 306, 89, -1, -1);
    textout_centre_ex(overlay, fontAt(2), "2480", 306, 182, -1, -1);
    // A colour other than -1 draws the whole glyph in that index. The checks below rely on it,
    // counting index 14 for this strip and index 2 for the tile counter.
    textout_centre_ex(overlay, fontAt(1), "make 12 zwonks", 550, 10, 14, -1);
    textout_ex(overlay, fontAt(4), "AG", 400, 160, -1, -1);
    textout_centre_ex(overlay, fontAt(4), "2 # 600", 600, 160, -1, -1);
    // Recoloured tiles for the bin and the paddle.
    BITMAP *tiles = create_bitmap_ex(8, 840, 630);
    clear_to_color(tiles, 0);
    const Rect t = regionOf(SHEET_TILE_TEMPLATE);
    // Each tile colour gets a column of its own, TileFrameSize wide. The rows above
    // TileTemplateFirstRow are dropped, so that sheet row becomes row 0.
    for (int k = 0; k < TILE_COLOUR_COUNT; k++)
        for (int y = TileTemplateFirstRow; y < t.y + t.h; y++)
            for (int x = 0; x < t.w; x++) {
                int m = tileTemplateColour(getpixel(sheet(), t.x + x, t.y + y), k);
                // A negative result leaves the pixel at the cleared 0, and the tile stays
                // transparent there.
                if (m >= 0) putpixel(tiles, TileFrameSize * k + x, y - TileTemplateFirstRow, m);
            }
    // The frame, layer by layer, without the help and the statistics; the
    // paddle in lane 3 with one tile, the bin filled in a staircase with its
    // top tiles marked.
    clear_to_color(frame, 0);
    // The order of the table is the order of drawing, so a later layer covers an earlier one.
    for (const FrameLayer &l : FrameLayers) {
        BITMAP *source = l.source == LAYER_FROM_SHEET        ? sheetCopy
                         : l.source == LAYER_FROM_BACKGROUND ? bg
                         : l.source == LAYER_FROM_OVERLAY    ? overlay
                                                             : nullptr;
        // A layer without one of the three surfaces as its source has a null pointer here and
        // falls through to the branches for the paddle and the bin.
        if (source && l.id != LAYER_SCORING_SHEET && l.id != LAYER_STATISTICS) {
            masked_blit(source, frame, l.sx, l.sy, l.fx, l.fy, l.w, l.h);
        } else if (l.id == LAYER_PADDLE) {
            // Lane 3 takes the third paddle picture and puts it at x = 63 * 3 + 234 = 423, y =
            // 384. The tile on it follows at 443, 367.
            const Rect p = regionOf(SheetRegionId(SHEET_PADDLE_FIRST + 2));
            masked_blit(sheetCopy, frame, p.x, p.y, 63 * 3 + 234, 19 + 365, p.w, p.h);
            blit(tiles, frame, 70 * 2 + 4, 521, 63 * 3 + 254, 19 - 21 + 369, 62, 35);
        } else if (l.id == LAYER_BIN) {
            // Column c is filled from row 5 up to row 6 - c, so column 1 holds one tile and column
            // 5 holds five. Row 5 lies at y = 482 + 88 + 30 = 600 and row 1 at 512. Working
            // upwards draws each tile after the one beneath it.
            for (int c = 1; c <= 5; c++)
                for (int r = 5; r >= 6 - c; r--)
                    masked_blit(tiles, frame, 70 * ((c + r) % 11),
                                (r == 6 - c ? MarkedBinTileSheetRow : BinTileSheetRow) - TileTemplateFirstRow,
                                311 + 64 * (c - 1), 482 + 22 * (r - 1) + 30, TileFrameSize, BinTileHeight);
        }
    }
    // Uses the id as an index, so the table must list the layers in the order of their ids.
    auto placeOf = [](FrameLayerId id) {
        const FrameLayer &l = FrameLayers[id];
        return Rect{l.fx, l.fy, l.w, l.h};
    };

    auto countColour = [&](Rect r, int colour) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) n += getpixel(frame, x, y) == colour;
        return n;
    };
    // The tiles-left counter shows through the window of the ramp top piece.
    EXPECT_GT(countColour(placeOf(LAYER_TILES_LEFT), 2), 15);
    // The goal strip lies on the dark display of the bin front.
    EXPECT_GT(countColour(placeOf(LAYER_GOAL_STRIP), 14), 40);
    // Looks at every third pixel in both directions and leaves out the strip's own text, so long
    // text does not count against the darkness around it.
    int darkAround = 0, around = 0;
    for (int y = 700; y < 760; y += 3)
        for (int x = 330; x < 620; x += 3) {
            int v = getpixel(frame, x, y);
            if (v == 14) continue;
            around++;
            darkAround += luma(v) < 60;
        }
    EXPECT_GT(darkAround * 10, around * 7) << "the bin front's display is not dark behind the goal strip";
    // Score figures sit on the dark windows of the side panel.
    for (int wy : {380 + 10, 380 + 99, 380 + 192}) {
        int dark = 0, n = 0;
        for (int x = 800; x < 980; x += 2) {
            int v = getpixel(frame, x, wy);
            n++;
            // A pixel covered by a figure counts as good whatever its brightness. Frame position
            // (x, wy) corresponds to (x - 578, wy - 380) on the overlay. Of the 90 pixels sampled,
            // at least 73 must pass.
            dark += luma(v) < 60 || getpixel(overlay, x - 578, wy - 380) != 0;
        }
        EXPECT_GT(dark * 10, n * 8) << "window at frame row " << wy;
    }
    // The eyes blink by a flood fill that stays within the figure.
    BITMAP *blink = nullptr;
    auto eyeArea = [](int e) { return Rect{frameEye(e).x - 6, frameEye(e).y - 8, 13, 16}; };
    // The copy with the left eye closed is kept as the start for the right eye. The second
    // comparison is made against that copy, so the left lid does not count there.
    FillResult left = fillOnCopy(frame, frameEye(0).x, frameEye(0).y, COLOUR_EYELID, &blink);
    EXPECT_TRUE(left.inside(eyeArea(0)));
    FillResult right = fillOnCopy(blink, frameEye(1).x, frameEye(1).y, COLOUR_EYELID);
    EXPECT_TRUE(right.inside(eyeArea(1)));
    destroy_bitmap(blink);
    // The composed background, for looking at.
    PALETTE pal;
    memcpy(pal, default_palette, sizeof pal);
    // The tile shades replace their entries of the default palette; otherwise the saved picture
    // would show the tiles in whatever colours stand there.
    for (int i = 0; i < TILE_SHADES_COUNT; i++) pal[TILE_SHADES_FIRST + i] = TileColourTable[i];
    // The sub-bitmap is a window onto the pixels of frame, not a copy. It leaves out a margin of
    // 50 at the left and top and ends at column 1074 and row 818, within the 1100 x 850 surface.
    BITMAP *screen50 = create_sub_bitmap(frame, 50, 50, 1024, 768);
    save_bitmap(ZWONK_RUN_DIR "/contact/composed_frame.bmp", screen50, pal);
    // The sub-bitmap goes before its parent, whose memory it uses.
    destroy_bitmap(screen50);
    destroy_bitmap(tiles);
    destroy_bitmap(frame);
    destroy_bitmap(overlay);
    destroy_bitmap(bg);
    destroy_bitmap(sheetCopy);
}

}  // namespace
