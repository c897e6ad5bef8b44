// Settings, key bindings and the key-name tables.
#include "flow/settings.h"

#include <allegro.h>

enum { KeyNameCount = 116 };

// Names of the scancodes 0-115: English row, then German row. The German row
// follows the legends of a German keyboard (Y and Z swapped, punctuation keys
// by what is printed on them).
static const char *const EnglishKeyNames[] = {
    "(none)",
    "KEY_A", "KEY_B", "KEY_C", "KEY_D", "KEY_E", "KEY_F", "KEY_G", "KEY_H", "KEY_I",
    "KEY_J", "KEY_K", "KEY_L", "KEY_M", "KEY_N", "KEY_O", "KEY_P", "KEY_Q", "KEY_R",
    "KEY_S", "KEY_T", "KEY_U", "KEY_V", "KEY_W", "KEY_X", "KEY_Y", "KEY_Z",
    "KEY_0", "KEY_1", "KEY_2", "KEY_3", "KEY_4", "KEY_5", "KEY_6", "KEY_7", "KEY_8", "KEY_9",
    "KEY_0_PAD", "KEY_1_PAD", "KEY_2_PAD", "KEY_3_PAD", "KEY_4_PAD",
    "KEY_5_PAD", "KEY_6_PAD", "KEY_7_PAD", "KEY_8_PAD", "KEY_9_PAD",
    "KEY_F1", "KEY_F2", "KEY_F3", "KEY_F4", "KEY_F5", "KEY_F6",
    "KEY_F7", "KEY_F8", "KEY_F9", "KEY_F10", "KEY_F11", "KEY_F12",
    "KEY_ESC", "KEY_TILDE", "KEY_MINUS", "KEY_EQUALS", "KEY_BACKSPACE", "KEY_TAB",
    "KEY_OPENBRACE", "KEY_CLOSEBRACE", "KEY_ENTER", "KEY_COLON", "KEY_QUOTE",
    "KEY_BACKSLASH", "KEY_BACKSLASH2", "KEY_COMMA", "KEY_STOP", "KEY_SLASH", "KEY_SPACE",
    "KEY_INSERT", "KEY_DEL", "KEY_HOME", "KEY_END", "KEY_PGUP", "KEY_PGDN",
    "KEY_LEFT", "KEY_RIGHT", "KEY_UP", "KEY_DOWN",
    "KEY_SLASH_PAD", "KEY_ASTERISK", "KEY_MINUS_PAD", "KEY_PLUS_PAD", "KEY_DEL_PAD",
    "KEY_ENTER_PAD", "KEY_PRTSCR", "KEY_PAUSE", "KEY_ABNT_C1", "KEY_YEN", "KEY_KANA",
    "KEY_CONVERT", "KEY_NOCONVERT", "KEY_AT", "KEY_CIRCUMFLEX", "KEY_COLON2", "KEY_KANJI",
    "KEY_LSHIFT", "KEY_RSHIFT", "KEY_LCONTROL", "KEY_RCONTROL", "KEY_ALT", "KEY_ALTGR",
    "KEY_LWIN", "KEY_RWIN", "KEY_MENU", "KEY_SCRLOCK", "KEY_NUMLOCK", "KEY_CAPSLOCK",
    "KEY_MAX",
};

// The position is the scancode, so both tables must keep the same order: entry 25 is "KEY_Y" above
// and "Z" here.
static const char *const GermanKeyNames[] = {
    "(none)",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Z", "Y",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "0_NumPad", "1_NumPad", "2_NumPad", "3_NumPad", "4_NumPad",
    "5_NumPad", "6_NumPad", "7_NumPad", "8_NumPad", "9_NumPad",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "ESC", "Taste_TILDE", "MINUS", "Taste_=", "<-", "TAB",
    "(", "+", "Enter", ";", "''",
    "#", "Taste_BACKSLASH2", ", (Komma)", ". (Punkt)", "-", "Leertaste",
    "Einfg", "Entf", "Pos 1", "Ende", "Bild Auf", "Bild Ab",
    "Cursor Links", "Cursor Rechts", "Cursor Auf", "Cursor Ab",
    "geteilt durch_NumPad", "multipliziere_NumPad", "MINUS_NumPad", "PLUS_NumPad", "Entf_NumPad",
    "ENTER_NumPad", "Taste_PRTSCR", "Taste_PAUSE", "Taste_ABNT_C1", "Taste_YEN", "Taste_KANA",
    "Taste_CONVERT", "Taste_NOCONVERT", "Taste_AT", "Taste_CIRCUMFLEX", "Taste_COLON2", "Taste_KANJI",
    "Taste_LSHIFT", "Taste_RSHIFT", "Strg links", "Strg rechts", "Alt", "Alt Gr",
    "Taste_LWIN", "Taste_RWIN", "Taste_MENU", "Taste_SCRLOCK", "Taste_NUMLOCK", "Taste_CAPSLOCK",
    "Taste_MAX",
};

// A comma lost between two names would join them and move the later names down by one; the count
// then falls to 115 and the build stops. Two names swapped by mistake still pass.
static_assert(sizeof EnglishKeyNames / sizeof EnglishKeyNames[0] == KeyNameCount, "one English name per scancode");
static_assert(sizeof GermanKeyNames / sizeof GermanKeyNames[0] == KeyNameCount, "one German name per scancode");

// Indexed with languageRow(), so any language value other than 0 reads German.
static const char *const *const KeyNames[2] = {EnglishKeyNames, GermanKeyNames};

// By the tables above these are cursor left, right, up and down, then End. They must differ from
// each other, or settleKeyBindings could run out of free keys.
static const int32_t DefaultKeys[KEY_ACTION_COUNT] = {82, 83, 84, 85, 79};

// The values go by position, so a new order of the fields in Settings must be followed here.
const Settings DefaultSettings = {LANGUAGE_UNCHOSEN, 10, 10, 10, 10, 10, 20, 17, 204, 20, 1, 1, MidiPlayer::Software, 0, 0};

Settings settings = DefaultSettings;
KeyBindings keyBindings;

void setDefaultKeys()
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        keyBindings.keys[i] = DefaultKeys[i];
}

int defaultKey(int action)
{
    // An action out of range gives 0, which keyName shows as "(none)".
    return action >= 0 && action < KEY_ACTION_COUNT ? DefaultKeys[action] : 0;
}

bool bindableKey(int scancode)
{
    // P and ESC stay out because pauseGame looks at them in the play loop: a control bound to
    // either would pause the game when used.
    return scancode >= FIRST_NAMED_KEY && scancode <= LAST_NAMED_KEY && scancode != KEY_P && scancode != KEY_ESC;
}

// Leaves the five actions with five different keys. The first pass marks what may stay, the
// earlier action winning a shared key; only then are the rest replaced, so a default cannot take a
// key validly bound to a later action.
void settleKeyBindings()
{
    int32_t *keys = keyBindings.keys;
    bool kept[KEY_ACTION_COUNT];
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        kept[i] = bindableKey(keys[i]);
        for (int j = 0; j < i && kept[i]; j++)
            kept[i] = !(kept[j] && keys[j] == keys[i]);
    }
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        if (kept[i])
            continue;
        // Five defaults for five actions: one is always free.
        for (int d = -1; d < KEY_ACTION_COUNT && !kept[i]; d++) {
            // d = -1 tries the action's own default, then the list follows in order. With 83, 83,
            // 84, 85, 79 the second 83 is not kept; its own default 83 is taken, so d = 0 gives it
            // 82.
            int candidate = DefaultKeys[d < 0 ? i : d];
            bool taken = false;
            // Keys not kept are ignored, as they will be replaced themselves. A replaced one is
            // marked kept, so a later action cannot get it too.
            for (int j = 0; j < KEY_ACTION_COUNT; j++)
                taken = taken || (kept[j] && keys[j] == candidate);
            if (!taken) {
                keys[i] = candidate;
                kept[i] = true;
            }
        }
    }
}

const char *keyName(int scancode)
{
    // Entry 0 is "(none)" in both tables, so the language does not matter here.
    if (scancode < 0 || scancode >= KeyNameCount)
        return KeyNames[0][0];
    return KeyNames[languageRow()][scancode];
}
