// Frame composition: every layer lands where it belongs, the frame kinds and
// the switches choose the layers, the eyes blink now and then.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flow/settings.h"
#include "playfield/bin_drop.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"
#include "shell/panel.h"
#include "shell/timers.h"
#include "support/test_support.h"
#include "support/playfield_test_art.h"

// Paints the source rectangle of a frame layer in one flat colour, has composeFrame build a frame,
// and looks for that colour in assets.ComposeBuffer. The source surfaces, the settings, the game
// mode, scoringCountdown and helpVisible are globals, so the fixture sets them to a known state
// before each test, and tests that loop over cases set again what a case depends on. The usual
// order is to clear the surfaces, paint, set the switches, compose and then read pixels. The
// references here name entries of FrameLayers, so most tests follow the table; one test holds its
// own measured copy to check the table itself.
static const FrameLayer &figure = FrameLayers[LAYER_FIGURE];
static const FrameLayer &plate = FrameLayers[LAYER_CORNER_PLATE];
static const FrameLayer &upperRamp = FrameLayers[LAYER_RAMP_UPPER];
static const FrameLayer &allowance = FrameLayers[LAYER_ALLOWANCE_STRIP];
static const FrameLayer &tilesLeft = FrameLayers[LAYER_TILES_LEFT];
static const FrameLayer &lowerRamp = FrameLayers[LAYER_RAMP_LOWER];
static const FrameLayer &heading = FrameLayers[LAYER_HEADING_PLATE];
static const FrameLayer &sidePanel = FrameLayers[LAYER_SIDE_PANEL];
static const FrameLayer &banner = FrameLayers[LAYER_SCORE_BOX];
static const FrameLayer &binFront = FrameLayers[LAYER_BIN_FRONT];
static const FrameLayer &rampTop = FrameLayers[LAYER_RAMP_TOP];
static const FrameLayer &scoringSheet = FrameLayers[LAYER_SCORING_SHEET];
static const FrameLayer &scoringLine = FrameLayers[LAYER_SCORING_LINE];
static const FrameLayer &goalStrip = FrameLayers[LAYER_GOAL_STRIP];
static const FrameLayer &statistics = FrameLayers[LAYER_STATISTICS];
// The message panel: its picture at the panel origin, placed by this test.
static const FrameLayer panel = {LAYER_PANEL, "panel", LAYER_FROM_BACKGROUND, PanelPictureX, PanelPictureY, 150, 80,
                                 700, 300, SHOWN_WITH_PANEL};

// The position in this array matters: one test gives entry i the colour 100 + i and turns a colour
// back into a layer name by subtracting 100.
static const FrameLayer *const allLayers[] = {&figure,   &plate,    &upperRamp,    &allowance,   &tilesLeft, &lowerRamp,
                                              &heading,  &sidePanel, &banner,      &binFront,    &rampTop,   &scoringSheet,
                                              &scoringLine, &goalStrip, &statistics, &panel};

// Blanks the surfaces that layers are cut from, so that a test sees only what it paints, and
// offers helpers to paint a layer, compose a frame and search it.
class Compositor : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        // Comes after the reset and is paired with restoreArt in TearDown, so the replaced art
        // does not reach the next test.
        useTestArt(false);
        clear_to_color(assets.BackgroundSurface, 0);
        clear_to_color(assets.OverlaySurface, 0);
        paddle.capacity = 0;   // no lights: only the painted layers reach the frame
        // Takes the box from the test's own panel record, so the place where the panel is drawn
        // and the rectangle that showsExactly checks cannot drift apart.
        PanelBox = PanelBoxRecord{panel.fx, panel.fy, panel.w, panel.h};
        gameMode = GameMode::Mission;
        // Both display switches start on and the game is a mission, so a test that needs a layer
        // hidden has to switch it off itself.
        settings.show_stats = 1;
        settings.show_scoring = 1;
        scoringCountdown = 0;
    }
    void TearDown() override
    {
        restoreArt();
        // Frame composition reads this countdown and helpVisible; left set, they would add the
        // scoring line or the scoring sheet to frames of a later test.
        scoringCountdown = 0;
        helpVisible = false;
    }

    // Any source other than the sheet and the background falls through to the overlay, so a new
    // kind of source needs its own branch here.
    static BITMAP *sourceOf(const FrameLayer &l)
    {
        return l.source == LAYER_FROM_SHEET        ? assets.SpriteSheet
               : l.source == LAYER_FROM_BACKGROUND ? assets.BackgroundSurface
                                                   : assets.OverlaySurface;
    }
    // Fills the layer's rectangle where it is cut from, not where it lands in the frame. Allegro's
    // rectfill includes both corners, hence the - 1: the goal strip, 320 wide from x 390, fills
    // columns 390 to 709.
    static void paint(const FrameLayer &l, int colour)
    {
        rectfill(sourceOf(l), l.sx, l.sy, l.sx + l.w - 1, l.sy + l.h - 1, colour);
    }
    // Marks a frame as due first, because composeFrame composes nothing until one is; without this
    // the checks would read the previous frame.
    static void compose(FrameKind kind)
    {
        frameDue = true;
        frameTimer = 0;
        composeFrame(kind);
    }
    // True when exactly the layer's rectangle of the frame shows the colour.
    // The blink may turn the figure's colour to 14.
    static bool showsExactly(const FrameLayer &l, int colour, std::string *why)
    {
        BITMAP *f = assets.ComposeBuffer;
        for (int y = 0; y < f->h; y++) {
            for (int x = 0; x < f->w; x++) {
                int p = f->line[y][x];
                // Half-open bounds: a layer at x 850 with width 170 covers columns 850 to 1019,
                // and 1020 already counts as outside.
                bool inside = x >= l.fx && x < l.fx + l.w && y >= l.fy && y < l.fy + l.h;
                // Outside the rectangle only the searched colour is an error, so backdrop pixels
                // of other colours do not matter. The eyelid exception compares addresses: it
                // holds for the figure reference itself, not for a copy of its record.
                bool ok = inside ? (p == colour || (&l == &figure && p == COLOUR_EYELID)) : p != colour;
                if (!ok) {
                    *why = std::string(inside ? "missing" : "stray") + " pixel at " + std::to_string(x) + "," +
                           std::to_string(y);
                    return false;
                }
            }
        }
        return true;
    }
    // Searches the whole frame rather than the layer's rectangle, so a layer drawn in the wrong
    // place also counts as present.
    static bool absent(int colour)
    {
        BITMAP *f = assets.ComposeBuffer;
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                if (f->line[y][x] == colour)
                    return false;
        return true;
    }
};

TEST_F(Compositor, EachLayerWhereItBelongs)
{
    const int colour = 77;
    struct Case { const FrameLayer *layer; FrameKind kind; GameMode mode; int countdown, showScoring, showStats; bool help, present; };
    std::vector<Case> cases;
    // These layers depend on no switch. Each must show in Game, PanelOnly and AllowanceFlash
    // frames, the last in zwonker mode with scoring and statistics switched off, and must be
    // missing from a Backdrop frame.
    const FrameLayer *always[] = {&figure, &plate, &upperRamp, &tilesLeft, &lowerRamp, &heading, &sidePanel, &banner, &binFront, &rampTop};
    for (const FrameLayer *l : always) {
        cases.push_back({l, FrameKind::Game, GameMode::Mission, 0, 1, 1, false, true});
        cases.push_back({l, FrameKind::PanelOnly, GameMode::Mission, 0, 1, 1, false, true});
        cases.push_back({l, FrameKind::AllowanceFlash, GameMode::Zwonker, 0, 0, 0, false, true});
        cases.push_back({l, FrameKind::Backdrop, GameMode::Mission, 0, 1, 1, false, false});
    }
    // The conditional layers, with cases on both sides of each condition. The scoring line needs
    // show_scoring and a countdown of at least 1, while the goal strip shows at 0 and 1 but not at
    // 2, so at exactly 1 both are in the frame.
    const Case special[] = {
        {&allowance, FrameKind::Game, GameMode::Mission, 0, 1, 1, false, true},
        {&allowance, FrameKind::Game, GameMode::Maniac, 0, 1, 1, false, true},
        {&allowance, FrameKind::Game, GameMode::Zwonker, 0, 1, 1, false, false},
        {&allowance, FrameKind::GameWithPanel, GameMode::Zwonker, 0, 1, 1, false, false},
        {&scoringLine, FrameKind::Game, GameMode::Mission, 30, 1, 1, false, true},
        {&scoringLine, FrameKind::Game, GameMode::Mission, 1, 1, 1, false, true},
        {&scoringLine, FrameKind::Game, GameMode::Mission, 30, 0, 1, false, false},
        {&scoringLine, FrameKind::Game, GameMode::Mission, 0, 1, 1, false, false},
        {&goalStrip, FrameKind::Game, GameMode::Mission, 0, 0, 1, false, true},
        {&goalStrip, FrameKind::Game, GameMode::Mission, 1, 0, 1, false, true},
        {&goalStrip, FrameKind::Game, GameMode::Mission, 2, 1, 1, false, false},
        {&goalStrip, FrameKind::Game, GameMode::Zwonker, 0, 1, 1, false, true},
        {&statistics, FrameKind::Game, GameMode::Mission, 0, 1, 1, false, true},
        {&statistics, FrameKind::Game, GameMode::Mission, 0, 1, 0, false, false},
        {&scoringSheet, FrameKind::Game, GameMode::Mission, 0, 1, 1, true, true},
        {&scoringSheet, FrameKind::Game, GameMode::Mission, 0, 1, 1, false, false},
        {&panel, FrameKind::GameWithPanel, GameMode::Mission, 0, 1, 1, false, true},
        {&panel, FrameKind::PanelOnly, GameMode::Mission, 0, 1, 1, false, true},
        {&panel, FrameKind::Game, GameMode::Mission, 0, 1, 1, false, false},
        {&panel, FrameKind::Vanishing, GameMode::Mission, 0, 1, 1, false, false},
        {&panel, FrameKind::Backdrop, GameMode::Mission, 0, 1, 1, false, false},
    };
    cases.insert(cases.end(), std::begin(special), std::end(special));

    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.layer->name << ", kind " << (int)k.kind << ", mode " << (int)k.mode << ", countdown "
                                        << k.countdown << ", show_scoring " << k.showScoring << ", show_stats "
                                        << k.showStats << ", help " << k.help);
        // Wipes the paint of the previous case; its colour is the same 77 and would turn up as
        // stray pixels.
        clear_to_color(assets.SpriteSheet, 0);
        clear_to_color(assets.BackgroundSurface, 0);
        clear_to_color(assets.OverlaySurface, 0);
        paint(*k.layer, colour);
        gameMode = k.mode;
        scoringCountdown = k.countdown;
        settings.show_scoring = (uint8_t)k.showScoring;
        settings.show_stats = (uint8_t)k.showStats;
        helpVisible = k.help;
        compose(k.kind);
        std::string why;
        if (k.present)
            EXPECT_TRUE(showsExactly(*k.layer, colour, &why)) << why;
        else
            EXPECT_TRUE(absent(colour));
    }
}

// Places measured by hand from the list of the frame's layers (source
// rectangle and place in the frame), written out here instead of read from
// FrameLayers: a wrong entry of the table fails here, where the cases above,
// which take their rectangles from it, would follow it.
TEST_F(Compositor, LayersAtTheirHandMeasuredPlaces)
{
    const int colour = 77;
    // The last field is only a filler, since paint and showsExactly read just the source and the
    // rectangles. The figure could not simply be added: as a copy it would miss the eyelid
    // exception and fail whenever the eyes blink.
    const FrameLayer measured[] = {
        {LAYER_CORNER_PLATE, "plate", LAYER_FROM_SHEET, 5, 795, 170, 70, 850, 720, SHOWN_ALWAYS},
        {LAYER_RAMP_UPPER, "ramp-upper", LAYER_FROM_BACKGROUND, 61, 0, 400, 350, 276, 150, SHOWN_ALWAYS},
        {LAYER_ALLOWANCE_STRIP, "allowance-strip", LAYER_FROM_BACKGROUND, 104, 540, 312, 19, 315, 331, SHOWN_ALWAYS},
        {LAYER_TILES_LEFT, "tiles-left", LAYER_FROM_OVERLAY, 480, 105, 40, 15, 455, 127, SHOWN_ALWAYS},
        {LAYER_RAMP_LOWER, "ramp-lower", LAYER_FROM_BACKGROUND, 61, 350, 400, 145, 276, 500, SHOWN_ALWAYS},
        {LAYER_HEADING_PLATE, "heading-plate", LAYER_FROM_SHEET, 180, 139, 280, 120, 750, 80, SHOWN_ALWAYS},
        {LAYER_SIDE_PANEL, "side-panel", LAYER_FROM_BACKGROUND, 600, 250, 271, 414, 750, 260, SHOWN_ALWAYS},
        {LAYER_SCORE_BOX, "score-box", LAYER_FROM_OVERLAY, 220, 0, 170, 220, 798, 380, SHOWN_ALWAYS},
        {LAYER_BIN_FRONT, "bin-front", LAYER_FROM_SHEET, 75, 680, 404, 110, 272, 678, SHOWN_ALWAYS},
        {LAYER_RAMP_TOP, "ramp-top", LAYER_FROM_SHEET, 295, 803, 129, 44, 411, 113, SHOWN_ALWAYS},
        {LAYER_SCORING_LINE, "scoring-line", LAYER_FROM_OVERLAY, 400, 160, 350, 45, 324, 707, SHOWN_ALWAYS},
        {LAYER_GOAL_STRIP, "goal-strip", LAYER_FROM_OVERLAY, 390, 0, 320, 65, 315, 695, SHOWN_ALWAYS},
        {LAYER_STATISTICS, "statistics", LAYER_FROM_OVERLAY, 800, 0, 90, 200, 100, 590, SHOWN_ALWAYS},
    };
    for (const FrameLayer &m : measured) {
        SCOPED_TRACE(m.name);
        // Colour 0 has to let lower layers show through. The goal strip lies over part of the
        // scoring line, and with both in the frame the line is found whole only because the blank
        // strip does not cover it.
        clear_to_color(assets.SpriteSheet, 0);
        clear_to_color(assets.BackgroundSurface, 0);
        clear_to_color(assets.OverlaySurface, 0);
        paint(m, colour);
        // The scoring line and the goal strip both (a countdown of 1).
        scoringCountdown = 1;
        compose(FrameKind::Game);
        std::string why;
        EXPECT_TRUE(showsExactly(m, colour, &why)) << why;
    }
}

TEST_F(Compositor, LayersStackInTheirOrder)
{
    // Pairs whose frame rectangles overlap: the later layer covers the earlier.
    struct Case { const FrameLayer *below, *above; int x, y; };
    // Each point must lie in both frame rectangles. For the scoring line (324 to 673 by 707 to
    // 751) and the goal strip (315 to 634 by 695 to 759), the point 330,710 does.
    const Case cases[] = {
        {&upperRamp, &allowance, 320, 335},   {&tilesLeft, &rampTop, 460, 130}, {&upperRamp, &rampTop, 420, 150},
        {&sidePanel, &banner, 800, 400},
        {&scoringLine, &goalStrip, 330, 710}, {&binFront, &scoringLine, 330, 710}, {&figure, &scoringSheet, 100, 100},
        {&sidePanel, &panel, 760, 310},       {&binFront, &goalStrip, 320, 700},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.above->name << " over " << k.below->name);
        // Guards the table of points: if a layer moves and a point leaves the overlap, the test
        // stops here with the layer's name instead of giving a misleading colour result.
        for (const FrameLayer *l : {k.below, k.above})
            ASSERT_TRUE(k.x >= l->fx && k.x < l->fx + l->w && k.y >= l->fy && k.y < l->fy + l->h) << l->name;
        clear_to_color(assets.SpriteSheet, 0);
        clear_to_color(assets.BackgroundSurface, 0);
        clear_to_color(assets.OverlaySurface, 0);
        paint(*k.below, 60);
        paint(*k.above, 61);
        // Help, a countdown of 1 and the GameWithPanel kind together bring every layer named in
        // the pairs into the same frame, so one set-up serves all cases.
        helpVisible = true;
        scoringCountdown = 1;   // scoring line and goal strip both
        compose(FrameKind::GameWithPanel);
        EXPECT_EQ(getpixel(assets.ComposeBuffer, k.x, k.y), 61);
    }
}

// Checks how tiles in flight, the paddle and the bin are interleaved with the painted ramps, using
// art whose colour tells which tile or paddle picture a pixel came from.
TEST_F(Compositor, MovingPicturesBetweenTheirLayers)
{
    useTestArt(true);
    // A Game frame also steps the flights, so the places where they are drawn differ from the
    // stored y values: 480 is seen at 483, 325 at 320 and 500 at 505.
    settings.FPS = 100;
    paint(upperRamp, 60);
    paint(lowerRamp, 61);
    paddle.lane = 1;
    MissedFlight[0] = MissedFlightRecord{5, 4, 480, 15, 1};     // drawn at (571, 483), 60 x 60
    ThrowFlight[0] = ThrowFlightRecord{1, 5, 325, 2, 1};        // drawn at (311, 320), 71 x 71
    // BinGrid is indexed by column, then row, so this fills the whole second column with tile 3.
    for (int r = 1; r <= 5; r++)
        BinGrid[2][r] = 3;                                      // cell (2, 1) drawn at (375, 512)
    dropFlights[0] = DropFlight{1, 6, 500, 8, 8, 5};            // drawn at (311, 505), 70 x 70
    compose(FrameKind::Game);

    struct Case { const char *what; int x, y, colour; };
    // The missed tile covers rows 483 to 542, and the ramps meet at row 500: at y 490 the tile
    // hides the upper ramp, at y 505 the lower ramp hides the tile. The thrown tile ends at column
    // 381 and row 390, which leaves the paddle visible at 390,395. The dropping tile reaches
    // column 380 and so overlaps the bin cell that starts at 375.
    const Case cases[] = {
        {"missed tile over the upper ramp", 575, 490, tileArtColour(4, 3)},
        {"lower ramp over the missed tile", 575, 505, 61},
        {"paddle over the upper ramp", 390, 395, paddleArtColour(1)},
        {"thrown tile over the paddle", 330, 380, tileArtColour(5, 1)},
        {"bin over the lower ramp", 420, 520, tileArtColour(3, 8)},
        {"dropping tile over the bin", 377, 520, tileArtColour(6, 7)},
    };
    for (const Case &k : cases)
        EXPECT_EQ(getpixel(assets.ComposeBuffer, k.x, k.y), k.colour) << k.what;
    // The checks above use EXPECT, so the bin is emptied even after a wrong pixel.
    clearBin();
}

TEST_F(Compositor, OtherKindsComposeLikeGameAndBackdropShowsNoLayer)
{
    // Every layer gets its own colour, 100 to 115 for the 16 entries, so a missing or misplaced
    // one changes the frame.
    int colour = 100;
    for (const FrameLayer *l : allLayers)
        paint(*l, colour++);
    helpVisible = true;
    scoringCountdown = 1;
    std::vector<unsigned char> game(1100 * 850);
    // The same seed goes before every frame that is compared, so that random choices such as the
    // blink fall alike and cannot count as a difference.
    srand(3);
    compose(FrameKind::Game);
    for (int y = 0; y < 850; y++)
        memcpy(&game[y * 1100], assets.ComposeBuffer->line[y], 1100);
    // The last two kinds are given by number, so these codes too must compose exactly like Game.
    const FrameKind kinds[] = {FrameKind::Vanishing, FrameKind::Interlude, FrameKind::AllowanceFlash,
                               FrameKind::NoFrame, FrameKind(1), FrameKind(3)};
    for (FrameKind kind : kinds) {
        srand(3);
        compose(kind);
        int differing = 0;
        // Counts differing rows, not pixels, since each comparison adds at most 1.
        for (int y = 0; y < 850; y++)
            differing += memcmp(&game[y * 1100], assets.ComposeBuffer->line[y], 1100) != 0;
        EXPECT_EQ(differing, 0) << "kind " << (int)kind;
    }
    // Help and the countdown are still on here, so the Backdrop kind must override the switches as
    // well.
    compose(FrameKind::Backdrop);
    for (int c = 100; c < colour; c++)
        EXPECT_TRUE(absent(c)) << "layer " << allLayers[c - 100]->name;
}

TEST_F(Compositor, ToggleHelpTwiceLeavesItAsItWas)
{
    paint(scoringSheet, 90);
    compose(FrameKind::ToggleHelp);
    EXPECT_TRUE(helpVisible);
    // The sheet is already in the frame of the call that toggled it, which shows that the flag
    // changes before the layers are drawn.
    EXPECT_FALSE(absent(90)) << "toggled, then composed like Game";
    compose(FrameKind::ToggleHelp);
    EXPECT_FALSE(helpVisible);
    EXPECT_TRUE(absent(90));
    // The toggle happens even when no frame is due.
    frameDue = false;
    // Calls composeFrame directly, because the compose helper would mark a frame as due again.
    // Help stays on afterwards and TearDown switches it off.
    composeFrame(FrameKind::ToggleHelp);
    EXPECT_TRUE(helpVisible);
}

TEST_F(Compositor, FlightsStepOnGameFramesOnly)
{
    paddle.lane = 1;
    struct Case { FrameKind kind; bool steps; };
    // PanelOnly still draws the painted layers but must leave the flights standing, while
    // AllowanceFlash moves them like an ordinary game frame.
    const Case cases[] = {{FrameKind::Game, true}, {FrameKind::GameWithPanel, true}, {FrameKind::AllowanceFlash, true}, {FrameKind::PanelOnly, false}, {FrameKind::Backdrop, false}};
    for (const Case &k : cases) {
        // Emptying all three lists makes the new flights start in slot 0, the slot the checks
        // read, and removes positions already moved by the previous case.
        clearMissedFlights();
        clearThrowFlights();
        clearDropFlights();
        startMissedFlight(4, 2);
        ThrowFlight[0] = ThrowFlightRecord{3, 5, 320, 2, 1};
        startDropFlight(2, 3, 5);
        compose(k.kind);
        // Comparing with k.steps tests both directions: movement where it is expected and none
        // elsewhere. The 300 is the height at which startMissedFlight and startDropFlight begin;
        // if that changes, the cases without steps fail.
        EXPECT_EQ(MissedFlight[0].y != 300, k.steps) << "kind " << (int)k.kind;
        EXPECT_EQ(ThrowFlight[0].y != 320, k.steps) << "kind " << (int)k.kind;
        EXPECT_EQ(dropFlights[0].y != 300, k.steps) << "kind " << (int)k.kind;
    }
}

// Counts blinks over many frames instead of expecting them at fixed ones, as the blink is random.
TEST_F(Compositor, EyesBlinkOnceInFiftyFrames)
{
    // Gives the open eyes a colour other than the eyelid's, so that only a blink is counted.
    paint(figure, 77);
    srand(11);
    int blinks = 0;
    const int frames = 5000;
    for (int i = 0; i < frames; i++) {
        compose(FrameKind::Game);
        int left = getpixel(assets.ComposeBuffer, frameEye(0).x, frameEye(0).y);
        int right = getpixel(assets.ComposeBuffer, frameEye(1).x, frameEye(1).y);
        // Both eyes must close in the same frame, which is why counting the left one is enough.
        EXPECT_EQ(left, right);
        blinks += left == COLOUR_EYELID;
    }
    // One blink in 50 frames gives about 100 in 5000, with a standard deviation near 10. The
    // limits lie more than three deviations away on both sides, so another rand sequence should
    // pass too, while a rate twice as high or half as high would fail.
    EXPECT_GT(blinks, 65);
    EXPECT_LT(blinks, 140);
}
