// The two endless modes. Zwonker mode is an economy: the player starts with
// 1000 zwonker of property, pays tax on every tile dropped or thrown back,
// loses 200 for every tile that falls past the paddle and goes bankrupt when
// property stays below 0; long zwonks lower the tax, short ones raise it.
// Maniac mode counts the tiles saved into the bin and the colours added to
// the stream. Both keep their counters in the goal fields of the game record
// (the accessors of rules/game_state.h) and show them in the goal strip.
#pragma once

#include "rules/missions.h"

struct BITMAP;

enum {
    START_PROPERTY = 1000,
    START_TAX = 10,
    FALL_PENALTY = 200,
    TAX_RAISE_SHORT = 5,    // a zwonk of three right after a drop
    TAX_CUT_FOUR = 10,
    TAX_CUT_FIVE = 20,
    PROPERTY_WARNING_TOP = 150,   // property 0 to this shows the warning
    PROPERTY_RED_TOP = 199,       // property up to this shows red figures
    MANIAC_BASE_COLOURS = 3,      // the stream plays with colourLevel + this
};

// The zwonker counters at the start of a game (the mission loading calls it
// in zwonker mode, after the row of mission 1 was read).
void startZwonkerCounters();

// The paddle's notice for a tile dropped into the bin, sent twice per drop:
// TileDroppedSaved counts a saved tile in maniac mode, TileDroppedTax charges
// the tax in zwonker mode. Redraws the strip.
void tileDropped(ProgressEvent code);
// The stream's notice for a colour added in maniac mode
// (ColourAdded). Redraws the strip.
void colourAdded(ProgressEvent code);

// A throw-back in zwonker mode costs the tax, and only happens when property
// can pay it. Returns false when the throw must not happen. Other modes: true.
bool payForThrowBack();
// A tile fell past the paddle. Zwonker mode pays for it: 200 off property,
// the bankruptcy pending below 0, and true. Other modes return false: the
// drop allowance counts the miss instead.
bool payForFall();
// A settling has ended: in zwonker mode a negative property makes the
// bankruptcy pending (the end-of-game check looks again 500 ms later).
void settlingEnded();
// A zwonk of the given length is scored; taxRaised is the resolution's flag
// that lets a zwonk of three raise the tax only once, and only at chain
// multiplier 1. Zwonker mode only.
void taxForZwonk(int length, bool &taxRaised);
// Zwonker earned by a resolution goes to property as well (zwonker mode).
void earnProperty(int zwonker);

// The goal strip's contents in the endless modes, into the strip area of the
// overlay (already cleared); the property warning goes into the frame being
// composed.
void drawEndlessStrip(BITMAP *overlay);
