// The score box and the banner of the side panel; every point and every
// zwonker of the game enters through scoreDisplay.
#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/number_text.h"
#include "shell/palette.h"

// Banner texts of the endless modes, English then German.
static const char *const ZwonkerBanner[2] = {"zwonker", "Zwonker"};
static const char *const ManiacBanner[2] = {"maniac", "Maniac"};

static void drawScoreBox()
{
    BITMAP *overlay = assets.OverlaySurface;
    rectfill(overlay, 230, 100, 380, 220, 0);
    // The score's text box starts at y 89, above the box: clear those rows
    // too, or a narrower score (0 at a new game) leaves the old digits' tops.
    rectfill(overlay, 230, 89, 380, 99, 0);
    drawNumberCentred(overlay, assets.NumberFont, (int)game.score, 306, 89, COLOUR_FONT_OWN, 0);
    drawNumberCentred(overlay, assets.NumberFont, (int)game.zwonkerTotal, 306, 182, COLOUR_FONT_OWN, 0);
}

// points 0 resets score and zwonker total first; negative points only redraw.
void scoreDisplay(int points, int zwonker)
{
    if (points == 0) {
        game.score = 0;
        game.zwonkerTotal = 0;
    }
    if (points >= 0)
        game.score += points;
    if (zwonker > 0) {
        game.zwonkerTotal += zwonker;
        earnProperty(zwonker);
        reportProgress(ProgressEvent::ZwonkerEarned, zwonker);
    }
    drawScoreBox();
}

void resetScore()
{
    scoreDisplay(0, 0);
    resetStatistics();
}

void drawBanner()
{
    BITMAP *overlay = assets.OverlaySurface;
    int lang = languageRow();
    rectfill(overlay, 220, 10, 390, 40, 0);
    // The text is drawn transparently from y 0 and its glyphs reach past the
    // field above and below: clear every row of its text box as well (within
    // the region the compositor copies), or the old banner's edges stay
    // behind the new one.
    rectfill(overlay, 220, 0, 389, text_height(assets.NumberFont) - 1, 0);
    const char *text = nullptr;
    if (gameMode == GameMode::Zwonker)
        text = ZwonkerBanner[lang];
    else if (gameMode == GameMode::Maniac)
        text = ManiacBanner[lang];
    if (gameMode == GameMode::Mission)
        drawNumberCentred(overlay, assets.NumberFont, (int)game.missionNumber, 306, 0, COLOUR_FONT_OWN, -1);
    else if (text != nullptr)
        textout_centre_ex(overlay, assets.NumberFont, text, 306, 0, COLOUR_FONT_OWN, -1);
}
