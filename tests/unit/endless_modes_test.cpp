// The zwonker economy and maniac mode: a game's start in each mode, the
// figures and the warning of the zwonker strip, the maniac strip's colours.
#include <gtest/gtest.h>

#include <allegro.h>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/timers.h"
#include "support/test_support.h"

namespace {

// Pixels that are not 0 in a rectangle.
int countDrawn(BITMAP *b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += getpixel(b, x, y) > 0;
    return n;
}

// The tax figure of the zwonker strip (centred at x 670 from y 20, below the
// header's last word), which shows the same number in every case below, so
// only its colour changes.
struct Area { int x0, y0, x1, y1; };
const Area TaxFigure = {630, 24, 710, 70};
// Where the warning lands in the frame: centred at x 470 from y 70.
const Area Warning = {250, 70, 690, 110};

// The frame as the play loop leaves it for presentation: composed, then the
// strip redrawn on the next pass (which puts the warning into the frame).
void composeGameFrame()
{
    frameDue = true;
    frameTimer = 0;
    composeFrame(FrameKind::Game);
    drawGoalStrip();
}

void saveFrame(const char *name)
{
    BITMAP *screenPart = create_sub_bitmap(assets.ComposeBuffer, 50, 50, 1024, 768);
    zwonkSaveBitmap(name, screenPart);
    destroy_bitmap(screenPart);
}

}  // namespace

class EndlessModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        settings.language = 0;
    }
    void TearDown() override { zwonkTestResetState(); }
};

// A new game of each mode as the choice of mode starts it: mission 1's row is
// loaded in every mode, the endless counters start, the stream deals without
// end; a new game after one of another mode starts from scratch.
TEST_F(EndlessModes, StartGameInEachMode)
{
    struct Case { GameMode mode; int progress1, progress2, target2, supply, colours; };
    const Case cases[] = {
        {GameMode::Zwonker, START_TAX, START_PROPERTY, 0, 0, 3},
        {GameMode::Maniac, 0, 0, 0, 0, 3},
        {GameMode::Mission, 0, 0, 0, 10, 3},
        {GameMode::Zwonker, START_TAX, START_PROPERTY, 0, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << (int)c.mode);
        // What the game before left behind.
        game.progress1 = 77;
        game.progress2 = -300;
        game.target2 = 123;
        game.score = 500;
        TileStream.colourCount = 9;
        resetPlayField();
        startGame(c.mode);
        EXPECT_EQ(gameMode, c.mode);
        EXPECT_EQ(game.missionNumber, 1);
        EXPECT_EQ(game.missionTiles, 10);
        EXPECT_EQ(game.progress1, c.progress1);
        EXPECT_EQ(game.progress2, c.progress2);
        if (c.mode != GameMode::Mission) {
            EXPECT_EQ(game.target2, c.target2);
        }
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(TileStream.supplyCount, c.supply);
        if (c.mode != GameMode::Mission) {
            EXPECT_EQ(TileStream.colourCount, c.colours);
        }
        EXPECT_EQ(checkMissionComplete(), 0);
    }
}

// The figures turn red at 199 and below, the warning flashes up from 150 down
// to 0, and a negative property shows red figures without the warning.
TEST_F(EndlessModes, ZwonkerStripFiguresAndWarning)
{
    struct Case { int property; bool red; bool warning; const char *picture; };
    const Case cases[] = {
        {1000, false, false, "zwonker-frame-normal"},
        {200, false, false, nullptr},
        {199, true, false, nullptr},
        {151, true, false, nullptr},
        {150, true, true, "zwonker-frame-warning"},
        {0, true, true, nullptr},
        {-1, true, false, nullptr},
        {-250, true, false, "zwonker-frame-red"},
    };
    resetPlayField();
    startGame(GameMode::Zwonker);
    BITMAP *overlay = assets.OverlaySurface;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << c.property);
        property() = c.property;
        clear_to_color(assets.ComposeBuffer, 0);
        drawGoalStrip();
        int figure = countDrawn(overlay, TaxFigure.x0, TaxFigure.y0, TaxFigure.x1, TaxFigure.y1);
        int red = countColour(overlay, TaxFigure.x0, TaxFigure.y0, TaxFigure.x1, TaxFigure.y1, 12);
        ASSERT_GT(figure, 50) << "the tax figure is drawn";
        if (c.red)
            EXPECT_EQ(red, figure) << "all red";
        else
            EXPECT_LT(red, figure / 2) << "the font's own colours";
        int warning = countColour(assets.ComposeBuffer, Warning.x0, Warning.y0, Warning.x1, Warning.y1, 12);
        EXPECT_EQ(warning > 100, c.warning) << warning << " red pixels where the warning goes";
        EXPECT_EQ(countDrawn(assets.ComposeBuffer, 0, 0, 1099, 849), warning) << "nothing else goes into the frame";
        if (c.picture != nullptr) {
            composeGameFrame();
            saveFrame(c.picture);
        }
    }
    // The German strip: its header is wider and must stay inside the strip.
    settings.language = 1;
    property() = 120;
    clear_to_color(assets.ComposeBuffer, 0);
    drawGoalStrip();
    EXPECT_EQ(countDrawn(overlay, 711, 0, 799, 70), 0);
    composeGameFrame();
    saveFrame("zwonker-frame-german");
}

// The stream's colours and the drops show in the maniac strip: 3 colours and
// no tile saved at the start, 4 after the 30th tile, at most 11.
TEST_F(EndlessModes, ManiacStripFollowsTheStream)
{
    resetPlayField();
    startGame(GameMode::Maniac);
    BITMAP *overlay = assets.OverlaySurface;
    BITMAP *before = create_bitmap_ex(8, 330, 70);
    blit(overlay, before, 390, 0, 0, 0, 330, 70);
    EXPECT_EQ(colourLevel() + MANIAC_BASE_COLOURS, 3);
    EXPECT_EQ(tilesSaved(), 0);

    // Deal tiles until the 30th: a colour is added, the strip changes.
    int changes = 0;
    auto dealOne = [&] {
        TileStream.stepsSinceSpawn = 1000;
        stepTimer = 0;
        stepTileStream();
    };
    for (int i = 1; i <= 29; i++)
        dealOne();
    EXPECT_EQ(colourLevel(), 0);
    dealOne();
    EXPECT_EQ(colourLevel() + MANIAC_BASE_COLOURS, 4);
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < 330; x++)
            changes += getpixel(before, x, y) != getpixel(overlay, 390 + x, y);
    EXPECT_GT(changes, 0) << "the strip was redrawn with the new number";
    destroy_bitmap(before);

    tileDropped(ProgressEvent::TileDroppedSaved);
    tileDropped(ProgressEvent::TileDroppedTax);
    EXPECT_EQ(tilesSaved(), 1);
    EXPECT_EQ(colourLevel(), 1);

    for (int i = 31; i <= 400; i++)
        dealOne();
    EXPECT_EQ(colourLevel() + MANIAC_BASE_COLOURS, 11);
    EXPECT_EQ(TileStream.colourCount, 11);
    composeGameFrame();
    saveFrame("maniac-frame");
}
