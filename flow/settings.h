// User settings and key bindings, the key-name tables and the configuration file.
#pragma once

#include <cstdint>

// How the music is played: Allegro's software synthesizer (the default), a
// MIDI device when one is there (a raw-MIDI port, a synthesizer), or not at
// all. The entry "midi" of [sound] in zwonk.cfg, read before the sound
// system starts.
enum class MidiPlayer : uint8_t { Software = 0, Device = 1, Off = 2 };

struct Settings {
    int8_t language;      // a Language: English, German, or not chosen yet (shown as German)
    int8_t music;         // 0-10
    int8_t zwonk;         // ramp click volume, 0-10
    int8_t drop;          // bin landing volume, 0-10
    int8_t away;          // vanishing volume, 0-10
    int8_t fall;          // missed-tile volume, 0-10
    uint8_t Bordercolor1;
    uint8_t Bordercolor2;
    uint8_t Rampcolor;
    int8_t FPS;           // 1-127
    uint8_t show_stats;   // 0 or 1
    uint8_t show_scoring; // 0 or 1
    MidiPlayer midi;
    uint8_t tile_symbols; // 0 or 1: a symbol of its own on each tile colour
    uint8_t scaling;      // full screen: 0 the largest whole-number scale, 1 fit to the screen
};

// The values of the language setting; the loading screen asks for one while
// it is LANGUAGE_UNCHOSEN.
enum Language { LANGUAGE_ENGLISH = 0, LANGUAGE_GERMAN = 1, LANGUAGE_UNCHOSEN = 3 };

enum KeyAction { KEY_ACTION_LEFT = 0, KEY_ACTION_RIGHT, KEY_ACTION_DROP, KEY_ACTION_ACCEL, KEY_ACTION_THROW, KEY_ACTION_COUNT };

struct KeyBindings {
    int32_t keys[KEY_ACTION_COUNT];   // Allegro scancodes
};

extern Settings settings;
extern KeyBindings keyBindings;

// Built-in defaults (what a missing configuration file yields).
extern const Settings DefaultSettings;

// Row of every bilingual table: 0 for English, 1 for any other language value.
inline int languageRow() { return settings.language == LANGUAGE_ENGLISH ? 0 : 1; }

void setDefaultKeys();
// The built-in key of an action (KeyAction).
int defaultKey(int action);

// Scancodes with a name in the key-name tables.
enum { FIRST_NAMED_KEY = 1, LAST_NAMED_KEY = 115 };
// Whether a key may be bound to an action: it has a name and is none of
// the pause's fixed keys (P, ESC), which the key redefinition refuses too.
bool bindableKey(int scancode);
// Gives every binding that is not bindable, or repeats an earlier one, the
// action's default key, or, when another action holds that, the first
// default no action holds: every action keeps a key of its own.
void settleKeyBindings();
// Name of the key with the given scancode in the current language; "(none)"
// for 0 and for codes outside the table.
const char *keyName(int scancode);

// Sample volume 0-10 scaled to Allegro's 0-255.
inline int volumeScale(int volume) { return volume * 255 / 10; }

// Every sound effect of the play field is played at this pan (a little
// right of the centre, where the bin stands).
enum { EFFECT_PAN = 155 };

// Frames per second for the frame pacing and the movement scaling; a broken
// setting below 1 counts as 1.
inline int framesPerSecond() { return settings.FPS < 1 ? 1 : settings.FPS; }

// zwonk.cfg
void readConfig();
void writeConfig();
void configKeys(bool write);
void createConfigIfMissing();
// The "midi" entry alone, for the start of the sound system (readConfig
// reads it too): "software", "device" or "none"; anything else is software.
void readMidiChoice();
// Whether zwonk.cfg is there (the first start is the one without it).
bool configFileExists();
