// The game flow. TEMPORARY: until the play loop exists the flow shows the
// play field and steps the tile stream, with the paddle on the bound keys,
// until ESC.
#include "flow/game_flow.h"

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/timers.h"

void runGameFlow()
{
    resetPlayField();
    gameMode = Mission;
    // No mission is loaded yet: deal a stand-in deck (a deck of no colours
    // would divide by zero).
    game.missionTiles = 60;
    game.missionColours = 4;
    tileStream(STREAM_START);
    clearKeyBuffer();
    while (!keyDown(KEY_ESC)) {
        tileStream(STREAM_STEP);
        if (inputTimer > 120) {
            if (keyDown(keyBindings.keys[KEY_ACTION_LEFT]) && paddle.lane > 1) {
                paddle.lane--;
                inputTimer = 0;
            } else if (keyDown(keyBindings.keys[KEY_ACTION_RIGHT]) && paddle.lane < 5) {
                paddle.lane++;
                inputTimer = 0;
            } else if (keyDown(keyBindings.keys[KEY_ACTION_DROP]) && paddle.count > 0) {
                dropTile();
                inputTimer = 0;
            }
        }
        composeFrame(Game);
        platformIdle();
    }
    gameMode = None;
}

void playGame()
{
}

int waitingPanel(int)
{
    return 0;
}
