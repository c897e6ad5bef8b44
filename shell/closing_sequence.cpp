// The closing screen: the title, three credit lines and the closing word
// drift apart over the backdrop for up to 20 s, a large picture joins them
// after 13 s; then the screen fades. Any key ends it at once.
#include "shell/sequences.h"

#include <allegro.h>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/sheet_regions.h"
#include "shell/timers.h"

// Which way a line drifts with the offset o: its centre is
// (x + dx o, y + dy o).
struct DriftingLine {
    int font;           // DriftFont
    const char *text;
    int colour;
    int x, y;
    int dx, dy;
};
enum DriftFont { DRIFT_TITLE, DRIFT_TEXT, DRIFT_NUMBER };

// The maker's notice and addresses are made up.
static const DriftingLine ClosingLines[] = {
    {DRIFT_TITLE, "Z W O N K", COLOUR_FONT_OWN, 550, 490, 0, 1},
    {DRIFT_TEXT, "Copyright 2026 by Jorin Velt", 32, 550, 550, -1, 1},
    {DRIFT_TEXT, "www.moonpuddle.example.org", 33, 550, 580, 1, 1},
    {DRIFT_TEXT, "e-mail: jorin@moonpuddle.example.org", 34, 550, 610, 0, 1},
};
// The closing word by language row: English in two halves that move apart.
static const DriftingLine ClosingWord[2][2] = {
    {{DRIFT_NUMBER, "T H E", COLOUR_FONT_OWN, 450, 320, -1, -1},
     {DRIFT_NUMBER, "E N D", COLOUR_FONT_OWN, 670, 320, 1, -1}},
    {{DRIFT_NUMBER, "E N D E", COLOUR_FONT_OWN, 550, 320, 0, -1}, {DRIFT_NUMBER, nullptr, 0, 0, 0, 0, 0}},
};

enum {
    CLOSING_TIME = 19999,
    DRIFT_FROM = 1500, DRIFT_STEP = 45,    // one pixel about every 46 ms after 1.5 s
    PICTURE_FROM = 13000, PICTURE_X = 450, PICTURE_Y = 300, PICTURE_SCALE = 2,
    FADE_SLOW = 1, LAST_WAIT = 1000,
};

static int driftFontObject(int which)
{
    return which == DRIFT_TITLE ? OBJ_TITLE_FONT : which == DRIFT_TEXT ? OBJ_TEXT_FONT : OBJ_NUMBER_FONT;
}

static FONT *driftFont(int which)
{
    return (FONT *)assets.data[driftFontObject(which)].dat;
}

static void drawLine(const DriftingLine &l, int o)
{
    if (l.text != nullptr)
        textout_centre_ex(assets.ComposeBuffer, driftFont(l.font), l.text, l.x + l.dx * o, l.y + l.dy * o, l.colour,
                          -1);
}

void closingSequence()
{
    drawBackdrop();
    clearKeyBuffer();
    animTimer = 0;
    int o = 0;
    const SheetRegion &picture = sheetRegion(SHEET_INTRO_PICTURE);
    while (animTimer <= CLOSING_TIME && !keyPressed()) {
        if (animTimer > DRIFT_FROM && panelTimer > DRIFT_STEP) {
            o++;
            panelTimer = 0;
        }
        for (const DriftingLine &l : ClosingLines)
            drawLine(l, o);
        for (const DriftingLine &l : ClosingWord[languageRow()])
            drawLine(l, o);
        if (animTimer > PICTURE_FROM) {
            drawBackdrop();
            masked_stretch_blit(assets.SpriteSheet, assets.ComposeBuffer, picture.x, picture.y, picture.w, picture.h,
                                PICTURE_X, PICTURE_Y, PICTURE_SCALE * picture.w, PICTURE_SCALE * picture.h);
        }
        composeFrame(FrameKind::Backdrop);
        platformIdle();
    }
    if (keyPressed())
        return;
    fadeOut(FADE_SLOW);
    waitMs(LAST_WAIT, FrameKind::NoFrame);
}

void visitClosingTexts(ShownTextVisitor visit)
{
    for (const DriftingLine &l : ClosingLines)
        visit(ShownText{driftFontObject(l.font), l.text, -1});
    for (int row = 0; row < 2; row++)
        for (const DriftingLine &l : ClosingWord[row])
            if (l.text != nullptr)
                visit(ShownText{driftFontObject(l.font), l.text, row});
}
