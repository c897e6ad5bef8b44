// zwonk.cfg: settings and key bindings between runs, through Allegro's
// configuration routines. Every value read is narrowed to its field's byte
// and then brought into the field's range, so a hand-edited or garbled file
// can never put a value into play that the game cannot use.
//
// The file is rewritten beside itself: the old file is copied to
// zwonk.cfg.tmp, the library writes the new values into the copy, the copy
// is read back and checked, and only then renamed over the old file. A run
// killed in the middle of it, or a write that fails, leaves the old file as
// it was.
#include "flow/settings.h"

#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static const char ConfigFile[] = "zwonk.cfg";
static const char TemporaryFile[] = "zwonk.cfg.tmp";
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

static int entryValue(const ConfigEntry &e)
{
    return e.signedField ? settings.*e.signedField : settings.*e.unsignedField;
}

static void writeEntry(const ConfigEntry &e)
{
    set_config_int(e.section, e.name, entryValue(e));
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

// [misc] scaling: "fit" fills the full screen's height; anything else (or
// nothing) keeps the largest whole-number scale. The player writes it; the
// game only reads it (the copy at the exit keeps it as it was).
static void readScaling()
{
    const char *value = get_config_string("misc", "scaling", "");
    settings.scaling = value != NULL && ustricmp(value, "fit") == 0 ? 1 : 0;
}

void readConfig()
{
    push_config_state();
    setConfigSource();
    for (const ConfigEntry &e : Entries)
        readEntry(e);
    readScaling();
    configKeys(0);
    pop_config_state();
}

static bool writeAll(int fd, const char *data, ssize_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, data, (size_t)length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
    }
    return true;
}

// The copy is written through this buffer.
struct CopyOutput {
    int fd;
    bool ok;
    ssize_t used;
    char buffer[4096];
};

static void put(CopyOutput &out, const char *data, ssize_t length)
{
    for (ssize_t i = 0; i < length; i++) {
        if (out.used == (ssize_t)sizeof out.buffer) {
            out.ok = out.ok && writeAll(out.fd, out.buffer, out.used);
            out.used = 0;
        }
        out.buffer[out.used++] = data[i];
    }
}

// Where a section holds no blank line before the next section's header, the
// library adds a new entry of it after the next section instead, where it
// would be read back in the wrong section. So the copy puts a blank line
// before every header that follows a line with text.
struct HeaderSpacing {
    bool atLineStart = true;      // only blanks seen on this line so far
    bool previousBlank = true;    // the line before was empty (or none)
    char held[64];                // the blanks at the start of this line
    int heldCount = 0;
};

static void copyChar(HeaderSpacing &h, CopyOutput &out, char c)
{
    if (neverText((unsigned char)c))
        c = '?';
    if (!h.atLineStart) {
        put(out, &c, 1);
        if (c == '\n') {
            h.atLineStart = true;
            h.previousBlank = false;
        }
        return;
    }
    if ((c == ' ' || c == '\t' || c == '\r') && h.heldCount < (int)sizeof h.held) {
        h.held[h.heldCount++] = c;
        return;
    }
    if (c == '[' && !h.previousBlank)
        put(out, "\n", 1);
    put(out, h.held, h.heldCount);
    h.heldCount = 0;
    put(out, &c, 1);
    if (c == '\n')
        h.previousBlank = true;
    else
        h.atLineStart = false;
}

// Starts the temporary file as a copy of the current one, so that comments
// and entries of others ride along, with every byte the library's parser
// cannot come back from made a '?'. No current file: nothing to copy.
static bool copyCurrentFile()
{
    int in = open(ConfigFile, O_RDONLY);
    if (in < 0)
        return errno == ENOENT;
    struct stat st;
    static CopyOutput out;
    out.fd = -1;
    if (fstat(in, &st) == 0 && S_ISREG(st.st_mode))
        out.fd = open(TemporaryFile, O_WRONLY | O_CREAT | O_TRUNC, st.st_mode & 0777);
    out.ok = out.fd >= 0;
    out.used = 0;
    HeaderSpacing spacing;
    char buffer[4096];
    bool readWhole = false;
    while (out.ok) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            readWhole = n == 0;
            break;
        }
        for (ssize_t i = 0; i < n; i++)
            copyChar(spacing, out, buffer[i]);
    }
    close(in);
    if (out.fd < 0)
        return false;
    put(out, spacing.held, spacing.heldCount);
    bool copied = readWhole && out.ok && writeAll(out.fd, out.buffer, out.used);
    if (close(out.fd) != 0)
        copied = false;
    return copied;
}

// Starts the temporary file afresh, with the header of a new file.
static bool startFreshFile()
{
    int out = open(TemporaryFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return false;
    bool written = writeAll(out, ConfigHeader, (ssize_t)strlen(ConfigHeader));
    return close(out) == 0 && written;
}

static uint32_t mix(uint32_t hash, const char *text)
{
    for (const char *c = text ? text : ""; ; c++) {
        hash = (hash ^ (unsigned char)*c) * 16777619u;
        if (*c == 0)
            return hash;
    }
}

static uint32_t fingerprintSection(uint32_t hash, const char *section)
{
    const char **names = NULL;
    int count = list_config_entries(section, &names);
    hash = mix(hash, section);
    for (int i = 0; i < count; i++) {
        hash = mix(hash, names[i]);
        hash = mix(hash, get_config_string(section, names[i], ""));
    }
    free_config_entries(&names);
    return hash;
}

// Every section, entry and value of the current configuration.
static uint32_t fingerprint()
{
    uint32_t hash = fingerprintSection(2166136261u, "");
    const char **sections = NULL;
    int count = list_config_sections(&sections);
    for (int i = 0; i < count; i++)
        hash = fingerprintSection(hash, sections[i]);
    free_config_entries(&sections);
    return hash;
}

// Every value of the game reads back as it was written.
static bool holdsTheGameValues()
{
    // Not a value any entry can have: a missing entry never matches.
    const int Missing = -1000000;
    for (const ConfigEntry &e : Entries)
        if (get_config_int(e.section, e.name, Missing) != entryValue(e))
            return false;
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        if (get_config_int("keys", KeyEntryNames[i], Missing) != keyBindings.keys[i])
            return false;
    return true;
}

// The temporary file holds what was meant to be written: the same entries
// and values when read back, and its last line ended.
static bool writtenWhole(uint32_t expected)
{
    int fd = open(TemporaryFile, O_RDONLY);
    if (fd < 0)
        return false;
    char last = 0;
    off_t size = lseek(fd, 0, SEEK_END);
    bool ended = size > 0 && pread(fd, &last, 1, size - 1) == 1 && last == '\n';
    close(fd);
    if (!ended)
        return false;
    push_config_state();
    set_config_file(TemporaryFile);
    bool same = fingerprint() == expected && holdsTheGameValues();
    pop_config_state();
    return same;
}

// On disk before it takes the old file's name.
static bool synced(const char *name)
{
    int fd = open(name, O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Writes the values into the temporary file as it was started, and puts it
// in place of the old file if it reads back whole.
static bool replaceWithTemporaryFile()
{
    push_config_state();
    set_config_file(TemporaryFile);
    for (const ConfigEntry &e : Entries)
        writeEntry(e);
    configKeys(1);
    uint32_t expected = fingerprint();
    // Popping the state makes the library write the changed file to disk.
    pop_config_state();
    if (writtenWhole(expected) && synced(TemporaryFile) && rename(TemporaryFile, ConfigFile) == 0) {
        synced(".");
        return true;
    }
    unlink(TemporaryFile);
    return false;
}

// The old file's text is kept where the library can read it back as it
// wrote it; an old file too damaged for that gives way to a new one with
// the header and the values alone. A write that fails keeps the old file,
// and so does a file in place that the game may not write (a directory, or
// a file made read-only).
void writeConfig()
{
    struct stat st;
    if (stat(ConfigFile, &st) == 0 && (!S_ISREG(st.st_mode) || access(ConfigFile, W_OK) != 0))
        return;
    unlink(TemporaryFile);
    if (copyCurrentFile() && replaceWithTemporaryFile())
        return;
    unlink(TemporaryFile);
    if (startFreshFile())
        replaceWithTemporaryFile();
    else
        unlink(TemporaryFile);
}

bool configFileExists()
{
    return exists(ConfigFile) != 0;
}

void createConfigIfMissing()
{
    if (configFileExists())
        return;
    PACKFILE *f = pack_fopen(ConfigFile, "w");
    if (f == NULL)
        return;
    pack_fwrite(ConfigHeader, (long)strlen(ConfigHeader), f);
    pack_fclose(f);
}
