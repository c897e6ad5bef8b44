// The waiting panel before and between missions, with the save offer.
#pragma once

#include "screens/panel_types.h"

// The panel's place and size on the frame.
enum { WAITING_PANEL_W = 200, WAITING_PANEL_H = 200, WAITING_PANEL_X = 375, WAITING_PANEL_Y = 420 };

// Shows the coming mission's briefing and, while the player waits, hints in
// turn; any key starts the mission. With offerSave (between missions) F4
// saves the game. Returns 1 when the game was saved, 0 when the mission
// starts.
int waitingPanel(bool offerSave);

// The turn of the panels: what is rendered at the next rotation and how long
// it then stays (ms of panelTimer, counted from its opening).
struct WaitingRotation {
    PanelType nextType;
    int period;      // how long the panel now shown stays
    int hintIndex;   // 1-6: the hint after the next briefing
};
WaitingRotation firstRotation();
// Moves the turn on; returns the type to render now.
PanelType rotate(WaitingRotation &r);

// True while the waiting panel waits for its key.
extern bool waitingPanelShown;

// True when the last save from the waiting panel failed (its message shows).
extern bool saveFailedShown;
