// The waiting panel: the briefing of the coming mission, hints in turn while
// the player waits, and between missions the offer to save and quit with F4.
#include "flow/waiting_panel.h"

#include <allegro.h>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

// A line of text drawn onto every presented frame beside the panel.
struct OfferLine {
    const char *text;   // drawn as it is: "%" is the font's u-umlaut
    int x;
    int y;
};
enum { OFFER_LINES = 3, OFFER_COLOUR = 14, SAVE_FAILED_COLOUR = 12 };

// The save offer, English then German; an empty text ends the lines.
static const OfferLine SaveOffer[2][OFFER_LINES] = {
    {{"press F4", 120, 400}, {"to save and quit", 100, 430}, {"", 0, 0}},
    {{"dr%cke F4", 120, 400}, {"um zu speichern", 100, 430}, {"und abzubrechen", 100, 460}},
};
// In place of the offer after a save that failed; play can go on.
static const OfferLine SaveFailed[2][OFFER_LINES] = {
    {{"the game could", 100, 400}, {"not be saved", 100, 430}, {"", 0, 0}},
    {{"Spiel konnte nicht", 100, 400}, {"gespeichert werden", 100, 430}, {"", 0, 0}},
};

// The timing of the panel's turns.
enum {
    FIRST_PERIOD_MS = 4000,
    HINT_PERIOD_MS = 3000,
    BRIEFING_PERIOD_MS = 5000,
    HINT_COUNT = 6,
    TURN_MS = 500,
    OPEN_MS = 500,
};

bool saveFailedShown = false;

WaitingRotation firstRotation()
{
    return WaitingRotation{PanelType::LetsGo, FIRST_PERIOD_MS, 1};
}

PanelType rotate(WaitingRotation &r)
{
    PanelType now = r.nextType;
    if (now != PanelType::ModeBanner) {
        r.nextType = PanelType::ModeBanner;
        r.period = HINT_PERIOD_MS;
    } else {
        r.nextType = static_cast<PanelType>(static_cast<int>(PanelType::LetsGo) + r.hintIndex);
        r.period = BRIEFING_PERIOD_MS;
        if (r.hintIndex < HINT_COUNT)
            r.hintIndex++;
    }
    return now;
}

static void drawLines(const OfferLine *lines, int colour)
{
    for (int i = 0; i < OFFER_LINES && lines[i].text[0] != '\0'; i++)
        textout_ex(assets.ComposeBuffer, assets.TextFont, lines[i].text, lines[i].x, lines[i].y, colour, -1);
}

// A key typed now: 1 saved and leave, 0 the mission starts, -1 no key (or
// a save that failed: the panel stays).
static int answerKey(bool offerSave)
{
    if (!keyPressed())
        return -1;
    int scancode = readKey() >> 8;
    if (scancode == KEY_F4 && offerSave) {
        if (saveGame())
            return 1;
        saveFailedShown = true;
        return -1;
    }
    dismissPanel();
    return 0;
}

bool waitingPanelShown = false;

static int waitForKey(bool offerSave);

int waitingPanel(bool offerSave)
{
    waitingPanelShown = true;
    int answer = waitForKey(offerSave);
    waitingPanelShown = false;
    return answer;
}

static int waitForKey(bool offerSave)
{
    clearKeyBuffer();
    saveFailedShown = false;
    openPanel(WAITING_PANEL_W, WAITING_PANEL_H, WAITING_PANEL_X, WAITING_PANEL_Y, PanelType::ModeBanner, 0);
    if (!offerSave)
        zoomPanelOpen(OPEN_MS);
    panelTimer = 0;
    WaitingRotation turn = firstRotation();
    for (;;) {
        composeFrame(FrameKind::PanelOnly);
        if (offerSave) {
            int row = languageRow();
            if (saveFailedShown)
                drawLines(SaveFailed[row], SAVE_FAILED_COLOUR);
            else
                drawLines(SaveOffer[row], OFFER_COLOUR);
        }
        int answer = answerKey(offerSave);
        if (answer >= 0)
            return answer;
        if (panelTimer > turn.period) {
            closePanelHorizontally(TURN_MS);
            panelTimer = 0;
            renderPanel(rotate(turn), 0);
            openPanelHorizontally(OPEN_MS);
            answer = answerKey(offerSave);
            if (answer >= 0)
                return answer;
        }
        platformIdle();
    }
}
