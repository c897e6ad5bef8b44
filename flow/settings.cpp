// Settings, key bindings and the key-name tables.
#include "flow/settings.h"

const Settings DefaultSettings = {3, 10, 10, 10, 10, 10, 20, 17, 204, 20, 1, 1};

Settings settings = DefaultSettings;
KeyBindings keyBindings;

void setDefaultKeys()
{
    static const int32_t defaults[KEY_ACTION_COUNT] = {82, 83, 84, 85, 79};
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        keyBindings.keys[i] = defaults[i];
}

const char *keyName(int)
{
    return "(none)";
}
