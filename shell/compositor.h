// Composition of every frame from its layers, paced by the frame period.
#pragma once

// Which layers a composed frame has. Game to Backdrop choose the layers;
// Vanishing, Interlude and AllowanceFlash compose exactly like Game and name
// what their callers are doing. NoFrame is for waitMs alone: a wait that
// draws nothing (composeFrame itself would take it like Game).
enum class FrameKind : int {
    NoFrame = -1,
    Game = 0,            // the play field with every layer
    GameWithPanel = 2,   // Game plus the current message panel
    ToggleHelp = 4,      // toggles the scoring sheet, then as Game
    PanelOnly = 6,       // the play field without its three animated layers, plus the panel
    Backdrop = 7,        // only the animated backdrop
    Vanishing = 8,       // while zwonked tiles vanish from the bin
    Interlude = 9,       // a pause between two steps: bankruptcy check, after the high scores
    AllowanceFlash = 99, // while the drop-allowance lights flash
};

extern bool frameDue;
extern bool helpVisible;
extern bool backdropStepped;

// Presents the last composed frame once the frame period has passed, and
// composes the next one right after: the backdrop, then the layers of
// FrameLayers (shell/frame_layers.h) that the kind and the game's state show.
void composeFrame(FrameKind kind);
