// End of a mission and of a game.
// TEMPORARY: a minimal version until the panels, the success sequence and the
// mission tally exist. A game is lost by missed tiles, a full bin or an
// exhausted supply (a bonus mission then counts as accomplished); an
// accomplished mission empties the play field and loads the next mission,
// without tally, countdown digit or panels.
#include "rules/missions.h"

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/panel.h"
#include "shell/timers.h"

enum {
    NO_TILE_COUNTDOWN = 7,
};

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
        if (tenthsCounter > 10) {
            game.noTileCountdown--;
            tenthsCounter = 0;
            redrawRamp();
        }
        // TEMPORARY: the countdown digit on the ramp is not drawn yet.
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

void showFailure(PanelType panelType)
{
    zoomPanelFrom(475, 130, 220, 125, panelType, 1000);
    setPanelPosition(365, 250);
    waitMs(1000, FrameKind::GameWithPanel);
    closePanelHorizontally(600);
    renderPanel(PanelType::GameOver, 0);
    openPanelHorizontally(600);
    waitMs(1000, FrameKind::GameWithPanel);
    zoomPanelShut(600);
}

// TEMPORARY: stands in for the success sequence and the tally: the ramp, the
// paddle and the bin are emptied without counting, and the next mission is
// loaded (its Start renews the supply).
void missionSuccess()
{
    for (int i = 0; i < RAMP_SLOTS && removeOneRampTile() == 10; i++) {
    }
    paddle.count = 0;
    clearBin();
    setMission(-1);
    game.progress1 = 0;
    game.progress2 = 0;
    game.bonusMissionFinished = 0;
}
