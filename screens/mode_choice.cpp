// The choice of mode: mission, zwonker or maniac, the restore of a saved
// mission game, or back to the main menu; while a mode is highlighted its
// three help lines stand in the status line above the play field.
#include <allegro.h>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "rules/game_state.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

enum ModeItem { ITEM_MISSION = 1, ITEM_ZWONKER, ITEM_MANIAC, ITEM_RESTORE, ITEM_BACK, MODE_ITEMS = ITEM_BACK };

// Three help lines for each mode, English first.
static const char *const ModeHelp[2][3][3] = {
    {
        {"make zwonks to get rid of the tiles", "and be awarded with points;", "complete the missions to advance"},
        {"raise your property", "and", "keep the tax low"},
        {"just keep the bin clean and stay cool", "when the tiles come out from the", "infinity of nowhere"},
    },
    {
        {"bilde Zwonks um die Quader loszuwerden", "und lass Dich mit Punkten belohnen;",
         "meistere die Missionen um voranzukommen"},
        {"vermehre Dein Kapital", "und", "halte die Steuer niedrig"},
        {"halte den Kasten leer und bleib cool", "wenn die Quader aus der Unendlichkeit", "des Nichts auftauchen"},
    },
};

// The panel's box and place on the frame.
enum { MODE_W = 350, MODE_H = 360, MODE_X = 300, MODE_Y = 145 };

// The status line on OverlaySurface and its help lines.
enum { STATUS_X1 = 390, STATUS_Y1 = 10, STATUS_X2 = 710, STATUS_Y2 = 70 };
enum { HELP_X = 550, HELP_Y = 20, HELP_LINE_STEP = 15 };

static void clearStatusLine()
{
    rectfill(assets.OverlaySurface, STATUS_X1, STATUS_Y1, STATUS_X2, STATUS_Y2, 0);
}

static void drawModeHelp(int8_t selection)
{
    clearStatusLine();
    if (selection < ITEM_MISSION || selection > ITEM_MANIAC)
        return;
    const char *const *lines = ModeHelp[languageRow()][selection - ITEM_MISSION];
    for (int i = 0; i < 3; i++)
        textout_centre_ex(assets.OverlaySurface, font, lines[i], HELP_X, HELP_Y + HELP_LINE_STEP * i, COLOUR_MODE_HELP, -1);
}

// The restore, when there is a saved game that loads: the file is consumed
// unless kept (F12). False when there is none; nothing has changed then.
static bool restoreSavedGame(bool keepSave)
{
    if (!savedGameAvailable() || !loadGame())
        return false;
    gameMode = GameMode::RestoredMission;
    if (!keepSave)
        delete_file(savedGamePath());
    return true;
}

int chooseMode()
{
    int8_t selection = ITEM_MISSION;
    // Whether the restore can be offered is decided once: the renderer greys
    // the item from this flag instead of looking at the disk on every pass.
    int restorable = savedGameAvailable() ? 1 : 0;
    openPanel(MODE_W, MODE_H, MODE_X, MODE_Y, PanelType::NoPanel, 0);
    renderPanel(PanelType::ModeChoice, selection, restorable);
    openPanelVertically(400);
    clearKeyBuffer();
    for (;;) {
        renderPanel(PanelType::ModeChoice, selection, restorable);
        waitMs(20, FrameKind::GameWithPanel);
        menuCursor(selection, MODE_ITEMS);
        int chosen = readDirectChoice(MODE_ITEMS);
        if (chosen != 0)
            selection = (int8_t)chosen;
        bool keepSave = keyDown(KEY_F12) != 0;
        if (keepSave)
            selection = ITEM_RESTORE;
        if (chosen != 0 || keepSave || keyDown(KEY_ENTER) || keyDown(KEY_LEFT) || keyDown(KEY_RIGHT)) {
            playClick();
            switch (selection) {
            case ITEM_MISSION:
            case ITEM_ZWONKER:
            case ITEM_MANIAC:
                gameMode = (GameMode)selection;
                return 0;
            case ITEM_RESTORE:
                if (restoreSavedGame(keepSave))
                    return 0;
                restorable = 0;
                break;
            default:
                zoomPanelShut(500);
                clearStatusLine();
                return 1;
            }
        }
        drawModeHelp(selection);
    }
}
