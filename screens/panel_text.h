// Drawing into the panel box for the panel catalogues. Positions are box
// coordinates: x from the box's left edge, y from its top.
#pragma once

#include <allegro.h>

#include "screens/panels.h"
#include "shell/panel.h"

FONT *lineFont(LineFont which);

// Horizontal centre of the current box, in box coordinates.
int boxCentre();
// Centre of a box of the given width on BackgroundSurface, for TextLine runs.
constexpr int16_t boxCentreOnSurface(int boxWidth)
{
    return (int16_t)(PanelPictureX + boxWidth / 2);
}

// Plain text output: texts are never used as formats (the German ones hold
// '%' for a letter).
void boxText(LineFont which, const char *text, int x, int y, int colour);
void boxTextCentre(LineFont which, const char *text, int y, int colour);

// Content drawers of the panel catalogues: each draws the types it knows and
// returns false for every other type.
bool drawGameMessage(PanelType type, int value, int value2, int value3, int line);
bool drawMenuPanel(PanelType type, int value, int value2, int value3, int line);
