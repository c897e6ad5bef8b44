// The menu framework shared by the main menu, the choice of mode, the key
// redefinition and the settings screens, and the screens reached from the
// main menu.
#pragma once

#include <cstdint>

#include "flow/settings.h"

// Menu loops pace cursor moves on inputTimer: one move per this many ms held.
enum { MENU_CURSOR_REPEAT = 150 };

// Moves the caller's selection (1..count) with the Up and Down keys, with the
// wrap at both ends; a move clicks and marks the player as active.
void menuCursor(int8_t &selection, int count);
// The menu click, always at the same loudness.
void playClick();
// The two help lines of the settings screens, onto the frame being composed.
void drawSettingsHelp();
// The direct choice of the main menu and the choice of mode: reads one typed
// key, if any. The digit keys 1..count choose that item, ESC the last one;
// 0 when no key was typed or the key chooses nothing.
int readDirectChoice(int count);

// The choice of mode: 0 when a game is to start (gameMode set, a saved game
// loaded for RestoredMission), 1 to go back to the main menu.
int chooseMode();

// Screens reached from the main menu (redefineKeys and the settings screens
// in screens/panels.h). While the key redefinition's prompts ask for the keys
// one after another the bindings are half new: a program ended then keeps
// keysBeforeRedefinition.
extern bool redefiningKeys;
extern KeyBindings keysBeforeRedefinition;
// The nine zwonk kinds shown in the bin; a typed key ends it early and is
// left in the buffer. Leaves the bin empty and the game's figures alone.
void scoringDemo();
