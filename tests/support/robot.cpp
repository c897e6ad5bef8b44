// The robot player. Catching comes first; the time between two arrivals goes
// to the top tile of the paddle, which is dropped where a look three tiles
// ahead (the top tile, then the two that come to the top after it: those
// under it on the paddle, then the next ones down the ramp) does most for the
// mission's goal, or thrown back when every column would spoil the bin. The look-ahead runs the game's own zwonk detection on copies of the
// bin and resolves the zwonks it finds as the game does, chains included.
#include "support/robot.h"

#include <allegro.h>
#include <cstdlib>
#include <cstring>

#include "flow/settings.h"
#include "flow/waiting_panel.h"
#include "playfield/bin_drop.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "shell/timers.h"
#include "support/sim.h"

RobotReport robotReport;

// Timing of the ramp and the controls, in ms, as the game runs them.
enum {
    PASS_MS = 61,          // one movement pass of the ramp
    PASSES_PER_JUMP = 7,   // a tile jumps at every seventh pass
    LAST_POS = 140,        // a tile above this position has left the ramp
    MOVE_MS = 131,         // the left and right keys fire after this
    DROP_MS = 181,         // the drop key
    THROW_MS = 301,        // the throw key
    CATCH_MARGIN_MS = 50,  // be under a tile this long before it leaves
    RESCUE_Y = 400,        // a falling tile above this can still be caught
};

// What a bin gains from one settling: the zwonks by line and length and what
// the goals count.
struct Gain {
    int h, v, d, h4, h5, d4, d5;
    int weight;     // the "make zwonks" count
    int vanished;   // cells removed
    int zwonker;    // after the chain multiplier
    int zwonks;
    int taxChange;  // zwonker mode: what the zwonks do to the tax
};

// What each goal kind counts towards its two targets.
enum Event { EV_NONE, EV_WEIGHT, EV_H, EV_V, EV_D, EV_VANISHED, EV_ZWONKER, EV_H4, EV_H5, EV_D4, EV_D5 };
struct GoalRow {
    int event1, event2;
};
static const GoalRow Goals[14] = {
    {EV_WEIGHT, EV_NONE}, {EV_H, EV_NONE},  {EV_V, EV_NONE},     {EV_D, EV_NONE},  {EV_VANISHED, EV_NONE},
    {EV_ZWONKER, EV_NONE}, {EV_H, EV_D},    {EV_H, EV_V},        {EV_V, EV_D},     {EV_D, EV_ZWONKER},
    {EV_H4, EV_NONE},     {EV_H5, EV_NONE}, {EV_D4, EV_NONE},    {EV_D5, EV_NONE},
};
// How much of an event one good zwonk brings: a goal step is worth one unit.
static const int EventUnit[11] = {1, 1, 1, 1, 1, 3, 20, 1, 1, 1, 1};

// Value of a goal unit, of meeting the whole goal, and the cost of a zwonk
// that does nothing for a goal of lines (it uses up tiles of the mission).
enum { UNIT_VALUE = 1000, GOAL_MET_VALUE = 5000, WASTED_ZWONK = 250 };
// Zwonker mode, where there is no goal: the value of a zwonker earned and of
// a zwonker of tax per tile.
enum { ZWONKER_VALUE = 10, TAX_VALUE = 300 };

static bool endlessGame() { return gameMode == GameMode::Zwonker || gameMode == GameMode::Maniac; }

// Promise of a line window by the tiles of one colour in it, for windows of
// three, four and five cells.
static const int WindowValue[6][6] = {
    {0}, {0}, {0}, {0, 10, 40, 0}, {0, 4, 15, 50, 0}, {0, 2, 8, 25, 70, 0},
};

// The four line directions as (column step, row step): horizontal, vertical,
// down-right, down-left.
struct LineDir { int dc, dr; };
static const LineDir Lines[4] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};

typedef int Grid[BIN_SIZE][BIN_SIZE];   // [column][row] like BinGrid

static bool isTile(int v) { return v >= 1 && v <= 899; }

// The goal as far as it is still open, set up before each plan.
struct Aim {
    int remaining[2];
    int event[2];
    int lineWeight[4];   // per direction, 0 when the goal wants no such line
    int length;          // the line length the goal wants
    bool linesOnly;      // only certain lines count: any other zwonk is wasted
    int zwonkerRate;     // tenths of zwonker the goal still needs per tile left
    int slack;           // tiles left beyond those the goal needs at least
};
static Aim aim;

static int eventAmount(int event, const Gain &g)
{
    switch (event) {
    case EV_WEIGHT: return g.weight;
    case EV_H: return g.h;
    case EV_V: return g.v;
    case EV_D: return g.d;
    case EV_VANISHED: return g.vanished;
    case EV_ZWONKER: return g.zwonker;
    case EV_H4: return g.h4;
    case EV_H5: return g.h5;
    case EV_D4: return g.d4;
    case EV_D5: return g.d5;
    default: return 0;
    }
}

// ---- The bin on paper ----

// Runs the game's detection pass on a grid, leaving the bin, the match list
// and the match count as they were (the hook may run during a resolution).
static int detectOn(const Grid g, ZwonkMatch *out)
{
    static int32_t savedBin[BIN_SIZE][BIN_SIZE];
    static MatchList savedList;
    int savedFound = game.matchesFound;
    memcpy(savedBin, BinGrid, sizeof savedBin);
    savedList = matchList;
    for (int c = 0; c < BIN_SIZE; c++)
        for (int r = 0; r < BIN_SIZE; r++)
            BinGrid[c][r] = g[c][r];
    matchList.count = 0;
    game.matchesFound = 0;
    detectZwonks();
    int n = matchList.count;
    memcpy(out, matchList.entries, n * sizeof(ZwonkMatch));
    memcpy(BinGrid, savedBin, sizeof savedBin);
    matchList = savedList;
    game.matchesFound = savedFound;
    return n;
}

static const LineDir &stepOf(Direction direction)
{
    switch (direction) {
    case Direction::Horizontal: return Lines[0];
    case Direction::Vertical: return Lines[1];
    case Direction::DownRight: return Lines[2];
    default: return Lines[3];
    }
}

// Resolves the grid as the bin settling does: detect, mark, score with the
// chain multiplier, remove and let the columns sink, until nothing is found.
static void settle(Grid g, Gain &gain)
{
    static ZwonkMatch found[MATCH_CAPACITY];
    for (int chain = 1;; chain++) {
        int n = detectOn(g, found);
        if (n == 0)
            return;
        int zwonker = 0;
        bool raised = false;
        for (int i = 0; i < n; i++) {
            const ZwonkMatch &m = found[i];
            int len = m.matchLength;
            gain.zwonks++;
            // Long zwonks lower the tax; a short one right after a drop raises it.
            if (len == 4 || len == 5) {
                gain.taxChange -= len == 4 ? 10 : 20;
            } else if (chain == 1 && !raised) {
                gain.taxChange += 5;
                raised = true;
            }
            gain.weight += len - 2;
            zwonker += ZwonkKinds[zwonkKind(m.matchDirection, len)].zwonker;
            if (m.matchDirection == Direction::Horizontal) {
                gain.h++;
                gain.h4 += len == 4;
                gain.h5 += len == 5;
            } else if (m.matchDirection == Direction::Vertical) {
                gain.v++;
            } else {
                gain.d++;
                gain.d4 += len == 4;
                gain.d5 += len == 5;
            }
            const LineDir &s = stepOf(m.matchDirection);
            for (int k = 0; k < len; k++)
                g[m.matchColumn + k * s.dc][m.matchRow + k * s.dr] += CELL_MARK;
        }
        gain.zwonker += zwonker * chain;
        for (int r = 1; r <= 5; r++) {
            for (int c = 1; c <= 5; c++) {
                if (g[c][r] <= CELL_MARK)
                    continue;
                gain.vanished++;
                for (int y = r; y >= 2; y--)
                    g[c][y] = g[c][y - 1];
                g[c][1] = CELL_EMPTY;
            }
        }
    }
}

static int lowestEmpty(const Grid g, int c)
{
    for (int r = 5; r >= 1; r--)
        if (g[c][r] == CELL_EMPTY)
            return r;
    return 0;
}

// The bin as it will be once the present resolution and the tiles in the
// air are done: marked cells gone, each flying tile on its column, settled.
// What that settling brings counts as progress already made.
static void futureBin(Grid g, Gain &pending)
{
    for (int c = 0; c < BIN_SIZE; c++) {
        for (int r = 0; r < BIN_SIZE; r++)
            g[c][r] = CELL_EMPTY;
        if (c < 1 || c > 5)
            continue;
        int to = 5;
        for (int r = 5; r >= 1; r--)
            if (isTile(BinGrid[c][r]))
                g[c][to--] = BinGrid[c][r];
    }
    for (const DropFlight &f : dropFlights) {
        int r = f.phase != 0 ? lowestEmpty(g, f.lane) : 0;
        if (r != 0)
            g[f.lane][r] = f.code;
    }
    settle(g, pending);
}

// ---- Judging a bin ----

// How much the goal gains from a settling, and what it wastes.
static int goalValue(const Gain &g, const int remaining[2])
{
    int value = 0, useful = 0;
    bool met = true;
    for (int t = 0; t < 2; t++) {
        if (aim.event[t] == EV_NONE || remaining[t] <= 0)
            continue;
        int got = eventAmount(aim.event[t], g);
        if (got > remaining[t])
            got = remaining[t];
        met = met && got >= remaining[t];
        if (aim.event[t] == EV_ZWONKER) {
            // Zwonker is worth only what it beats the pace the goal needs
            // from every tile used up.
            got = (got * 10 - aim.zwonkerRate * g.vanished) / 10;
        }
        value += got * UNIT_VALUE / EventUnit[aim.event[t]];
        useful += got > 0 ? got : 0;
    }
    if (met)
        value += GOAL_MET_VALUE;
    if (aim.linesOnly && g.zwonks > useful)
        value -= (g.zwonks - useful) * WASTED_ZWONK;
    if (gameMode == GameMode::Zwonker) {
        // Every 5 of tax is paid again on each tile to come; it cannot fall below 0.
        int change = g.taxChange < -tax() ? -tax() : g.taxChange;
        value += g.zwonker * ZWONKER_VALUE - change * TAX_VALUE;
    }
    return value;
}

// Promise of a settled bin: every window of the wanted length along a wanted
// line that holds one colour (and the joker) and empty cells only, worth more
// with more tiles in it and less with more tiles still needed beneath its
// empty cells; less the cost of a high bin, which ends the game when full.
static int promise(const Grid g)
{
    int value = 0;
    int L = aim.length;
    for (int d = 0; d < 4; d++) {
        if (aim.lineWeight[d] == 0)
            continue;
        const LineDir &s = Lines[d];
        for (int c = 1; c <= 5; c++) {
            for (int r = 1; r <= 5; r++) {
                int ec = c + (L - 1) * s.dc, er = r + (L - 1) * s.dr;
                if (ec < 1 || ec > 5 || er > 5)
                    continue;
                int colour = 0, tiles = 0, fillers = 0;
                bool clean = true;
                for (int i = 0; i < L && clean; i++) {
                    int x = c + i * s.dc, y = r + i * s.dr, v = g[x][y];
                    if (v == CELL_EMPTY) {
                        for (int below = y + 1; below <= 5 && g[x][below] == CELL_EMPTY; below++)
                            fillers += s.dc != 0;   // a vertical window's own cells stack up
                    } else {
                        tiles++;
                        if (v != TILE_JOKER) {
                            clean = colour == 0 || colour == v;
                            colour = v;
                        }
                    }
                }
                if (clean && tiles > 0 && tiles < L)
                    value += aim.lineWeight[d] * WindowValue[L][tiles] * 4 / (4 + fillers);
            }
        }
    }
    int tiles = 0;
    for (int c = 1; c <= 5; c++) {
        int h = 5 - lowestEmpty(g, c);
        tiles += h;
        value -= h * h * 2 + (h == 5 ? 30 : 0);
    }
    if (tiles > 17)
        value -= (tiles - 17) * (tiles - 17) * 40;
    return value;
}

// Tiles still to play in the mission: undealt, on the ramp, in the air, on
// the paddle and in the bin.
static int tilesLeft()
{
    int n = TileStream.supplyCount > 0 ? TileStream.supplyCount : 0;
    for (const RampSlot &s : rampSlots)
        n += s.pos != 0;
    for (const ThrowFlightRecord &f : ThrowFlight)
        n += f.phase != 0;
    for (const DropFlight &f : dropFlights)
        n += f.phase != 0;
    n += paddle.count;
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            n += isTile(BinGrid[c][r]);
    return n;
}

// Sets the aim from the goal still open once the pending settling is counted.
static void setAim(const Gain &pending)
{
    if (endlessGame()) {
        // No goal: any zwonk keeps the bin clear; the valuation of zwonker
        // mode adds what it earns and does to the tax.
        aim.event[0] = EV_WEIGHT;
        aim.event[1] = EV_NONE;
        aim.remaining[0] = 1000;
        aim.remaining[1] = 0;
        aim.length = gameMode == GameMode::Zwonker ? 4 : 3;   // lines of four lower the tax
        aim.linesOnly = false;
        aim.zwonkerRate = 0;
        for (int &w : aim.lineWeight)
            w = 3;
        aim.slack = 100;
        return;
    }
    int kind = game.goalKind >= 11 && game.goalKind <= 24 ? game.goalKind : 11;
    const GoalRow &row = Goals[kind - 11];
    aim.event[0] = row.event1;
    aim.event[1] = row.event2;
    aim.remaining[0] = game.target1 - game.progress1 - eventAmount(row.event1, pending);
    aim.remaining[1] = game.target2 - game.progress2 - eventAmount(row.event2, pending);
    aim.length = 3;
    aim.linesOnly = true;
    aim.zwonkerRate = 0;
    for (int &w : aim.lineWeight)
        w = 0;
    for (int t = 0; t < 2; t++) {
        if (aim.event[t] == EV_NONE || aim.remaining[t] <= 0)
            continue;
        int *w = aim.lineWeight;
        switch (aim.event[t]) {
        case EV_H5: aim.length = 5; w[0] = 3; break;
        case EV_H4: aim.length = 4; w[0] = 3; break;
        case EV_H: w[0] = 3; break;
        case EV_V: w[1] = 3; break;
        case EV_D5: aim.length = 5; w[2] = w[3] = 3; break;
        case EV_D4: aim.length = 4; w[2] = w[3] = 3; break;
        case EV_D: w[2] = w[3] = 3; break;
        case EV_ZWONKER: {
            // A line of three pays 20 zwonker horizontal, 10 vertical, 40
            // diagonal; only lines that beat the pace the goal needs promise.
            aim.linesOnly = false;
            aim.zwonkerRate = aim.remaining[t] * 10 / (tilesLeft() > 0 ? tilesLeft() : 1);
            static const int Pays[4] = {20, 10, 40, 40};
            for (int d = 0; d < 4; d++) {
                int profit = (Pays[d] * 10 - 3 * aim.zwonkerRate) / 30;
                if (profit > w[d])
                    w[d] = profit;
            }
            if (w[2] < 2)
                w[2] = w[3] = 2;
            break;
        }
        default:
            aim.linesOnly = false;
            for (int &x : aim.lineWeight)
                x = 3;
        }
    }
    int needed = 0;
    for (int t = 0; t < 2; t++) {
        if (aim.remaining[t] <= 0)
            continue;
        int e = aim.event[t];
        if (e == EV_VANISHED)
            needed += aim.remaining[t];
        else if (e == EV_ZWONKER)
            needed += aim.remaining[t] * 3 / 40;
        else if (e != EV_NONE)
            needed += aim.remaining[t] * (e == EV_WEIGHT ? 3 : aim.length);
    }
    aim.slack = tilesLeft() - needed;
    if (aim.lineWeight[0] + aim.lineWeight[1] + aim.lineWeight[2] == 0)
        for (int &x : aim.lineWeight)
            x = 3;   // the goal is met: keep the bin tidy
}

// ---- Planning ----

static int throwsInRow = 0;

// Zwonker mode throws only what property can pay for.
static bool canThrow(int code)
{
    return code >= 1 && code <= 19 && (gameMode != GameMode::Zwonker || property() - tax() >= 0);
}

// Set once the robot stops making zwonks: from then on it throws back every
// tile it can and keeps the others on the paddle.
static bool throwingOnly = false;

static bool roomIn(int c)
{
    for (int r = 5; r >= 1; r--)
        if (BinGrid[c][r] == CELL_EMPTY)
            return true;
    return false;
}

// Best value reachable by playing the given tiles one after another on a
// settled grid, each dropped into its best column or thrown back when that is
// allowed; what is left is judged by its promise.
static int bestSequence(const Grid base, const int *codes, int n, const int remaining[2])
{
    if (n == 0)
        return promise(base);
    int best = canThrow(codes[0]) ? bestSequence(base, codes + 1, n - 1, remaining) : -1000000;
    for (int c = 1; c <= 5; c++) {
        int r = lowestEmpty(base, c);
        if (r == 0)
            continue;
        Grid g;
        memcpy(g, base, sizeof g);
        g[c][r] = codes[0];
        Gain gain = {};
        settle(g, gain);
        int rest[2] = {remaining[0] - eventAmount(aim.event[0], gain), remaining[1] - eventAmount(aim.event[1], gain)};
        int v = goalValue(gain, remaining) + bestSequence(g, codes + 1, n - 1, rest);
        if (v > best)
            best = v;
    }
    return best;
}

struct Arrival {
    int lane, code, ms;   // lane 0: none
};
static void nextArrivals(Arrival &first, Arrival &second);

// The tiles after the top one that the plan looks at, in the order they
// come to the top: the stack below it, then the next tiles down the ramp.
enum { LOOK_AHEAD_TILES = 2 };
static int comingTiles(int codes[LOOK_AHEAD_TILES], const Arrival &next, const Arrival &after)
{
    int n = 0;
    for (int i = paddle.count - 1; i >= 1 && n < LOOK_AHEAD_TILES; i--)
        codes[n++] = paddle.items[i];
    if (n < LOOK_AHEAD_TILES && next.code != 0)
        codes[n++] = next.code;
    if (n < LOOK_AHEAD_TILES && after.code != 0)
        codes[n++] = after.code;
    return n;
}

static int valueAfter(const Grid g, const Gain &gain, const int *coming, int n)
{
    int value = goalValue(gain, aim.remaining);
    int rest[2] = {aim.remaining[0] - eventAmount(aim.event[0], gain),
                   aim.remaining[1] - eventAmount(aim.event[1], gain)};
    return value + bestSequence(g, coming, n, rest);
}

RobotMove robotPlanTop()
{
    RobotMove move = {0, false};
    if (paddle.count <= 0)
        return move;
    int code = paddle.items[paddle.count];
    Arrival next, after;
    nextArrivals(next, after);
    int nextLane = next.lane != 0 ? next.lane : paddle.lane;
    int coming[LOOK_AHEAD_TILES];
    int comingCount = comingTiles(coming, next, after);
    Grid base;
    Gain pending = {};
    futureBin(base, pending);
    setAim(pending);

    int best = -1000000;
    if (throwingOnly && !canThrow(code))
        return move;   // the tile stays on the paddle
    if (canThrow(code)) {
        // Keeping the bin as it is, at a price that grows with every throw in
        // a row, so that the robot does not juggle one tile for ever.
        Gain none = {};
        // A thrown tile comes down again, so throws cost more on a busy ramp
        // and with a loaded paddle.
        int onRamp = 0;
        for (const RampSlot &s : rampSlots)
            onRamp += s.pos != 0;
        best = valueAfter(base, none, coming, comingCount) - 10 - 25 * throwsInRow - 15 * (onRamp > 3 ? onRamp - 3 : 0) -
               20 * paddle.count;
        if (gameMode == GameMode::Zwonker)
            best -= tax() * ZWONKER_VALUE;   // a throw pays the tax and brings nothing
        move.throwBack = true;
        if (throwingOnly)
            return move;
    }
    int tileCost = 15 + 300 / (aim.slack > 1 ? aim.slack : 1);
    for (int c = 1; c <= 5; c++) {
        int r = lowestEmpty(base, c);
        if (r == 0 || !roomIn(c))
            continue;
        Grid g;
        memcpy(g, base, sizeof g);
        g[c][r] = code;
        Gain gain = {};
        settle(g, gain);
        // Near the paddle, and with a loaded paddle near the next arriving tile.
        int v = valueAfter(g, gain, coming, comingCount) - tileCost - 3 * abs(c - paddle.lane) -
                8 * paddle.count * abs(c - nextLane);
        if (v > best) {
            best = v;
            move.column = c;
            move.throwBack = false;
        }
    }
    return move;
}

// ---- The ramp ----

// Movement passes until the tile in this slot leaves the ramp.
static int passesUntilOff(const RampSlot &s)
{
    int jumps = 0;
    for (int pos = s.pos; pos <= LAST_POS; pos = (int)(pos + (pos / 10.0 + 5.5)))
        jumps++;
    return (jumps - 1) * PASSES_PER_JUMP + (PASSES_PER_JUMP - s.frame);
}

// The two tiles that leave the ramp first, soonest first.
static void nextArrivals(Arrival &first, Arrival &second)
{
    first = second = Arrival{0, 0, 0};
    int toPass = stepTimer <= 60 ? 61 - stepTimer : 1;
    for (const RampSlot &s : rampSlots) {
        if (s.pos == 0)
            continue;
        Arrival a = {s.lane, s.code, (passesUntilOff(s) - 1) * PASS_MS + toPass};
        if (first.lane == 0 || a.ms < first.ms) {
            second = first;
            first = a;
        } else if (second.lane == 0 || a.ms < second.ms) {
            second = a;
        }
    }
}

static int nextRampLane()
{
    Arrival a, b;
    nextArrivals(a, b);
    return a.lane * 1000 + a.code;
}

// ---- The keys ----

static bool catching = true;
static RobotWatcher watcher = nullptr;
static int heldKey = 0;

static int bound(int action) { return keyBindings.keys[action]; }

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
        return bound(KEY_ACTION_RIGHT);
    if (lane < paddle.lane)
        return bound(KEY_ACTION_LEFT);
    return 0;
}

// Time until the paddle stands in a lane, from the present inputTimer.
static int moveMs(int from, int to)
{
    int lanes = abs(from - to);
    if (lanes == 0)
        return 0;
    int first = MOVE_MS - inputTimer;
    return (first > 0 ? first : 0) + (lanes - 1) * MOVE_MS;
}

// Time to carry out a move and then stand in the given lane.
static int moveThenGo(const RobotMove &m, int lane)
{
    int at = m.throwBack ? paddle.lane : m.column;
    int threshold = m.throwBack ? THROW_MS : DROP_MS;
    int t = moveMs(paddle.lane, at);
    if (t > 0 || at != paddle.lane)
        t += threshold;
    else
        t = threshold - inputTimer > 0 ? threshold - inputTimer : 0;
    return t + abs(at - lane) * MOVE_MS;
}

static int moveKey(const RobotMove &m)
{
    if (m.throwBack)
        return bound(KEY_ACTION_THROW);
    return m.column == paddle.lane ? bound(KEY_ACTION_DROP) : keyTowards(m.column);
}

// A tile that fell past the paddle and can still be caught: its lane, or 0.
static int rescueLane()
{
    for (const MissedFlightRecord &f : MissedFlight)
        if (f.speed != 0 && f.counted == 0 && f.y <= RESCUE_Y)
            return f.lane;
    return 0;
}

// The plan for the top tile is made again only when something it depends on
// has changed.
static unsigned planKey()
{
    unsigned h = 2166136261u;
    auto mix = [&h](int v) { h = (h ^ (unsigned)v) * 16777619u; };
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            mix(BinGrid[c][r]);
    for (int i = 1; i <= paddle.count; i++)
        mix(paddle.items[i]);
    mix(paddle.count);
    mix(paddle.lane);
    for (const DropFlight &f : dropFlights)
        mix(f.phase != 0 ? f.lane * 1000 + f.code : 0);
    mix(game.missionNumber);
    mix(game.progress1);
    mix(game.progress2);
    mix(throwsInRow);
    mix(nextRampLane());
    return h;
}

static RobotMove plannedMove()
{
    static unsigned lastKey = 0;
    static RobotMove last = {0, false};
    unsigned k = planKey();
    if (k != lastKey) {
        last = robotPlanTop();
        lastKey = k;
    }
    return last;
}

// Decides which key to hold on this tick: save a falling tile; carry out the
// plan for the top tile when that leaves time to be under the next arriving
// tile; otherwise wait under that tile, hurrying the ramp when the tile after
// it leaves time enough to get there.
static int chooseKey()
{
    int rescue = rescueLane();
    if (rescue != 0 && paddle.count < paddle.capacity)
        return keyTowards(rescue);

    Arrival next, after;
    nextArrivals(next, after);
    RobotMove move = plannedMove();
    bool hasMove = move.throwBack || move.column != 0;
    bool full = paddle.count >= paddle.capacity;
    if (hasMove && (full || next.lane == 0 || moveThenGo(move, next.lane) + CATCH_MARGIN_MS <= next.ms))
        return moveKey(move);
    bool idle = paddle.count == 0 && rescue == 0;
    // The endless modes are not hurried: more tiles only cost more tax.
    if (endlessGame())
        idle = false;
    if (next.lane == 0)
        return idle && TileStream.supplyCount > 0 ? bound(KEY_ACTION_ACCEL) : 0;
    if (next.lane != paddle.lane)
        return keyTowards(next.lane);
    bool roomAfter = after.lane == 0 || after.ms - next.ms >= abs(after.lane - next.lane) * MOVE_MS + 250;
    return idle && roomAfter ? bound(KEY_ACTION_ACCEL) : 0;
}

// ---- What the robot saw ----

static int lastMission = 0;
static int lastFalls = 0;
static int lastCount = 0;
static bool sawEmptyAllowance = false;
static bool sawFullBin = false;
static bool sawNoTiles = false;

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
    if (endlessGame()) {
        int falls = game.statistics.counter[STAT_FALLS];
        robotReport.falls += falls > lastFalls ? falls - lastFalls : 0;
        lastFalls = falls;
        robotReport.drops += paddle.count < lastCount && heldKey == bound(KEY_ACTION_DROP);
        robotReport.throws += paddle.count < lastCount && heldKey == bound(KEY_ACTION_THROW);
        lastCount = paddle.count;
        return;
    }
    // Mission 0: the mode is chosen, the game not yet prepared.
    if (gameMode != GameMode::Mission || game.missionNumber == 0)
        return;
    bool emptyAllowance = allowedMisses() == 0;
    bool fullBin = binFilled();
    bool noTiles = rampDrained && game.noTileCountdown == 0 && !isBonusMission(game.missionNumber);
    robotReport.lostByMisses += emptyAllowance && !sawEmptyAllowance;
    robotReport.lostByFullBin += fullBin && !sawFullBin;
    robotReport.lostByNoTiles += noTiles && !sawNoTiles;
    int falls = game.statistics.counter[STAT_FALLS];
    if (falls > lastFalls)
        robotReport.falls += falls - lastFalls;
    lastFalls = falls;
    if (lastMission == 0 || game.missionNumber < lastMission || (sawEmptyAllowance && !emptyAllowance) ||
        (sawFullBin && !fullBin))
        robotReport.gamesStarted++;
    if (game.missionNumber > robotReport.highestMission)
        robotReport.highestMission = game.missionNumber;
    if (paddle.count < lastCount && heldKey == bound(KEY_ACTION_DROP)) {
        robotReport.drops++;
        throwsInRow = 0;
    }
    if (paddle.count < lastCount && heldKey == bound(KEY_ACTION_THROW)) {
        robotReport.throws++;
        throwsInRow++;
    }
    lastCount = paddle.count;
    lastMission = game.missionNumber;
    sawEmptyAllowance = emptyAllowance;
    sawFullBin = fullBin;
    sawNoTiles = noTiles;
}

// A game or mission whose stream has been started and has dealt nothing yet
// (a mission's supply is still full, an endless stream has counted no tile),
// with nothing in play: its waiting panel may be up, which a key sends away
// (in the first seconds of play, before the first tile comes, a key does
// nothing). So the robot taps Enter every few hundred milliseconds then.
enum { START_TAP_EVERY_MS = 300, START_TAP_HOLD_MS = 20 };

static bool missionNotBegun()
{
    bool nothingDealt = gameMode == GameMode::Mission ? TileStream.supplyCount == game.missionTiles
                        : gameMode == GameMode::Zwonker || gameMode == GameMode::Maniac ? TileStream.supplyCount == 0
                                                                                          : false;
    if (!nothingDealt || paddle.count != 0)
        return false;
    for (const RampSlot &slot : rampSlots)
        if (slot.pos != 0)
            return false;
    return true;
}

static void tapToStart()
{
    static long lastTap = 0;
    if (lastTap > simNow)
        lastTap = 0;   // a new simulated run
    if (!waitingPanelShown || !missionNotBegun() || simNow - lastTap < START_TAP_EVERY_MS)
        return;
    lastTap = simNow;
    simPressAt(simNow + 1, KEY_ENTER);
    simReleaseAt(simNow + 1 + START_TAP_HOLD_MS, KEY_ENTER);
}

static void tick()
{
    observe();
    tapToStart();
    if (catching)
        hold(gameMode == GameMode::Mission || endlessGame() ? chooseKey() : 0);
    if (watcher != nullptr)
        watcher();
}

void robotStart(bool catchTiles)
{
    robotReport = RobotReport{};
    catching = catchTiles;
    throwingOnly = false;
    watcher = nullptr;
    heldKey = 0;
    throwsInRow = 0;
    lastMission = 0;
    lastFalls = 0;
    lastCount = 0;
    sawEmptyAllowance = false;
    sawFullBin = false;
    sawNoTiles = false;
    simSetTickHook(tick);
}

void robotStop()
{
    hold(0);
    simSetTickHook(nullptr);
    watcher = nullptr;
}

void robotHandsOff()
{
    catching = false;
    hold(0);
}

void robotStopZwonking()
{
    throwingOnly = true;
}

void robotSetWatcher(RobotWatcher w)
{
    watcher = std::move(w);
}
