// The message panel on simulated time: its frame, the stages of opening and
// closing, the flight to a point, the flight to a corner and the zoom out of
// a point.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <functional>
#include <vector>

#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream &operator<<(std::ostream &os, const Rect &r)
{
    return os << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
}
const Rect NoPanel = {0, 0, 0, 0};

// Where the panel lies on ComposeBuffer: the pixels of the given colour.
Rect panelOnFrame(int colour)
{
    BITMAP *b = assets.ComposeBuffer;
    int x0 = b->w, y0 = b->h, x1 = -1, y1 = -1;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = b->line[y][x];
            if (c == colour) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    return x1 < 0 ? NoPanel : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

const int PanelColour = 250;

// Every tick keeps the compositor from composing, except for the pass at
// animTimer == watchAt: that one composes a frame, and the transition draws
// its stage onto it. The frame is looked at right after that pass.
// When paintPanel is set, the first tick paints the panel's picture in one
// colour (for a transition that draws and renders the box itself).
int watchAt;
bool paintPanel;
Rect seen;
std::vector<Rect> positions;
void watch()
{
    if (paintPanel) {
        rectfill(assets.BackgroundSurface, PanelPictureX, 0, PanelPictureX + PanelBox.width - 1, PanelBox.height - 1,
                 PanelColour);
        paintPanel = false;
    }
    frameTimer = 0;
    frameDue = animTimer == watchAt;
    if (animTimer == watchAt + 1)
        seen = panelOnFrame(PanelColour);
    positions.push_back(Rect{PanelBox.x, PanelBox.y, PanelBox.width, PanelBox.height});
}

class PanelTransitions : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        seen = NoPanel;
        watchAt = -10;
        paintPanel = false;
        positions.clear();
        simSetTimeLimit(20000);
        simSetTickHook(watch);
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
    // A panel of one colour, so that its place on the frame can be found.
    void onePanel(int w, int h, int x, int y)
    {
        drawPanelBox(w, h, 0);
        setPanelPosition(x, y);
        rectfill(assets.BackgroundSurface, PanelPictureX, 0, PanelPictureX + w - 1, h - 1, PanelColour);
    }
};

TEST_F(PanelTransitions, StagesOfOpeningAndClosing)
{
    struct Case {
        const char *name;
        int duration, direction, at;
        Rect expected;
    };
    // A 220 x 126 panel at (300, 200): its centre is (410, 263).
    const Case cases[] = {
        {"zoom open, half way: half size, centred", 400, PANEL_ZOOM_OPEN, 200, {355, 231, 110, 63}},
        {"zoom open, a quarter", 400, PANEL_ZOOM_OPEN, 100, {382, 247, 55, 31}},
        {"zoom shut, half way", 600, PANEL_ZOOM_SHUT, 300, {355, 231, 109, 62}},
        {"zoom shut, near the end", 600, PANEL_ZOOM_SHUT, 590, {408, 261, 3, 2}},
        {"zoom shut, the last pass: nothing left", 600, PANEL_ZOOM_SHUT, 599, NoPanel},
        {"open horizontally, half way", 500, PANEL_OPEN_HORIZONTALLY, 250, {355, 200, 110, 126}},
        {"close horizontally, a quarter", 400, PANEL_CLOSE_HORIZONTALLY, 100, {327, 200, 164, 126}},
        {"open vertically, half way", 500, PANEL_OPEN_VERTICALLY, 250, {300, 231, 220, 63}},
        {"close vertically, half way", 400, PANEL_CLOSE_VERTICALLY, 200, {300, 231, 220, 62}},
        {"open, the last pass: almost the whole panel", 400, PANEL_ZOOM_OPEN, 399, {300, 200, 219, 125}},
    };
    for (const Case &c : cases) {
        SetUp();
        onePanel(220, 126, 300, 200);
        watchAt = c.at;
        animatePanel(c.duration, c.direction);
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_GE(animTimer, c.duration) << c.name;
        // The transition draws; it does not move or resize the panel.
        EXPECT_EQ((Rect{PanelBox.x, PanelBox.y, PanelBox.width, PanelBox.height}), (Rect{300, 200, 220, 126}))
            << c.name;
    }
}

TEST_F(PanelTransitions, DirectionZeroOnlyComposesGameFrames)
{
    simSetTickHook(nullptr);
    onePanel(220, 126, 300, 200);
    int presentsBefore = simPresentCount;
    long start = simNow;
    animatePanel(500, PANEL_NO_MOTION);
    EXPECT_EQ(simNow - start, 500);
    EXPECT_GE(simPresentCount - presentsBefore, 5);
    // A stage would lie on top of the last composed frame.
    EXPECT_EQ(panelOnFrame(PanelColour), NoPanel);
}

// A closing panel shrinks from frame to frame: each presented frame shows the
// one stage drawn when it was composed, not the larger ones of the passes
// before it (they would smear the frame of the panel).
TEST_F(PanelTransitions, EachPresentedFrameShowsOneStage)
{
    struct Shown { int composedAt; Rect onScreen; };
    std::vector<Shown> shown{};
    bool wasDue{};
    int composedAt{}, presents{};
    shown.clear();
    wasDue = false;
    composedAt = -1;
    presents = simPresentCount;
    simSetTickHook([&] {
        if (wasDue && !frameDue)
            composedAt = animTimer - 1;
        wasDue = frameDue;
        if (simPresentCount != presents) {
            presents = simPresentCount;
            Rect r = NoPanel;
            int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
            for (int y = 0; y < simScreen->h; y++)
                for (int x = 0; x < simScreen->w; x++)
                    if (simScreen->line[y][x] == PanelColour) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y);
                        x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            if (x1 >= 0)
                r = Rect{x0 + 50, y0 + 50, x1 - x0 + 1, y1 - y0 + 1};
            if (composedAt >= 0)
                shown.push_back(Shown{composedAt, r});
        }
    });
    onePanel(220, 126, 300, 200);
    zoomPanelShut(600);
    ASSERT_GE(shown.size(), 5u);
    for (const Shown &s : shown) {
        clear_to_color(assets.ComposeBuffer, 0);
        drawPanelStage(s.composedAt, 600, PANEL_ZOOM_SHUT);
        EXPECT_EQ(s.onScreen, panelOnFrame(PanelColour)) << "frame composed at " << s.composedAt << " ms";
    }
}

TEST_F(PanelTransitions, MoveToTheCurrentPlaceStays)
{
    onePanel(210, 280, 370, 200);
    movePanel(370, 200, 800);
    EXPECT_GE(animTimer, 800);
    ASSERT_FALSE(positions.empty());
    for (const Rect &p : positions)
        ASSERT_EQ((Rect{p.x, p.y, 0, 0}), (Rect{370, 200, 0, 0}));
}

TEST_F(PanelTransitions, MoveGoesInAStraightLine)
{
    onePanel(210, 280, 370, 200);
    movePanel(52, 510, 800);
    ASSERT_FALSE(positions.empty());
    // The last pass is one millisecond short of the end: close to the target.
    const Rect &last = positions.back();
    EXPECT_NEAR(last.x, 52, 1);
    EXPECT_NEAR(last.y, 510, 1);
    for (const Rect &p : positions) {
        // On the line from (370, 200) to (52, 510), within rounding.
        double along = (370.0 - p.x) / 318.0;
        EXPECT_NEAR(p.y, 200 + along * 310, 2.0);
    }
}

TEST_F(PanelTransitions, SecondBoxLeavesThePanelSizeAlone)
{
    if (!zwonkRealData())
        GTEST_SKIP() << "needs the frame pieces of zwonk.dat";
    drawPanelBox(220, 125, 0);
    BITMAP *bg = assets.BackgroundSurface;
    BITMAP *first = create_bitmap_ex(8, 220, 125);
    blit(bg, first, PanelPictureX, 0, 0, 0, 220, 125);
    drawPanelBox(100, 100, 500);
    EXPECT_EQ(PanelBox.width, 220);
    EXPECT_EQ(PanelBox.height, 125);
    int changed = 0;
    for (int y = 0; y < 125; y++)
        for (int x = 0; x < 220; x++)
            changed += getpixel(bg, PanelPictureX + x, y) != getpixel(first, x, y);
    EXPECT_EQ(changed, 0) << "the first box changed";
    // The second box is the same frame at its own size: its corners are the
    // corners of the first one, its bands run round it.
    for (int y = 0; y < 27; y++)
        for (int x = 0; x < 27; x++) {
            ASSERT_EQ(getpixel(bg, PanelPictureX + x, 500 + y), getpixel(first, x, y)) << x << ", " << y;
            ASSERT_EQ(getpixel(bg, PanelPictureX + 73 + x, 500 + 73 + y), getpixel(first, 193 + x, 98 + y))
                << x << ", " << y;
        }
    for (int i = 12; i < 88; i++) {
        EXPECT_NE(getpixel(bg, PanelPictureX + i, 504), 0);
        EXPECT_NE(getpixel(bg, PanelPictureX + i, 595), 0);
        EXPECT_NE(getpixel(bg, PanelPictureX + 4, 500 + i), 0);
        EXPECT_NE(getpixel(bg, PanelPictureX + 95, 500 + i), 0);
    }
    destroy_bitmap(first);
}

// Two times in three the panel flies to one of the corners; otherwise it
// zooms shut where it is. Over a run of seeds both happen, and every corner.
TEST_F(PanelTransitions, DismissEndsNearACornerOrZoomsShut)
{
    const int corners[4][2] = {{-150, -150}, {1100, -150}, {-100, 710}, {1100, 710}};
    int flights = 0, zooms = 0;
    bool cornerReached[4] = {false, false, false, false};
    for (unsigned seed = 1; seed <= 24; seed++) {
        SetUp();
        onePanel(220, 125, 365, 250);
        srand(seed);
        watchAt = 300;
        long start = simNow;
        dismissPanel();
        long took = simNow - start;
        int near = -1;
        for (int c = 0; c < 4; c++)
            if (std::abs(PanelBox.x - corners[c][0]) <= 2 && std::abs(PanelBox.y - corners[c][1]) <= 2)
                near = c;
        if (PanelBox.x == 365 && PanelBox.y == 250) {
            zooms++;
            EXPECT_EQ(took, 600) << "seed " << seed;
            EXPECT_EQ(seen, (Rect{420, 281, 109, 62})) << "seed " << seed << ": half way through the zoom";
        } else {
            ASSERT_GE(near, 0) << "seed " << seed << " left the panel at (" << PanelBox.x << ", " << PanelBox.y << ")";
            EXPECT_EQ(took, 1000) << "seed " << seed;
            flights++;
            cornerReached[near] = true;
        }
    }
    EXPECT_GT(flights, zooms);
    EXPECT_GT(zooms, 0);
    for (int c = 0; c < 4; c++)
        EXPECT_TRUE(cornerReached[c]) << "corner " << c;
}

TEST_F(PanelTransitions, ZoomOutOfAPoint)
{
    struct Case { int at; Rect expected; };
    // The mission-end zoom: out of (475, 120), down by 130, to 220 x 125.
    const Case cases[] = {
        {500, {420, 185, 110, 62}},
        {250, {447, 152, 55, 31}},
        {999, {365, 249, 219, 124}},
    };
    for (const Case &c : cases) {
        SetUp();
        setPanelPosition(0, 0);
        watchAt = c.at;
        paintPanel = true;
        zoomPanelFrom(475, 130, 220, 125, PanelType::GameOver, 1000);
        EXPECT_EQ(seen, c.expected) << "at " << c.at << " ms";
        EXPECT_EQ(PanelBox.width, 220);
        EXPECT_EQ(PanelBox.height, 125);
        EXPECT_EQ(PanelBox.x, 0) << "the zoom does not place the panel";
    }
}

}  // namespace
