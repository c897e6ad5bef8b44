// The menu framework: the cursor keys with their wrap and pacing, the click,
// the settings screens' help lines and the one way of reading direct choices.
#include "screens/menus.h"

#include <allegro.h>

#include "flow/settings.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/platform.h"
#include "shell/timers.h"

// The click plays at a fixed loudness: the volume settings do not apply.
enum { CLICK_VOLUME = 155, CLICK_PAN = 155, CLICK_FREQUENCY = 1000 };

// The settings screens' help: two lines centred on the frame, English first.
enum { HELP_X = 480, HELP_Y1 = 50, HELP_Y2 = 80 };
static const char *const SettingsHelp[2][2] = {
    {"use up/down keys to select and", "left/right to change values"},
    {"benutze Cursor Auf/Ab um zu w(hlen,", "und Cursor Links/Rechts um zu (ndern"},
};

void playClick()
{
    playSample(OBJ_SAMPLE_MENU_CLICK, CLICK_VOLUME, CLICK_PAN, CLICK_FREQUENCY, 0);
}

// Down is tested first; a move resets inputTimer, so with both keys held the
// selection goes down.
void menuCursor(int8_t &selection, int count)
{
    if (keyDown(KEY_DOWN) && inputTimer > MENU_CURSOR_REPEAT) {
        playClick();
        selection++;
        if (selection > count)
            selection = 1;
        inputTimer = 0;
        panelTimer = 0;
    }
    if (keyDown(KEY_UP) && inputTimer > MENU_CURSOR_REPEAT) {
        playClick();
        selection--;
        if (selection <= 0)
            selection = (int8_t)count;
        inputTimer = 0;
        panelTimer = 0;
    }
}

void drawSettingsHelp()
{
    const char *const *lines = SettingsHelp[languageRow()];
    textout_centre_ex(assets.ComposeBuffer, assets.TextFont, lines[0], HELP_X, HELP_Y1, COLOUR_SETTINGS_HELP, -1);
    textout_centre_ex(assets.ComposeBuffer, assets.TextFont, lines[1], HELP_X, HELP_Y2, COLOUR_SETTINGS_HELP, -1);
}

int readDirectChoice(int count)
{
    if (!keyPressed())
        return 0;
    int scancode = readKey() >> 8;
    if (scancode == KEY_ESC)
        return count;
    int digit = scancode - KEY_0;
    return digit >= 1 && digit <= count ? digit : 0;
}
