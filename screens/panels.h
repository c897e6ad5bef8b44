// Panel contents, menus and settings screens.
#pragma once

enum PanelTypeCode { PANEL_NONE = 0, PANEL_SCORING_LINE = 20 };

void renderPanel(int type, int option);
void plainPanel();
void applyBorderColours();

int mainMenu();                 // non-zero when the player quits
void soundSettings(int fromPause);
