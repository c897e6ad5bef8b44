// Typing the menus' keys from the simulated tick hook.
#include "support/robot_menus.h"

#include <allegro.h>

#include "shell/assets.h"
#include "support/sim.h"

// A key goes down for this long and is typed again this often until the menu clicks.
enum { TYPE_HOLD_MS = 20, TYPE_REPEAT_MS = 100 };

static int plan[2];
static int planLength = 0;
static int planNext = 0;
static int clicksBefore = 0;
static long typedAt = -1;

void menuPlan(int first, int second)
{
    plan[0] = first;
    plan[1] = second;
    planLength = second != 0 ? 2 : 1;
    planNext = 0;
    clicksBefore = simSamplesPlayed(OBJ_SAMPLE_MENU_CLICK);
    typedAt = -1;
}

void menuPlanGame(GameMode mode)
{
    const int item = mode == GameMode::RestoredMission ? 4 : (int)mode;
    menuPlan(KEY_1, KEY_0 + item);
}

void menuPlanQuit()
{
    menuPlan(KEY_ESC);
}

bool menuPlanDone()
{
    return planNext >= planLength;
}

void menuStep()
{
    if (menuPlanDone())
        return;
    const int key = plan[planNext];
    if (typedAt >= 0 && simNow == typedAt + TYPE_HOLD_MS)
        simSetKey(key, 0);
    const int clicks = simSamplesPlayed(OBJ_SAMPLE_MENU_CLICK);
    if (clicks > clicksBefore) {
        simSetKey(key, 0);
        clicksBefore = clicks;
        typedAt = -1;
        planNext++;
        return;
    }
    if (typedAt < 0 || simNow >= typedAt + TYPE_REPEAT_MS) {
        simSetKey(key, 1);
        typedAt = simNow;
    }
}
