// Palette indices the game draws with, named for what they colour. The game
// palette is the library's default palette with 210-245 holding the twelve
// tile colours in three shades each.
#pragma once

#include <allegro.h>

enum PaletteIndex {
    COLOUR_TRANSPARENT = 0,   // masked blits leave it out

    // Tile colours: colour k (0-11) has its bright, middle and dark shade at
    // TILE_SHADES_FIRST + 3k, + 3k + 1 and + 3k + 2.
    TILE_SHADES_FIRST = 210,
    TILE_COLOUR_COUNT = 12,
    TILE_SHADES_COUNT = 36,
    TILE_HIGHLIGHT = 255,   // the template's highlight, the same in every colour
    // The tile symbols: black with a white rim, on every tile colour. The
    // symbol columns of the sprite sheet hold them in these indices.
    COLOUR_SYMBOL_INK = 16,
    COLOUR_SYMBOL_RIM = 15,

    // The figure's eyelids: the blink flood-fills its eyes with it.
    COLOUR_EYELID = 14,

    // The tiles-left counter, and its warning when five or fewer are left.
    COLOUR_TILES_LEFT = 2,
    COLOUR_TILES_LEFT_LOW = 12,

    // The paddle's capacity lights: one lit per tile it holds, the rest dim.
    COLOUR_PADDLE_LIGHT_ON = 12,
    COLOUR_PADDLE_LIGHT_OFF = 47,

    // The ramp on the background surface.
    COLOUR_RAMP_LINE = 22,        // lane edges, the posts' inner edges
    COLOUR_RAMP_FRONT_EDGE = 8,   // the front edge before the pattern fill
    COLOUR_RAMP_TOP_EDGE = 23,    // the line along the top of the posts
    COLOUR_RAMP_STRIPE = 121,     // the cross stripes of every lane
    // Any colour but 0 does for a fill in the copy-pattern mode: the pattern
    // supplies the pixels.
    COLOUR_PATTERN_FILL = 112,

    // The statistics column: title, labels and numbers.
    COLOUR_STATISTICS_TITLE = 37,
    COLOUR_STATISTICS_LABEL = 38,
    COLOUR_STATISTICS_NUMBER = 49,

    // The goal strip: its text, the zwonker mode's figures and the bonus
    // mission's heading and the property warning.
    COLOUR_GOAL_TEXT = 10,
    COLOUR_GOAL_ZWONKER = 11,   // and the maniac mode's colour count
    COLOUR_GOAL_ALERT = 12,

    // The text of the message panels.
    COLOUR_MESSAGE_FAILURE = 40,    // failure and game-over messages, the shutdown warning
    COLOUR_MESSAGE_NOTE = 14,       // the banner's figures, tally labels, the pause's title, credits
    COLOUR_MESSAGE_ALERT = 12,      // a bonus mission, the tally row being counted, ESC in the pause
    COLOUR_MESSAGE_CHOICE = 10,     // the pause's choices, the tally rows not being counted
    COLOUR_MESSAGE_SIGN_OFF = 11,   // the credit plate's closing line
    // The scoring sheet: one colour per direction from the first, and the
    // rules between the directions.
    COLOUR_SHEET_FIRST = 41,
    COLOUR_SHEET_RULE = 31,

    // The menus and settings panels: the items not selected (the selected
    // one is in the font's own colours), a line leading to another screen and
    // the same selected, the way out of the settings, the restore without a
    // saved game.
    COLOUR_MENU_ITEM = 3,
    COLOUR_MENU_NAVIGATION = 211,
    COLOUR_MENU_NAVIGATION_ON = 210,
    COLOUR_MENU_EXIT = 10,
    COLOUR_MENU_GREYED = 22,
    // The key redefinition: a refused key, the key names, the prompt, the
    // heading and question of the summary.
    COLOUR_MENU_COMPLAINT = 12,
    COLOUR_MENU_KEY_NAME = 14,
    COLOUR_MENU_PROMPT = 51,
    COLOUR_MENU_QUESTION = 49,
    // The settings panels: the ramp colour's number, "apply", a yes/no switch.
    COLOUR_MENU_RAMP_NUMBER = 11,
    COLOUR_MENU_APPLY = 215,
    COLOUR_MENU_NO = 12,
    COLOUR_MENU_YES = 10,
    // The settings screens' help lines; the modes' help in the status line.
    COLOUR_SETTINGS_HELP = 10,
    COLOUR_MODE_HELP = 43,

    // A data-file colour font drawn in its own colours.
    COLOUR_FONT_OWN = -1,
};

// The twelve tile colours in three shades (bright, middle, dark), 6-bit
// RGB, for TILE_SHADES_FIRST onwards.
inline constexpr RGB TileColourTable[TILE_SHADES_COUNT] = {
    {63, 0, 0, 0},  {43, 0, 0, 0},  {38, 0, 0, 0},
    {0, 63, 0, 0},  {0, 53, 0, 0},  {0, 43, 0, 0},
    {63, 0, 63, 0}, {53, 0, 53, 0}, {43, 0, 43, 0},
    {63, 63, 0, 0}, {53, 53, 0, 0}, {43, 43, 0, 0},
    {48, 48, 48, 0}, {33, 33, 33, 0}, {18, 18, 18, 0},
    {0, 40, 63, 0}, {0, 30, 63, 0}, {0, 20, 63, 0},
    {53, 36, 20, 0}, {43, 36, 20, 0}, {33, 36, 20, 0},
    {33, 13, 10, 0}, {26, 13, 10, 0}, {18, 13, 10, 0},
    {63, 0, 40, 0}, {53, 0, 40, 0}, {43, 0, 40, 0},
    {52, 62, 40, 0}, {32, 62, 40, 0}, {22, 62, 40, 0},
    {53, 3, 63, 0}, {43, 3, 63, 0}, {33, 3, 63, 0},
    {63, 63, 63, 0}, {63, 63, 63, 0}, {63, 63, 63, 0},
};

// The shade s (0 bright, 1 middle, 2 dark) of tile colour k (0-11).
constexpr int tileShade(int k, int s) { return TILE_SHADES_FIRST + 3 * k + s; }

// The tile pictures of the sprite sheet are painted in four template
// indices, which the game maps to the shades of each tile colour.
enum TemplateIndex { TEMPLATE_DARK = 1, TEMPLATE_MID = 2, TEMPLATE_BRIGHT = 3, TEMPLATE_HIGHLIGHT = 15 };

// What template index v becomes in tile colour k; -1 where v is no template
// index (the pixel stays transparent).
constexpr int tileTemplateColour(int v, int k)
{
    return v == TEMPLATE_HIGHLIGHT ? TILE_HIGHLIGHT
           : v == TEMPLATE_BRIGHT  ? tileShade(k, 0)
           : v == TEMPLATE_MID     ? tileShade(k, 1)
           : v == TEMPLATE_DARK    ? tileShade(k, 2)
                                   : -1;
}
