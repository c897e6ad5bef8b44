// The main menu: the six items with the transition each leaves by, the
// direct-choice keys, and the attract cycle that runs while nobody touches
// the keyboard (the high scores, the scoring demonstration, the credit plate).
#include <allegro.h>

#include "highscores/highscores.h"
#include "rules/game_state.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

enum MainMenuItem {
    ITEM_PLAY = 1,
    ITEM_DEMONSTRATION,
    ITEM_HIGH_SCORES,
    ITEM_REDEFINE_KEYS,
    ITEM_SETTINGS,
    ITEM_QUIT,
    MAIN_MENU_ITEMS = ITEM_QUIT
};

// The transition with which the menu panel leaves for each item.
static const int SlideCode[MAIN_MENU_ITEMS + 1] = {
    0,
    PANEL_CLOSE_VERTICALLY,   // let the tiles come
    PANEL_ZOOM_SHUT,          // what's the profit?
    PANEL_ZOOM_SHUT,          // best zwonkers
    PANEL_CLOSE_VERTICALLY,   // redefine keys
    PANEL_CLOSE_VERTICALLY,   // gfx & sfx settings
    PANEL_ZOOM_SHUT,          // back to reality
};

// The menu panel's box and place on the frame.
enum { MENU_W = 350, MENU_H = 370, MENU_X = 300, MENU_Y = 140 };

// The attract cycle on panelTimer (ms without a key): each step fires in a
// window of 100 ms; after the high scores and the demonstration the timer is
// set just past their window, so the next step comes 10 s after one ended.
enum {
    ATTRACT_HIGH_SCORES = 10000,
    ATTRACT_DEMONSTRATION = 20000,
    ATTRACT_CREDIT_PLATE = 30000,
    ATTRACT_WINDOW = 99,
    AFTER_HIGH_SCORES = 10101,
    AFTER_DEMONSTRATION = 20100,
    CREDIT_PLATE_MS = 5000,
};

// The status line above the play field that the choice of mode writes into.
enum { STATUS_X1 = 400, STATUS_Y1 = 0, STATUS_X2 = 700, STATUS_Y2 = 70 };

static bool inWindow(int at)
{
    return panelTimer > at && panelTimer <= at + ATTRACT_WINDOW;
}

static void showCreditPlate(int8_t selection)
{
    closePanelHorizontally(500);
    plainPanel = true;
    renderPanel(PanelType::CreditPlate, 0);
    openPanelHorizontally(500);
    inputTimer = 0;
    while (!keyPressed() && inputTimer <= CREDIT_PLATE_MS - 1)
        waitMs(20, FrameKind::GameWithPanel);
    closePanelHorizontally(500);
    plainPanel = false;
    renderPanel(PanelType::MainMenu, selection);
    openPanelHorizontally(500);
}

// One step of the attract cycle, when its time has come.
static void attractStep(int8_t selection, bool &entering)
{
    if (inWindow(ATTRACT_HIGH_SCORES)) {
        entering = true;
        zoomPanelShut(500);
        showHighScores(HighScoreDisplay::AllTables);
        waitMs(200, FrameKind::Interlude);
        panelTimer = AFTER_HIGH_SCORES;
    }
    if (inWindow(ATTRACT_DEMONSTRATION)) {
        entering = true;
        zoomPanelShut(500);
        scoringDemo();
        panelTimer = AFTER_DEMONSTRATION;
    }
    if (inWindow(ATTRACT_CREDIT_PLATE)) {
        showCreditPlate(selection);
        panelTimer = 0;
    }
}

// Runs the menu until an item is confirmed; returns it.
static int8_t runMenuLoop()
{
    bool entering = true;
    int8_t selection = ITEM_PLAY;
    panelTimer = 0;
    for (;;) {
        attractStep(selection, entering);
        // A key typed during an attract step only ended it.
        clearKeyBuffer();
        if (entering)
            selection = ITEM_PLAY;
        openPanel(MENU_W, MENU_H, MENU_X, MENU_Y, PanelType::MainMenu, selection);
        if (entering) {
            zoomPanelOpen(500);
            entering = false;
        }
        waitMs(10, FrameKind::GameWithPanel);
        menuCursor(selection, MAIN_MENU_ITEMS);
        int chosen = readDirectChoice(MAIN_MENU_ITEMS);
        if (chosen != 0)
            selection = (int8_t)chosen;
        if (chosen != 0 || keyDown(KEY_ENTER) || keyDown(KEY_LEFT) || keyDown(KEY_RIGHT))
            return selection;
    }
}

int mainMenu()
{
    game.target1 = game.target2 = 0;
    game.progress1 = game.progress2 = 0;
    for (;;) {
        int8_t selection = runMenuLoop();
        playClick();
        animatePanel(400, SlideCode[selection]);
        switch (selection) {
        case ITEM_PLAY:
            rectfill(assets.OverlaySurface, STATUS_X1, STATUS_Y1, STATUS_X2, STATUS_Y2, 0);
            if (chooseMode() == 0) {
                zoomPanelShut(500);
                return 0;
            }
            break;
        case ITEM_DEMONSTRATION:
            scoringDemo();
            break;
        case ITEM_HIGH_SCORES:
            showHighScores(HighScoreDisplay::AllTables);
            waitMs(500, FrameKind::Interlude);
            clearKeyBuffer();
            break;
        case ITEM_REDEFINE_KEYS:
            redefineKeys();
            break;
        case ITEM_SETTINGS:
            soundSettings(false);
            break;
        default:
            return 1;
        }
    }
}
