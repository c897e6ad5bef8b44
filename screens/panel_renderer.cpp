// The text panel renderer: clears and patterns the panel box, then draws the
// content of a panel type in the current language; and drawTextLines, which
// draws runs of positioned lines for the panels, the intro and the credits.
#include "screens/panels.h"

#include <allegro.h>

#include "screens/panel_text.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/panel.h"

bool plainPanel = false;

static const int32_t CountdownStart[4] = {99, 99, 99, 10};

int32_t shutdownCountdown[4] = {99, 99, 99, 10};
int32_t tallyCounts[3] = {0, 0, 0};
int32_t tallyRates[3] = {0, 0, 0};

// The interior: from (26, 26) to (W - 26, H - 27) of the box; the pattern's
// flood fill starts inside it.
static const int InteriorInset = 26;
static const int InteriorInsetBottom = 27;
static const int PatternSeedX = 45;
static const int PatternSeedY = 35;

typedef bool (*PanelCatalogue)(PanelType type, int value, int value2, int value3, int line);
// Every catalogue of panel contents; the first that knows a type draws it.
static const PanelCatalogue Catalogues[] = {drawGameMessage, drawMenuPanel};

int lineFontObject(LineFont which)
{
    switch (which) {
    case LineFont::Number:
        return OBJ_NUMBER_FONT;
    case LineFont::Title:
        return OBJ_TITLE_FONT;
    case LineFont::Text:
        return OBJ_TEXT_FONT;
    case LineFont::Library:
        break;
    }
    return -1;
}

FONT *lineFont(LineFont which)
{
    switch (which) {
    case LineFont::Number:
        return assets.NumberFont;
    case LineFont::Title:
        return assets.TitleFont;
    case LineFont::Text:
        return assets.TextFont;
    case LineFont::Library:
        break;
    }
    return font;
}

static BITMAP *surfaceOf(TextSurface surface)
{
    switch (surface) {
    case TextSurface::Compose:
        return assets.ComposeBuffer;
    case TextSurface::Overlay:
        return assets.OverlaySurface;
    case TextSurface::Background:
        break;
    }
    return assets.BackgroundSurface;
}

int boxCentre()
{
    return PanelBox.width / 2;
}

void boxText(LineFont which, const char *text, int x, int y, int colour)
{
    textout_ex(assets.BackgroundSurface, lineFont(which), text, PanelPictureX + x, PanelPictureY + y, colour, -1);
}

void boxTextCentre(LineFont which, const char *text, int y, int colour)
{
    textout_centre_ex(assets.BackgroundSurface, lineFont(which), text, PanelPictureX + boxCentre(), PanelPictureY + y,
                      colour, -1);
}

void drawTextLines(TextSurface surface, int first, const TextLine *lines)
{
    BITMAP *target = surfaceOf(surface);
    const int count = lines[first].runLength;
    for (int i = first; i < first + count; i++) {
        const TextLine &l = lines[i];
        textout_centre_ex(target, lineFont(l.font), l.text, l.x, l.y, l.colour, -1);
    }
}

static void keepTallyRows(int value3, int line)
{
    if (line < 1 || line > 3)
        return;
    tallyCounts[line - 1] = value3;
    if (line == 1) {
        tallyCounts[1] = tallyCounts[2] = 0;
        for (int r = 0; r < 3; r++)
            tallyRates[r] = TallyTilePoints[r];
    }
}

static void clearInterior()
{
    BITMAP *bg = assets.BackgroundSurface;
    const int W = PanelBox.width, H = PanelBox.height;
    solid_mode();
    rectfill(bg, PanelPictureX + InteriorInset, PanelPictureY + InteriorInset, PanelPictureX + W - InteriorInset,
             PanelPictureY + H - InteriorInsetBottom, COLOUR_TRANSPARENT);
    if (plainPanel)
        return;
    drawing_mode(DRAW_MODE_COPY_PATTERN, pattern(OBJ_PATTERN_PANEL), 0, 0);
    floodfill(bg, PanelPictureX + PatternSeedX, PanelPictureY + PatternSeedY, COLOUR_PATTERN_FILL);
    solid_mode();
}

void renderPanel(PanelType type, int value, int value2, int value3, int line)
{
    if (type == PanelType::MissionsBonus || type == PanelType::MainMenu) {
        for (int i = 0; i < 4; i++)
            shutdownCountdown[i] = CountdownStart[i];
    }
    keepTallyRows(value3, line);

    // Nothing the panel draws may land outside its box: a line too wide runs
    // over the frame and stops at the box's edge.
    BITMAP *bg = assets.BackgroundSurface;
    set_clip_rect(bg, PanelPictureX, PanelPictureY, PanelPictureX + PanelBox.width - 1,
                  PanelPictureY + PanelBox.height - 1);
    // The scoring sheet draws elsewhere and leaves the box as it is.
    if (!(type == PanelType::ScoringLine && value == SCORING_SHEET))
        clearInterior();
    for (PanelCatalogue draw : Catalogues) {
        if (draw(type, value, value2, value3, line))
            break;
    }
    set_clip_rect(bg, 0, 0, bg->w - 1, bg->h - 1);
}
