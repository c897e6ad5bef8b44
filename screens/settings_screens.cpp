// The three linked settings screens: sound (five volumes, each with its
// preview), display (the statistics and scoring-line switches) and colours
// (the ramp colour and the two colours of the panel frames, with a preview
// frame, and the tile symbols). Left and Right on their navigation lines lead from one to the
// other; ESC on any of them leaves them all. Volumes, switches, the ramp
// colour and the tile symbols change at once; the frame colours when they
// are applied.
#include <allegro.h>
#include <cstdint>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/startup.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/sheet_regions.h"
#include "shell/timers.h"

// The box all three screens share.
enum { SETTINGS_W = 350, SETTINGS_H = 350, SETTINGS_X = 300, SETTINGS_Y = 150 };

enum { POLL_MS = 10, TRANSITION_MS = 400, ZOOM_MS = 500 };

// How long Left or Right must be held between two steps of a value.
enum { VOLUME_REPEAT = 150, SWITCH_REPEAT = 250, COLOUR_REPEAT = 80 };
// A preview of the selected volume this often.
enum { PREVIEW_PERIOD = 1300 };
enum { MAX_VOLUME = 10 };

// The positions of the three screens.
enum { SOUND_NAVIGATION = 6, SOUND_POSITIONS = 6 };
enum { DISPLAY_STATS = 1, DISPLAY_SCORING = 2, DISPLAY_BACK = 3, DISPLAY_POSITIONS = 3 };
enum { COLOUR_RAMP = 1, COLOUR_OUTER = 2, COLOUR_INNER = 3, COLOUR_SYMBOLS = 4, COLOUR_ON = 5, COLOUR_POSITIONS = 5 };

// What the display and colour screens tell the sound screen.
enum { BACK_TO_SOUND = 0, LEFT_SETTINGS = 1 };

// The frame's two coloured bands are each filled from four points: on the
// frame artwork of SpriteSheet (PanelFrameOuterBand and PanelFrameInnerBand
// of its region), and on the preview frame in the colour screen's box (box
// coordinates).
static const SheetPoint PreviewOuter[PanelFrameBandPoints] = {{60, 135}, {135, 160}, {100, 225}, {45, 170}};
static const SheetPoint PreviewInner[PanelFrameBandPoints] = {{80, 145}, {120, 170}, {90, 215}, {55, 180}};

// The preview frame: drawn once below the panel's picture on
// BackgroundSurface, copied into the box on every pass.
enum { PREVIEW_SIZE = 100, PREVIEW_TOP = 500, PREVIEW_BOX_X = 40, PREVIEW_BOX_Y = 130 };

// The preview of each volume: music sets the MIDI volume, the others play
// the sound the volume belongs to.
enum { MUSIC_DIGITAL_VOLUME = 255 };
struct VolumePreview {
    int8_t Settings::*volume;
    int sample;      // data-file object; -1 for the music
    int frequency;
};
static const VolumePreview Volumes[5] = {
    {&Settings::music, -1, 0},
    {&Settings::zwonk, OBJ_SAMPLE_RAMP_CLICK, 2000},
    {&Settings::drop, OBJ_SAMPLE_BIN_LAND, 1000},
    {&Settings::away, OBJ_SAMPLE_VANISH, 1000},
    {&Settings::fall, OBJ_SAMPLE_FALL, 1000},
};

// Outer and inner band point by point; the points are relative to (x, y).
static void fillFrame(BITMAP *bmp, int x, int y, const SheetPoint *outer, const SheetPoint *inner, int outerColour,
                      int innerColour)
{
    for (int i = 0; i < PanelFrameBandPoints; i++) {
        floodfill(bmp, x + outer[i].x, y + outer[i].y, outerColour);
        floodfill(bmp, x + inner[i].x, y + inner[i].y, innerColour);
    }
}

void applyBorderColours()
{
    const SheetRegion &frame = sheetRegion(SHEET_PANEL_FRAME);
    fillFrame(assets.SpriteSheet, frame.x, frame.y, PanelFrameOuterBand, PanelFrameInnerBand, settings.Bordercolor1,
              settings.Bordercolor2);
}

static void playPreview(int position, const int8_t *volumes)
{
    if (position < 1 || position > 5)
        return;
    const VolumePreview &p = Volumes[position - 1];
    int volume = volumeScale(volumes[position - 1]);
    if (p.sample < 0)
        setVolume(MUSIC_DIGITAL_VOLUME, volume);
    else
        playSample(p.sample, volume, EFFECT_PAN, p.frequency, 0);
}

int displaySettings()
{
    int8_t selection = DISPLAY_BACK;
    renderPanel(PanelType::DisplaySettings, selection);
    openPanelHorizontally(TRANSITION_MS);
    while (!keyDown(KEY_ESC)) {
        waitMs(POLL_MS, FrameKind::GameWithPanel);
        drawSettingsHelp();
        renderPanel(PanelType::DisplaySettings, selection);
        menuCursor(selection, DISPLAY_POSITIONS);
        if (selection == DISPLAY_BACK && keyDown(KEY_LEFT)) {
            playClick();
            closePanelHorizontally(TRANSITION_MS);
            return BACK_TO_SOUND;
        }
        if ((keyDown(KEY_LEFT) || keyDown(KEY_RIGHT)) && selection != DISPLAY_BACK && inputTimer > SWITCH_REPEAT) {
            playClick();
            // A value that is neither 0 nor 1 counts as off.
            uint8_t &value = selection == DISPLAY_STATS ? settings.show_stats : settings.show_scoring;
            value = value == 1 ? 0 : 1;
            inputTimer = 0;
        }
    }
    zoomPanelShut(TRANSITION_MS);
    return LEFT_SETTINGS;
}

// The step of a frame colour: 0 is skipped, so the values run 1-255 and wrap.
static uint8_t stepColour(uint8_t colour, int step)
{
    colour = (uint8_t)(colour + step);
    if (colour == 0)
        colour = (uint8_t)(colour + step);
    return colour;
}

// The tile symbols on or off, at once: the tiles are recoloured, the ones on
// the ramp drawn again. A value that is neither 0 nor 1 counts as off.
static void switchTileSymbols()
{
    settings.tile_symbols = settings.tile_symbols == 1 ? 0 : 1;
    buildTileSurface();
    redrawTileStream();
}

static void stepRampColour(int step)
{
    if (step < 0)
        rampColourDown();
    else
        rampColourUp();
    redrawTileStream();
}

int colourSettings()
{
    uint8_t outer = settings.Bordercolor1;
    uint8_t inner = settings.Bordercolor2;
    plainPanel = false;
    int8_t selection = COLOUR_ON;
    // The box shows the colours being edited from its first picture on.
    openPanel(SETTINGS_W, SETTINGS_H, SETTINGS_X, SETTINGS_Y, PanelType::NoPanel, 0);
    renderPanel(PanelType::ColourSettings, selection, outer, inner);
    openPanelHorizontally(TRANSITION_MS);
    drawPanelBox(PREVIEW_SIZE, PREVIEW_SIZE, PREVIEW_TOP);
    BITMAP *bg = assets.BackgroundSurface;
    while (!keyDown(KEY_ESC)) {
        waitMs(POLL_MS, FrameKind::GameWithPanel);
        drawSettingsHelp();
        renderPanel(PanelType::ColourSettings, selection, outer, inner);
        if (selection != COLOUR_RAMP)
            masked_blit(bg, bg, PanelPictureX, PREVIEW_TOP, PanelPictureX + PREVIEW_BOX_X, PanelPictureY + PREVIEW_BOX_Y,
                        PREVIEW_SIZE, PREVIEW_SIZE);
        menuCursor(selection, COLOUR_POSITIONS);
        if ((keyDown(KEY_LEFT) || keyDown(KEY_RIGHT)) && selection == COLOUR_SYMBOLS && inputTimer > SWITCH_REPEAT) {
            playClick();
            switchTileSymbols();
            inputTimer = 0;
        }
        if (keyDown(KEY_LEFT) && selection != COLOUR_ON && selection != COLOUR_SYMBOLS && inputTimer > COLOUR_REPEAT) {
            playClick();
            if (selection == COLOUR_RAMP)
                stepRampColour(-1);
            else if (selection == COLOUR_OUTER)
                outer = stepColour(outer, -1);
            else
                inner = stepColour(inner, -1);
            inputTimer = 0;
        }
        if (keyDown(KEY_RIGHT) && selection != COLOUR_SYMBOLS && inputTimer > COLOUR_REPEAT) {
            playClick();
            if (selection == COLOUR_ON) {
                closePanelHorizontally(TRANSITION_MS);
                return BACK_TO_SOUND;
            }
            if (selection == COLOUR_RAMP)
                stepRampColour(+1);
            else if (selection == COLOUR_OUTER)
                outer = stepColour(outer, +1);
            else
                inner = stepColour(inner, +1);
            inputTimer = 0;
        }
        if (selection != COLOUR_RAMP)
            fillFrame(bg, PanelPictureX, PanelPictureY, PreviewOuter, PreviewInner, outer, inner);
        if (keyDown(KEY_A) || keyDown(KEY_S)) {
            settings.Bordercolor1 = outer;
            settings.Bordercolor2 = inner;
            applyBorderColours();
            drawPanelBox(SETTINGS_W, SETTINGS_H, 0);
        }
    }
    plainPanel = false;
    zoomPanelShut(TRANSITION_MS);
    return LEFT_SETTINGS;
}

// Runs the display or the colour screen from the sound screen's navigation
// line; true when ESC left the settings there.
static bool visit(int (*screen)(), int8_t &selection)
{
    playClick();
    closePanelHorizontally(TRANSITION_MS);
    if (screen() == LEFT_SETTINGS)
        return true;
    selection = SOUND_NAVIGATION;
    renderPanel(PanelType::SoundSettings, selection);
    openPanelHorizontally(TRANSITION_MS);
    return false;
}

void soundSettings(bool fromPause)
{
    int8_t working[5];
    for (int i = 0; i < 5; i++)
        working[i] = settings.*Volumes[i].volume;
    int8_t selection = SOUND_NAVIGATION;
    openPanel(SETTINGS_W, SETTINGS_H, SETTINGS_X, SETTINGS_Y, PanelType::SoundSettings, selection);
    if (fromPause)
        zoomPanelOpen(TRANSITION_MS);
    else
        openPanelVertically(TRANSITION_MS);
    while (!keyDown(KEY_ESC)) {
        waitMs(POLL_MS, FrameKind::GameWithPanel);
        renderPanel(PanelType::SoundSettings, selection);
        drawSettingsHelp();
        menuCursor(selection, SOUND_POSITIONS);
        if (selection == SOUND_NAVIGATION && keyDown(KEY_RIGHT) && visit(displaySettings, selection))
            return;
        if (selection == SOUND_NAVIGATION && keyDown(KEY_LEFT) && visit(colourSettings, selection))
            return;
        if (selection >= 1 && selection <= 5) {
            int8_t &volume = working[selection - 1];
            // A volume above the top, from an edited file, can only go down.
            if (keyDown(KEY_LEFT) && volume > 0 && inputTimer > VOLUME_REPEAT) {
                playClick();
                volume--;
                inputTimer = 0;
            }
            if (keyDown(KEY_RIGHT) && volume < MAX_VOLUME && inputTimer > VOLUME_REPEAT) {
                playClick();
                volume++;
                inputTimer = 0;
            }
        }
        if (animTimer > PREVIEW_PERIOD) {
            playPreview(selection, working);
            animTimer = 0;
        }
        for (int i = 0; i < 5; i++)
            settings.*Volumes[i].volume = working[i];
    }
    zoomPanelShut(ZOOM_MS);
}
