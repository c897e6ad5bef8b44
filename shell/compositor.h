// Composition of every frame from its layers, paced by the frame period.
#pragma once

enum FrameKind { Game = 0, GameWithPanel = 2, ToggleHelp = 4, PanelOnly = 6, Backdrop = 7 };

extern bool frameDue;
extern bool helpVisible;
extern bool backdropStepped;

void composeFrame(int kind);
void blitPanel();
