// Palette indices the game draws with, named for what they colour. The game
// palette is the library's default palette with 210-245 holding the twelve
// tile colours in three shades each.
#pragma once

enum PaletteIndex {
    COLOUR_TRANSPARENT = 0,   // masked blits leave it out

    // Tile colours: colour k (0-11) has its bright, middle and dark shade at
    // TILE_SHADES_FIRST + 3k, + 3k + 1 and + 3k + 2.
    TILE_SHADES_FIRST = 210,
    TILE_SHADES_COUNT = 36,
    TILE_HIGHLIGHT = 255,   // the template's highlight, the same in every colour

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
    COLOUR_GOAL_ZWONKER = 11,
    COLOUR_GOAL_ALERT = 12,

    // A data-file colour font drawn in its own colours.
    COLOUR_FONT_OWN = -1,
};

// The shade s (0 bright, 1 middle, 2 dark) of tile colour k (0-11).
constexpr int tileShade(int k, int s) { return TILE_SHADES_FIRST + 3 * k + s; }
