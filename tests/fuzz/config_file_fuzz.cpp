// zwonk.cfg as a player may have left it: read through the game's own
// reading and clamping. Whatever the file holds, every setting and key
// binding must come out usable, also once the game has written the file
// back, and what it writes into a new file must read the same.
#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "flow/settings.h"
#include "fuzz/fuzz_support.h"

// The ranges the rest of the game relies on.
static bool usable(const Settings &s, const KeyBindings &k)
{
    if (s.FPS < 1 || (s.language != 0 && s.language != 1 && s.language != 3))
        return false;
    if (s.show_stats > 1 || s.show_scoring > 1)
        return false;
    for (int8_t volume : {s.music, s.zwonk, s.drop, s.away, s.fall})
        if (volume < 0 || volume > 10)
            return false;
    // Every action a key of its own that the key redefinition would accept.
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        if (!bindableKey(k.keys[i]) || keyName(k.keys[i]) == nullptr)
            return false;
        for (int j = 0; j < i; j++)
            if (k.keys[j] == k.keys[i])
                return false;
    }
    return true;
}

// Reads the file from the defaults, as the game starts; the result must be usable.
static void readFromDefaults()
{
    settings = DefaultSettings;
    setDefaultKeys();
    readConfig();
    if (!usable(settings, keyBindings))
        fuzzFail("a setting read from zwonk.cfg is out of its range");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input("zwonk.cfg", data, size);
    readFromDefaults();
    const Settings read = settings;
    const KeyBindings keys = keyBindings;

    // Written back over the damaged file and read again, as at the next
    // start. The library rewrites a line it could not make sense of in its
    // own way, a little more each time (a section header "[keys] 116" comes
    // back as "[keys]116", which no longer opens the section), so a value
    // read from such a line may change; it must stay usable.
    writeConfig();
    readFromDefaults();

    // Into a new file, every value read must come back as it was.
    remove("zwonk.cfg");
    settings = read;
    keyBindings = keys;
    writeConfig();
    readFromDefaults();
    if (memcmp(&read, &settings, sizeof read) != 0 || memcmp(&keys, &keyBindings, sizeof keys) != 0)
        fuzzFail("the settings written to a new zwonk.cfg do not read the same");
    return 0;
}
