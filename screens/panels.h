// Panel contents, menus and settings screens.
#pragma once

#include <cstdint>

#include "screens/panel_types.h"

// Fills the panel box: clears its interior, lays the panel pattern into it
// (unless plainPanel is set) and draws the content of the type in the
// current language. line is the tally row being counted (TileBonusTally).
void renderPanel(PanelType type, int value, int value2 = 0, int value3 = 0, int line = 0);
// The value of ScoringLine that draws the scoring sheet into OverlaySurface
// (the one shown beside the play field) instead of a line into the box.
enum { SCORING_SHEET = 10 };

// When set, the box interior stays colour 0, so whatever lies behind the
// panel on the frame shows through it.
extern bool plainPanel;

// The mock countdown of the EmergencyShutdown panel; back to 99, 99, 99, 10
// whenever MissionsBonus or MainMenu is rendered.
extern int32_t shutdownCountdown[4];
// The three rows of the tile-bonus tally: tiles counted and points per tile.
// Each row's points per tile: a tile still to come or on the ramp, on the
// paddle, in the bin.
inline constexpr int32_t TallyTilePoints[3] = {10, 10, 5};
extern int32_t tallyCounts[3];
extern int32_t tallyRates[3];

// Fonts of a TextLine.
enum class LineFont : int8_t { Library = 0, Number = 1, Title = 2, Text = 3 };
// The data-file object of a line font; -1 for the library's font.
int lineFontObject(LineFont which);
// Surfaces drawTextLines draws on.
enum class TextSurface : int8_t { Compose = 0, Background = 1, Overlay = 2 };

// One positioned line of text, centred on x with its top at y. A run of
// lines starts with a line whose runLength counts the run's lines; the
// others carry 0. A bilingual run holds the English lines, then the German.
struct TextLine {
    LineFont font;
    const char *text;
    int16_t x;
    int16_t y;
    int8_t colour;      // palette index, -1 for the font's own colours
    int8_t runLength;
};

// Draws the run that starts at lines[first] (nothing when its run length is 0).
void drawTextLines(TextSurface surface, int first, const TextLine *lines);

void applyBorderColours();

int mainMenu();                 // non-zero when the player quits
void soundSettings(bool fromPause);

// Key redefinition, from the main menu.
void redefineKeys();
// The settings screens. The sound screen leads to the other two and back;
// fromPause only chooses how it opens. The display and colour screens
// return 1 when ESC left the settings, 0 to go back to the sound screen.
int displaySettings();
int colourSettings();
