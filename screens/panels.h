// Panel contents, menus and settings screens.
#pragma once

#include "screens/panel_types.h"

void renderPanel(PanelType type, int value, int value2 = 0, int value3 = 0, int line = 0);
void plainPanel();
void applyBorderColours();

int mainMenu();                 // non-zero when the player quits
void soundSettings(int fromPause);
