// Composes every frame from its layers and presents it once per frame period.
#include "shell/compositor.h"

#include <cstdlib>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

// Runs a two-stroke cycle through composeFrame: the call that finds the frame period over presents
// the finished picture and sets frameDue, and the next call inside the period draws the new one
// into ComposeBuffer and clears it. Calls in between draw nothing, so callers have to keep
// calling. Drawing walks FrameLayers in table order, with layerShown choosing and drawLayer
// painting each layer.
bool frameDue = false;
bool helpVisible = false;
bool backdropStepped = false;

// The eyes blink in one frame of fifty.
enum { BLINK_ONE_IN = 50 };

static void blitPanel()
{
    masked_blit(assets.BackgroundSurface, assets.ComposeBuffer, PanelPictureX, PanelPictureY, PanelBox.x, PanelBox.y,
                PanelBox.width, PanelBox.height);
}

// Whether a frame of the given kind, composed now, shows the layer.
static bool layerShown(const FrameLayer &layer, FrameKind kind)
{
    switch (layer.shown) {
    case SHOWN_ALWAYS:
        return true;
    case SHOWN_UNLESS_ZWONKER_MODE:
        return gameMode != GameMode::Zwonker;
    case SHOWN_ON_ANIMATED_FRAMES:
        return kind != FrameKind::PanelOnly;
    case SHOWN_WITH_HELP:
        return helpVisible;
    case SHOWN_WITH_SCORING_LINE:
        return scoringCountdown != 0 && settings.show_scoring;
    case SHOWN_WITH_GOAL_STRIP:
        // At a countdown of 1 the scoring line can show as well; the strip comes later in the
        // table and is painted over it where they overlap.
        return scoringCountdown == 1 || scoringCountdown == 0;
    case SHOWN_WITH_STATISTICS:
        return settings.show_stats;
    case SHOWN_WITH_PANEL:
        return kind == FrameKind::GameWithPanel || kind == FrameKind::PanelOnly;
    }
    return false;
}

// Null for a drawn layer, which has no surface to copy; drawLayer tests for that before it blits.
static BITMAP *layerSource(LayerSource source)
{
    switch (source) {
    case LAYER_FROM_SHEET:
        return assets.SpriteSheet;
    case LAYER_FROM_BACKGROUND:
        return assets.BackgroundSurface;
    case LAYER_FROM_OVERLAY:
        return assets.OverlaySurface;
    case LAYER_DRAWN:
        break;
    }
    return nullptr;
}

static void drawLayer(const FrameLayer &layer, BITMAP *frame)
{
    if (layer.source != LAYER_DRAWN) {
        masked_blit(layerSource(layer.source), frame, layer.sx, layer.sy, layer.fx, layer.fy, layer.w, layer.h);
        return;
    }
    switch (layer.id) {
    case LAYER_BLINK:
        // The fill spreads from each eye point over the figure's pixels, so the figure must
        // already be in the frame.
        if (rand() % BLINK_ONE_IN == 0) {
            for (int eye = 0; eye < 2; eye++)
                floodfill(frame, frameEye(eye).x, frameEye(eye).y, COLOUR_EYELID);
        }
        break;
    case LAYER_MISSED_FLIGHTS:
        stepMissedFlights();
        break;
    case LAYER_PADDLE:
        drawPaddle();
        break;
    case LAYER_BIN:
        drawBinContents();
        break;
    case LAYER_THROW_FLIGHTS:
        stepThrowFlights();
        break;
    case LAYER_DROP_FLIGHTS:
        stepDropFlights();
        break;
    case LAYER_PANEL:
        blitPanel();
        break;
    default:
        break;
    }
}

void composeFrame(FrameKind kind)
{
    // Once a step has succeeded, no further one is tried until a composed frame has drawn the
    // backdrop.
    if (!backdropStepped)
        backdropStepped = stepBackdrop() != 0;
    // Flips on every call with this kind, even one that composes nothing, so two such calls cancel
    // out.
    if (kind == FrameKind::ToggleHelp)
        helpVisible = !helpVisible;

    // Strictly greater: with a period of 3, a timer at 3 still waits and 4 presents.
    if (frameTimer > framePeriod()) {
        presentFrame();
        frameTimer = 0;
        frameDue = true;
        return;
    }
    if (!frameDue)
        return;

    BITMAP *frame = assets.ComposeBuffer;
    clear_to_color(frame, COLOUR_TRANSPARENT);
    drawBackdrop();
    backdropStepped = false;
    // Each layer's condition is read when the walk reaches it: the flights
    // may compose frames of their own on the way.
    if (kind != FrameKind::Backdrop) {
        for (const FrameLayer &layer : FrameLayers)
            if (layerShown(layer, kind))
                drawLayer(layer, frame);
    }
    frameDue = false;
}
