// The robot's way through the menus: keys typed as a player types them. Each
// key of a plan is typed again and again until the menu answers it with its
// click, so a key that fell into a transition (where the menus discard what
// was typed) is simply typed once more.
#pragma once

#include "rules/game_state.h"

// Replaces the plan with the given keys (scancodes), typed in this order.
void menuPlan(int first, int second = 0);
// From the main menu: "let the tiles come", then the mode (RestoredMission
// is the restore, item 4).
void menuPlanGame(GameMode mode);
// From the main menu: ESC, which leaves the program.
void menuPlanQuit();
// True when every key of the plan has been answered.
bool menuPlanDone();
// Types the next key when it is due; called on every simulated tick.
void menuStep();
