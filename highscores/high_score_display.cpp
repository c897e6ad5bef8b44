// The high-score display: a table drawn into the lower half of OverlaySurface
// (the congratulation, "the best zwonkers", the ring with the mode's title,
// the column header and the ten rows) and copied onto the frame over the
// backdrop, one table or the three in turn.
#include "highscores/highscores.h"

#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/timers.h"

// The five lines left of the table (TitleFont), English then German. The
// first two appear only after a new entry; German then says "der".
enum { HEADLINE_COUNT = 5 };
static const char *const Headlines[2 * HEADLINE_COUNT] = {
    "congratulations,", "you are one of", "the", "best", "zwonkers",
    "Gratulation,",     "Du bist einer",  "die", "besten", "Zwonker",
};
static const char *const ThirdLineAfterEntry[2] = {"the", "der"};
static const int HeadlineY[HEADLINE_COUNT] = {550, 600, 650, 700, 750};

// Per table (mission, zwonker, maniac): the title on the ring (the same in
// both languages), the column header (English then German) and the colour
// of the rows and the ring.
static const char *const ModeTitles[HIGH_SCORE_TABLES] = {" mission mode ", " zwonker mode ", " maniac mode "};
static const char *const ColumnHeaders[2 * HIGH_SCORE_TABLES] = {
    "name              mission         score",
    "name        tiles paid tax on       score",
    "name             tiles saved       score",
    "Name             Mission         Punkte",
    "Name        versteuerte Quader    Punkte",
    "Name         gesicherte Quader    Punkte",
};
static const int TableColours[HIGH_SCORE_TABLES] = {35, 36, 34};
// The headers line their words up over the columns with runs of spaces
// meant to be this wide each; TextFont's own space is much narrower. A
// single space between two words keeps the font's width.
enum { HEADER_SPACE_WIDTH = 10 };
enum { PLACEHOLDER_COLOUR = 46 };   // a row whose name starts with '?'

// Positions on OverlaySurface.
enum {
    CLEAR_LEFT = 0, CLEAR_TOP = 500, CLEAR_RIGHT = 1000, CLEAR_BOTTOM = 1200,
    LEFT_CENTRE = 200,   // centre of the headlines, the ring and the name field
    RING_Y = 875, RING_OUTER_RX = 200, RING_OUTER_RY = 35, RING_INNER_RX = 160, RING_INNER_RY = 33,
    TITLE_Y = 850,
    HEADER_X = 460, HEADER_Y = 600,
    ROW_Y = 650, ROW_STEP = 30,   // place r at ROW_Y + ROW_STEP r
    NAME_X = 460, SECOND_X = 650, SCORE_X = 780,
};

// Under the ring after a name entry whose tables could not be written:
// play goes on, the tables stay in memory for the rest of the run.
enum { NOT_SAVED_LINES = 2, NOT_SAVED_COLOUR = 12, NOT_SAVED_Y = 925, NOT_SAVED_STEP = 30 };
static const char *const NotSavedLines[2 * NOT_SAVED_LINES] = {
    "the high scores could", "not be saved",
    "Bestenliste konnte nicht", "gespeichert werden",
};

// The part of OverlaySurface the display shows, and where on the frame.
enum { SHOWN_X = 0, SHOWN_Y = 550, SHOWN_W = 850, SHOWN_H = 450, FRAME_X = 100, FRAME_Y = 180 };

// A table stays up to 7 s unless a key is pressed; one pass is 20 ms.
enum { TABLE_SHOWN_MS = 6999, PASS_MS = 20, CONGRATULATION_MS = 3000 };

// Draws a column header in pieces: the words with their single spaces as
// the font has them, each longer run of spaces HEADER_SPACE_WIDTH a space.
static void drawColumnHeader(BITMAP *target, const char *text, int x, int y)
{
    char piece[64];
    while (*text != '\0') {
        size_t spaces = 0;
        while (text[spaces] == ' ')
            spaces++;
        if (spaces > 1) {
            x += HEADER_SPACE_WIDTH * (int)spaces;
            text += spaces;
            continue;
        }
        size_t n = 0;
        while (text[n] != '\0' && !(text[n] == ' ' && text[n + 1] == ' ') && n + 1 < sizeof piece) {
            piece[n] = text[n];
            n++;
        }
        piece[n] = '\0';
        textout_ex(target, assets.TextFont, piece, x, y, -1, -1);
        x += text_length(assets.TextFont, piece);
        text += n;
    }
}

static int languageIndex()
{
    return settings.language == 0 ? 0 : 1;
}

// The table of the game just played; mission for anything else.
static int tableOfCurrentMode()
{
    int t = highScoreTableOf(gameMode);
    return t != 0 ? t : 1;
}

void drawHighScoreTable(int table, bool congratulate)
{
    BITMAP *overlay = assets.OverlaySurface;
    const int L = languageIndex();
    const int t = table - 1;
    const int colour = TableColours[t];

    if (congratulate)
        for (int i = 0; i < 2; i++)
            textout_centre_ex(overlay, assets.TitleFont, Headlines[HEADLINE_COUNT * L + i], LEFT_CENTRE,
                              HeadlineY[i], -1, -1);
    for (int i = 2; i < HEADLINE_COUNT; i++) {
        const char *text = Headlines[HEADLINE_COUNT * L + i];
        if (i == 2 && congratulate)
            text = ThirdLineAfterEntry[L];
        textout_centre_ex(overlay, assets.TitleFont, text, LEFT_CENTRE, HeadlineY[i], -1, -1);
    }

    ellipsefill(overlay, LEFT_CENTRE, RING_Y, RING_OUTER_RX, RING_OUTER_RY, colour);
    ellipsefill(overlay, LEFT_CENTRE, RING_Y, RING_INNER_RX, RING_INNER_RY, 0);
    textout_centre_ex(overlay, assets.TitleFont, ModeTitles[t], LEFT_CENTRE, TITLE_Y, -1, -1);

    drawColumnHeader(overlay, ColumnHeaders[HIGH_SCORE_TABLES * L + t], HEADER_X, HEADER_Y);

    for (int r = 1; r <= HIGH_SCORE_PLACES; r++) {
        const HighScoreEntry &e = highScoreTables[t].place[r - 1];
        const int y = ROW_Y + ROW_STEP * r;
        const int c = e.name[0] == placeholderName[0] ? PLACEHOLDER_COLOUR : colour;
        // Numbers formatted here: Allegro's textprintf allocates on every call.
        char number[16];
        textout_ex(overlay, assets.TextFont, e.name, NAME_X, y, c, -1);
        snprintf(number, sizeof number, "%d", (int)e.score);
        textout_ex(overlay, assets.TextFont, number, SCORE_X, y, c, -1);
        if (e.second != 0) {
            snprintf(number, sizeof number, "%d", (int)e.second);
            textout_ex(overlay, assets.TextFont, number, SECOND_X, y, c, -1);
        }
    }
}

void highScoreFrame()
{
    masked_blit(assets.OverlaySurface, assets.ComposeBuffer, SHOWN_X, SHOWN_Y, FRAME_X, FRAME_Y, SHOWN_W, SHOWN_H);
    waitMs(PASS_MS, FrameKind::Backdrop);
}

// Until a key is pressed, at most 7 s.
static void waitOnTable()
{
    inputTimer = 0;
    while (!keyPressed() && inputTimer <= TABLE_SHOWN_MS)
        highScoreFrame();
}

void showHighScores(HighScoreDisplay op)
{
    clearKeyBuffer();
    loadHighScores();   // what is shown is what the file holds (or the newer tables a failed save kept)
    int table = op == HighScoreDisplay::AfterNameEntered ? tableOfCurrentMode() : 1;
    for (;;) {
        rectfill(assets.OverlaySurface, CLEAR_LEFT, CLEAR_TOP, CLEAR_RIGHT, CLEAR_BOTTOM, 0);
        const bool congratulate = op == HighScoreDisplay::AfterNewEntry;
        if (congratulate) {
            playMidi(OBJ_MIDI_FANFARE, 0);
            waitMs(CONGRATULATION_MS, FrameKind::Interlude);   // the finished game stays on the screen
            table = tableOfCurrentMode();
        }
        drawHighScoreTable(table, congratulate);
        if (op == HighScoreDisplay::AfterNameEntered && highScoresUnsaved())
            for (int i = 0; i < NOT_SAVED_LINES; i++)
                textout_centre_ex(assets.OverlaySurface, assets.TextFont, NotSavedLines[NOT_SAVED_LINES * languageIndex() + i],
                                  LEFT_CENTRE, NOT_SAVED_Y + NOT_SAVED_STEP * i, NOT_SAVED_COLOUR, -1);
        if (op == HighScoreDisplay::AfterNewEntry)
            return;   // the name entry goes on showing it
        waitOnTable();
        if (op == HighScoreDisplay::AfterNameEntered) {
            playMidi(OBJ_MIDI_THEME, 1);
            return;
        }
        table++;
        clearKeyBuffer();
        if (table > HIGH_SCORE_TABLES)
            return;
    }
}
