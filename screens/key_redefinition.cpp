// Key redefinition: the keys of the five game actions shown by name, the
// question whether to change them, one prompt per action with the keys it
// refuses, F1 for the default keys, and the confirmation that starts the
// prompts again on N. Each binding changes as soon as its key is accepted.
#include <allegro.h>

#include "flow/settings.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"

// The two boxes: the summary of the keys and the prompt for one key.
enum { SUMMARY_W = 350, SUMMARY_H = 460, SUMMARY_X = 300, SUMMARY_Y = 90 };
enum { PROMPT_W = 350, PROMPT_H = 360, PROMPT_X = 300, PROMPT_Y = 150 };

// The two forms of the summary panel.
enum { SUMMARY_DONE = 0, SUMMARY_CURRENT = 1 };

// Why a key is refused, as the prompt panel shows it.
enum Complaint { COMPLAINT_NONE = 0, COMPLAINT_DOUBLE = 1, COMPLAINT_PAUSE_KEY = 2, COMPLAINT_NOT_THIS_KEY = 3 };

enum { COMPLAINT_MS = 800, SETTLE_MS = 200, POLL_MS = 10, TRANSITION_MS = 400, ZOOM_MS = 500 };

// The answers to a y/n question, held keys of either keyboard layout: Y and
// Z both answer yes (the key labelled Y sits on either scancode), J is the
// German "ja".
static const int YesKeys[] = {KEY_Y, KEY_Z, KEY_J};

static bool yesHeld()
{
    for (int k : YesKeys)
        if (keyDown(k))
            return true;
    return false;
}

// Waits, composing frames with the panel, until one of the answers is held.
// Returns true for yes; no is N, and ESC too when escAnswersNo.
static bool waitForAnswer(bool escAnswersNo)
{
    for (;;) {
        waitMs(POLL_MS, FrameKind::GameWithPanel);
        bool no = keyDown(KEY_N) || (escAnswersNo && keyDown(KEY_ESC));
        if (no || yesHeld()) {
            playClick();
            return !no;
        }
    }
}

// Earlier actions of this sequence first: a double definition outweighs the
// pause key, which outweighs a forbidden key.
static Complaint complaintAbout(int scancode, int action)
{
    for (int earlier = 0; earlier < action; earlier++)
        if (keyBindings.keys[earlier] == scancode)
            return COMPLAINT_DOUBLE;
    if (scancode == KEY_P)
        return COMPLAINT_PAUSE_KEY;
    // ESC, and keys beyond the name table (which could be neither shown nor
    // kept in zwonk.cfg).
    if (!bindableKey(scancode))
        return COMPLAINT_NOT_THIS_KEY;
    return COMPLAINT_NONE;
}

static int readScancode()
{
    while (!keyPressed())
        waitMs(POLL_MS, FrameKind::GameWithPanel);
    playClick();
    return readKey() >> 8;
}

// One prompt after another until all five actions have a key, or F1 gave
// them the default keys.
static void askForKeys()
{
    closePanelVertically(TRANSITION_MS);
    openPanel(PROMPT_W, PROMPT_H, PROMPT_X, PROMPT_Y, PanelType::NoPanel, 0);
    renderPanel(PanelType::KeyPrompt, 0, keyBindings.keys[0], COMPLAINT_NONE);
    openPanelVertically(TRANSITION_MS);
    waitMs(SETTLE_MS, FrameKind::GameWithPanel);
    clearKeyBuffer();
    for (int action = 0; action < KEY_ACTION_COUNT;) {
        renderPanel(PanelType::KeyPrompt, action, keyBindings.keys[action], COMPLAINT_NONE);
        int scancode = readScancode();
        Complaint complaint = complaintAbout(scancode, action);
        if (complaint != COMPLAINT_NONE) {
            renderPanel(PanelType::KeyPrompt, action, keyBindings.keys[action], complaint);
            waitMs(COMPLAINT_MS, FrameKind::GameWithPanel);
            clearKeyBuffer();
            continue;
        }
        if (scancode == KEY_F1) {
            setDefaultKeys();
            return;
        }
        keyBindings.keys[action++] = scancode;
    }
}

bool redefiningKeys = false;
KeyBindings keysBeforeRedefinition;

void redefineKeys()
{
    openPanel(SUMMARY_W, SUMMARY_H, SUMMARY_X, SUMMARY_Y, PanelType::KeySummary, SUMMARY_CURRENT);
    openPanelVertically(TRANSITION_MS);
    if (!waitForAnswer(true)) {
        zoomPanelShut(ZOOM_MS);
        return;
    }
    for (;;) {
        keysBeforeRedefinition = keyBindings;
        redefiningKeys = true;
        askForKeys();
        redefiningKeys = false;
        closePanelVertically(TRANSITION_MS);
        openPanel(SUMMARY_W, SUMMARY_H, SUMMARY_X, SUMMARY_Y, PanelType::KeySummary, SUMMARY_DONE);
        openPanelVertically(TRANSITION_MS);
        waitMs(SETTLE_MS, FrameKind::GameWithPanel);
        clearKeyBuffer();
        if (waitForAnswer(false)) {
            zoomPanelShut(ZOOM_MS);
            return;
        }
    }
}
