// The gamepad's keys: left and right move the paddle and the menus' choice
// as the cursor keys do, up drops, down hurries the ramp (and both move the
// menus' selection), the first button throws back (and is Enter in the
// menus), the second pauses. The controls follow the player's bindings.
#include "shell/gamepad.h"

#include <allegro.h>

#include "flow/settings.h"

struct PadMapping {
    PadInput input;
    int fixedKey;       // the key it always stands for
    int boundAction;    // the control whose bound key it stands for, or -1
    int typedKey;       // the key it types when it goes down, or 0
};

static const PadMapping PadMappings[] = {
    {PAD_LEFT, KEY_LEFT, KEY_ACTION_LEFT, KEY_LEFT},
    {PAD_RIGHT, KEY_RIGHT, KEY_ACTION_RIGHT, KEY_RIGHT},
    {PAD_UP, KEY_UP, KEY_ACTION_DROP, KEY_UP},
    {PAD_DOWN, KEY_DOWN, KEY_ACTION_ACCEL, KEY_DOWN},
    {PAD_BUTTON1, KEY_ENTER, KEY_ACTION_THROW, KEY_ENTER},
    {PAD_BUTTON2, KEY_P, -1, 0},
};

static bool held(PadState pad, PadInput input)
{
    return (pad & (1u << input)) != 0;
}

int padHoldsKey(PadState pad, int scancode)
{
    if (pad == 0 || scancode <= 0)
        return 0;
    for (const PadMapping &m : PadMappings) {
        if (!held(pad, m.input))
            continue;
        if (m.fixedKey == scancode || (m.boundAction >= 0 && keyBindings.keys[m.boundAction] == scancode))
            return 1;
    }
    return 0;
}

int padTypedKeys(PadState before, PadState now, int *codes, int max)
{
    int n = 0;
    for (const PadMapping &m : PadMappings)
        if (m.typedKey != 0 && held(now, m.input) && !held(before, m.input) && n < max)
            codes[n++] = m.typedKey << 8;
    return n;
}
