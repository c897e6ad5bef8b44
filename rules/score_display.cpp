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
#include "shell/frame_layers.h"
#include "shell/number_text.h"
#include "shell/palette.h"

// Banner texts of the endless modes, English then German.
static const char *const ZwonkerBanner[2] = {"zwonker", "Zwonker"};
static const char *const ManiacBanner[2] = {"maniac", "Maniac"};

// Both live in the overlay's ScoreBoxRegion, which the compositor copies: the
// banner along its top, the score box below; the numbers and the banner are
// centred on one column.
static const int RegionLeft = ScoreBoxRegion.x;
static const int RegionRight = ScoreBoxRegion.x + ScoreBoxRegion.w - 1;
static const int CentreX = ScoreBoxRegion.x + 86;
static const int BoxLeft = ScoreBoxRegion.x + 10, BoxRight = ScoreBoxRegion.x + 160;
static const int BoxTop = 100, BoxBottom = ScoreBoxRegion.y + ScoreBoxRegion.h;
static const int ScoreTop = 89, ZwonkerTop = 182;
static const int BannerTop = ScoreBoxRegion.y, BannerFieldTop = 10, BannerFieldBottom = 40;

static void drawScoreBox()
{
    BITMAP *overlay = assets.OverlaySurface;
    rectfill(overlay, BoxLeft, BoxTop, BoxRight, BoxBottom, 0);
    // The score's text box starts above the box: clear those rows too, or a
    // narrower score (0 at a new game) leaves the old digits' tops.
    rectfill(overlay, BoxLeft, ScoreTop, BoxRight, BoxTop - 1, 0);
    drawNumberCentred(overlay, assets.NumberFont, (int)game.score, CentreX, ScoreTop, COLOUR_FONT_OWN, 0);
    drawNumberCentred(overlay, assets.NumberFont, (int)game.zwonkerTotal, CentreX, ZwonkerTop, COLOUR_FONT_OWN, 0);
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
    // The field's clearing reaches one column past the region, into the goal
    // strip's first column.
    rectfill(overlay, RegionLeft, BannerFieldTop, RegionRight + 1, BannerFieldBottom, 0);
    // The text is drawn transparently from y 0 and its glyphs reach past the
    // field above and below: clear every row of its text box as well (within
    // the region the compositor copies), or the old banner's edges stay
    // behind the new one.
    rectfill(overlay, RegionLeft, BannerTop, RegionRight, BannerTop + text_height(assets.NumberFont) - 1, 0);
    const char *text = nullptr;
    if (gameMode == GameMode::Zwonker)
        text = ZwonkerBanner[lang];
    else if (gameMode == GameMode::Maniac)
        text = ManiacBanner[lang];
    if (gameMode == GameMode::Mission)
        drawNumberCentred(overlay, assets.NumberFont, (int)game.missionNumber, CentreX, BannerTop, COLOUR_FONT_OWN, -1);
    else if (text != nullptr)
        textout_centre_ex(overlay, assets.NumberFont, text, CentreX, BannerTop, COLOUR_FONT_OWN, -1);
}
