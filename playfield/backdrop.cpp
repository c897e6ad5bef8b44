// The animated backdrop: particles flying outward along straight rays from a
// centre that drifts left and right, drawn first into every composed frame.
// Their number follows the player's progress; a celebration fills the screen.
#include <allegro.h>

#include <cstdlib>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"

// The five candidate speeds of celebration styles 4 to 39 (row = style).
enum { STYLE_TABLE_FIRST = 4, STYLE_TABLE_LAST = 39, STYLE_SPEEDS = 5 };
static const int CelebrationKinds[STYLE_TABLE_LAST + 1][STYLE_SPEEDS] = {
    {0}, {0}, {0}, {0},
    {1, 5, 9, 10, 11},   // 4
    {0, 0, 0, 5, 0},     // 5
    {0, 11, 10, 5, 4},   // 6
    {4, 0, 7, 11, 8},    // 7
    {11, 4, 8, 12, 9},   // 8
    {3, 6, 9, 12, 7},    // 9
    {11, 3, 4, 2, 7},    // 10
    {12, 11, 5, 2, 9},   // 11
    {10, 3, 8, 7, 2},    // 12
    {4, 5, 3, 11, 1},    // 13
    {0, 3, 0, 0, 0},     // 14
    {10, 2, 8, 0, 5},    // 15
    {1, 7, 3, 4, 0},     // 16
    {5, 5, 10, 12, 12},  // 17
    {5, 5, 7, 7, 10},    // 18
    {5, 6, 7, 8, 9},     // 19
    {7, 10, 0, 12, 2},   // 20
    {13, 14, 3, 11, 10}, // 21
    {2, 4, 6, 8, 10},    // 22
    {10, 12, 15, 6, 7},  // 23
    {2, 0, 9, 0, 11},    // 24
    {3, 6, 9, 12, 5},    // 25
    {5, 10, 12, 6, 8},   // 26
    {10, 0, 12, 13, 0},  // 27
    {4, 4, 3, 3, 2},     // 28
    {11, 8, 5, 1, 2},    // 29
    {6, 5, 10, 12, 9},   // 30
    {1, 4, 10, 8, 2},    // 31
    {2, 0, 0, 10, 13},   // 32
    {2, 12, 7, 0, 5},    // 33
    {6, 10, 1, 8, 5},    // 34
    {0, 0, 0, 4, 8},     // 35
    {9, 0, 0, 0, 0},     // 36
    {8, 0, 3, 0, 5},     // 37
    {6, 7, 0, 0, 10},    // 38
    {1, 2, 5, 8, 9},     // 39
};

// Styles 1-3 draw each candidate from 0-5, styles above 39 from 0-19.
enum { SMALL_STYLE_SPEEDS = 6, WILD_STYLE_SPEEDS = 20 };

// Geometry in frame coordinates: the centre row, the margin of the frame and
// where a particle leaves the field.
enum {
    CENTRE_ROW = 300,
    FRAME_MARGIN = 50,
    FIELD_BOTTOM = 800,
    FIELD_TOP = 50,
    MIRRORED_TOP = -250,
    MIRRORED_RIGHT = 500,
    MIRRORED_LEFT = -250,
};
static const double CENTRE_LINE = 300.0;         // the rays pass through (0, 300)
static const double FIELD_RIGHT_EDGE = 1020.0;   // offset limit is this minus the centre

// The centre's drift: the bounds in the menus and in a game, and its pace.
static const double MENU_DRIFT_LEFT = 340.0, MENU_DRIFT_RIGHT = 660.0;
static const double GAME_DRIFT_LEFT = 270.0, GAME_DRIFT_RIGHT = 600.0;
static const double GAME_DRIFT_PULL_BACK = 580.0;
static const double DRIFT_PER_FRAME = 0.3;

// How many particles each state of the game shows.
enum {
    PARTICLES_IN_MENUS = 25,
    PARTICLES_PER_MISSION = 25,
    PARTICLES_PER_COLOUR_LEVEL = 110,
    PARTICLES_MANIAC_BASE = 50,
    PARTICLES_ZWONKER_LEAST = 5,
};

// Particles stepped per call, removed and added per drawn frame.
enum { STEP_SLICE = 300, REMOVED_PER_FRAME = 8, ADDED_PER_FRAME = 3 };

// A new particle is placed so that its first step finds it off the field.
static const float NEWCOMER_SLOPE = 305.0f;
enum { NEWCOMER_OFFSET = 1, NEWCOMER_ROW = 100 };

// Colours: a streak's head is speed + 40, below it 4 x speed; the longer
// streaks of fast particles add speed + 2, 2 speed + 1, speed + 1 and
// 2 speed + 4. White sparks: the twinkle, the glint beside the head, the tip.
enum {
    COLOUR_SPARK = 15,
    COLOUR_GLINT = 31,
    COLOUR_HEAD_BASE = 40,
    COLOUR_DISC_FILL = 2,   // the pattern supplies the disc's pixels
};
enum { TWINKLE_RADIUS = 2, LONG_STREAK = 4, LONGEST_STREAK = 6 };
static const double DISC_GROWTH = 0.02;
enum { DISC_PATTERNS = OBJ_PATTERN_LAST - OBJ_PATTERN_FIRST + 1 };

BackdropRecord Backdrop;

static bool isDisc(int i)
{
    return i % BACKDROP_DISC_EVERY == 0;
}

static int targetForGame()
{
    if (Backdrop.celebrationCode < 0)
        return BACKDROP_MOST_PARTICLES;
    int target = PARTICLES_IN_MENUS;
    switch (gameMode) {
    case GameMode::Mission:
        target = PARTICLES_PER_MISSION * game.missionNumber;
        break;
    case GameMode::Maniac:
        target = PARTICLES_PER_COLOUR_LEVEL * colourLevel() + PARTICLES_MANIAC_BASE;
        break;
    case GameMode::Zwonker:
        target = property();
        if (target < PARTICLES_ZWONKER_LEAST)
            target = PARTICLES_ZWONKER_LEAST;
        break;
    default:
        break;
    }
    // The arrays hold no more than this, whatever the game's figures say.
    if (target > BACKDROP_MOST_PARTICLES)
        target = BACKDROP_MOST_PARTICLES;
    if (target < 0)
        target = 0;
    return target;
}

static bool offField(int i)
{
    BackdropRecord &b = Backdrop;
    if (b.mirrored[i])
        return b.row[i] < MIRRORED_TOP || b.row[i] > FIELD_BOTTOM || b.offset[i] > MIRRORED_RIGHT ||
               b.offset[i] < MIRRORED_LEFT;
    return b.row[i] < FIELD_TOP || b.row[i] > FIELD_BOTTOM || b.offset[i] > (int)(FIELD_RIGHT_EDGE - b.centreX) ||
           b.offset[i] < (int)(-b.centreX);
}

// A particle born again at the centre, its speed from the celebration style.
static void rebirth(int i)
{
    BackdropRecord &b = Backdrop;
    int code = b.celebrationCode;
    if (code < 0) {
        int candidates[STYLE_SPEEDS];
        for (int k = 0; k < STYLE_SPEEDS; k++) {
            if (code < -STYLE_TABLE_LAST)
                candidates[k] = rand() % WILD_STYLE_SPEEDS;
            else if (code <= -STYLE_TABLE_FIRST)
                candidates[k] = CelebrationKinds[-code][k];
            else
                candidates[k] = rand() % SMALL_STYLE_SPEEDS;
        }
        b.speed[i] = candidates[rand() % STYLE_SPEEDS];
        b.slope[i] = (float)(rand() % 2000) / 1800.1;
    } else {
        // Outside a celebration: speeds 1-15 on flatter rays.
        b.speed[i] = rand() % 15 + 1;
        b.slope[i] = (float)(rand() % 100) / 95.1;
    }
    b.mirrored[i] = rand() % 2;
    b.dir[i] = 1;
    if (rand() % 1000 > 500)
        b.dir[i] = -1;
    b.slopeSign[i] = 1;
    if (rand() % 1000 <= 499)
        b.slopeSign[i] = -1;
    b.offset[i] = 0;
    if (b.speed[i] > 1)
        b.offset[i] = ((rand() * b.dir[i]) % 40) * b.speed[i];   // a head start of up to 39 steps
    if (isDisc(i)) {
        // A disc rests at the centre until the drawing launches it.
        int d = i / BACKDROP_DISC_EVERY;
        b.offset[i] = 0;
        b.speed[i] = 0;
        b.slope[i] = (float)(rand() % 10) / 10.1;
        b.discPattern[d] = rand() % DISC_PATTERNS;
        b.discRadius[d] = (float)(rand() % 8) + 2.1;
    }
    b.row[i] = CENTRE_ROW;
}

static int step()
{
    BackdropRecord &b = Backdrop;
    for (int n = 0; n < STEP_SLICE; n++) {
        int i = b.stepCursor;
        b.row[i] = (int)(CENTRE_LINE - b.slopeSign[i] * b.slope[i] * b.offset[i]);
        if (offField(i))
            rebirth(i);
        b.offset[i] += b.speed[i] * b.dir[i];
        if (++b.stepCursor > b.particleTarget) {
            b.stepCursor = 1;
            return 1;
        }
    }
    return 0;
}

static void drawParticles(BITMAP *frame)
{
    BackdropRecord &b = Backdrop;
    for (int i = 1; i <= b.particleCount; i++) {
        bool disc = isDisc(i);
        int d = i / BACKDROP_DISC_EVERY;
        if (disc && b.speed[i] != 0)
            b.discRadius[d] += DISC_GROWTH;
        // A mirrored particle travels up or down: offset and row exchanged.
        int offset = b.offset[i], row = b.row[i];
        if (b.mirrored[i]) {
            offset = b.row[i] - CENTRE_ROW;
            row = b.offset[i] + CENTRE_ROW;
        }
        float fx = (float)(offset + FRAME_MARGIN) + b.centreX;
        int x = (int)fx, y = row;
        // A resting disc is launched in one frame of a hundred; any other
        // particle twinkles in one of four hundred, and speeds up.
        if (rand() % 100 == 2 && disc && b.speed[i] == 0)
            b.speed[i] = rand() % 4 + 2;
        if (rand() % 400 == 2 && !disc) {
            if (b.speed[i] != 0)
                circlefill(frame, x, y, TWINKLE_RADIUS, COLOUR_SPARK);
            b.speed[i] += 2;   // a resting particle starts to move
        }
        int s = b.speed[i];
        if (!disc && row != CENTRE_ROW && offset != 0 && s != 0) {
            putpixel(frame, x, y, s + COLOUR_HEAD_BASE);
            if (rand() & 1)
                putpixel(frame, (int)(fx + 1), y, COLOUR_GLINT);
            putpixel(frame, x, y + 1, 4 * s);
            if (s > LONG_STREAK) {
                if (rand() % 3 != 0)
                    putpixel(frame, (int)(fx + 1), y + 1, s + 2);
                putpixel(frame, (int)(fx + 2), y, 2 * s + 1);
            }
            if (s > LONGEST_STREAK) {
                if (rand() & 1)
                    putpixel(frame, (int)(fx + 2), y + 1, s + 1);
                putpixel(frame, (int)(fx + 3), y, 2 * s + 4);
                if (rand() % 3 != 0)
                    putpixel(frame, (int)(fx + 3), y + 1, COLOUR_SPARK);
            }
        }
        if (disc && b.speed[i] != 0) {
            drawing_mode(DRAW_MODE_COPY_PATTERN, pattern(OBJ_PATTERN_FIRST + b.discPattern[d]), 0, 0);
            circlefill(frame, x, y, (int)b.discRadius[d], COLOUR_DISC_FILL);
            solid_mode();
        }
    }
}

static void driftCentre()
{
    BackdropRecord &b = Backdrop;
    double left = MENU_DRIFT_LEFT, right = MENU_DRIFT_RIGHT;
    if (gameMode != GameMode::NoGame) {
        if (b.centreX > GAME_DRIFT_RIGHT)
            b.centreX = GAME_DRIFT_PULL_BACK;
        left = GAME_DRIFT_LEFT;
        right = GAME_DRIFT_RIGHT;
    }
    b.centreX += DRIFT_PER_FRAME * b.centreDir;
    // Turn only when moving outward: a centre left outside the bounds by the
    // other mode's wider ones (a game ended left of the menu's) drifts back
    // in instead of turning on the spot every frame.
    if ((b.centreX > right && b.centreDir > 0) || (b.centreX < left && b.centreDir < 0))
        b.centreDir = -b.centreDir;
}

static void adjustCount()
{
    BackdropRecord &b = Backdrop;
    for (int k = 0; k < REMOVED_PER_FRAME && b.particleCount > b.particleTarget; k++)
        b.particleCount--;
    for (int k = 0; k < ADDED_PER_FRAME && b.particleCount < b.particleTarget; k++) {
        int i = ++b.particleCount;
        b.slope[i] = NEWCOMER_SLOPE;
        b.slopeSign[i] = 1;
        b.offset[i] = NEWCOMER_OFFSET;
        b.row[i] = NEWCOMER_ROW;
    }
}

int backdrop(int op)
{
    Backdrop.particleTarget = targetForGame();
    if (op == BACKDROP_STEP)
        return step();
    if (op < 0) {
        Backdrop.celebrationCode = op;
        return 0;
    }
    if (op == BACKDROP_END_CELEBRATION)
        Backdrop.celebrationCode = 0;
    drawParticles(assets.ComposeBuffer);
    driftCentre();
    adjustCount();
    return 0;
}
