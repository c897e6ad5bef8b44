// The settings screens on simulated time: volumes and their previews, the
// two switches, the frame colours that only an apply makes real, the wrap of
// every colour, and the way between the three screens and out of them.
#include <gtest/gtest.h>

#include <allegro.h>
#include <vector>

#include "flow/settings.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/startup.h"
#include "shell/panel.h"
#include "shell/sheet_regions.h"
#include "support/panel_snapshots.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// Every screen has opened 400 ms after it was called.
const long ScreenOpen = 500;
const long TapGap = 200;

// Presses a key at the given moment and holds it for holdMs.
void hold(long at, int scancode, long holdMs)
{
    simPressAt(at, scancode);
    simReleaseAt(at + holdMs, scancode);
}

// Taps Up n times from the given moment, one move per tap; returns the
// moment after the last one.
long upTimes(long at, int n)
{
    for (int i = 0; i < n; i++, at += TapGap)
        hold(at, KEY_UP, 50);
    return at;
}

// The colour screen opens on its last item, the way on to the sound screen:
// below the ramp colour (1), the outer and inner colours (2, 3) and the tile
// symbols (4).
const int ColourScreenItems = 5;

const SheetRegion &Frame = sheetRegion(SHEET_PANEL_FRAME);

// The top-left corner piece of the artwork is the top-left corner of every
// panel frame, unscaled: the outer band's first point lies there at the
// same place.
const SheetPoint BoxOuter = PanelFrameOuterBand[0];

void copyFrameArtwork(BITMAP *from, int fromX, int fromY, BITMAP *to, int toX, int toY)
{
    blit(from, to, fromX, fromY, toX, toY, Frame.w, Frame.h);
}

}  // namespace

class SettingsScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        ASSERT_TRUE(zwonkRealData());
        // The frame artwork as a fresh run has it, put back after the test.
        sheetFrame = create_bitmap_ex(8, Frame.w, Frame.h);
        copyFrameArtwork(assets.SpriteSheet, Frame.x, Frame.y, sheetFrame, 0, 0);
        clearPanelSnapshots();
        simSetTimeLimit(60000);
        simSetTickHook(takePanelSnapshots);
    }
    void TearDown() override
    {
        clearPanelSnapshots();
        simSetTickHook(nullptr);
        if (sheetFrame != nullptr) {
            copyFrameArtwork(sheetFrame, 0, 0, assets.SpriteSheet, Frame.x, Frame.y);
            destroy_bitmap(sheetFrame);
        }
        zwonkTestResetState();
    }
    BITMAP *sheetFrame = nullptr;
    void restart()
    {
        zwonkTestResetState();
        clearPanelSnapshots();
        simSetTimeLimit(60000);
        simSetTickHook(takePanelSnapshots);
    }
    // The sound screen's sample of one volume, as last played.
    int lastVolumeOf(int sample)
    {
        int volume = -1;
        for (int i = 0; i < simSoundCount; i++)
            if (simSounds[i].index == sample)
                volume = simSounds[i].volume;
        return volume;
    }
};

// Left lowers and Right raises a volume one step per 150 ms and more within 0-10; a
// volume above 10 (an older file's) can only go down. After the key, the
// preview every 1.3 s plays at the volume reached.
TEST_F(SettingsScreens, VolumesStepWithinTheirRange)
{
    static const struct {
        int8_t Settings::*volume;
        int position;
        int sample;
        int start;
        int key;
        long holdMs;
        int expected;
    } cases[] = {
        {&Settings::drop, 3, OBJ_SAMPLE_BIN_LAND, 14, KEY_RIGHT, 600, 14},
        {&Settings::drop, 3, OBJ_SAMPLE_BIN_LAND, 14, KEY_LEFT, 100, 13},
        {&Settings::drop, 3, OBJ_SAMPLE_BIN_LAND, 7, KEY_RIGHT, 1000, 10},
        {&Settings::fall, 5, OBJ_SAMPLE_FALL, 0, KEY_LEFT, 300, 0},
        {&Settings::zwonk, 2, OBJ_SAMPLE_RAMP_CLICK, 5, KEY_LEFT, 250, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.position);
        restart();
        settings.*c.volume = (int8_t)c.start;
        long at = upTimes(ScreenOpen, 6 - c.position);
        hold(at, c.key, c.holdMs);
        hold(at + c.holdMs + 1500, KEY_ESC, 50);
        soundSettings(false);
        EXPECT_EQ(settings.*c.volume, c.expected);
        EXPECT_EQ(lastVolumeOf(c.sample), volumeScale(c.expected));
    }
}

// A switch at 1 goes to 0; any other value, also one a file left outside 0
// and 1, goes to 1. Left and Right both switch; held, every 251 ms.
TEST_F(SettingsScreens, SwitchesTurnToOneFromAnyValueButOne)
{
    static const struct {
        uint8_t Settings::*value;
        int item;
        int start;
        int key;
        long holdMs;
        int expected;
    } cases[] = {
        {&Settings::show_stats, 1, 7, KEY_RIGHT, 50, 1},
        {&Settings::show_stats, 1, 1, KEY_LEFT, 50, 0},
        {&Settings::show_scoring, 2, 255, KEY_LEFT, 50, 1},
        {&Settings::show_scoring, 2, 0, KEY_RIGHT, 50, 1},
        {&Settings::show_scoring, 2, 1, KEY_RIGHT, 600, 0},   // three switches
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.item);
        restart();
        settings.*c.value = (uint8_t)c.start;
        long at = upTimes(ScreenOpen, 3 - c.item);
        hold(at + 100, c.key, c.holdMs);
        hold(at + c.holdMs + 400, KEY_ESC, 50);
        EXPECT_EQ(displaySettings(), 1);
        EXPECT_EQ(settings.*c.value, c.expected);
    }
}

// A changed outer colour is only kept when A or S applies it: then the
// sprite sheet's frame artwork, the open panel's frame and every frame drawn
// later have the new colours at once. ESC without an apply drops it.
TEST_F(SettingsScreens, FrameColoursChangeOnlyWhenApplied)
{
    static const struct {
        const char *what;
        int applyKey;   // 0: ESC without an apply
    } cases[] = {{"ESC", 0}, {"A", KEY_A}, {"S", KEY_S}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        copyFrameArtwork(sheetFrame, 0, 0, assets.SpriteSheet, Frame.x, Frame.y);
        BITMAP *sheetBefore = create_bitmap_ex(8, Frame.w, Frame.h);
        copyFrameArtwork(assets.SpriteSheet, Frame.x, Frame.y, sheetBefore, 0, 0);
        const int oldOuter = settings.Bordercolor1, oldInner = settings.Bordercolor2;
        // Outer colour: four steps up.
        long at = upTimes(ScreenOpen, ColourScreenItems - 2);
        hold(at, KEY_RIGHT, 300);
        at += 500;
        if (c.applyKey != 0)
            hold(at, c.applyKey, 50);
        static long boxCheckAt;
        boxCheckAt = at + 100;
        static int boxOuterColour;
        boxOuterColour = -1;
        simSetTickHook([] {
            if (simNow == boxCheckAt)
                boxOuterColour = getpixel(assets.BackgroundSurface, PanelPictureX + BoxOuter.x, PanelPictureY + BoxOuter.y);
        });
        hold(at + 200, KEY_ESC, 50);
        EXPECT_EQ(colourSettings(), 1);
        const int newOuter = oldOuter + 4;
        if (c.applyKey == 0) {
            EXPECT_EQ(settings.Bordercolor1, oldOuter);
            EXPECT_EQ(boxOuterColour, oldOuter);
            for (int y = 0; y < Frame.h; y++)
                for (int x = 0; x < Frame.w; x++)
                    ASSERT_EQ(getpixel(assets.SpriteSheet, Frame.x + x, Frame.y + y), getpixel(sheetBefore, x, y))
                        << x << "," << y;
        } else {
            EXPECT_EQ(settings.Bordercolor1, newOuter);
            EXPECT_EQ(settings.Bordercolor2, oldInner);
            EXPECT_EQ(boxOuterColour, newOuter);
            for (int i = 0; i < PanelFrameBandPoints; i++) {
                const SheetPoint &o = PanelFrameOuterBand[i], &n = PanelFrameInnerBand[i];
                EXPECT_EQ(getpixel(assets.SpriteSheet, Frame.x + o.x, Frame.y + o.y), newOuter) << i;
                EXPECT_EQ(getpixel(assets.SpriteSheet, Frame.x + n.x, Frame.y + n.y), oldInner) << i;
            }
            drawPanelBox(200, 120, 0);
            EXPECT_EQ(getpixel(assets.BackgroundSurface, PanelPictureX + BoxOuter.x, PanelPictureY + BoxOuter.y),
                      newOuter);
        }
        destroy_bitmap(sheetBefore);
    }
}

// The frame colours run 1-255 and skip 0; the ramp colour runs through all
// 256 values of its byte.
TEST_F(SettingsScreens, ColoursWrapInTheirByte)
{
    static const struct {
        const char *what;
        int item;   // 1 ramp, 2 outer, 3 inner
        int start;
        int key;
        int expected;
    } cases[] = {
        {"outer 1 down", 2, 1, KEY_LEFT, 255}, {"outer 255 up", 2, 255, KEY_RIGHT, 1},
        {"inner 1 down", 3, 1, KEY_LEFT, 255}, {"inner 255 up", 3, 255, KEY_RIGHT, 1},
        {"outer 0 up", 2, 0, KEY_RIGHT, 1},    {"ramp 0 down", 1, 0, KEY_LEFT, 255},
        {"ramp 255 up", 1, 255, KEY_RIGHT, 0}, {"ramp 1 down", 1, 1, KEY_LEFT, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        uint8_t *field = c.item == 1 ? &settings.Rampcolor : c.item == 2 ? &settings.Bordercolor1 : &settings.Bordercolor2;
        *field = (uint8_t)c.start;
        long at = upTimes(ScreenOpen, ColourScreenItems - c.item);
        hold(at, c.key, 50);
        if (c.item != 1)
            hold(at + 200, KEY_A, 50);
        hold(at + 400, KEY_ESC, 50);
        colourSettings();
        EXPECT_EQ(*field, c.expected);
    }
}

// The tile symbols switch on the colour screen as the display switches do
// (Left and Right, any value but 1 turning them on) and take effect at once:
// the tiles are recoloured while the screen is still open, and ESC keeps
// the change. The disc of tile colour 0 stands in the middle of the face of
// the tile lying in the bin.
TEST_F(SettingsScreens, TileSymbolsSwitchAndShowAtOnce)
{
    static const int FaceX = 35, FaceY = BinTileSheetRow - TileTemplateFirstRow + 25;
    static const struct {
        int start;
        int key;
        int expected;
    } cases[] = {{0, KEY_RIGHT, 1}, {1, KEY_LEFT, 0}, {7, KEY_LEFT, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        restart();
        settings.tile_symbols = (uint8_t)c.start;
        buildTileSurface();
        static long checkAt;
        static int faceBefore, faceAfter;
        faceBefore = getpixel(assets.TileSurface, FaceX, FaceY);
        faceAfter = -1;
        long at = upTimes(ScreenOpen, ColourScreenItems - 4);
        hold(at + 100, c.key, 50);
        checkAt = at + 200;
        simSetTickHook([] {
            takePanelSnapshots();
            if (simNow == checkAt)
                faceAfter = getpixel(assets.TileSurface, FaceX, FaceY);
        });
        hold(at + 400, KEY_ESC, 50);
        EXPECT_EQ(colourSettings(), 1);
        EXPECT_EQ(settings.tile_symbols, c.expected);
        EXPECT_EQ(faceBefore == COLOUR_SYMBOL_INK, c.start != 0);
        EXPECT_EQ(faceAfter == COLOUR_SYMBOL_INK, c.expected != 0) << "while the screen is open";
        EXPECT_EQ(faceAfter == tileShade(0, 1), c.expected == 0) << "the plain face";
    }
}

// Right on the sound screen's navigation line opens the display settings;
// "<- sound effects" there brings the sound screen back with the navigation
// line selected; Left then opens the colour settings, and ESC there ends the
// settings without the sound screen coming back.
TEST_F(SettingsScreens, NavigationBetweenTheScreensAndOut)
{
    hold(ScreenOpen, KEY_RIGHT, 50);
    // The display screen is up by about 1300; Left on its navigation line.
    panelSnapshotAt(1450);
    hold(1500, KEY_LEFT, 50);
    // The sound screen closes and opens again by about 2300.
    panelSnapshotAt(2450);
    hold(2500, KEY_LEFT, 50);
    hold(3500, KEY_ESC, 50);
    soundSettings(false);
    EXPECT_LT(simNow, 3500 + 400 + 50);
    EXPECT_TRUE(showsPanel(panelSnapshot(1450), 350, 350, PanelType::DisplaySettings, 3));
    EXPECT_TRUE(showsPanel(panelSnapshot(2450), 350, 350, PanelType::SoundSettings, 6));
}
