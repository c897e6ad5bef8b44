// The loaded data file and the four off-screen surfaces every drawing module uses.
#pragma once

#include <allegro.h>

#include "shell/palette.h"

enum DataObject {
    OBJ_SPRITE_SHEET = 0,
    OBJ_TEXT_FONT = 1,
    OBJ_NUMBER_FONT = 2,
    OBJ_TITLE_FONT = 3,
    OBJ_SCORE_FONT = 4,
    OBJ_SAMPLE_VANISH = 5,
    OBJ_SAMPLE_MENU_CLICK = 6,
    OBJ_SAMPLE_RAMP_CLICK = 7,
    OBJ_SAMPLE_TALLY_TICK = 8,
    OBJ_SAMPLE_BIN_LAND = 9,
    OBJ_SAMPLE_FALL = 10,
    OBJ_MIDI_THEME = 11,
    OBJ_MIDI_FANFARE = 12,
    OBJ_PATTERN_FIRST = 13,
    OBJ_PATTERN_PANEL = 15,     // the interior of the message panel
    OBJ_PATTERN_LAST = 21,
    OBJ_COUNT = 22
};

// Kinds of the 22 data-file objects, in their fixed order.
inline constexpr int DataObjectKinds[OBJ_COUNT] = {
    DAT_BITMAP,
    DAT_FONT, DAT_FONT, DAT_FONT, DAT_FONT,
    DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE,
    DAT_MIDI, DAT_MIDI,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
};

struct Assets {
    DATAFILE *data;
    BITMAP *SpriteSheet;
    FONT *TextFont;
    FONT *NumberFont;
    FONT *TitleFont;
    FONT *ScoreFont;
    BITMAP *ComposeBuffer;      // 1100 x 850, the frame being composed
    BITMAP *BackgroundSurface;  // 1600 x 700, ramp, allowance strip, side panel, panel box
    BITMAP *OverlaySurface;     // 1000 x 1000, text overlays
    BITMAP *TileSurface;        // 840 x 630, recoloured tiles
};

extern Assets assets;

// The tile colours: TileColourTable in shell/palette.h.

// Fill pattern k (13-21) of the data file.
BITMAP *pattern(int index);

// Checks that a loaded data file holds the 22 objects of the expected kinds.
// Returns 0 when it does.
int validateDataFile(const DATAFILE *data);

// Walks the chunk structure of a data file without loading it, reading each
// object's header as the library's loader will. Returns 0 when every object
// is complete and of a kind, depth and size the game can use (the loader
// crashes or takes gigabytes otherwise).
int checkDataFileStructure(const char *path);

// Points SpriteSheet and the four fonts at their objects of assets.data.
void bindDataObjects();

int createSurfaces();      // 0 on success
void destroySurfaces();
void setUpPalette(int paletteOnly);
void buildSidePanel();

// Start-up: library, graphics, sound, data file, surfaces, timers, fonts.
// Returns 0 on success, 1 after a message has been shown.
int initialise(int windowed);

// The main sequence after initialise; returns the exit status.
// Composes frames.
int runMainSequence();
// Its steps around the intro: settings, side panel, palette and tiles, bin
// cells before it; palette, overlays, score, mission and high scores after.
// Composes frames.
void prepareBeforeIntro();
void prepareAfterIntro();
