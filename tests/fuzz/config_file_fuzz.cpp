// zwonk.cfg as a player may have left it: read through the game's own
// reading and clamping. Whatever the file holds, every setting and key
// binding must come out usable, and what the game writes back must read
// the same.
#include <allegro.h>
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
    for (int32_t code : k.keys)
        if (code < 1 || code >= KEY_MAX || keyName(code) == nullptr)
            return false;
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

// The library rewrites a line it could not make sense of in its own way,
// a little more each time (a section header "[keys] 116" comes back as
// "[keys]116", which no longer opens the section), so the first rewrites
// may lose a value read from such a line. Within a few rewrites the file
// must hold what the game wrote.
enum { REWRITES = 4 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input("zwonk.cfg", data, size);
    readFromDefaults();
    for (int rewrite = 0; rewrite < REWRITES; rewrite++) {
        const Settings written = settings;
        const KeyBindings keys = keyBindings;
        writeConfig();
        readFromDefaults();
        if (memcmp(&written, &settings, sizeof written) == 0 && memcmp(&keys, &keyBindings, sizeof keys) == 0)
            return 0;
    }
    fuzzFail("zwonk.cfg written back does not read the same");
}
