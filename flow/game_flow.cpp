// The game flow and the play loop. The flow prepares each game and runs the
// loop; the loop advances the tile stream, asks the rules whether the mission
// or the game has ended, composes frames, handles the pause and applies the
// five bound keys under the one shared key-repeat timer.
#include "flow/game_flow.h"

#include <allegro.h>

#include "flow/settings.h"
#include "flow/waiting_panel.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "screens/panels.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

// Key-repeat thresholds of the controls, in ms of inputTimer.
enum { MOVE_REPEAT = 130, DROP_REPEAT = 180, ACCEL_REPEAT = 7, THROW_REPEAT = 300 };

// Setting stepTimer here makes the tile stream's next movement pass (at 61)
// follow within 2 ms.
enum { ACCEL_STEP_TIMER = 59 };

// Only tiles up to this code go back up the ramp (never the joker).
enum { HIGHEST_THROWN_CODE = 19 };

void prepareGame()
{
    if (gameMode == GameMode::RestoredMission) {
        gameMode = GameMode::Mission;
        setMission(game.missionNumber);
        drawDropAllowance();
        redrawScore();
    } else {
        resetScore();
        setMission(1);
    }
    startTileStream();
}

void startGame(GameMode mode)
{
    gameMode = mode;
    prepareGame();
}

// Between the main menu and games until the player leaves the menu. A game
// the menu chose is prepared here: a restored mission resumes where it was
// saved, any other game starts from mission 1.
void runGameFlow()
{
    for (;;) {
        resetPlayField();
        clearKeyBuffer();
        if (mainMenu() != 0)
            return;
        clearKeyBuffer();
        prepareGame();
        waitingPanel(false);
        game.bankruptPending = 0;
        playGame();
    }
}

// The pause: entered with P, ESC or F1 (F1 also shows the scoring sheet),
// or as with P when the window has lost the keyboard focus; left with the
// right cursor key. Returns true when the player abandoned the game with ESC.
static bool pauseGame()
{
    if (!platformFocusLost() && !keyDown(KEY_P) && !keyDown(KEY_ESC) && !keyDown(KEY_F1))
        return false;
    platformForgetFocusLoss();
    bool withSheet = keyDown(KEY_F1) != 0;
    if (withSheet)
        composeFrame(FrameKind::ToggleHelp);
    bool panelShown = false;
    // ESC ends the settings screens too: one still held when they are gone
    // was meant for them, and abandons nothing until it has been let go.
    bool escapeFromSettings = false;
    while (!keyDown(KEY_RIGHT)) {
        if (escapeFromSettings && !keyDown(KEY_ESC))
            escapeFromSettings = false;
        if (!panelShown) {
            openPanel(210, 280, 370, 200, PanelType::GamePaused, 0);
            zoomPanelOpen(400);
            movePanel(52, 510, 800);
            panelShown = true;
        }
        composeFrame(FrameKind::GameWithPanel);
        if (keyDown(KEY_LEFT)) {
            zoomPanelShut(500);
            soundSettings(true);
            panelShown = false;
            escapeFromSettings = keyDown(KEY_ESC) != 0;
        }
        if (keyDown(KEY_ESC) && !escapeFromSettings) {
            if (withSheet)
                composeFrame(FrameKind::ToggleHelp);
            zoomPanelShut(500);
            return true;
        }
        platformIdle();
    }
    if (withSheet)
        composeFrame(FrameKind::ToggleHelp);
    zoomPanelShut(400);
    clearKeyBuffer();
    return false;
}

// The five bound keys. All share inputTimer and each test sees what the ones
// before it left: an action that fires resets the timer, so nothing after it
// fires in the same pass.
static void applyControls()
{
    const int32_t *keys = keyBindings.keys;
    if (keyDown(keys[KEY_ACTION_RIGHT]) && inputTimer > MOVE_REPEAT && paddle.lane <= 4) {
        paddle.lane++;
        inputTimer = 0;
    }
    if (keyDown(keys[KEY_ACTION_LEFT]) && inputTimer > MOVE_REPEAT && paddle.lane > 1) {
        paddle.lane--;
        inputTimer = 0;
    }
    if (keyDown(keys[KEY_ACTION_DROP]) && inputTimer > DROP_REPEAT && paddle.count > 0) {
        dropTile();
        inputTimer = 0;
    }
    if (keyDown(keys[KEY_ACTION_ACCEL]) && inputTimer > ACCEL_REPEAT) {
        stepTimer = ACCEL_STEP_TIMER;
        inputTimer = 0;
    }
    if (keyDown(keys[KEY_ACTION_THROW]) && inputTimer > THROW_REPEAT && paddle.count > 0 &&
        paddle.items[paddle.count] <= HIGHEST_THROWN_CODE) {
        throwBackTile();
        inputTimer = 0;
    }
}

// After the last mission: the congratulation until a key, then the high score.
static void finishAllMissions()
{
    clearKeyBuffer();
    openPanel(400, 330, 280, 150, PanelType::AllMissionsDone, 0);
    openPanelVertically(400);
    while (!keyPressed()) {
        composeFrame(FrameKind::GameWithPanel);
        platformIdle();
    }
    enterHighScore();
    game.allMissionsDone = 0;
    gameMode = GameMode::NoGame;
}

void playGame()
{
    for (;;) {
        // Every pass starts with an empty buffer: the controls act on held keys only.
        clearKeyBuffer();
        if (checkMissionComplete()) {
            JokerState = JOKER_NONE;
            game.bonusTileRequested = 0;
            if (game.allMissionsDone) {
                finishAllMissions();
                return;
            }
            startTileStream();
            if (waitingPanel(true))
                return;
        }
        stepTileStream();
        if (checkGameEnd()) {
            enterHighScore();
            gameMode = GameMode::NoGame;
            return;
        }
        composeFrame(FrameKind::Game);
        if (pauseGame()) {
            gameMode = GameMode::NoGame;
            return;
        }
        applyControls();
        platformIdle();
    }
}
