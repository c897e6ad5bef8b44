// The scoring demonstration: the nine zwonk kinds one after another in the
// real bin, each with its name and worth in the panel below the bin, found
// and made to vanish by the game's own detection and resolution, silently,
// so that score, zwonker, statistics and mission state stay as they were.
#include <cstdint>
#include <cstdlib>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

namespace {

// One cell of the bin: column 1-5 from the left, row 1-5 from the top.
// (0, 0) places nothing.
struct DemoCell {
    int8_t column;
    int8_t row;
};

enum { DEMO_KINDS = 9, DEMO_CELLS = 5 };

// The tiles of each kind, in the order of the scoring table: horizontal 3,
// 4, 5; vertical 3, 4, 5; diagonal 3, 4, 5.
const DemoCell DemoCells[DEMO_KINDS][DEMO_CELLS] = {
    {{2, 5}, {3, 5}, {4, 5}, {0, 0}, {0, 0}},
    {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {0, 0}},
    {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}},
    {{3, 5}, {3, 4}, {3, 3}, {0, 0}, {0, 0}},
    {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {0, 0}},
    {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}},
    {{2, 5}, {3, 4}, {4, 3}, {0, 0}, {0, 0}},
    {{2, 5}, {3, 4}, {4, 3}, {5, 2}, {0, 0}},
    {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}},
};

// The panel: opened at the centre, then moved below the bin.
enum { DEMO_BOX_W = 390, DEMO_BOX_H = 130, DEMO_BOX_X = 280, DEMO_BOX_Y = 260, DEMO_BELOW_BIN_Y = 670 };

// Milliseconds of each step.
enum {
    DEMO_ZOOM_IN_MS = 600,
    DEMO_AFTER_ZOOM_MS = 200,
    DEMO_MOVE_MS = 600,
    DEMO_BEFORE_FIRST_MS = 500,
    DEMO_TRANSITION_MS = 800,
    DEMO_SHOW_MS = 1000,
    DEMO_ZOOM_OUT_MS = 800
};

// The resolution marks, pauses and removes, and scores nothing.
const int SILENT = 1;

// A tile colour for each direction: 1-11, never the bonus tile or the joker.
enum { DEMO_COLOURS = 11 };

// The first kind of each direction: it closes the panel horizontally and
// takes a new colour; the other kinds close it vertically.
bool startsDirection(int kind)
{
    return kind % 3 == 0;
}

void placeKind(int kind, int colour)
{
    for (const DemoCell &cell : DemoCells[kind])
        if (cell.column != 0 && cell.row != 0)
            BinGrid[cell.column][cell.row] = colour;
}

}  // namespace

void scoringDemo()
{
    clearKeyBuffer();
    openPanel(DEMO_BOX_W, DEMO_BOX_H, DEMO_BOX_X, DEMO_BOX_Y, PanelType::ScoringTitle, 0);
    zoomPanelOpen(DEMO_ZOOM_IN_MS);
    waitMs(DEMO_AFTER_ZOOM_MS, FrameKind::GameWithPanel);
    movePanel(DEMO_BOX_X, DEMO_BELOW_BIN_Y, DEMO_MOVE_MS);
    setPanelPosition(DEMO_BOX_X, DEMO_BELOW_BIN_Y);
    waitMs(DEMO_BEFORE_FIRST_MS, FrameKind::GameWithPanel);

    int colour = 0;
    for (int kind = 0; kind < DEMO_KINDS && !keyPressed(); kind++) {
        clearBin();
        int motion = PANEL_CLOSE_VERTICALLY;
        if (startsDirection(kind)) {
            motion = PANEL_CLOSE_HORIZONTALLY;
            colour = rand() % DEMO_COLOURS + 1;
        }
        animatePanel(DEMO_TRANSITION_MS, motion);
        placeKind(kind, colour);
        renderPanel(PanelType::ScoringLine, kind);
        animatePanel(DEMO_TRANSITION_MS, -motion);   // opens the way it closed
        waitMs(DEMO_SHOW_MS, FrameKind::GameWithPanel);
        if (keyPressed())
            break;   // before the zwonk vanishes; the key stays for the menu
        // The settling of a game starts no pass of its own while matchesFound
        // is non-zero; it is 0 again once the zwonk is gone.
        game.matchesFound = 0;
        detectZwonks();
        resolveZwonks(SILENT);
        game.matchesFound = 0;
    }

    clearBin();
    zoomPanelShut(DEMO_ZOOM_OUT_MS);
}
