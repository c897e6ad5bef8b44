// The layers of a play-field frame, back to front: where each comes from,
// where it lands in ComposeBuffer and when it is shown. The compositor walks
// this table; the frame reference and the tests take the places from it.
#pragma once

#include "shell/sheet_regions.h"

// A rectangle of BackgroundSurface or OverlaySurface. Each drawing module
// writes its own region; the compositor only copies it.
struct SurfaceRegion {
    int x, y, w, h;
};

// BackgroundSurface.
inline constexpr SurfaceRegion RampUpperRegion = {61, 0, 400, 350};
inline constexpr SurfaceRegion AllowanceStripRegion = {104, 540, 312, 19};
inline constexpr SurfaceRegion RampLowerRegion = {61, 350, 400, 145};
inline constexpr SurfaceRegion SidePanelRegion = {600, 250, 271, 414};
// The message panel's picture starts here; its size is PanelBox's.
inline constexpr int PanelPictureX = 1100, PanelPictureY = 0;

// OverlaySurface.
inline constexpr SurfaceRegion TilesLeftRegion = {480, 105, 40, 15};
inline constexpr SurfaceRegion ScoreBoxRegion = {220, 0, 170, 220};
inline constexpr SurfaceRegion ScoringSheetRegion = {0, 1, 220, 500};
inline constexpr SurfaceRegion ScoringLineRegion = {400, 160, 350, 45};
inline constexpr SurfaceRegion GoalStripRegion = {390, 0, 320, 65};
inline constexpr SurfaceRegion StatisticsRegion = {800, 0, 90, 200};

enum FrameLayerId {
    LAYER_FIGURE,
    LAYER_CORNER_PLATE,
    LAYER_BLINK,
    LAYER_RAMP_UPPER,
    LAYER_ALLOWANCE_STRIP,
    LAYER_TILES_LEFT,
    LAYER_MISSED_FLIGHTS,
    LAYER_RAMP_LOWER,
    LAYER_PADDLE,
    LAYER_BIN,
    LAYER_THROW_FLIGHTS,
    LAYER_HEADING_PLATE,
    LAYER_SIDE_PANEL,
    LAYER_SCORE_BOX,
    LAYER_BIN_FRONT,
    LAYER_RAMP_TOP,
    LAYER_DROP_FLIGHTS,
    LAYER_SCORING_SHEET,
    LAYER_SCORING_LINE,
    LAYER_GOAL_STRIP,
    LAYER_STATISTICS,
    LAYER_PANEL,
    LAYER_COUNT
};

// Copied from a surface with a masked blit, or drawn by an operation of its
// own (the blink, the flights, the paddle, the bin, the message panel).
enum LayerSource { LAYER_FROM_SHEET, LAYER_FROM_BACKGROUND, LAYER_FROM_OVERLAY, LAYER_DRAWN };

// When a layer is part of a play-field frame (no layer is part of a
// backdrop frame).
enum LayerShown {
    SHOWN_ALWAYS,
    SHOWN_UNLESS_ZWONKER_MODE,   // the drop-allowance strip
    SHOWN_ON_ANIMATED_FRAMES,    // every kind but PanelOnly
    SHOWN_WITH_HELP,             // helpVisible
    SHOWN_WITH_SCORING_LINE,     // scoringCountdown not 0 and show_scoring
    SHOWN_WITH_GOAL_STRIP,       // scoringCountdown 1 or 0
    SHOWN_WITH_STATISTICS,       // show_stats
    SHOWN_WITH_PANEL,            // GameWithPanel and PanelOnly
};

struct FrameLayer {
    FrameLayerId id;
    const char *name;
    LayerSource source;
    int sx, sy, w, h;   // source rectangle (copied layers)
    int fx, fy;         // place in frame coordinates
    LayerShown shown;
};

constexpr FrameLayer sheetLayer(FrameLayerId id, const char *name, SheetRegionId region, int fx, int fy)
{
    const SheetRegion &r = sheetRegion(region);
    return {id, name, LAYER_FROM_SHEET, r.x, r.y, r.w, r.h, fx, fy, SHOWN_ALWAYS};
}
constexpr FrameLayer surfaceLayer(FrameLayerId id, const char *name, LayerSource source, SurfaceRegion r, int fx,
                                  int fy, LayerShown shown)
{
    return {id, name, source, r.x, r.y, r.w, r.h, fx, fy, shown};
}
constexpr FrameLayer drawnLayer(FrameLayerId id, const char *name, LayerShown shown)
{
    return {id, name, LAYER_DRAWN, 0, 0, 0, 0, 0, 0, shown};
}

inline constexpr FrameLayer FrameLayers[LAYER_COUNT] = {
    sheetLayer(LAYER_FIGURE, "figure", SHEET_FIGURE, 80, 70),
    sheetLayer(LAYER_CORNER_PLATE, "plate", SHEET_CORNER_PLATE, 850, 720),
    drawnLayer(LAYER_BLINK, "blink", SHOWN_ALWAYS),
    surfaceLayer(LAYER_RAMP_UPPER, "ramp-upper", LAYER_FROM_BACKGROUND, RampUpperRegion, 276, 150, SHOWN_ALWAYS),
    surfaceLayer(LAYER_ALLOWANCE_STRIP, "allowance-strip", LAYER_FROM_BACKGROUND, AllowanceStripRegion, 315, 331,
                 SHOWN_UNLESS_ZWONKER_MODE),
    surfaceLayer(LAYER_TILES_LEFT, "tiles-left", LAYER_FROM_OVERLAY, TilesLeftRegion, 455, 127, SHOWN_ALWAYS),
    drawnLayer(LAYER_MISSED_FLIGHTS, "missed-tiles", SHOWN_ON_ANIMATED_FRAMES),
    surfaceLayer(LAYER_RAMP_LOWER, "ramp-lower", LAYER_FROM_BACKGROUND, RampLowerRegion, 276, 500, SHOWN_ALWAYS),
    drawnLayer(LAYER_PADDLE, "paddle", SHOWN_ALWAYS),
    drawnLayer(LAYER_BIN, "bin", SHOWN_ALWAYS),
    drawnLayer(LAYER_THROW_FLIGHTS, "thrown-tiles", SHOWN_ON_ANIMATED_FRAMES),
    sheetLayer(LAYER_HEADING_PLATE, "heading-plate", SHEET_HEADING_PLATE, 750, 80),
    surfaceLayer(LAYER_SIDE_PANEL, "side-panel", LAYER_FROM_BACKGROUND, SidePanelRegion, 750, 260, SHOWN_ALWAYS),
    surfaceLayer(LAYER_SCORE_BOX, "score-box", LAYER_FROM_OVERLAY, ScoreBoxRegion, 798, 380, SHOWN_ALWAYS),
    sheetLayer(LAYER_BIN_FRONT, "bin-front", SHEET_BIN_FRONT, 272, 678),
    sheetLayer(LAYER_RAMP_TOP, "ramp-top", SHEET_RAMP_TOP, 411, 113),
    drawnLayer(LAYER_DROP_FLIGHTS, "dropping-tiles", SHOWN_ON_ANIMATED_FRAMES),
    surfaceLayer(LAYER_SCORING_SHEET, "scoring-sheet", LAYER_FROM_OVERLAY, ScoringSheetRegion, 50, 90, SHOWN_WITH_HELP),
    surfaceLayer(LAYER_SCORING_LINE, "scoring-line", LAYER_FROM_OVERLAY, ScoringLineRegion, 324, 707,
                 SHOWN_WITH_SCORING_LINE),
    surfaceLayer(LAYER_GOAL_STRIP, "goal-strip", LAYER_FROM_OVERLAY, GoalStripRegion, 315, 695, SHOWN_WITH_GOAL_STRIP),
    surfaceLayer(LAYER_STATISTICS, "statistics", LAYER_FROM_OVERLAY, StatisticsRegion, 100, 590, SHOWN_WITH_STATISTICS),
    drawnLayer(LAYER_PANEL, "panel", SHOWN_WITH_PANEL),
};

static_assert(entriesInOrder(FrameLayers), "FrameLayers out of the order of FrameLayerId");

// The figure's eyes in frame coordinates, where the blink flood-fills.
constexpr SheetPoint frameEye(int eye)
{
    return {FrameLayers[LAYER_FIGURE].fx + FigureEyes[eye].x, FrameLayers[LAYER_FIGURE].fy + FigureEyes[eye].y};
}
