// The tile stream: deals tiles onto the ramp, moves them down their lanes in
// growing jumps and hands them to the paddle at the bottom.
#include "playfield/playfield.h"

#include <cstdio>

#include <allegro.h>

#include "flow/settings.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/number_text.h"
#include "shell/palette.h"
#include "shell/platform.h"
#include "shell/timers.h"

// Sideways lean per lane, in proportion to the position: the outer lanes lean
// outward more than the lanes themselves widen.
static const int laneSpread[LANE_COUNT + 1] = {0, -70, -50, -35, -20, -5};

enum {
    ShuffleSwapLimit = 5000,
    SpawnSlotStep = 10,
    LastSpawnSlot = 200,
    RampBottom = 140,
    ReinsertPosition = 32,
    ReinsertSearch = SpawnSlotStep - 1,   // the slots kept between two dealt slots
    MovementPassMs = STEP_TIMER_PASS_MS,
    ClickFrequency = 2000   // the ramp click's playback rate
};

TileStreamRecord TileStream;

static bool endlessMode()
{
    return gameMode == GameMode::Zwonker || gameMode == GameMode::Maniac;
}

// The tiles-left counter in its region of the overlay.
static void drawTilesLeft(int value, bool highlight)
{
    BITMAP *overlay = assets.OverlaySurface;
    const SurfaceRegion &r = TilesLeftRegion;
    int colour = (value <= 5 && highlight && gameMode == GameMode::Mission) ? COLOUR_TILES_LEFT_LOW : COLOUR_TILES_LEFT;
    rectfill(overlay, r.x, r.y, r.x + r.w, r.y + r.h, COLOUR_TRANSPARENT);
    // The digits' ink lies 5 rows below the top of their text box.
    drawNumberCentred(overlay, assets.TextFont, value, r.x + r.w / 2, r.y - 5, colour, -1);
}

// Every colour 1..C gets (N + C) / C tiles; the deck is then shuffled in five
// passes of random swaps.
static void buildDeck(int32_t *deck)
{
    int n = game.missionTiles;
    int c = game.missionColours;
    if (c < 1 || n < 0)
        return;   // no mission loaded: nothing to deal from
    int per = (n + c) / c;
    int total = 0;
    for (int k = 1; k <= c; k++)
        for (int j = 0; j < per && total < TILE_DECK_SIZE; j++)
            deck[total++] = k;
    int swaps = 0;
    for (int pass = 0; pass < 5; pass++) {
        for (int i = 0; i < total; i++) {
            if (swaps >= ShuffleSwapLimit)
                return;
            int j = rand() % total;
            int t = deck[i];
            deck[i] = deck[j];
            deck[j] = t;
            swaps++;
        }
    }
}

static void start()
{
    TileStreamRecord &s = TileStream;
    if (endlessMode()) {
        s.intervalMargin = 3.0f;
        s.spawnInterval = 40.0f;
        s.supplyCount = 0;
        s.colourCount = 3;
    } else {
        s.spawnInterval = 35.0f;
        buildDeck(s.TileDeck);
        s.supplyCount = game.missionTiles;
    }
    // Not drained before the first movement pass: a game that ended with an
    // empty ramp would otherwise end the next one on its first check.
    bool inUse = false;
    for (const RampSlot &slot : rampSlots)
        inUse |= slot.pos != 0;
    rampDrained = gameMode == GameMode::Mission && s.supplyCount == 0 && !inUse;
    drawTilesLeft(s.supplyCount, false);
}

static void clearStream()
{
    for (RampSlot &slot : rampSlots)
        slot.pos = 0;
    JokerState = JOKER_NONE;
    game.bonusTileRequested = 0;
    TileStream.spawnCursor = 0;
}

static int countDown()
{
    drawTilesLeft(TileStream.supplyCount, false);
    TileStream.supplyCount--;
    return TileStream.supplyCount >= 0 ? TileStream.supplyCount : -1;
}

// The slot after the given one, wrapping from the last slot to 1.
static int followingSlot(int slot)
{
    return slot + 1 > RAMP_SLOTS - 1 ? 1 : slot + 1;
}

// A thrown-back tile takes the first free slot of the nine after the cursor,
// so it never wipes a tile still on the ramp; only when all nine are in use
// does it take the one right after the cursor.
static void reinsert(int op)
{
    int lane = op / 64;
    int tile = op - 64 * lane;
    int chosen = followingSlot(TileStream.reinsertCursor);
    for (int i = 0, s = chosen; i < ReinsertSearch; i++, s = followingSlot(s))
        if (rampSlots[s].pos == 0) {
            chosen = s;
            break;
        }
    TileStream.reinsertCursor = chosen;
    RampSlot &slot = rampSlots[TileStream.reinsertCursor];
    slot.frame = 5;
    slot.lane = lane;
    slot.code = tile;
    slot.pos = ReinsertPosition;
}

// Endless modes: the interval swings down by one per tile to just under the
// floor plus margin, back up to 28, and down again, the margin shrinking.
static void shortenEndlessInterval()
{
    TileStreamRecord &s = TileStream;
    s.spawnInterval -= s.intervalDelta;
    if (s.intervalFloor + s.intervalMargin > s.spawnInterval) {
        s.intervalMargin -= 0.5f;
        if (s.intervalMargin < 0.0f)
            s.intervalMargin = 0.0f;
        s.intervalDelta = -s.intervalDelta;
    }
    if (s.spawnInterval > 27.0f && s.intervalDelta < 0)
        s.intervalDelta = -s.intervalDelta;
}

static int endlessCode()
{
    TileStreamRecord &s = TileStream;
    s.supplyCount++;
    if (gameMode == GameMode::Zwonker && s.supplyCount % 40 == 0 && s.colourCount < 11)
        s.colourCount++;
    if (gameMode == GameMode::Maniac && s.supplyCount % 30 == 0) {
        s.colourCount++;
        if (s.colourCount > 11)
            s.colourCount = 11;
        else
            colourAdded(ProgressEvent::ColourAdded);
    }
    int code;
    int tries = 0;
    do {
        tries++;
        if ((rand() % 60) % 4 == 0 && rand() % 3 == 0 && JokerState == JOKER_NONE && s.colourCount > 3) {
            code = TILE_JOKER;
            JokerState = JOKER_IN_PLAY;
        } else {
            code = rand() % s.colourCount + 1;
        }
    } while (code == s.lastCode && tries < 3);
    s.lastCode = code;
    return code;
}

// Deals the next tile into the slot at the spawn cursor.
static void dealTile()
{
    TileStreamRecord &s = TileStream;
    RampSlot &slot = rampSlots[s.spawnCursor];

    if (endlessMode())
        shortenEndlessInterval();
    else
        s.spawnInterval -= 20.0f / (float)game.missionTiles;

    slot.frame = rand() % 5 + 1;

    int lane = rand() % LANE_COUNT + 1;
    for (int draws = 1; lane == s.lastLane && draws < 3; draws++)
        lane = rand() % LANE_COUNT + 1;
    slot.lane = lane;
    s.lastLane = lane;

    int code = 0;
    if (game.bonusTileRequested == 1) {
        code = TILE_BONUS;
        game.bonusTileRequested = 0;
    } else if (gameMode == GameMode::Mission && s.supplyCount >= 1 && s.supplyCount <= TILE_DECK_SIZE) {
        // Only the mission deck is dealt from; the endless modes choose below.
        code = s.TileDeck[s.supplyCount - 1];
    }
    slot.pos = 1;

    int r = rand() % (105 - game.missionNumber);
    if (gameMode == GameMode::Mission && (r == 1 || r == 10 || r == 11) && JokerState == JOKER_NONE &&
        !isBonusMission(game.missionNumber)) {
        code = TILE_JOKER;
        JokerState = JOKER_IN_PLAY;
    }

    if (endlessMode())
        code = endlessCode();
    else
        s.supplyCount--;
    slot.code = code;

    drawTilesLeft(s.supplyCount, true);
    s.spawnCursor += SpawnSlotStep;
    if (s.spawnCursor > LastSpawnSlot)
        s.spawnCursor = 0;
    s.stepsSinceSpawn = 0;
}

// Moves every tile one frame on (Step only), lets the tiles that finished a
// tumble jump, and redraws the ramp with its tiles. RemoveOne frees the first
// tile drawn, the one in the highest slot in use.
static int movementPass(int op)
{
    TileStreamRecord &s = TileStream;
    BITMAP *bg = assets.BackgroundSurface;
    int result = -1;

    s.stepsSinceSpawn++;
    blit(bg, bg, 600, 0, 100, 0, 320, 200);
    rampDrained = 1;

    if (op != STREAM_REMOVE_ONE && op != STREAM_REDRAW) {
        for (int i = RAMP_SLOTS - 1; i >= 0; i--) {
            RampSlot &slot = rampSlots[i];
            if (slot.pos == 0)
                continue;
            rampDrained = 0;
            slot.frame++;
            if (slot.frame <= 6)
                continue;
            slot.frame = 0;
            // Louder as the tile comes down, full volume at the bottom; scaled
            // in floating point, not through volumeScale.
            playSample(OBJ_SAMPLE_RAMP_CLICK, (int)(settings.zwonk * slot.pos * 255 / 10.0 / 140.0), EFFECT_PAN,
                       ClickFrequency, 0);
            int old = slot.pos;
            slot.pos = (int)(slot.pos + (slot.pos / 10.0 + 5.5));
            if (old <= 31 && slot.pos > ReinsertPosition)
                s.reinsertCursor = i;
            if (slot.pos > RampBottom) {
                slot.pos = 0;
                if (catchTile(slot.lane, slot.code) == TILE_NOT_CAUGHT)
                    startMissedFlight(slot.lane, slot.code);
            }
        }
    }
    rampDrained = rampDrained && s.supplyCount == 0 && gameMode == GameMode::Mission;

    bool freed = false;
    for (int i = RAMP_SLOTS - 1; i >= 0; i--) {
        RampSlot &slot = rampSlots[i];
        if (slot.pos == 0)
            continue;
        int pos = slot.pos;
        int lane = slot.lane;
        double spread = (float)(pos * laneSpread[lane]) / 200.0;
        int size = (60 * pos) / 160 + 10;
        int centre = (EdgeTable[2 * lane - 1][pos] + EdgeTable[2 * lane][pos]) / 2;
        int code = slot.code == TILE_JOKER ? jokerLook(JOKER_RAMP_LOOKS) : slot.code;
        int x = (int)((float)(centre - 5) + spread);
        masked_stretch_blit(assets.TileSurface, bg, tileColumnX(code, slot.code == TILE_JOKER), TileFrameSize * slot.frame,
                            TileFrameSize, TileFrameSize, x, pos, size, size);
        if (op == STREAM_REMOVE_ONE && !freed) {
            slot.pos = 0;
            result = 10;
            freed = true;
        }
    }
    stepTimer = 0;
    return result;
}

int tileStream(int op)
{
    switch (op) {
    case STREAM_START:
        start();
        return 0;
    case STREAM_CLEAR:
        clearStream();
        return 0;
    case STREAM_COUNT_DOWN:
        return countDown();
    default:
        break;
    }
    if (op > 60) {
        reinsert(op);
        return 0;
    }

    // Step (and every other code), RemoveOne and Redraw.
    TileStreamRecord &s = TileStream;
    bool dealing = op != STREAM_REMOVE_ONE && op != STREAM_REDRAW;
    if ((float)s.stepsSinceSpawn > s.spawnInterval && ((s.supplyCount != 0 && dealing) || endlessMode()))
        dealTile();
    if (stepTimer > MovementPassMs || op == STREAM_REMOVE_ONE)
        return movementPass(op);
    return -1;
}
