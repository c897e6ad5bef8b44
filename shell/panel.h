// The one message panel: its frame, position and transitions.
#pragma once

#include <cstdint>

#include "screens/panel_types.h"

struct PanelBoxRecord {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
extern PanelBoxRecord PanelBox;

void drawPanelBox(int width, int height, int top);
void openPanel(int width, int height, int x, int y, PanelType type, int option);
void setPanelPosition(int x, int y);
void animatePanel(int milliseconds, int direction);
void movePanel(int targetX, int targetY, int milliseconds);
void dismissPanel();
void zoomPanelFrom(int centreX, int distance, int width, int height, PanelType type, int milliseconds);
