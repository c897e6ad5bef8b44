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

// The size of ComposeBuffer.
enum { COMPOSE_W = 1100, COMPOSE_H = 850 };

extern bool frameDue;
extern bool helpVisible;
extern bool backdropStepped;

// Presents the last composed frame once the frame period has passed, and
// composes the next one right after: the backdrop, then the layers of
// FrameLayers (shell/frame_layers.h) that the kind and the game's state show.
// A frame may compose further frames on the way: the steps of its drop and
// missed flights wait with composed frames.
// Composes frames.
void composeFrame(FrameKind kind);
// How many frames have been composed since the start: a step that sees it
// change while it ran knows that whole frames were composed meanwhile.
unsigned composedFrames();

// A frame is composed over the last one, redrawing only the rows where
// something changed, unless ZWONK_FULL_COMPOSE is set (not to 0) in the
// environment: then every frame is cleared and composed whole, the
// reference the composition of what changed must match pixel for pixel.
// setFullComposition chooses for the rest of the run (tests, benchmarks).
void setFullComposition(bool full);
// The copies it keeps of the copied layers' sources, made and freed with the
// surfaces (without them every frame is composed whole); 0 on success.
int createCompositionCopies();
void destroyCompositionCopies();
bool fullCompositionChosen();

// The rows of ComposeBuffer (first to last) that may differ from the frame
// presented before, for a presentation that puts only those on the screen;
// false when none does. Asked during presentFrame, it covers the frame being
// presented, whatever the loops drew over it.
bool changedFrameRows(int &first, int &last);
