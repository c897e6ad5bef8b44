// Loading screen and the choice of language. Right after start-up the
// configuration is read and a short mock loading screen with a progress bar
// is shown in the language already chosen; a key pressed while it runs (or
// the very first start, without zwonk.cfg) leads to a prompt for English or
// German. Everything here is drawn straight onto the screen.
#include "flow/game_flow.h"

#include <allegro.h>
#include <cstdlib>

#include "flow/settings.h"
#include "shell/assets.h"
#include "shell/platform.h"
#include "shell/timers.h"

// Texts by language row (English, German). The change prompt offers the
// other language, so it is read from the other row.
static const char *const ChangePrompt[2] = {
    "press a key to change language to English",
    "dr%cke eine Taste, um die Sprache nach Deutsch zu (ndern!",
};
enum { STATUS_COUNT = 4 };
static const char *const StatusLines[2][STATUS_COUNT] = {
    {"loading data", "testing system", "all systems ready", "now switching to fun mode!"},
    {"lade Daten", "Systemtest", "alle Systeme bereit", "schalte um auf Spa#modus!"},
};
static const char Acknowledgement[] = " O.K. ";

// The prompt, bilingual on one screen.
static const char *const PromptHeading[2] = {"please select      bitte Sprache", "language           w)hlen"};
static const char PromptChoice[] = "  (e)nglish / (d)eutsch  ";
enum { EXPLANATION_LINES = 7 };
static const char *const Explanation[2][EXPLANATION_LINES] = {
    {"Input will be saved,", "so program will start", "next time with choosed language.",
     "To change the language in the future,", "perhaps after a german lesson,",
     "press a key while loading process!", ""},
    {"Eingabe wird gespeichert,", "so dass das Programm", "beim n(chsten Mal mit der",
     "gew(hlten Sprache gestartet wird.", "Um die Sprache irgendwann, z.B. nach",
     "einem Englischkurs, zu (ndern, w(hrend des", "Ladevorgangs eine Taste dr%cken!"},
};

// Layout of the loading screen.
enum {
    SCREEN_CENTRE_X = 500,
    CHANGE_PROMPT_Y = 100,
    ACK_Y = 130,
    BAR_LEFT = 300, BAR_TOP = 250, BAR_RIGHT = 700, BAR_BOTTOM = 280,
    BAR_STEPS = 399,            // the fill grows one pixel a step
    BAR_MOST_WAIT = 15,         // each step waits rand() % 15 ms
    TESTING_FROM = 201, TESTING_TO = 209,   // steps that write status 2
    SETTLE_WAIT = 500, LAST_WAIT = 1500,
};
static const int StatusY[STATUS_COUNT] = {300, 370, 440, 510};

enum {
    COLOUR_BAR_OUTLINE = 12,
    COLOUR_CHANGE_PROMPT = 22,
    COLOUR_BACKGROUND = 0,
};

// Layout of the language prompt.
enum {
    PROMPT_CENTRE_X = 512,
    PROMPT_CHOICE_Y = 280,
    EXPLANATION_TOP = 450, EXPLANATION_STEP = 30,
    EXPLANATION_ENGLISH_X = 150, EXPLANATION_GERMAN_X = 600,
};
static const int PromptHeadingY[2] = {100, 150};

static void acknowledgeKey(BITMAP *scr)
{
    if (keyPressed())
        textout_centre_ex(scr, assets.TextFont, Acknowledgement, SCREEN_CENTRE_X, ACK_Y, COLOUR_FONT_OWN, -1);
}

static void status(BITMAP *scr, int line)
{
    textout_centre_ex(scr, assets.NumberFont, StatusLines[languageRow()][line], SCREEN_CENTRE_X, StatusY[line],
                      COLOUR_FONT_OWN, -1);
}

// The mock loading. The waits compose no frames: a presented frame would
// cover the screen drawn here. A waiting key is only looked at.
static void showLoading(BITMAP *scr)
{
    rect(scr, BAR_LEFT, BAR_TOP, BAR_RIGHT, BAR_BOTTOM, COLOUR_BAR_OUTLINE);
    textout_centre_ex(scr, assets.TextFont, ChangePrompt[1 - languageRow()], SCREEN_CENTRE_X, CHANGE_PROMPT_Y,
                      COLOUR_CHANGE_PROMPT, -1);
    status(scr, 0);
    for (int p = 0; p < BAR_STEPS; p++) {
        rectfill(scr, BAR_LEFT + 1, BAR_TOP + 1, BAR_LEFT + 1 + p, BAR_BOTTOM - 1, p & 0xff);
        waitMs(rand() % BAR_MOST_WAIT, FrameKind::NoFrame);
        acknowledgeKey(scr);
        if (p >= TESTING_FROM && p <= TESTING_TO)
            status(scr, 1);
    }
    status(scr, 2);
    waitMs(SETTLE_WAIT, FrameKind::NoFrame);
    acknowledgeKey(scr);
    status(scr, 3);
    waitMs(LAST_WAIT, FrameKind::NoFrame);
}

// Both languages on one screen; E or D held chooses (E wins when both are).
static void askLanguage(BITMAP *scr)
{
    for (int i = 0; i < 2; i++)
        textout_centre_ex(scr, assets.NumberFont, PromptHeading[i], PROMPT_CENTRE_X, PromptHeadingY[i],
                          COLOUR_FONT_OWN, -1);
    textout_centre_ex(scr, assets.TitleFont, PromptChoice, PROMPT_CENTRE_X, PROMPT_CHOICE_Y, COLOUR_FONT_OWN, -1);
    // The explanation lies on the library's text background, colour 0.
    for (int i = 0; i < EXPLANATION_LINES; i++) {
        int y = EXPLANATION_TOP + EXPLANATION_STEP * i;
        textout_ex(scr, assets.TextFont, Explanation[0][i], EXPLANATION_ENGLISH_X, y, COLOUR_FONT_OWN,
                   COLOUR_BACKGROUND);
        textout_ex(scr, assets.TextFont, Explanation[1][i], EXPLANATION_GERMAN_X, y, COLOUR_FONT_OWN,
                   COLOUR_BACKGROUND);
    }
    while (!keyDown(KEY_E) && !keyDown(KEY_D))
        platformIdle();
    readKey();
    settings.language = keyDown(KEY_E) ? LANGUAGE_ENGLISH : LANGUAGE_GERMAN;
}

void loadingScreen()
{
    BITMAP *scr = platformScreen();
    readConfig();
    if (settings.language != LANGUAGE_UNCHOSEN)
        showLoading(scr);
    clear_to_color(scr, COLOUR_BACKGROUND);
    setVolume(255, volumeScale(settings.music));
    if (!configFileExists() || keyPressed())
        askLanguage(scr);
    clearKeyBuffer();
}
