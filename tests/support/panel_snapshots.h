// Pictures of the panel box taken at chosen simulated moments, and the test
// that one of them shows a given panel: the same picture as the panel drawn
// alone into a fresh box of its size.
#pragma once

#include "screens/panel_types.h"

struct BITMAP;

// Forgets every snapshot (and frees their pictures).
void clearPanelSnapshots();
// Asks for a copy of the panel box at simulated millisecond at.
void panelSnapshotAt(long at);
// Takes the snapshots that are due; call it from the tick hook.
void takePanelSnapshots();
// The snapshot of that moment, or nullptr when none was taken.
BITMAP *panelSnapshot(long at);
// True when the picture equals the panel drawn alone in a width x height
// box. Redraws the panel box.
bool showsPanel(BITMAP *picture, int width, int height, PanelType type, int value, int value2 = 0, int value3 = 0);
