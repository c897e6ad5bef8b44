// The one message panel: its frame, position and transitions.
#pragma once

#include <cstdint>

#include "screens/panel_types.h"
#include "shell/frame_layers.h"

// Place and size of the panel on the frame. Its picture lies at
// (PanelPictureX, PanelPictureY) of BackgroundSurface, width x height.
struct PanelBoxRecord {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
extern PanelBoxRecord PanelBox;

// Draws the frame of a width x height box at (PanelPictureX, top). Top 0 is
// the panel itself and stores the size in PanelBox; any other top draws a
// second box below it and leaves PanelBox alone.
void drawPanelBox(int width, int height, int top);
// Draws the box, places it and, unless type is NoPanel, renders its content.
void openPanel(int width, int height, int x, int y, PanelType type, int option);
void setPanelPosition(int x, int y);
void animatePanel(int milliseconds, int direction);   // a PanelMotion
void movePanel(int targetX, int targetY, int milliseconds);
// Flies to a random corner (two times in three) or zooms shut.
void dismissPanel();
// Opens a panel of the given size and type growing out of (centreX, 120)
// while it moves down by distance. The position in PanelBox is not set.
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

// The picture of animatePanel at t ms of a transition lasting duration ms,
// stretched onto ComposeBuffer (nothing for direction 0 or an empty size).
void drawPanelStage(int t, int duration, int direction);
