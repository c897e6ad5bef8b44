// Composes every frame from its layers and presents it once per frame period.
#include "shell/compositor.h"

#include <cstdlib>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

bool frameDue = false;
bool helpVisible = false;
bool backdropStepped = false;

void blitPanel()
{
    masked_blit(assets.BackgroundSurface, assets.ComposeBuffer, 1100, 0, PanelBox.x, PanelBox.y,
                PanelBox.width, PanelBox.height);
}

void composeFrame(FrameKind kind)
{
    if (!backdropStepped)
        backdropStepped = stepBackdrop() != 0;
    if (kind == FrameKind::ToggleHelp)
        helpVisible = !helpVisible;

    if (frameTimer > framePeriod()) {
        presentFrame();
        frameTimer = 0;
        frameDue = true;
        return;
    }
    if (!frameDue)
        return;

    BITMAP *frame = assets.ComposeBuffer;
    BITMAP *sheet = assets.SpriteSheet;
    BITMAP *bg = assets.BackgroundSurface;
    BITMAP *overlay = assets.OverlaySurface;
    bool animated = kind != FrameKind::PanelOnly;

    clear_to_color(frame, 0);
    drawBackdrop();
    backdropStepped = false;
    if (kind != FrameKind::Backdrop) {
        masked_blit(sheet, frame, 176, 794, 80, 70, 59, 65);
        masked_blit(sheet, frame, 5, 795, 850, 720, 170, 70);
        if (rand() % 50 == 0) {
            floodfill(frame, 106, 111, 14);
            floodfill(frame, 117, 111, 14);
        }
        masked_blit(bg, frame, 61, 0, 276, 150, 400, 350);
        if (gameMode != GameMode::Zwonker)
            masked_blit(bg, frame, 104, 540, 315, 331, 312, 19);
        masked_blit(overlay, frame, 480, 105, 455, 127, 40, 15);
        if (animated)
            stepMissedFlights();
        masked_blit(bg, frame, 61, 350, 276, 500, 400, 145);
        drawPaddle();
        drawBinContents();
        if (animated)
            stepThrowFlights();
        masked_blit(sheet, frame, 180, 139, 750, 80, 280, 120);
        masked_blit(bg, frame, 600, 250, 750, 260, 271, 414);
        masked_blit(overlay, frame, 220, 0, 798, 380, 170, 220);
        masked_blit(sheet, frame, 75, 680, 272, 678, 404, 110);
        masked_blit(sheet, frame, 295, 803, 411, 113, 129, 44);
        if (animated)
            stepDropFlights();
        if (helpVisible)
            masked_blit(overlay, frame, 0, 1, 50, 90, 220, 500);
        if (scoringCountdown != 0 && settings.show_scoring)
            masked_blit(overlay, frame, 400, 160, 324, 707, 350, 45);
        if (scoringCountdown == 1 || scoringCountdown == 0)
            masked_blit(overlay, frame, 390, 0, 315, 695, 320, 65);
        if (settings.show_stats)
            masked_blit(overlay, frame, 800, 0, 100, 590, 90, 200);
        if (kind == FrameKind::GameWithPanel || kind == FrameKind::PanelOnly)
            blitPanel();
    }
    frameDue = false;
}
