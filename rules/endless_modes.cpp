// The zwonker economy and maniac mode: every event that changes property,
// tax, taxed tiles, tiles saved or the colour level, and the goal strip of
// both modes.
#include "rules/endless_modes.h"

#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/palette.h"

// Goal-strip texts (English, German).
static const char *const ZwonkerHeader[2] = {"property                         tax",
                                             "Kapital                         Steuer"};
// Both language rows must keep the single %d, because one int is passed whichever row is picked.
static const char *const TaxedFormat[2] = {"paid tax on:%d", "versteuert:%d"};
static const char *const ZwonkerUnit[2] = {"zwr", "Zwr"};
static const char *const PropertyWarning[2] = {"take care of your property: %d zwr",
                                               "achte auf Dein Kapital: %d Zwr"};
static const char *const ColoursFormat[2] = {"number of colours: %d", "Anzahl an Farben: %d"};
static const char *const SavedFormat[2] = {"tiles saved: %d", "Quader gesichert: %d"};

// Where the strip's items go: overlay coordinates, except the warning, which
// is drawn into the frame.
enum {
    HEADER_X = 400, HEADER_Y = 15,
    TAXED_X = 560, TAXED_Y = 15,
    UNIT_X = 560, UNIT_Y = 20,
    PROPERTY_X = 440, TAX_X = 670, FIGURES_Y = 20,
    WARNING_X = 470, WARNING_Y = 70,
    MANIAC_X = 550, COLOURS_Y = 10, SAVED_Y = 40,
};
enum {
    STRIP_TEXT_COLOUR = COLOUR_GOAL_ZWONKER,
    SAVED_COLOUR = COLOUR_GOAL_TEXT,
    RED_FIGURES = COLOUR_GOAL_ALERT,
    OWN_COLOURS = COLOUR_FONT_OWN
};

// Overwrites target2, progress2 and progress1 of the game record, so goal values loaded there
// earlier are lost.
void startZwonkerCounters()
{
    taxedTiles() = 0;
    property() = START_PROPERTY;
    tax() = START_TAX;
}

// Tax and tiles saved share progress1, so the mode is tested along with the code; the notice that
// does not fit the mode only redraws the strip.
void tileDropped(ProgressEvent code)
{
    if (gameMode == GameMode::Maniac && code == ProgressEvent::TileDroppedSaved) {
        tilesSaved() += 1;
    } else if (gameMode == GameMode::Zwonker && code == ProgressEvent::TileDroppedTax) {
        // Charged without a check: the settling of this very tile may still
        // save the game, so the bankruptcy test waits until it has settled.
        property() -= tax();
        taxedTiles() += 1;
    }
    drawGoalStrip();
}

// The stream sends this only when its colour count really grew, not once it is held at 11, so the
// level stops rising there too.
void colourAdded(ProgressEvent code)
{
    if (gameMode == GameMode::Maniac && code == ProgressEvent::ColourAdded)
        colourLevel() += 1;
    drawGoalStrip();
}

// Tests before charging, so a refused throw costs nothing. With a tax of 10, property 10 pays and
// drops to 0, while property 9 is refused and stays 9.
bool payForThrowBack()
{
    if (gameMode != GameMode::Zwonker)
        return true;
    if (property() - tax() < 0)
        return false;
    property() -= tax();
    return true;
}

// Charges even what property cannot cover: 150 becomes -50 and sets the flag. That is not final,
// since checkGameEnd tests property again and clears the flag if it has recovered.
bool payForFall()
{
    if (gameMode != GameMode::Zwonker)
        return false;
    property() -= FALL_PENALTY;
    if (property() < 0)
        game.bankruptPending = 1;
    return true;
}

// Catches the debt tileDropped may leave. Property 5 with tax 10 falls to -5 on the drop; if the
// settling earns at least 5, no bankruptcy is flagged here.
void settlingEnded()
{
    if (gameMode == GameMode::Zwonker && property() < 0)
        game.bankruptPending = 1;
}

static void lowerTax(int amount)
{
    tax() -= amount;
    // A negative tax would turn each charge into a gain, so a tax of 15 cut by 20 stops at 0.
    if (tax() < 0)
        tax() = 0;
}

// The cuts ignore both the chain multiplier and the flag; only the raise depends on them. Two
// threes and then a four at multiplier 1 take a tax of 10 to 15, leave it at 15, then lower it to
// 5. The flag belongs to the caller, who must clear it before a new resolution.
void taxForZwonk(int length, bool &taxRaised)
{
    if (gameMode != GameMode::Zwonker)
        return;
    if (length == 4) {
        lowerTax(TAX_CUT_FOUR);
    } else if (length == 5) {
        lowerTax(TAX_CUT_FIVE);
    } else if (game.chainMultiplier == 1 && !taxRaised) {
        tax() += TAX_RAISE_SHORT;
        taxRaised = true;
    }
}

void earnProperty(int zwonker)
{
    if (gameMode == GameMode::Zwonker && zwonker > 0)
        property() += zwonker;
}

// What the strip shows for a property: the figure colour (-1, the font's own,
// or 12) and whether the warning flashes up.
static int propertyFigureColour(int value)
{
    return value <= PROPERTY_RED_TOP ? RED_FIGURES : OWN_COLOURS;
}

static bool propertyWarningShown(int value)
{
    return value >= 0 && value <= PROPERTY_WARNING_TOP;
}

static void drawZwonkerStrip(BITMAP *overlay)
{
    int row = languageRow();
    char text[64];
    // Background -1 leaves the pixels around the letters alone, so the strip must be cleared
    // beforehand or old figures show through.
    textout_ex(overlay, font, ZwonkerHeader[row], HEADER_X, HEADER_Y, STRIP_TEXT_COLOUR, -1);
    snprintf(text, sizeof text, TaxedFormat[row], (int)taxedTiles());
    textout_centre_ex(overlay, font, text, TAXED_X, TAXED_Y, STRIP_TEXT_COLOUR, -1);
    textout_centre_ex(overlay, assets.NumberFont, ZwonkerUnit[row], UNIT_X, UNIT_Y, OWN_COLOURS, -1);
    // Chosen from property alone but used for the tax figure too, so both turn red together.
    int figures = propertyFigureColour(property());
    if (propertyWarningShown(property())) {
        // Into the frame being composed: it flashes up whenever the strip is
        // redrawn.
        snprintf(text, sizeof text, PropertyWarning[row], (int)property());
        textout_centre_ex(assets.ComposeBuffer, assets.TextFont, text, WARNING_X, WARNING_Y, RED_FIGURES, -1);
    }
    snprintf(text, sizeof text, "%d", (int)property());
    textout_centre_ex(overlay, assets.TitleFont, text, PROPERTY_X, FIGURES_Y, figures, -1);
    snprintf(text, sizeof text, "%d", (int)tax());
    textout_centre_ex(overlay, assets.TitleFont, text, TAX_X, FIGURES_Y, figures, -1);
}

static void drawManiacStrip(BITMAP *overlay)
{
    int row = languageRow();
    char text[64];
    // The stored level counts only the added colours; level 2 is shown as 5.
    snprintf(text, sizeof text, ColoursFormat[row], (int)colourLevel() + MANIAC_BASE_COLOURS);
    textout_centre_ex(overlay, assets.TextFont, text, MANIAC_X, COLOURS_Y, STRIP_TEXT_COLOUR, -1);
    snprintf(text, sizeof text, SavedFormat[row], (int)tilesSaved());
    textout_centre_ex(overlay, assets.TextFont, text, MANIAC_X, SAVED_Y, SAVED_COLOUR, -1);
}

void drawEndlessStrip(BITMAP *overlay)
{
    if (gameMode == GameMode::Zwonker)
        drawZwonkerStrip(overlay);
    else if (gameMode == GameMode::Maniac)
        drawManiacStrip(overlay);
}
