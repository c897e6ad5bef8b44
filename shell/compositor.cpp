// Composes every frame from its layers and presents it once per frame period.
#include "shell/compositor.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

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
        return scoringCountdown == 1 || scoringCountdown == 0;
    case SHOWN_WITH_STATISTICS:
        return settings.show_stats;
    case SHOWN_WITH_PANEL:
        return kind == FrameKind::GameWithPanel || kind == FrameKind::PanelOnly;
    }
    return false;
}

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

static bool blinking = false;
static unsigned framesComposed = 0;

unsigned composedFrames()
{
    return framesComposed;
}

// The steps of the drawn layers, each right before its drawing: the layer's
// moving parts move (and may start sounds); the drawing then only reads them.
static void stepLayer(const FrameLayer &layer)
{
    switch (layer.id) {
    case LAYER_BLINK:
        blinking = rand() % BLINK_ONE_IN == 0;
        break;
    case LAYER_MISSED_FLIGHTS:
        stepMissedFlights();   // the last miss may compose whole frames
        break;
    case LAYER_PADDLE:
        stepPaddle();
        break;
    case LAYER_BIN:
        stepBin();
        break;
    case LAYER_THROW_FLIGHTS:
        stepThrowFlights();
        break;
    case LAYER_DROP_FLIGHTS:
        stepDropFlights();   // a landing settles the bin: may compose whole frames
        break;
    default:
        break;
    }
}

static void drawLayer(const FrameLayer &layer, BITMAP *frame)
{
    if (layer.source != LAYER_DRAWN) {
        masked_blit(layerSource(layer.source), frame, layer.sx, layer.sy, layer.fx, layer.fy, layer.w, layer.h);
        return;
    }
    switch (layer.id) {
    case LAYER_BLINK:
        if (blinking) {
            for (int eye = 0; eye < 2; eye++)
                floodfill(frame, frameEye(eye).x, frameEye(eye).y, COLOUR_EYELID);
        }
        break;
    case LAYER_MISSED_FLIGHTS:
        drawMissedFlights();
        break;
    case LAYER_PADDLE:
        drawPaddle();
        break;
    case LAYER_BIN:
        drawBinContents();
        break;
    case LAYER_THROW_FLIGHTS:
        drawThrowFlights();
        break;
    case LAYER_DROP_FLIGHTS:
        drawDropFlights();
        break;
    case LAYER_PANEL:
        blitPanel();
        break;
    default:
        break;
    }
}

// ------------------------------------------------ composing what changed ---
//
// Instead of clearing ComposeBuffer and drawing every layer, a frame can be
// composed on the last one: the layers are stepped as before, then only the
// rows where something differs from the last composed frame are cleared and
// drawn again, every layer clipped to them. What differs:
// - rows where a layer's extent (its rows and the digest of its look)
//   changed, at its old and at its new place; the backdrop particle by
//   particle;
// - rows where the source of a copied layer changed (each copied layer keeps
//   a copy of its source, taken when the walk reaches it, and is drawn from
//   that copy, as the full composition would have copied it then);
// - rows where ComposeBuffer no longer holds what the last composition left
//   (a loop drew over it), found against a copy of that frame.
// A frame whose steps composed frames of their own goes on over the last of
// them, as the full composition does: the layers from the one that composed
// on are drawn over it whole.

static bool fullComposition = false;
static bool compositionModeRead = false;

static bool composingFully()
{
    if (!compositionModeRead) {
        const char *full = getenv("ZWONK_FULL_COMPOSE");
        fullComposition = full != nullptr && full[0] != '\0' && full[0] != '0';
        compositionModeRead = true;
    }
    return fullComposition;
}

// The copy of the last composed frame, and whether it holds one.
static uint8_t lastFrame[COMPOSE_H][COMPOSE_W];
static bool lastFrameKept = false;

// Columns left to right - 1 of each row to compose again (none when left is
// not below right): found now, and left over from a frame that went on over
// frames composed during its steps.
struct DirtyRows {
    int16_t left[COMPOSE_H];
    int16_t right[COMPOSE_H];
};
static DirtyRows dirty;
static DirtyRows pending;

static void clearDirty(DirtyRows &d)
{
    for (int y = 0; y < COMPOSE_H; y++) {
        d.left[y] = COMPOSE_W;
        d.right[y] = 0;
    }
}

static void markRect(DirtyRows &d, int left, int top, int right, int bottom)
{
    if (top < 0)
        top = 0;
    if (bottom > COMPOSE_H)
        bottom = COMPOSE_H;
    if (left < 0)
        left = 0;
    if (right > COMPOSE_W)
        right = COMPOSE_W;
    if (left >= right)
        return;
    for (int y = top; y < bottom; y++) {
        if (left < d.left[y])
            d.left[y] = (int16_t)left;
        if (right > d.right[y])
            d.right[y] = (int16_t)right;
    }
}

static void markDirty(int left, int top, int right, int bottom)
{
    markRect(dirty, left, top, right, bottom);
}

// Rows written since the last presentation.
static int changedFirst = 0, changedLast = COMPOSE_H - 1;

void setFullComposition(bool full)
{
    fullComposition = full;
    compositionModeRead = true;
    lastFrameKept = false;
}

bool fullCompositionChosen()
{
    return composingFully();
}

bool changedFrameRows(int &first, int &last)
{
    first = changedFirst;
    last = changedLast;
    return first <= last;
}

static void noteChanged(int top, int bottom)
{
    if (top < changedFirst)
        changedFirst = top;
    if (bottom - 1 > changedLast)
        changedLast = bottom - 1;
}

// The sources of the copied layers (and the message panel's picture) as the
// walk last found them, made with the surfaces at start-up.
static BITMAP *sourceCopies[LAYER_COUNT];
enum { PANEL_COPY_W = 500, PANEL_COPY_H = 700 };

int createCompositionCopies()
{
    for (const FrameLayer &l : FrameLayers) {
        if (l.source == LAYER_DRAWN && l.id != LAYER_PANEL)
            continue;
        const int w = l.id == LAYER_PANEL ? PANEL_COPY_W : l.w, h = l.id == LAYER_PANEL ? PANEL_COPY_H : l.h;
        sourceCopies[l.id] = create_bitmap_ex(8, w, h);
        if (sourceCopies[l.id] == NULL)
            return 1;
        clear_to_color(sourceCopies[l.id], 0);
    }
    lastFrameKept = false;
    return 0;
}

void destroyCompositionCopies()
{
    for (BITMAP *&b : sourceCopies) {
        if (b != NULL)
            destroy_bitmap(b);
        b = NULL;
    }
    lastFrameKept = false;
}

struct CopiedSource {
    int w, h;     // the part of the layer inside its source surface
    int fx, fy;   // where it goes on the frame
};
static CopiedSource copied[LAYER_COUNT];

// Takes the copy of the layer's source; rows that differ from the last copy
// are to be composed again.
static void copySource(FrameLayerId id, BITMAP *src, int sx, int sy, int w, int h, int fx, int fy)
{
    BITMAP *copy = sourceCopies[id];
    if (sx + w > src->w)
        w = src->w - sx;
    if (sy + h > src->h)
        h = src->h - sy;
    if (w > copy->w)
        w = copy->w;
    if (h > copy->h)
        h = copy->h;
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    for (int r = 0; r < h; r++) {
        const uint8_t *p = src->line[sy + r] + sx;
        uint8_t *c = copy->line[r];
        if (memcmp(c, p, (size_t)w) != 0) {
            memcpy(c, p, (size_t)w);
            markRect(pending, fx, fy + r, fx + w, fy + r + 1);
        }
    }
    copied[id] = CopiedSource{w, h, fx, fy};
}

static void copyLayerSource(const FrameLayer &layer)
{
    if (layer.id == LAYER_PANEL) {
        copySource(LAYER_PANEL, assets.BackgroundSurface, PanelPictureX, PanelPictureY, PanelBox.width,
                   PanelBox.height, PanelBox.x, PanelBox.y);
        return;
    }
    if (layer.source == LAYER_DRAWN)
        return;
    copySource(layer.id, layerSource(layer.source), layer.sx, layer.sy, layer.w, layer.h, layer.fx, layer.fy);
}

// The drawing of a layer within the frame's clipping: a copied layer from
// the copy of its source.
static void drawLayerCopy(const FrameLayer &layer)
{
    BITMAP *frame = assets.ComposeBuffer;
    if (layer.source != LAYER_DRAWN || layer.id == LAYER_PANEL) {
        const CopiedSource &c = copied[layer.id];
        masked_blit(sourceCopies[layer.id], frame, 0, 0, c.fx, c.fy, c.w, c.h);
    } else {
        drawLayer(layer, frame);
    }
}

// The rows each layer drew in the last composed frame, and the digest of its
// look there.
static LayerExtent lastExtents[LAYER_COUNT];

static void layerExtent(const FrameLayer &layer, bool shown, LayerExtent &e)
{
    startExtent(e);
    addLook(e, shown);
    if (!shown)
        return;
    switch (layer.id) {
    case LAYER_BLINK:
        addLook(e, blinking);
        if (blinking)
            addRect(e, FrameLayers[LAYER_FIGURE].fx, FrameLayers[LAYER_FIGURE].fy, FrameLayers[LAYER_FIGURE].w,
                    FrameLayers[LAYER_FIGURE].h);
        return;
    case LAYER_MISSED_FLIGHTS:
        missedFlightsExtent(e);
        return;
    case LAYER_PADDLE:
        paddleExtent(e);
        return;
    case LAYER_BIN:
        binExtent(e);
        return;
    case LAYER_THROW_FLIGHTS:
        throwFlightsExtent(e);
        return;
    case LAYER_DROP_FLIGHTS:
        dropFlightsExtent(e);
        return;
    case LAYER_PANEL: {
        const int box[4] = {PanelBox.x, PanelBox.y, PanelBox.width, PanelBox.height};
        addLook(e, box, sizeof box);
        addRect(e, PanelBox.x, PanelBox.y, copied[LAYER_PANEL].w, copied[LAYER_PANEL].h);
        return;
    }
    default:
        addRect(e, layer.fx, layer.fy, copied[layer.id].w, copied[layer.id].h);
        return;
    }
}

static void markExtent(const LayerExtent &e)
{
    for (int i = 0; i < e.spans; i++)
        markRect(dirty, e.span[i].left, e.span[i].top, e.span[i].right, e.span[i].bottom);
}

static bool sameExtent(const LayerExtent &a, const LayerExtent &b)
{
    if (a.look != b.look || a.spans != b.spans)
        return false;
    for (int i = 0; i < a.spans; i++)
        if (a.span[i].top != b.span[i].top || a.span[i].bottom != b.span[i].bottom ||
            a.span[i].left != b.span[i].left || a.span[i].right != b.span[i].right)
            return false;
    return true;
}

static bool extentMeets(const LayerExtent &e, int left, int top, int right, int bottom)
{
    for (int i = 0; i < e.spans; i++) {
        const RowSpan &s = e.span[i];
        if (s.top < bottom && s.bottom > top && s.left < right && s.right > left)
            return true;
    }
    return false;
}

// Composes the rectangle again and keeps it: the layers that draw in it
// (their extents are those of this frame by now).
static void composeRect(const bool *shown, int left, int top, int right, int bottom)
{
    BITMAP *frame = assets.ComposeBuffer;
    set_clip_rect(frame, left, top, right - 1, bottom - 1);
    rectfill(frame, left, top, right - 1, bottom - 1, COLOUR_TRANSPARENT);
    drawBackdropRows(top, bottom);
    for (const FrameLayer &layer : FrameLayers)
        if (shown[layer.id] && extentMeets(lastExtents[layer.id], left, top, right, bottom))
            drawLayerCopy(layer);
    set_clip_rect(frame, 0, 0, frame->w - 1, frame->h - 1);
    for (int y = top; y < bottom; y++)
        memcpy(lastFrame[y] + left, frame->line[y] + left, (size_t)(right - left));
    noteChanged(top, bottom);
}

static void composeChanged(FrameKind kind)
{
    BITMAP *frame = assets.ComposeBuffer;
    stepBackdropFrame();
    backdropStepped = false;

    bool shown[LAYER_COUNT] = {};
    int composedOnFrom = -1;   // the last layer whose step composed frames
    if (kind != FrameKind::Backdrop) {
        for (const FrameLayer &layer : FrameLayers) {
            if (!layerShown(layer, kind))
                continue;
            shown[layer.id] = true;
            const unsigned before = framesComposed;
            stepLayer(layer);
            if (framesComposed != before)
                composedOnFrom = layer.id;
            copyLayerSource(layer);
        }
    }
    if (composedOnFrom >= 0) {
        // Over the last frame composed meanwhile, as the full walk goes on.
        for (const FrameLayer &layer : FrameLayers)
            if (layer.id >= composedOnFrom && shown[layer.id])
                drawLayerCopy(layer);
        noteChanged(0, frame->h);
        return;
    }

    const bool whole = !lastFrameKept || frame->w != COMPOSE_W || frame->h != COMPOSE_H;
    dirty = pending;
    clearDirty(pending);
    if (whole)
        markRect(dirty, 0, 0, COMPOSE_W, COMPOSE_H);
    else
        for (int y = 0; y < COMPOSE_H; y++)
            if (memcmp(lastFrame[y], frame->line[y], COMPOSE_W) != 0)
                markRect(dirty, 0, y, COMPOSE_W, y + 1);
    markChangedBackdrop(markDirty);
    backdropFrameShown();
    for (const FrameLayer &layer : FrameLayers) {
        LayerExtent now;
        layerExtent(layer, shown[layer.id], now);
        if (!sameExtent(now, lastExtents[layer.id])) {
            markExtent(now);
            markExtent(lastExtents[layer.id]);
            lastExtents[layer.id] = now;
        }
    }
    // The blink's flood fill needs the whole figure: clipped to a part of
    // it, it would fill only the part around its starting point.
    const FrameLayer &figure = FrameLayers[LAYER_FIGURE];
    bool wholeFigure = false;
    if (shown[LAYER_BLINK] && blinking) {
        bool touched = false;
        for (int y = figure.fy; y < figure.fy + figure.h; y++)
            touched = touched || (dirty.left[y] < dirty.right[y] && dirty.left[y] < figure.fx + figure.w &&
                                  dirty.right[y] > figure.fx);
        if (touched) {
            markRect(dirty, figure.fx, figure.fy, figure.fx + figure.w, figure.fy + figure.h);
            wholeFigure = true;
        }
    }
    // Runs of rows to compose again, each as one rectangle as wide as its
    // widest row; a row much wider or narrower than the run starts another.
    enum { SLACK = 32 };
    int top = -1, left = 0, right = 0;
    for (int y = 0; y <= COMPOSE_H; y++) {
        const bool rowDirty = y < COMPOSE_H && dirty.left[y] < dirty.right[y];
        if (top >= 0) {
            const int l = rowDirty ? dirty.left[y] : 0, r = rowDirty ? dirty.right[y] : 0;
            const int width = right - left, unionWidth = (r > right ? r : right) - (l < left ? l : left);
            // The figure's rows stay in one rectangle while it blinks.
            const bool together = wholeFigure && y > figure.fy && y < figure.fy + figure.h;
            if (rowDirty && (together || (unionWidth <= width + SLACK && r - l + SLACK >= width))) {
                left = l < left ? l : left;
                right = r > right ? r : right;
                continue;
            }
            composeRect(shown, left, top, right, y);
            top = -1;
        }
        if (rowDirty) {
            top = y;
            left = dirty.left[y];
            right = dirty.right[y];
        }
    }
    lastFrameKept = true;
}

static void composeWhole(FrameKind kind)
{
    BITMAP *frame = assets.ComposeBuffer;
    clear_to_color(frame, COLOUR_TRANSPARENT);
    stepBackdropFrame();
    drawBackdropFrame();
    backdropStepped = false;
    // Each layer's condition is read when the walk reaches it: the steps of
    // the flights may compose whole frames on the way, and this frame then
    // goes on over the last of them.
    if (kind != FrameKind::Backdrop) {
        for (const FrameLayer &layer : FrameLayers)
            if (layerShown(layer, kind)) {
                stepLayer(layer);
                drawLayer(layer, frame);
            }
    }
    changedFirst = 0;
    changedLast = frame->h - 1;
}

// Before a presentation: rows drawn over the composed frame since it was
// composed count as changed too.
static void noteRowsDrawnOver()
{
    if (composingFully() || !lastFrameKept)
        return;
    BITMAP *frame = assets.ComposeBuffer;
    for (int y = 0; y < COMPOSE_H; y++)
        if ((y < changedFirst || y > changedLast) && memcmp(lastFrame[y], frame->line[y], COMPOSE_W) != 0)
            noteChanged(y, y + 1);
}

void composeFrame(FrameKind kind)
{
    if (!backdropStepped)
        backdropStepped = stepBackdrop() != 0;
    if (kind == FrameKind::ToggleHelp)
        helpVisible = !helpVisible;

    if (frameTimer > framePeriod()) {
        noteRowsDrawnOver();
        presentFrame();
        changedFirst = COMPOSE_H;
        changedLast = -1;
        frameTimer = 0;
        frameDue = true;
        return;
    }
    if (!frameDue)
        return;

    framesComposed++;
    if (composingFully() || sourceCopies[LAYER_PANEL] == NULL) {
        lastFrameKept = false;
        composeWhole(kind);
    } else {
        composeChanged(kind);
    }
    frameDue = false;
}
