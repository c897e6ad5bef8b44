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
void animatePanel(int milliseconds, int direction);   // a PanelMotion
void movePanel(int targetX, int targetY, int milliseconds);
void dismissPanel();
void zoomPanelFrom(int centreX, int distance, int width, int height, PanelType type, int milliseconds);

// The directions of animatePanel: opening and closing horizontally (from and
// to the vertical centre line), vertically, and zooming from and to the
// centre. PANEL_NO_MOTION draws no panel and only composes game frames.
enum PanelMotion {
    PANEL_OPEN_HORIZONTALLY = 1,
    PANEL_CLOSE_HORIZONTALLY = -1,
    PANEL_OPEN_VERTICALLY = 2,
    PANEL_CLOSE_VERTICALLY = -2,
    PANEL_ZOOM_OPEN = 3,
    PANEL_ZOOM_SHUT = -3,
    PANEL_NO_MOTION = 0
};
inline void openPanelHorizontally(int milliseconds) { animatePanel(milliseconds, PANEL_OPEN_HORIZONTALLY); }
inline void closePanelHorizontally(int milliseconds) { animatePanel(milliseconds, PANEL_CLOSE_HORIZONTALLY); }
inline void openPanelVertically(int milliseconds) { animatePanel(milliseconds, PANEL_OPEN_VERTICALLY); }
inline void closePanelVertically(int milliseconds) { animatePanel(milliseconds, PANEL_CLOSE_VERTICALLY); }
inline void zoomPanelOpen(int milliseconds) { animatePanel(milliseconds, PANEL_ZOOM_OPEN); }
inline void zoomPanelShut(int milliseconds) { animatePanel(milliseconds, PANEL_ZOOM_SHUT); }
