// zwonk.cfg: settings and key bindings between runs, through Allegro's
// configuration routines. Every value read is narrowed to its field's byte
// and then brought into the field's range, so a hand-edited or garbled file
// can never put a value into play that the game cannot use.
#include "flow/settings.h"

#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Allegro's configuration parser reads the file as UTF-8 text and never
// comes back from a sequence that decodes to 2^30 or more: a lead byte 0xFD,
// 0xFE or 0xFF followed by continuation bytes. None of the three is ever
// part of UTF-8 text; to the library each such byte is a '?'.
static bool neverText(unsigned char c)
{
    return c >= 0xFD;
}

// Plain system calls: stdio would take a buffer from the heap each time.
static bool holdsNeverText()
{
    static unsigned char buffer[4096];
    int fd = open(ConfigFile, O_RDONLY);
    if (fd < 0)
        return false;
    bool found = false;
    ssize_t n;
    while (!found && (n = read(fd, buffer, sizeof buffer)) > 0)
        for (ssize_t i = 0; i < n; i++)
            found = found || neverText(buffer[i]);
    close(fd);
    return found;
}

// For reading: the file itself, or, when it holds such a byte, a copy with
// each one made a '?' (the file stays as it is; one that cannot be copied
// reads as empty).
static void setConfigSource()
{
    if (!holdsNeverText()) {
        set_config_file(ConfigFile);
        return;
    }
    int fd = open(ConfigFile, O_RDONLY);
    struct stat st;
    // The library's parser looks one byte past the data it is given: an end
    // marker stands there.
    char *text = fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 ? (char *)malloc((size_t)st.st_size + 1) : NULL;
    size_t got = 0;
    while (text != NULL && got < (size_t)st.st_size) {
        ssize_t n = read(fd, text + got, (size_t)st.st_size - got);
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    for (size_t i = 0; text != NULL && i < got; i++)
        if (neverText((unsigned char)text[i]))
            text[i] = '?';
    if (text != NULL)
        text[got] = '\0';
    set_config_data(text != NULL ? text : "", (int)got);
    free(text);
    if (fd >= 0)
        close(fd);
}

// For writing, which rewrites the file anyway: each such byte made a '?' in
// place first. False when one is left (the file cannot be changed), and the
// library must not read it.
static bool mendForWriting()
{
    static unsigned char buffer[4096];
    if (!holdsNeverText())
        return true;
    int fd = open(ConfigFile, O_RDWR);
    if (fd < 0)
        return false;
    bool mended = true;
    off_t at = 0;
    ssize_t n;
    while (mended && (n = pread(fd, buffer, sizeof buffer, at)) > 0) {
        bool changed = false;
        for (ssize_t i = 0; i < n; i++)
            if (neverText(buffer[i])) {
                buffer[i] = '?';
                changed = true;
            }
        mended = !changed || pwrite(fd, buffer, (size_t)n, at) == n;
        at += n;
    }
    return close(fd) == 0 && mended;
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
    setConfigSource();
    for (const ConfigEntry &e : Entries)
        readEntry(e);
    configKeys(0);
    pop_config_state();
}

void writeConfig()
{
    if (!mendForWriting())
        return;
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
