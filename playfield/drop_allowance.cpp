// The drop allowance: a row of lights below the ramp, one per tile that may
// fall past the paddle. Misses use the lights up; one miss too many flashes
// them for two seconds and empties the allowance, which ends the game.
#include <allegro.h>
#include <cstdlib>

#include "playfield/playfield.h"
#include "flow/saved_game.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/timers.h"

enum {
    START_LIGHTS = ALLOWANCE_START_LIGHTS,
    MOST_LIGHTS = ALLOWANCE_MOST_LIGHTS,
    STRIP_LEFT = 104,
    STRIP_TOP = 540,
    STRIP_RIGHT = 416,
    STRIP_BOTTOM = 559,
    LIGHT_Y = 550,
    LIGHT_SPACING = 64,
    PATTERN_AVAILABLE = 18,
    PATTERN_USED = 19,
    LIGHT_COLOUR = 11,
    FLASH_SHADE_FIRST = 210,   // the three shades of the red tile colour
    FLASH_MS = 2000,
    FLASH_STEP_MS = 20,
};

struct DropAllowance {
    int32_t allowedMisses;
    int32_t missCount;
};

static DropAllowance allowance = {START_LIGHTS, 0};

static int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

static int lightX(int light, int lights)
{
    return 263 + LIGHT_SPACING * light - 32 * (lights - 1);
}

static void drawStrip()
{
    BITMAP *bg = assets.BackgroundSurface;
    rectfill(bg, STRIP_LEFT, STRIP_TOP, STRIP_RIGHT, STRIP_BOTTOM, 0);
    for (int i = 0; i < allowance.allowedMisses; i++) {
        BITMAP *look = pattern(allowance.missCount > i ? PATTERN_USED : PATTERN_AVAILABLE);
        drawing_mode(DRAW_MODE_COPY_PATTERN, look, 5 * i, 0);
        int x = lightX(i, allowance.allowedMisses);
        ellipse(bg, x, LIGHT_Y, 18, 6, LIGHT_COLOUR);
        ellipsefill(bg, x, LIGHT_Y, 15, 5, LIGHT_COLOUR);
        solid_mode();
    }
}

// Flashes the lights for two seconds, then the allowance is gone. A tile that
// falls meanwhile counts its miss from inside the frames composed here.
static void failureSequence()
{
    BITMAP *bg = assets.BackgroundSurface;
    animTimer = 0;
    int wobble = 0;
    int direction = 1;
    while (animTimer < FLASH_MS) {
        wobble += direction;
        if (wobble > 2 || wobble < -1)
            direction = -direction;
        for (int i = 0; i < allowance.allowedMisses; i++) {
            int x = lightX(i, allowance.allowedMisses);
            ellipse(bg, x, LIGHT_Y, wobble + 18, wobble + 5, FLASH_SHADE_FIRST + rand() % 3);
            ellipsefill(bg, x, LIGHT_Y, wobble + 15, wobble + 3, FLASH_SHADE_FIRST + rand() % 3);
        }
        waitMs(FLASH_STEP_MS, FrameKind::AllowanceFlash);
    }
    allowance.allowedMisses = 0;
}

static int reward(int bonusTiles)
{
    // A spent allowance (flashing now, or flashed and emptied) has lost the
    // game; a reward landing before the end-of-game check must not revive it
    // nor paint over the flashed lights.
    if (allowance.missCount > allowance.allowedMisses)
        return 0;
    switch (bonusTiles) {
    case 3:
        if (allowance.missCount == 0)
            return 0;
        allowance.missCount--;
        break;
    case 4:
        allowance.missCount = 0;
        break;
    case 5:
        if (allowance.allowedMisses < MOST_LIGHTS) {
            allowance.allowedMisses++;
            allowance.missCount = 0;
        }
        break;
    default:
        break;
    }
    drawStrip();
    return 1;
}

int dropAllowance(int op)
{
    switch (op) {
    case ALLOWANCE_RESET:
        allowance.missCount = 0;
        allowance.allowedMisses = START_LIGHTS;
        drawStrip();
        return 1;
    case ALLOWANCE_COUNT_MISS:
        allowance.missCount++;
        if (allowance.missCount > allowance.allowedMisses) {
            failureSequence();
            return 0;
        }
        drawStrip();
        return 1;
    case ALLOWANCE_QUERY:
        return allowance.allowedMisses;
    case ALLOWANCE_SAVE:
        if (savedGameFile == nullptr)
            return 0;
        pack_iputl(allowance.allowedMisses, savedGameFile);
        pack_iputl(allowance.missCount, savedGameFile);
        return 0;
    case ALLOWANCE_LOAD:
        if (savedGameFile == nullptr)
            return 0;
        allowance.allowedMisses = pack_igetl(savedGameFile);
        allowance.missCount = pack_igetl(savedGameFile);
        // A damaged file must not bring impossible values into play: a huge
        // count of lights would stall every redraw, a negative one would
        // never end the game.
        // A spent allowance stays spent, its misses as they were.
        allowance.allowedMisses = clampInt(allowance.allowedMisses, 0, MOST_LIGHTS);
        if (spentAllowance(allowance.allowedMisses, allowance.missCount))
            return 0;
        allowance.missCount = clampInt(allowance.missCount, 0, allowance.allowedMisses);
        return 0;
    default:
        if (op > ALLOWANCE_REWARD_BASE && op < ALLOWANCE_LOAD)
            return reward(op - ALLOWANCE_REWARD_BASE);
        drawStrip();
        return 1;
    }
}
