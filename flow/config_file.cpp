// zwonk.cfg: settings and key bindings between runs, through Allegro's
// configuration routines. Every number is read as the text stands (any
// length of digits, a sign, junk after it) and clamped into its entry's
// range, never wrapped, so a hand-edited or garbled file can never put a
// value into play that the game cannot use; a key binding the key
// redefinition would refuse gives way to a default key.
//
// A file the game wrote is a few hundred bytes. One above ConfigReadLimit
// is junk around the game's entries: only those are read from it (by a
// plain scan, as the library's parser takes seconds over megabytes), and
// the file written at the end holds the game's sections alone.
//
// The file is rewritten beside itself: the old file is copied to
// zwonk.cfg.tmp, the library writes the new values into the copy, the copy
// is read back and checked, and only then synced and renamed over the old
// file (flow/player_files.h). A run killed in the middle of it, or a write
// that fails, leaves the old file as it was, and a failure says so on
// stderr.
#include "flow/settings.h"

#include <allegro.h>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "flow/player_files.h"

static const char ConfigFile[] = "zwonk.cfg";
static const char ConfigHeader[] = "#edit_of_this_file_on_own_risk!\n\n";
// Above this size only the game's own entries are read, and written back.
static const long ConfigReadLimit = 64 * 1024;
static char temporaryName[PLAYER_FILE_PATH_CAPACITY];
static const char *const TemporaryFile = temporaryFileOf(ConfigFile, temporaryName, sizeof temporaryName);

enum class Conversion {
    Range,      // clamped into lo-hi
    Flag,       // 1 if the value is not 0, else 0
    Language,   // 0, 1 or 3; anything else reads as 3 (not chosen yet)
};

// One row per entry of the file. A new setting is one more row: its
// section and key, how its number is taken and its field.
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
    {"misc", "FPS", Conversion::Range, 1, 127, &Settings::FPS, nullptr},
    {"misc", "language", Conversion::Language, LANGUAGE_ENGLISH, LANGUAGE_UNCHOSEN, &Settings::language, nullptr},
    {"misc", "show_stats", Conversion::Flag, 0, 1, nullptr, &Settings::show_stats},
    {"misc", "show_scoring", Conversion::Flag, 0, 1, nullptr, &Settings::show_scoring},
    {"misc", "Bordercolor1", Conversion::Range, 0, 255, nullptr, &Settings::Bordercolor1},
    {"misc", "Bordercolor2", Conversion::Range, 0, 255, nullptr, &Settings::Bordercolor2},
    {"misc", "Rampcolor", Conversion::Range, 0, 255, nullptr, &Settings::Rampcolor},
    {"misc", "tile_symbols", Conversion::Flag, 0, 1, nullptr, &Settings::tile_symbols},
    {"sound", "music", Conversion::Range, 0, 10, &Settings::music, nullptr},
    {"sound", "zwonk", Conversion::Range, 0, 10, &Settings::zwonk, nullptr},
    {"sound", "drop", Conversion::Range, 0, 10, &Settings::drop, nullptr},
    {"sound", "away", Conversion::Range, 0, 10, &Settings::away, nullptr},
    {"sound", "fall", Conversion::Range, 0, 10, &Settings::fall, nullptr},
};
enum { ENTRY_COUNT = sizeof Entries / sizeof Entries[0] };

static const char KeySection[] = "keys";
static const char *const KeyEntryNames[KEY_ACTION_COUNT] = {"left", "right", "drop", "accel", "throw"};

// [sound] midi, a word: the names of MidiPlayer's values in their order.
static const char MidiSection[] = "sound";
static const char MidiEntry[] = "midi";
static const char *const MidiPlayerNames[] = {"software", "device", "none"};
enum { MidiPlayerCount = sizeof MidiPlayerNames / sizeof MidiPlayerNames[0] };

// [misc] scaling, a word: "fit" (in any case) fills the full screen's
// height; any other word, or none, keeps the largest whole-number scale.
static const char ScalingSection[] = "misc";
static const char ScalingEntry[] = "scaling";
static const char ScalingFit[] = "fit";

// Far beyond every range, and far inside a long long: a longer number is
// clamped just the same.
static const long long NumberLimit = 1000000000000LL;

static int digitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// The number at the start of text as the library reads numbers (decimal,
// 0x hexadecimal, a leading 0 octal; blanks and a sign before it, anything
// after it ignored; no digits read as 0), but held at +-NumberLimit instead
// of wrapping however many digits follow.
static long long numberAsRead(const char *text)
{
    const unsigned char *c = (const unsigned char *)text;
    while (isspace(*c))
        c++;
    bool negative = *c == '-';
    if (*c == '-' || *c == '+')
        c++;
    int base = 10;
    if (c[0] == '0' && (c[1] == 'x' || c[1] == 'X') && digitValue(c[2]) < 16) {
        base = 16;
        c += 2;
    } else if (c[0] == '0') {
        base = 8;
    }
    long long value = 0;
    for (; digitValue(*c) < base; c++)
        value = value >= NumberLimit ? NumberLimit : value * base + digitValue(*c);
    return negative ? -value : value;
}

static long long clampNumber(long long v, long long lo, long long hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

static int defaultOf(const ConfigEntry &e)
{
    return e.signedField ? DefaultSettings.*e.signedField : DefaultSettings.*e.unsignedField;
}

// One entry from its text in the file; a missing or empty one takes the
// default.
static void readEntry(const ConfigEntry &e, const char *text)
{
    int value = defaultOf(e);
    if (text != nullptr && text[0] != '\0') {
        long long v = numberAsRead(text);
        switch (e.conversion) {
        case Conversion::Range:
            value = (int)clampNumber(v, e.lo, e.hi);
            break;
        case Conversion::Flag:
            value = v != 0 ? 1 : 0;
            break;
        case Conversion::Language:
            value = (v == LANGUAGE_ENGLISH || v == LANGUAGE_GERMAN || v == LANGUAGE_UNCHOSEN) ? (int)v : LANGUAGE_UNCHOSEN;
            break;
        }
    }
    if (e.signedField)
        settings.*e.signedField = (int8_t)value;
    else
        settings.*e.unsignedField = (uint8_t)value;
}

// A binding from its text: missing, it keeps the key held now; a number
// that is no key at all gives way to the default (settleKeyBindings).
static void readBinding(int action, const char *text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    long long v = numberAsRead(text);
    keyBindings.keys[action] = v >= FIRST_NAMED_KEY && v <= LAST_NAMED_KEY ? (int32_t)v : 0;
}

// The MIDI player from its word; a missing or unknown word is the default.
static void readMidiWord(const char *word)
{
    settings.midi = DefaultSettings.midi;
    for (int i = 0; word != nullptr && i < MidiPlayerCount; i++)
        if (strcasecmp(word, MidiPlayerNames[i]) == 0)
            settings.midi = (MidiPlayer)i;
}

static void readScalingWord(const char *word)
{
    settings.scaling = word != nullptr && strcasecmp(word, ScalingFit) == 0 ? 1 : 0;
}

static const char *midiPlayerName()
{
    int i = (int)settings.midi;
    return MidiPlayerNames[i >= 0 && i < MidiPlayerCount ? i : (int)DefaultSettings.midi];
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
    // Only a file up to ConfigReadLimit comes here. The library's parser
    // looks one byte past the data it is given: an end marker stands there.
    static char text[ConfigReadLimit + 1];
    long got = readPlayerFile(ConfigFile, text, ConfigReadLimit);
    if (got < 0)
        got = 0;
    for (long i = 0; i < got; i++)
        if (neverText((unsigned char)text[i]))
            text[i] = '?';
    text[got] = '\0';
    set_config_data(text, (int)got);
}

void configKeys(bool write)
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        if (write)
            set_config_int(KeySection, KeyEntryNames[i], keyBindings.keys[i]);
        else
            readBinding(i, get_config_string(KeySection, KeyEntryNames[i], nullptr));
    }
    if (!write)
        settleKeyBindings();
}

// The scan of a huge file: lines of "[section]", "key = value" and "#"
// comments, names compared without case as the library does, the first
// entry found counting. Lines are cut at LineCapacity: no entry of ours is
// that long, and a value cut there is clamped all the same.
enum { LineCapacity = 256, ValueCapacity = 64, ScanChunk = 64 * 1024 };
// The scan's slots: the entries, the bindings, the MIDI player, the scaling.
enum { MIDI_SLOT = ENTRY_COUNT + KEY_ACTION_COUNT, SCALING_SLOT, SCAN_SLOTS };

struct Scan {
    char line[LineCapacity + 1];
    int length;
    char section[LineCapacity + 1];
    char values[SCAN_SLOTS][ValueCapacity];
    bool found[SCAN_SLOTS];
};
static Scan scan;

static char *trimmed(char *text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    char *end = text + strlen(text);
    while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r'))
        *--end = '\0';
    return text;
}

static bool sectionIs(const char *header, const char *section)
{
    size_t n = strlen(section);
    return header[0] == '[' && strncasecmp(header + 1, section, n) == 0 && header[n + 1] == ']' &&
           header[n + 2] == '\0';
}

static void keepValue(int slot, const char *value)
{
    if (scan.found[slot] || value[0] == '\0')
        return;
    snprintf(scan.values[slot], ValueCapacity, "%s", value);
    scan.found[slot] = true;
}

static void scanLine()
{
    scan.line[scan.length] = '\0';
    scan.length = 0;
    char *text = trimmed(scan.line);
    if (text[0] == '#' || text[0] == '\0')
        return;
    if (text[0] == '[') {
        snprintf(scan.section, sizeof scan.section, "%s", text);
        return;
    }
    char *equals = strchr(text, '=');
    if (equals == nullptr)
        return;
    *equals = '\0';
    const char *name = trimmed(text);
    const char *value = trimmed(equals + 1);
    for (int i = 0; i < ENTRY_COUNT; i++)
        if (sectionIs(scan.section, Entries[i].section) && strcasecmp(name, Entries[i].name) == 0)
            keepValue(i, value);
    if (sectionIs(scan.section, MidiSection) && strcasecmp(name, MidiEntry) == 0)
        keepValue(MIDI_SLOT, value);
    if (sectionIs(scan.section, ScalingSection) && strcasecmp(name, ScalingEntry) == 0)
        keepValue(SCALING_SLOT, value);
    if (sectionIs(scan.section, KeySection))
        for (int i = 0; i < KEY_ACTION_COUNT; i++)
            if (strcasecmp(name, KeyEntryNames[i]) == 0)
                keepValue(ENTRY_COUNT + i, value);
}

static void scanGameEntries()
{
    static char chunk[ScanChunk];
    memset(scan.found, 0, sizeof scan.found);
    scan.length = 0;
    scan.section[0] = '\0';
    int fd = open(ConfigFile, O_RDONLY);
    ssize_t n;
    while (fd >= 0 && ((n = read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))) {
        for (ssize_t i = 0; i < n; i++) {
            if (chunk[i] == '\n')
                scanLine();
            else if (scan.length < LineCapacity)
                scan.line[scan.length++] = chunk[i];
        }
    }
    if (fd >= 0)
        close(fd);
    scanLine();
}

static void readGameEntriesOnly()
{
    scanGameEntries();
    readMidiWord(scan.found[MIDI_SLOT] ? scan.values[MIDI_SLOT] : nullptr);
    readScalingWord(scan.found[SCALING_SLOT] ? scan.values[SCALING_SLOT] : nullptr);
    for (int i = 0; i < ENTRY_COUNT; i++)
        readEntry(Entries[i], scan.found[i] ? scan.values[i] : nullptr);
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        readBinding(i, scan.found[ENTRY_COUNT + i] ? scan.values[ENTRY_COUNT + i] : nullptr);
    settleKeyBindings();
}

// The size of zwonk.cfg when it is a file, else -1.
static long configFileSize()
{
    struct stat st;
    if (stat(ConfigFile, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return (long)st.st_size;
}

void readConfig()
{
    if (configFileSize() > ConfigReadLimit) {
        readGameEntriesOnly();
        return;
    }
    push_config_state();
    setConfigSource();
    for (const ConfigEntry &e : Entries)
        readEntry(e, get_config_string(e.section, e.name, nullptr));
    readMidiWord(get_config_string(MidiSection, MidiEntry, nullptr));
    readScalingWord(get_config_string(ScalingSection, ScalingEntry, nullptr));
    configKeys(false);
    pop_config_state();
}

// The MIDI player alone, before the sound system starts.
void readMidiChoice()
{
    if (configFileSize() > ConfigReadLimit) {
        scanGameEntries();
        readMidiWord(scan.found[MIDI_SLOT] ? scan.values[MIDI_SLOT] : nullptr);
        return;
    }
    push_config_state();
    setConfigSource();
    readMidiWord(get_config_string(MidiSection, MidiEntry, nullptr));
    pop_config_state();
}

// The reason of the first step that failed, for the one line on stderr.
static int writeError;

static void noteError()
{
    if (writeError == 0)
        writeError = errno != 0 ? errno : EIO;
}

static bool writeAll(int fd, const char *data, ssize_t length)
{
    return writeWhole(fd, data, (size_t)length);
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
        out.fd = openTemporaryFile(TemporaryFile, st.st_mode & 0777);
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
    if (out.fd < 0) {
        noteError();
        return false;
    }
    put(out, spacing.held, spacing.heldCount);
    bool copied = readWhole && out.ok && writeAll(out.fd, out.buffer, out.used);
    if (!copied)
        noteError();
    if (close(out.fd) != 0) {
        noteError();
        copied = false;
    }
    return copied;
}

// Starts the temporary file afresh, with the header of a new file.
static bool startFreshFile()
{
    int out = openTemporaryFile(TemporaryFile, 0644);
    if (out < 0) {
        noteError();
        return false;
    }
    bool written = writeAll(out, ConfigHeader, (ssize_t)strlen(ConfigHeader));
    if (!written)
        noteError();
    if (close(out) != 0) {
        noteError();
        written = false;
    }
    return written;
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
    return strcmp(get_config_string(MidiSection, MidiEntry, ""), midiPlayerName()) == 0;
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

// Writes the values into the temporary file as it was started; true when it
// reads back whole.
static bool writeValuesIntoTemporaryFile()
{
    push_config_state();
    set_config_file(TemporaryFile);
    for (const ConfigEntry &e : Entries)
        writeEntry(e);
    set_config_string(MidiSection, MidiEntry, midiPlayerName());
    // The player's own word stays as it was; a file made anew (one too large
    // or damaged to keep) is given the fit back.
    if (settings.scaling)
        set_config_string(ScalingSection, ScalingEntry, ScalingFit);
    configKeys(true);
    uint32_t expected = fingerprint();
    // Popping the state makes the library write the changed file to disk.
    errno = 0;
    pop_config_state();
    // The library leaves its own error code (EFAULT) where the system's
    // was: a reason of no use to a player.
    int err = errno;
    if (writtenWhole(expected))
        return true;
    errno = err != 0 && err != EFAULT ? err : EIO;
    noteError();
    return false;
}

// The old file's text is kept where the library can read it back as it
// wrote it; an old file too damaged for that, or too large to be the game's
// own, gives way to a new one with the header and the values alone. A write
// that fails keeps the old file, and so does a file in place that the game
// may not write (a directory, or a file made read-only); either is said on
// stderr.
void writeConfig()
{
    struct stat st;
    bool present = stat(ConfigFile, &st) == 0;
    if (present && !S_ISREG(st.st_mode)) {
        reportWriteFailure(ConfigFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return;
    }
    if (present && access(ConfigFile, W_OK) != 0) {
        reportWriteFailure(ConfigFile, errno);
        return;
    }
    const bool tooLarge = present && (long)st.st_size > ConfigReadLimit;
    if (tooLarge)
        fprintf(stderr, "zwonk: %s is larger than %ld KB: it keeps only the game's own settings\n", ConfigFile,
                ConfigReadLimit / 1024);
    writeError = 0;
    unlink(TemporaryFile);
    // A copy that cannot be written fails the write: a new file would not
    // fare better, and would lose the player's own lines.
    bool copied = !tooLarge && copyCurrentFile();
    bool ready = copied && writeValuesIntoTemporaryFile();
    if (!ready && (copied || tooLarge)) {
        unlink(TemporaryFile);
        writeError = 0;
        ready = startFreshFile() && writeValuesIntoTemporaryFile();
    }
    if (!ready) {
        unlink(TemporaryFile);
        reportWriteFailure(ConfigFile, writeError != 0 ? writeError : EIO);
        return;
    }
    commitPlayerFile(ConfigFile, TemporaryFile);
}

bool configFileExists()
{
    return exists(ConfigFile) != 0;
}

// Written as every player's file is: whole or not at all.
void createConfigIfMissing()
{
    if (configFileExists())
        return;
    writePlayerFile(ConfigFile, ConfigHeader, strlen(ConfigHeader));
}
