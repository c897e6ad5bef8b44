// The paddle: catching tiles at the foot of the ramp, dropping them into the
// bin, throwing them back, and the flights of missed and thrown-back tiles.
#include "playfield/playfield.h"

#include <allegro.h>
#include <cstdlib>

#include "flow/settings.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/sheet_regions.h"
#include "shell/platform.h"

// Throw-back flight, by phase 1-9: the y it rises to, the frame it turns to
// there, and how much the tile swells while in that phase.
static const int throwLimit[10] = {0, 310, 300, 290, 260, 250, 245, 240, 205, 180};
static const int throwNextFrame[10] = {0, 7, 6, 5, 4, 3, 2, 1, 7, 6};
static const int throwSizeBonus[10] = {0, 1, 5, 5, 15, 20, 15, 15, 10, 2};
// Sideways slide of a thrown tile from its bin column towards its lane.
static const int throwSpread[LANE_COUNT + 1] = {0, 70, 50, 15, -20, -50};

enum {
    ThrowReentryPhase = 10,
    MissedStartY = 300,
    MissedStartSpeed = 15,
    MissedCatchableY = 419,   // a falling tile can still be caught up to here
    MissedSpeedUpY = 430,
    MissedGoneY = 820,
    FallFrequency = 800,  // the missed-tile sound's playback rate
    MissedTileFrame = 3,  // a missed tile falls showing this tumbling frame
    PaddleTileInsetX = 4, // the stacked tiles' flat pictures, 62 x 35, from this far into their column
    PaddleTileRow = 521,
    PaddleTileW = 62,
    PaddleTileH = 35
};

MissedFlightRecord MissedFlight[MISSED_FLIGHTS];
ThrowFlightRecord ThrowFlight[THROW_FLIGHTS];

int catchTile(int lane, int code)
{
    if (lane != paddle.lane || paddle.count >= paddle.capacity)
        return TILE_NOT_CAUGHT;
    paddle.count++;
    paddle.items[paddle.count] = code;
    // The new stack shows already in the next presented frame.
    drawPaddle();
    return TILE_CAUGHT;
}

void dropTile()
{
    if (paddle.count < 1)
        return;
    int lane = paddle.lane;
    for (int row = BIN_ROWS; row >= 1; row--) {
        if (BinGrid[lane][row] != CELL_EMPTY)
            continue;
        // With every drop flight busy the tile stays on the paddle.
        if (!startDropFlight(lane, paddle.items[paddle.count], row))
            return;
        paddle.count--;
        tileDropped(ProgressEvent::TileDroppedSaved);
        tileDropped(ProgressEvent::TileDroppedTax);
        return;
    }
}

void throwBackTile()
{
    if (paddle.count < 1)
        return;
    if (!payForThrowBack())
        return;   // zwonker mode: property cannot pay the tax
    startThrowFlight(paddle.lane, paddle.items[paddle.count]);
}

void drawPaddle()
{
    static int halfRate = 0;
    BITMAP *frame = assets.ComposeBuffer;
    int lane = paddle.lane;
    int n = paddle.count;

    const SheetRegion &picture = sheetRegion(SHEET_PADDLE_FIRST);
    masked_blit(assets.SpriteSheet, frame, picture.x, picture.y + PaddleFrameStep * paddle.animFrame, 63 * lane + 234,
                19 * n + 365, picture.w, picture.h);
    for (int i = 0; i < paddle.capacity; i++)
        circlefill(frame, 63 * lane + 285 + 8 * i - 4 * (paddle.capacity - 1), 19 * n + 392, 3,
                   i < n ? COLOUR_PADDLE_LIGHT_ON : COLOUR_PADDLE_LIGHT_OFF);

    halfRate++;
    if (halfRate > 1) {
        paddle.animFrame += paddle.animDir;
        if (paddle.animFrame == 5 || paddle.animFrame == 0)
            paddle.animDir = -paddle.animDir;
        halfRate = 0;
    }

    for (int i = 1; i <= n && i <= 5; i++) {
        int code = paddle.items[i] == TILE_JOKER ? jokerLook(JOKER_LOOKS) : paddle.items[i];
        blit(assets.TileSurface, frame, tileColumnX(code, paddle.items[i] == TILE_JOKER) + PaddleTileInsetX,
             PaddleTileRow, 63 * lane + 254, 19 * n - 21 * i + 369, PaddleTileW, PaddleTileH);
    }
}

void startMissedFlight(int lane, int code)
{
    for (MissedFlightRecord &f : MissedFlight) {
        if (f.speed != 0)
            continue;
        f = MissedFlightRecord{lane, code, MissedStartY, MissedStartSpeed, 0};
        return;
    }
    // All ten busy: the tile is lost without being counted.
}

void stepMissedFlights()
{
    for (MissedFlightRecord &f : MissedFlight) {
        if (f.speed == 0)
            continue;
        f.y = (int)(f.y + f.speed * 21.0 / framesPerSecond());
        if (f.y > MissedSpeedUpY)
            f.speed = (int)(f.speed + 105.0 / framesPerSecond());
        if (f.y <= MissedCatchableY) {
            if (catchTile(f.lane, f.code) == TILE_CAUGHT)
                f.speed = 0;
        } else if (f.counted == 0) {
            playSample(OBJ_SAMPLE_FALL, volumeScale(settings.fall), EFFECT_PAN, FallFrequency, 0);
            f.counted = 1;
            recordFall();
            if (!payForFall())
                countMiss();   // zwonker mode pays with property instead
            if (f.code == TILE_JOKER)
                JokerState = JOKER_NONE;
        }
        if (f.y > MissedGoneY)
            f.speed = 0;
        int code = f.code == TILE_JOKER ? jokerLook(JOKER_LOOKS) : f.code;
        masked_stretch_blit(assets.TileSurface, assets.ComposeBuffer, tileColumnX(code, f.code == TILE_JOKER),
                            TileFrameSize * MissedTileFrame, TileFrameSize, TileFrameSize, BinCellX[f.lane][1] + 4,
                            f.y, 60, 60);
    }
}

void clearMissedFlights()
{
    for (MissedFlightRecord &f : MissedFlight)
        f.speed = 0;
}

void startThrowFlight(int lane, int code)
{
    paddle.count--;
    ThrowFlightRecord *f = &ThrowFlight[THROW_FLIGHTS - 1];
    for (int i = 0; i < THROW_FLIGHTS - 1; i++) {
        if (ThrowFlight[i].phase == 0) {
            f = &ThrowFlight[i];
            break;
        }
    }
    f->lane = (uint8_t)lane;
    f->code = (uint8_t)code;
    f->y = 320;
    f->frame = 2;
    f->phase = 1;
}

void stepThrowFlights()
{
    for (ThrowFlightRecord &f : ThrowFlight) {
        if (f.phase == 0)
            continue;
        int bonus = 0;
        if (f.phase == ThrowReentryPhase) {
            reinsertTile(f.lane, f.code);
            f.phase = 0;
        } else {
            bonus = throwSizeBonus[f.phase];
            if (f.y > throwLimit[f.phase]) {
                f.y -= 525 / framesPerSecond();
            } else {
                f.frame = (uint8_t)throwNextFrame[f.phase];
                f.phase++;
            }
        }
        int size = (60 * f.y) / 320 + bonus + 10;
        int x = BinCellX[f.lane][1] + (320 - f.y) * throwSpread[f.lane] / 180;
        masked_stretch_blit(assets.TileSurface, assets.ComposeBuffer, TileFrameSize * (f.code - 1),
                            TileFrameSize * (f.frame - 1), TileFrameSize, TileFrameSize, x, f.y, size, size);
    }
}

void clearThrowFlights()
{
    for (ThrowFlightRecord &f : ThrowFlight)
        f.phase = 0;
}
