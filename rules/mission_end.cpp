// End of a mission and of a game: the check for the four bad endings with the
// no-more-tiles countdown on the ramp, the failure panels, and the success
// sequence with the mission tally that pours the tiles still in play and the
// missions bonus into the score.
#include "rules/missions.h"

#include <allegro.h>
#include <cstdlib>

#include "flow/settings.h"
#include "flow/waiting_panel.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/sheet_regions.h"
#include "shell/timers.h"

// The countdown digit: a 3 x 6 glyph per digit, one below the other, in the
// sheet's SHEET_COUNTDOWN_DIGITS; each lit pixel flood-fills one cell of the
// ramp picture in the digit's colour.
enum {
    NO_TILE_COUNTDOWN = 7,
    COUNTDOWN_SHOWN_FROM = 5,
    COUNTDOWN_STEP_TENTHS = 10,
    DIGIT_GLYPH_H = 6,
    DIGIT_CELL_X = 220,
    DIGIT_CELL_DX = 40,
    DIGIT_CELL_Y = 65,
    DIGIT_CELL_DY = 17,
    DIGIT_COLOUR_BASE = 39,
};

// Where the failure and success panels grow from, and where they then stand.
enum {
    END_PANEL_CENTRE_X = 475,
    END_PANEL_DISTANCE = 130,
    END_PANEL_W = 220,
    END_PANEL_H = 125,
    END_PANEL_X = 365,
    END_PANEL_Y = 250,
};

// The tally: points per tile of each row, the missions bonus, the step delays.
enum {
    RAMP_TILE_POINTS = TallyTilePoints[0],
    PADDLE_TILE_POINTS = TallyTilePoints[1],
    BIN_TILE_POINTS = TallyTilePoints[2],
    MISSIONS_BONUS_PER_MISSION = 25,
    MISSIONS_BONUS_BASE = 75,
    TALLY_STEP_MS = 30,
    TALLY_FAST_STEP_MS = 5,
    TALLY_FAST_ABOVE = 10,      // undealt tiles left above which the count runs fast
    TALLY_HURRY_MS = 2,
    TRANSFER_STEP_MS = 20,
    TRANSFER_SPEEDUP_STEPS = 10,
    TALLY_ROW_TILES = 1,
    TALLY_ROW_PADDLE = 2,
    TALLY_ROW_BIN = 3,
    TALLY_FREQ_COUNTING = 7000,
    TALLY_FREQ_TRANSFER = 9000,
    TALLY_VOLUME = 255,
    TALLY_PAN = 130,
    RAMP_REDRAW_STEP_TIMER = 70,   // past the stream's movement threshold: Redraw draws at once
    RAMP_TILE_REMOVED = 10,        // what removeOneRampTile says when it took a tile
};

// The flickering lines of the transfer, in screen coordinates: the box of the
// amount being poured (tile bonus, missions bonus), and the score's box.
struct TransferLines {
    int boxTop, boxBottom, lineY;
};
static const TransferLines TransferOf[2] = {{415, 455, 435}, {205, 245, 225}};
enum { TRANSFER_BOX_LEFT = 60, TRANSFER_BOX_RIGHT = 170, SCORE_BOX_LEFT = 770, SCORE_BOX_RIGHT = 900,
       SCORE_BOX_TOP = 420, SCORE_BOX_BOTTOM = 465, SCORE_LINE_Y1 = 441, SCORE_LINE_Y2 = 443 };

PanelType lastFailure = PanelType::NoPanel;

static void drawCountdownDigit(int digit)
{
    BITMAP *sheet = assets.SpriteSheet;
    BITMAP *bg = assets.BackgroundSurface;
    const SheetRegion &glyphs = sheetRegion(SHEET_COUNTDOWN_DIGITS);
    for (int y = 0; y < DIGIT_GLYPH_H; y++) {
        for (int x = 0; x < glyphs.w; x++) {
            if (getpixel(sheet, glyphs.x + x, glyphs.y + DIGIT_GLYPH_H * digit + y) == 0)
                continue;
            floodfill(bg, DIGIT_CELL_X + DIGIT_CELL_DX * x, DIGIT_CELL_Y + DIGIT_CELL_DY * y,
                      DIGIT_COLOUR_BASE + digit);
        }
    }
}

static void showFailure(PanelType panelType);

int checkGameEnd()
{
    if (gameMode == GameMode::Zwonker && game.bankruptPending) {
        waitMs(500, FrameKind::Interlude);
        drawGoalStrip();
        if (property() < 0) {
            showFailure(PanelType::Bankrupt);
            return 1;
        }
        game.bankruptPending = 0;
        return 0;
    }
    if (allowedMisses() == 0) {
        showFailure(PanelType::FailedTilesMissed);
        return 1;
    }
    if (!rampDrained) {
        game.noTileCountdown = NO_TILE_COUNTDOWN;
    } else {
        if (tenthsCounter > COUNTDOWN_STEP_TENTHS) {
            game.noTileCountdown--;
            tenthsCounter = 0;
            redrawRamp();   // wipes the previous digit
        }
        if (game.noTileCountdown >= 0 && game.noTileCountdown <= COUNTDOWN_SHOWN_FROM)
            drawCountdownDigit(game.noTileCountdown);
        if (game.noTileCountdown <= 0) {
            if (isBonusMission(game.missionNumber)) {
                game.bonusMissionFinished = 1;
                return 0;
            }
            showFailure(PanelType::FailedNoMoreTiles);
            return 1;
        }
    }
    if (binIsFull()) {
        showFailure(PanelType::FailedBinOverload);
        return 1;
    }
    return 0;
}

// The failure panel zooms in, turns into "game over" and zooms shut.
static void showFailure(PanelType panelType)
{
    lastFailure = panelType;
    zoomPanelFrom(END_PANEL_CENTRE_X, END_PANEL_DISTANCE, END_PANEL_W, END_PANEL_H, panelType, 1000);
    setPanelPosition(END_PANEL_X, END_PANEL_Y);
    waitMs(1000, FrameKind::GameWithPanel);
    closePanelHorizontally(600);
    renderPanel(PanelType::GameOver, 0);
    openPanelHorizontally(600);
    waitMs(1000, FrameKind::GameWithPanel);
    zoomPanelShut(600);
}

int missionsBonus(int missionNumber)
{
    return MISSIONS_BONUS_PER_MISSION * missionNumber + MISSIONS_BONUS_BASE;
}

// The tally panel with the bonuses left, the tiles of the row so far and the
// row (0 while the bonuses pour into the score), and its tick.
static void tallyPanelUpdate(int missionsBonusLeft, int tileBonus, int rowCount, int row)
{
    renderPanel(PanelType::TileBonusTally, missionsBonusLeft, tileBonus, rowCount, row);
    playSample(OBJ_SAMPLE_TALLY_TICK, TALLY_VOLUME, TALLY_PAN,
               rowCount == 0 ? TALLY_FREQ_TRANSFER : TALLY_FREQ_COUNTING, 0);
}

// One running tally: the missions bonus, the tile bonus counted so far, the
// tiles of the row so far and whether the player asked to hurry.
struct Tally {
    int missionsBonus;
    int tileBonus;
    int rowCount;
    bool hurry;
};

// Counts the points of one tile, one point per step.
static void countPoints(Tally &t, int points, int delay, int row)
{
    for (int i = 0; i < points; i++) {
        t.tileBonus++;
        waitMs(t.hurry ? TALLY_HURRY_MS : delay, FrameKind::GameWithPanel);
        tallyPanelUpdate(t.missionsBonus, t.tileBonus, t.rowCount, row);
    }
}

static void noticeHurry(Tally &t)
{
    if (keyPressed())
        t.hurry = true;
}

// Pours one amount into the score in growing steps while the lines between
// its box and the score's box flicker; the tally panel shows what is left.
static void transfer(Tally &t, int &amount, const TransferLines &lines)
{
    int step = 1;
    int steps = 0;
    while (amount > 0) {
        BITMAP *scr = platformScreen();
        if (scr != nullptr) {
            rect(scr, TRANSFER_BOX_LEFT, lines.boxTop, TRANSFER_BOX_RIGHT, lines.boxBottom, inputTimer);
            line(scr, TRANSFER_BOX_RIGHT, lines.lineY + 1, SCORE_BOX_LEFT, SCORE_LINE_Y1, panelTimer);
            line(scr, TRANSFER_BOX_RIGHT, lines.lineY - 1, SCORE_BOX_LEFT, SCORE_LINE_Y2, inputTimer);
            rect(scr, SCORE_BOX_LEFT, SCORE_BOX_TOP, SCORE_BOX_RIGHT, SCORE_BOX_BOTTOM, panelTimer);
        }
        waitMs(keyPressed() || t.hurry ? TALLY_HURRY_MS : TRANSFER_STEP_MS, FrameKind::GameWithPanel);
        if (++steps == TRANSFER_SPEEDUP_STEPS) {
            steps = 0;
            step++;
        }
        amount -= step;
        int poured = step;
        if (amount < 0) {
            poured += amount;
            amount = 0;
        }
        scoreDisplay(poured, 0);
        tallyPanelUpdate(t.missionsBonus, t.tileBonus, 0, 0);
    }
}

// The tally of an accomplished mission: the tiles in play and the missions
// bonus into the score.
static void missionTally()
{
    Tally t = {missionsBonus(game.missionNumber), 0, 0, false};

    clearKeyBuffer();
    setPanelPosition(END_PANEL_X, END_PANEL_Y);
    waitMs(1000, FrameKind::GameWithPanel);
    closePanelHorizontally(500);
    renderPanel(PanelType::MissionsBonus, t.missionsBonus);
    openPanelHorizontally(500);
    waitMs(1000, FrameKind::GameWithPanel);
    closePanelVertically(500);

    plainPanel = true;   // the tally's rows show the play field through the panel
    openPanel(220, 340, 365, 150, PanelType::NoPanel, 0);
    renderPanel(PanelType::TileBonusTally, t.missionsBonus, 0, 0, TALLY_ROW_TILES);
    openPanelVertically(500);
    movePanel(50, 200, 700);
    clearKeyBuffer();

    // Row 1: the undealt supply, fast while many are left, then the ramp.
    for (;;) {
        int delay = TALLY_STEP_MS;
        noticeHurry(t);
        int left = countDownSupply();
        if (left > TALLY_FAST_ABOVE)
            delay = TALLY_FAST_STEP_MS;
        t.rowCount++;
        if (left < 0)
            break;
        countPoints(t, RAMP_TILE_POINTS, delay, TALLY_ROW_TILES);
    }
    t.rowCount--;
    for (;;) {
        noticeHurry(t);
        int taken = removeOneRampTile();
        t.rowCount++;
        if (taken != RAMP_TILE_REMOVED)
            break;
        countPoints(t, RAMP_TILE_POINTS, TALLY_STEP_MS, TALLY_ROW_TILES);
    }
    t.rowCount = 0;

    // Row 2: the paddle's stack (keys are not looked at here).
    for (;;) {
        t.rowCount++;
        if (paddle.count == 0)
            break;
        paddle.count--;
        countPoints(t, PADDLE_TILE_POINTS, TALLY_STEP_MS, TALLY_ROW_PADDLE);
    }
    t.rowCount = 0;

    // Row 3: every occupied bin cell, top row first.
    for (int r = 1; r <= BIN_ROWS; r++) {
        for (int c = 1; c <= BIN_COLUMNS; c++) {
            if (BinGrid[c][r] == CELL_EMPTY)
                continue;
            t.rowCount++;
            BinGrid[c][r] = CELL_EMPTY;
            countPoints(t, BIN_TILE_POINTS, TALLY_STEP_MS, TALLY_ROW_BIN);
        }
    }

    transfer(t, t.tileBonus, TransferOf[0]);
    transfer(t, t.missionsBonus, TransferOf[1]);
    waitMs(1000, FrameKind::GameWithPanel);

    setMission(-1);
    zoomPanelShut(500);
    plainPanel = false;
    // The next mission's banner comes in where its waiting panel stands.
    openPanel(WAITING_PANEL_W, WAITING_PANEL_H, 60, 270, PanelType::ModeBanner, 0);
    zoomPanelOpen(500);
    movePanel(WAITING_PANEL_X, WAITING_PANEL_Y, 1000);
}

void missionSuccess()
{
    uint8_t rampColour = settings.Rampcolor;
    settings.Rampcolor = 0;
    redrawRamp();
    stepTimer = RAMP_REDRAW_STEP_TIMER;
    redrawTileStream();
    celebrateBackdrop(rand() % CELEBRATION_STYLES + 1);
    zoomPanelFrom(END_PANEL_CENTRE_X, END_PANEL_DISTANCE, END_PANEL_W, END_PANEL_H, PanelType::MissionAccomplished,
                  1000);
    missionTally();
    endBackdropCelebration();
    game.progress1 = 0;
    game.progress2 = 0;
    settings.Rampcolor = rampColour;
    redrawRamp();
    game.bonusMissionFinished = 0;
}
