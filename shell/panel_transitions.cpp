// The message panel: its frame on BackgroundSurface, its place on the frame,
// and the transitions that show it growing, shrinking and flying away.
#include "shell/panel.h"

#include <allegro.h>
#include <cstdlib>

#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/timers.h"

PanelBoxRecord PanelBox;

// The frame artwork (SHEET_PANEL_FRAME) is a 55 x 55 frame whose corners,
// edges and middle rows and columns are cut into eight pieces.
// One piece: its source on the sheet (relative to the frame artwork), and
// its place and size on the box as a constant plus a multiple of the box's
// width W or height H.
struct FramePiece {
    int sx, sy, sw, sh;
    int x, xPerW, y, yPerH;
    int w, wPerW, h, hPerH;
};

static const FramePiece FramePieces[8] = {
    // source          x  +W    y  +H    w  +W    h  +H
    {0, 0, 27, 27,      0, 0,   0, 0,   27, 0,   27, 0},    // top-left corner
    {26, 0, 1, 27,     26, 0,   0, 0,  -52, 1,   26, 0},    // top edge
    {26, 29, 1, 26,    26, 0, -26, 1,  -52, 1,   26, 0},    // bottom edge
    {28, 0, 27, 27,   -27, 1,   0, 0,   27, 0,   27, 0},    // top-right corner
    {0, 26, 27, 1,      0, 0,  26, 0,   26, 0,  -52, 1},    // left edge
    {28, 26, 27, 1,   -27, 1,  26, 0,   27, 0,  -52, 1},    // right edge
    {0, 28, 26, 27,     0, 0, -27, 1,   26, 0,   27, 0},    // bottom-left corner
    {28, 28, 27, 27,  -27, 1, -27, 1,   27, 0,   27, 0},    // bottom-right corner
};

// Where the panel flies off the frame when it is dismissed.
static const int DismissCorners[4][2] = {{-150, -150}, {1100, -150}, {-100, 710}, {1100, 710}};

void drawPanelBox(int width, int height, int top)
{
    BITMAP *sheet = assets.SpriteSheet;
    BITMAP *bg = assets.BackgroundSurface;
    const SheetRegion &frame = sheetRegion(SHEET_PANEL_FRAME);
    for (const FramePiece &p : FramePieces) {
        int sx = frame.x + p.sx, sy = frame.y + p.sy;
        int x = PanelPictureX + p.x + p.xPerW * width, y = top + p.y + p.yPerH * height;
        int w = p.w + p.wPerW * width, h = p.h + p.hPerH * height;
        if (w <= 0 || h <= 0)
            continue;
        if (w == p.sw && h == p.sh)
            blit(sheet, bg, sx, sy, x, y, w, h);
        else
            stretch_blit(sheet, bg, sx, sy, p.sw, p.sh, x, y, w, h);
    }
    if (top == 0) {
        PanelBox.width = width;
        PanelBox.height = height;
    }
}

void openPanel(int width, int height, int x, int y, PanelType type, int option)
{
    drawPanelBox(width, height, 0);
    setPanelPosition(x, y);
    if (type != PanelType::NoPanel)
        renderPanel(type, option);
}

void setPanelPosition(int x, int y)
{
    PanelBox.x = x;
    PanelBox.y = y;
}

// The whole panel picture stretched to the given place and size on the frame.
static void stretchPanel(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0 || PanelBox.width <= 0 || PanelBox.height <= 0)
        return;
    masked_stretch_blit(assets.BackgroundSurface, assets.ComposeBuffer, PanelPictureX, PanelPictureY, PanelBox.width,
                        PanelBox.height, x, y, w, h);
}

void drawPanelStage(int t, int duration, int direction)
{
    if (direction == PANEL_NO_MOTION || duration <= 0)
        return;
    const double X = PanelBox.x, Y = PanelBox.y;
    const int W = PanelBox.width, H = PanelBox.height;
    const double D = duration;
    // Growing: the offset from the full panel's edge shrinks towards 0 and
    // the size grows to the full size; shrinking runs the other way.
    const double shiftX = (double)(t * W) / (2 * D), shiftY = (double)(t * H) / (2 * D);
    const double grownW = t * (W + 0.1) / D, grownH = t * (H + 0.1) / D;
    // A closing motion is its opening one negated.
    const bool opening = direction > 0;
    const int motion = opening ? direction : -direction;
    const bool across = motion == PANEL_OPEN_HORIZONTALLY || motion == PANEL_ZOOM_OPEN;
    const bool down = motion == PANEL_OPEN_VERTICALLY || motion == PANEL_ZOOM_OPEN;
    double x = X, y = Y, w = W, h = H;
    if (across) {
        x = opening ? X + W / 2.0 - shiftX : X + shiftX;
        w = opening ? grownW : W - grownW;
    }
    if (down) {
        y = opening ? Y + H / 2.0 - shiftY : Y + shiftY;
        h = opening ? grownH : H - grownH;
    }
    stretchPanel((int)x, (int)y, (int)w, (int)h);
}

// A game frame without the panel; true when this call composed a new one.
// A stage is drawn onto a freshly composed frame only: drawn on every pass,
// the larger stages of a closing panel stayed under the smaller ones and
// smeared its frame.
static bool composeGameFrame()
{
    const bool due = frameDue;
    composeFrame(FrameKind::Game);
    return due && !frameDue;
}

// Game frames for the given time, with stage(t) drawn onto each freshly
// composed one (t the milliseconds since the start).
template <typename Stage>
static void composeStages(int milliseconds, Stage stage)
{
    animTimer = 0;
    for (;;) {
        int t = animTimer;
        if (t >= milliseconds)
            break;
        if (composeGameFrame())
            stage(t);
        platformIdle();
    }
}

void animatePanel(int milliseconds, int direction)
{
    composeStages(milliseconds, [=](int t) { drawPanelStage(t, milliseconds, direction); });
}

void movePanel(int targetX, int targetY, int milliseconds)
{
    const int x0 = PanelBox.x, y0 = PanelBox.y;
    animTimer = 0;
    for (;;) {
        int t = animTimer;
        if (t >= milliseconds)
            break;
        setPanelPosition(x0 - (x0 - targetX) * t / milliseconds, y0 - (y0 - targetY) * t / milliseconds);
        composeFrame(FrameKind::GameWithPanel);
        platformIdle();
    }
}

void dismissPanel()
{
    const int *corner = DismissCorners[rand() % 4];
    if (rand() % 3 != 0)
        movePanel(corner[0], corner[1], 1000);
    else
        zoomPanelShut(600);
}

void zoomPanelFrom(int centreX, int distance, int width, int height, PanelType type, int milliseconds)
{
    drawPanelBox(width, height, 0);
    renderPanel(type, 0);
    const double D = milliseconds;
    composeStages(milliseconds, [=](int t) {
        stretchPanel((int)(centreX - (double)(t * width) / (2 * D)), (int)(t * (distance + 0.1) / D + 120),
                     (int)(t * (width + 0.1) / D), (int)(t * (height + 0.1) / D));
    });
}
