// Drop flights into the bin: the tile tosses up from the paddle, turns over and
// falls into its column; on landing the bin settles, zwonk pass after zwonk
// pass, until nothing more is found.
#include "playfield/playfield.h"
#include "playfield/bin_drop.h"

#include <allegro.h>
#include <cstdlib>

#include "flow/settings.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/platform.h"
#include "shell/sheet_regions.h"

enum { DROP_START_Y = 300, DROP_SPEED = 525 };   // speed in pixels per second
enum { LANDING_FREQUENCY = 1000 };

// Stages 1-7: while the condition on y holds the tile moves by d (up for
// the rise, down for the fall), otherwise the stage hands over to the next.
struct DropStage {
    int limit;
    int below;      // 1: stage runs while y <= limit; 0: while y > limit
    int direction;  // -1 up, +1 down
    int nextFrame;
};
static const DropStage DropStages[8] = {
    {0, 0, 0, 0},
    {290, 0, -1, 3},
    {280, 0, -1, 4},
    {260, 0, -1, 5},
    {240, 0, -1, 6},
    {229, 1, +1, 7},
    {219, 1, +1, 8},
    {329, 1, +1, 8},
};

DropFlight dropFlights[DROP_FLIGHTS];

static inline bool freeCell(int v) { return v == CELL_EMPTY || v == CELL_RESERVED; }

bool startDropFlight(int lane, int code, int row)
{
    if (lane < 1 || lane > BIN_COLUMNS || row < 1 || row > BIN_ROWS)
        return false;
    for (DropFlight &f : dropFlights) {
        if (f.phase != 0)
            continue;
        f.lane = lane;
        f.code = code;
        f.y = DROP_START_Y;
        f.frame = 2;
        f.phase = 1;
        f.row = row;
        BinGrid[lane][row] = CELL_RESERVED;
        return true;
    }
    return false;   // all records busy: the tile stays on the paddle
}

void clearDropFlights()
{
    for (DropFlight &f : dropFlights)
        f.phase = 0;
}

// The lowest cell of the column not held by a tile; the row stays when the
// column has none.
static void reaim(DropFlight &f)
{
    for (int r = 5; r >= 1; r--) {
        if (freeCell(BinGrid[f.lane][r])) {
            f.row = r;
            BinGrid[f.lane][r] = CELL_RESERVED;
            return;
        }
    }
}

static void applyStages(DropFlight &f, int d)
{
    for (int p = 1; p <= 7; p++) {
        if (f.phase != p)
            continue;
        const DropStage &s = DropStages[p];
        bool moving = s.below ? f.y <= s.limit : f.y > s.limit;
        if (moving) {
            f.y += s.direction * d;
        } else {
            f.frame = s.nextFrame;
            f.phase = p + 1;
        }
    }
}

// Falls pixel by pixel, at most d pixels; returns true when it landed.
static bool fallIntoCell(DropFlight &f, int d)
{
    for (int i = 0; i < d; i++) {
        if (f.y >= BinCellY[f.lane][f.row]) {
            // A column filled behind the flight's back keeps its tiles; the
            // dropped tile is then lost rather than written over one.
            if (freeCell(BinGrid[f.lane][f.row]))
                BinGrid[f.lane][f.row] = f.code;
            f.phase = 0;
            playSample(OBJ_SAMPLE_BIN_LAND, volumeScale(settings.drop), EFFECT_PAN, LANDING_FREQUENCY, 0);
            return true;
        }
        f.y++;
    }
    return false;
}

static void drawFlight(const DropFlight &f)
{
    int code = f.code == TILE_JOKER ? jokerLook(JOKER_LOOKS) : f.code;
    masked_blit(assets.TileSurface, assets.ComposeBuffer, tileColumnX(code, f.code == TILE_JOKER),
                TileFrameSize * (f.frame - 1), BinCellX[f.lane][1], f.y, TileFrameSize, TileFrameSize);
}

// Detection and resolution until a pass finds nothing. Never nested: a
// resolution keeps matchesFound non-zero while its pause composes frames.
static void settleBin()
{
    game.chainMultiplier = 1;
    for (;;) {
        game.matchesFound = 0;
        detectZwonks();
        if (game.matchesFound == 0)
            break;
        resolveZwonks(0);
        game.chainMultiplier++;
    }
    settlingEnded();
}

// Once a flight has landed, landed stays set for the rest of the walk, so the
// bin is settled again after every later flight of this call: one of them
// that lands too is settled after its landing, and for the others the pass
// over the settled bin finds nothing. A landing inside a resolution's pause
// (a nested call, matchesFound non-zero) is left to that resolution's next
// detection pass, which covers the whole bin.
void stepDropFlights()
{
    int d = DROP_SPEED / framesPerSecond();
    bool landed = false;
    for (DropFlight &f : dropFlights) {
        if (f.phase == 0)
            continue;
        reaim(f);
        applyStages(f, d);
        if (f.phase == 8 && fallIntoCell(f, d))
            landed = true;
        drawFlight(f);
        if (game.matchesFound == 0 && landed)
            settleBin();
    }
}
