// The robot player: catching comes first, dropping fills the time between.
#include "support/robot.h"

#include <allegro.h>
#include <cstdlib>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "support/sim.h"

RobotReport robotReport;

static bool catching = true;
static RobotWatcher watcher = nullptr;
static int heldKey = 0;
static int lastMission = 0;
static bool sawEmptyAllowance = false;
static bool sawFullBin = false;

// Timing of the ramp and the controls, in ms, as the robot estimates it.
enum {
    PASS_MS = 62,          // one movement pass of the ramp
    PASSES_PER_JUMP = 7,   // a tile jumps every seventh pass
    MOVE_MS = 131,         // one lane of paddle movement
    DROP_MS = 200,         // the wait before a drop fires
    SAFETY_MS = 350,
};

// Goal kinds and the lines they want: bit 0 horizontal, 1 vertical, 2 diagonal.
enum { WANT_H = 1, WANT_V = 2, WANT_D = 4, WANT_ANY = 7 };
static int wantedLines(int goalKind)
{
    switch (goalKind) {
    case 12: case 21: case 22: return WANT_H;
    case 13: return WANT_V;
    case 14: case 23: case 24: return WANT_D;
    case 17: return WANT_H | WANT_D;
    case 18: return WANT_H | WANT_V;
    case 19: return WANT_V | WANT_D;
    case 20: return WANT_D;
    default: return WANT_ANY;
    }
}

// The four line directions as (column step, row step) with their want bit.
struct LineDir { int dc, dr, bit; };
static const LineDir Lines[4] = {{1, 0, WANT_H}, {0, 1, WANT_V}, {1, 1, WANT_D}, {1, -1, WANT_D}};

static bool isTile(int v) { return v >= 1 && v <= 899; }
static bool sameColour(int a, int b) { return isTile(a) && isTile(b) && (a == b || a == TILE_JOKER || b == TILE_JOKER); }
static bool inBin(int c, int r) { return c >= 1 && c <= 5 && r >= 1 && r <= 5; }

static int lowestEmptyRow(int c)
{
    for (int r = 5; r >= 1; r--)
        if (BinGrid[c][r] == CELL_EMPTY)
            return r;
    return 0;
}

// Length of the line of one colour through (c, r) in a direction, with the
// cell itself holding the given code.
static int runThrough(int grid[7][7], int c, int r, const LineDir &d)
{
    int n = 1;
    for (int s = -1; s <= 1; s += 2) {
        int x = c + s * d.dc, y = r + s * d.dr;
        while (inBin(x, y) && sameColour(grid[x][y], grid[c][r])) {
            n++;
            x += s * d.dc;
            y += s * d.dr;
        }
    }
    return n;
}

// Promise of a bin: every window of three cells along a wanted line that holds
// one colour and empty cells only counts, more with more tiles in it and with
// empty cells that the next drop into their column would fill.
static int promise(int grid[7][7], int wanted)
{
    int value = 0;
    for (const LineDir &d : Lines) {
        if (!(d.bit & wanted))
            continue;
        for (int c = 1; c <= 5; c++) {
            for (int r = 1; r <= 5; r++) {
                int ec = c + 2 * d.dc, er = r + 2 * d.dr;
                if (!inBin(ec, er))
                    continue;
                int colour = 0, tiles = 0, ready = 0;
                bool clean = true;
                for (int i = 0; i < 3 && clean; i++) {
                    int x = c + i * d.dc, y = r + i * d.dr, v = grid[x][y];
                    if (v == CELL_EMPTY) {
                        bool supported = y == 5 || grid[x][y + 1] != CELL_EMPTY;
                        ready += supported ? 1 : 0;
                    } else if (!isTile(v)) {
                        clean = false;
                    } else {
                        tiles++;
                        if (v != TILE_JOKER) {
                            if (colour != 0 && colour != v)
                                clean = false;
                            colour = v;
                        }
                    }
                }
                if (clean && tiles > 0)
                    value += tiles * tiles * 4 + ready * tiles * 3;
            }
        }
    }
    return value;
}

// How good it is to drop a tile of this colour into column c.
static int columnValue(int c, int colour, int wanted)
{
    int r = lowestEmptyRow(c);
    if (r == 0)
        return -100000;
    int grid[7][7];
    for (int x = 0; x < 7; x++)
        for (int y = 0; y < 7; y++)
            grid[x][y] = BinGrid[x][y];
    grid[c][r] = colour;
    int value = promise(grid, wanted);
    for (const LineDir &d : Lines) {
        if (runThrough(grid, c, r, d) >= 3)
            value += (d.bit & wanted) ? 1000 : -20;
    }
    // Covering another colour spoils a vertical.
    if ((wanted & WANT_V) && r < 5 && isTile(grid[c][r + 1]) && !sameColour(grid[c][r + 1], colour))
        value -= 40;
    // Keep away from the top: a full bin ends the game.
    int height = 6 - r;
    value -= height * height * 3;
    if (r == 1)
        value -= 300;
    return value - 4 * abs(c - paddle.lane);
}

int robotChooseColumn(int code)
{
    int wanted = wantedLines(game.goalKind);
    int best = 0, bestValue = 0;
    int firstColour = code, lastColour = code;
    if (code == TILE_JOKER) {
        firstColour = 1;
        lastColour = game.missionColours > 0 ? game.missionColours : 11;
    }
    for (int c = 1; c <= 5; c++) {
        for (int colour = firstColour; colour <= lastColour; colour++) {
            int v = columnValue(c, colour, wanted);
            if (lowestEmptyRow(c) != 0 && (best == 0 || v > bestValue)) {
                best = c;
                bestValue = v;
            }
        }
    }
    return best;
}

// Milliseconds until the tile in slot i leaves the ramp.
static int msUntilOff(const RampSlot &s)
{
    int jumps = 0;
    for (int pos = s.pos; pos <= 140; pos = (int)(pos + (pos / 10.0 + 5.5)))
        jumps++;
    return ((jumps - 1) * PASSES_PER_JUMP + (PASSES_PER_JUMP - s.frame)) * PASS_MS;
}

// The tile that will leave the ramp first: its slot, or -1 for none.
static int nextArrival()
{
    int best = -1, bestMs = 0;
    for (int i = 0; i < RAMP_SLOTS; i++) {
        if (rampSlots[i].pos == 0)
            continue;
        int ms = msUntilOff(rampSlots[i]);
        if (best < 0 || ms < bestMs) {
            best = i;
            bestMs = ms;
        }
    }
    return best;
}

static bool binQuiet()
{
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            if (BinGrid[c][r] >= CELL_RESERVED)
                return false;
    return true;
}

static void hold(int scancode)
{
    if (heldKey == scancode)
        return;
    if (heldKey != 0)
        simSetKey(heldKey, 0);
    heldKey = scancode;
    if (scancode != 0)
        simSetKey(scancode, 1);
}

static int keyTowards(int lane)
{
    if (lane > paddle.lane)
        return keyBindings.keys[KEY_ACTION_RIGHT];
    if (lane < paddle.lane)
        return keyBindings.keys[KEY_ACTION_LEFT];
    return 0;
}

static int lanesBetween(int a, int b)
{
    return abs(a - b);
}

// Decides which key to hold on this tick: go under the next arriving tile
// when there is no time for a drop first; otherwise drop the top tile where it
// does most for the goal, once the bin has settled.
static int chooseKey()
{
    int dropColumn = paddle.count > 0 ? robotChooseColumn(paddle.items[paddle.count]) : 0;
    bool canDrop = dropColumn != 0 && binQuiet();
    int next = nextArrival();
    if (next >= 0 && paddle.count < paddle.capacity) {
        const RampSlot &s = rampSlots[next];
        int viaDrop = (lanesBetween(paddle.lane, dropColumn) + lanesBetween(dropColumn, s.lane)) * MOVE_MS + DROP_MS +
                      SAFETY_MS;
        if (!canDrop || msUntilOff(s) < viaDrop)
            return keyTowards(s.lane);
    }
    if (!canDrop)
        return 0;
    return dropColumn == paddle.lane ? keyBindings.keys[KEY_ACTION_DROP] : keyTowards(dropColumn);
}

static bool binFilled()
{
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            if (!isTile(BinGrid[c][r]))
                return false;
    return true;
}

// Keeps the report. A new game shows as the mission number going back, or
// as the lights or the bin coming back after the game was lost by them.
static void observe()
{
    if (gameMode != Mission)
        return;
    bool emptyAllowance = dropAllowance(ALLOWANCE_QUERY) == 0;
    bool fullBin = binFilled();
    if (emptyAllowance && !sawEmptyAllowance)
        robotReport.lostByMisses++;
    if (lastMission == 0 || game.missionNumber < lastMission || (sawEmptyAllowance && !emptyAllowance) ||
        (sawFullBin && !fullBin))
        robotReport.gamesStarted++;
    if (game.missionNumber > robotReport.highestMission)
        robotReport.highestMission = game.missionNumber;
    lastMission = game.missionNumber;
    sawEmptyAllowance = emptyAllowance;
    sawFullBin = fullBin;
}

static void tick()
{
    observe();
    if (catching) {
        int key = chooseKey();
        if (key == keyBindings.keys[KEY_ACTION_DROP] && heldKey != key)
            robotReport.drops++;
        hold(key);
    }
    if (watcher != nullptr)
        watcher();
}

void robotStart(bool catchTiles)
{
    robotReport = RobotReport{0, 0, 0, 0};
    catching = catchTiles;
    watcher = nullptr;
    heldKey = 0;
    lastMission = 0;
    sawEmptyAllowance = false;
    sawFullBin = false;
    simSetTickHook(tick);
}

void robotStop()
{
    hold(0);
    simSetTickHook(nullptr);
    watcher = nullptr;
}

void robotSetWatcher(RobotWatcher w)
{
    watcher = w;
}
