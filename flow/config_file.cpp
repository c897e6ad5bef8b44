// zwonk.cfg: settings and key bindings between runs, through Allegro's
// configuration routines. Every value read is narrowed to its field's byte
// and then brought into the field's range, so a hand-edited or garbled file
// can never put a value into play that the game cannot use.
#include "flow/settings.h"

#include <allegro.h>
#include <cstring>

static const char ConfigFile[] = "zwonk.cfg";
static const char ConfigHeader[] = "#edit_of_this_file_on_own_risk!\n\n";

enum class Conversion {
    SignedByte,     // low byte, signed, then clamped into lo-hi
    UnsignedByte,   // low byte, unsigned (every value is in range)
    Flag,           // 1 if the value is not 0, else 0
    Language,       // low byte, signed; anything but 0, 1 or 3 reads as 3
};

struct ConfigEntry {
    const char *section;
    const char *name;
    Conversion conversion;
    int lo, hi;
    int8_t Settings::*signedField;
    uint8_t Settings::*unsignedField;
};

// In the order the entries are read and written.
static const ConfigEntry Entries[] = {
    {"misc", "FPS", Conversion::SignedByte, 1, 127, &Settings::FPS, nullptr},
    {"misc", "language", Conversion::Language, 0, 3, &Settings::language, nullptr},
    {"misc", "show_stats", Conversion::Flag, 0, 1, nullptr, &Settings::show_stats},
    {"misc", "show_scoring", Conversion::Flag, 0, 1, nullptr, &Settings::show_scoring},
    {"misc", "Bordercolor1", Conversion::UnsignedByte, 0, 255, nullptr, &Settings::Bordercolor1},
    {"misc", "Bordercolor2", Conversion::UnsignedByte, 0, 255, nullptr, &Settings::Bordercolor2},
    {"misc", "Rampcolor", Conversion::UnsignedByte, 0, 255, nullptr, &Settings::Rampcolor},
    {"sound", "music", Conversion::SignedByte, 0, 10, &Settings::music, nullptr},
    {"sound", "zwonk", Conversion::SignedByte, 0, 10, &Settings::zwonk, nullptr},
    {"sound", "drop", Conversion::SignedByte, 0, 10, &Settings::drop, nullptr},
    {"sound", "away", Conversion::SignedByte, 0, 10, &Settings::away, nullptr},
    {"sound", "fall", Conversion::SignedByte, 0, 10, &Settings::fall, nullptr},
};

static const char *const KeyEntryNames[KEY_ACTION_COUNT] = {"left", "right", "drop", "accel", "throw"};

// Scancodes the key-name table can show; a stored binding outside them is
// not a usable key, so the binding held before reading stays.
static const int FirstBindableKey = 1;
static const int LastBindableKey = 115;

static int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

static void readEntry(const ConfigEntry &e)
{
    int fallback = e.signedField ? DefaultSettings.*e.signedField : DefaultSettings.*e.unsignedField;
    int raw = get_config_int(e.section, e.name, fallback);
    switch (e.conversion) {
    case Conversion::SignedByte:
        settings.*e.signedField = (int8_t)clampInt((int8_t)(raw & 0xff), e.lo, e.hi);
        break;
    case Conversion::UnsignedByte:
        settings.*e.unsignedField = (uint8_t)(raw & 0xff);
        break;
    case Conversion::Flag:
        settings.*e.unsignedField = raw != 0 ? 1 : 0;
        break;
    case Conversion::Language: {
        int8_t v = (int8_t)(raw & 0xff);
        settings.*e.signedField = (v == 0 || v == 1 || v == 3) ? v : 3;
        break;
    }
    }
}

static void writeEntry(const ConfigEntry &e)
{
    int value = e.signedField ? settings.*e.signedField : settings.*e.unsignedField;
    set_config_int(e.section, e.name, value);
}

void configKeys(int write)
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        if (write) {
            set_config_int("keys", KeyEntryNames[i], keyBindings.keys[i]);
        } else {
            int code = get_config_int("keys", KeyEntryNames[i], keyBindings.keys[i]);
            if (code >= FirstBindableKey && code <= LastBindableKey)
                keyBindings.keys[i] = code;
        }
    }
}

void readConfig()
{
    push_config_state();
    set_config_file(ConfigFile);
    for (const ConfigEntry &e : Entries)
        readEntry(e);
    configKeys(0);
    pop_config_state();
}

void writeConfig()
{
    push_config_state();
    set_config_file(ConfigFile);
    for (const ConfigEntry &e : Entries)
        writeEntry(e);
    configKeys(1);
    // Popping the state writes the changed file back to disk.
    pop_config_state();
}

void createConfigIfMissing()
{
    if (exists(ConfigFile))
        return;
    PACKFILE *f = pack_fopen(ConfigFile, "w");
    if (f == NULL)
        return;
    pack_fwrite(ConfigHeader, (long)strlen(ConfigHeader), f);
    pack_fclose(f);
}
