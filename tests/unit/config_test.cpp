// zwonk.cfg: reading, narrowing and clamping, writing, creation, and the
// library's configuration state around both. Each test runs in a temporary
// directory of its own.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "flow/settings.h"
#include "support/test_support.h"

// Puts a chosen text into zwonk.cfg, lets readConfig or writeConfig work on it, and compares the
// global settings and keyBindings, or the file itself, with what is expected. Whole records are
// compared as rows of numbers, so a value that lands in the wrong field is noticed as well. The
// game's functions use the bare name zwonk.cfg, so the fixture moves the process into a temporary
// directory before a test and back afterwards. Values written to the file are read back through
// the library directly, without the game's own narrowing and clamping. This text is what a newly
// created file must hold, byte for byte.
static const char Header[] = "#edit_of_this_file_on_own_risk!\n\n";

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        work.emplace();
        settings = DefaultSettings;
        setDefaultKeys();
    }
    void TearDown() override
    {
        ASSERT_TRUE(work->leave());
        work.reset();
    }
    static void writeFile(const std::string &text)
    {
        FILE *f = fopen("zwonk.cfg", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    static std::string readFile() { return readWholeFile("zwonk.cfg"); }
    // A value as it stands in the file, read back through the library.
    static int storedValue(const char *section, const char *name)
    {
        push_config_state();
        set_config_file("zwonk.cfg");
        int v = get_config_int(section, name, -9999);
        pop_config_state();
        return v;
    }
    std::optional<TempWorkDir> work;
};

// Every field and binding as a row of numbers, for comparing whole records.
struct Snapshot {
    // Twelve settings come first, then one number per key action. snapshot and FieldNames must
    // keep the same order, or a failure is reported under the wrong name.
    int v[12 + KEY_ACTION_COUNT];
};

static Snapshot snapshot()
{
    const Settings &s = settings;
    Snapshot r = {{s.language, s.music, s.zwonk, s.drop, s.away, s.fall, s.Bordercolor1, s.Bordercolor2,
                   s.Rampcolor, s.FPS, s.show_stats, s.show_scoring}};
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        r.v[12 + i] = keyBindings.keys[i];
    return r;
}

// The bindings carry the prefix "key " because drop is both a volume and a key. A new key action
// needs a name here too: an entry left out would be a null pointer, which fieldIndex passes to
// strcmp.
static const char *const FieldNames[12 + KEY_ACTION_COUNT] = {
    "language", "music", "zwonk", "drop", "away", "fall", "Bordercolor1", "Bordercolor2",
    "Rampcolor", "FPS", "show_stats", "show_scoring",
    "key left", "key right", "key drop", "key accel", "key throw"};

static int fieldIndex(const char *name)
{
    for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
        if (strcmp(FieldNames[i], name) == 0)
            return i;
    // Callers assert on this, so a misspelt field in a case stops the test instead of writing in
    // front of the row.
    return -1;
}

static void expectInRange(const char *label)
{
    const Settings &s = settings;
    EXPECT_TRUE(s.language == LANGUAGE_ENGLISH || s.language == LANGUAGE_GERMAN || s.language == LANGUAGE_UNCHOSEN)
        << label;
    for (int v : {s.music, s.zwonk, s.drop, s.away, s.fall}) {
        EXPECT_GE(v, 0) << label;
        EXPECT_LE(v, 10) << label;
    }
    EXPECT_GE(s.FPS, 1) << label;
    EXPECT_LE(s.show_stats, 1) << label;
    EXPECT_LE(s.show_scoring, 1) << label;
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        EXPECT_GE(keyBindings.keys[i], 1) << label;
        EXPECT_LE(keyBindings.keys[i], 115) << label;
    }
}

// The settings start away from their defaults, so the test shows that readConfig sets them back
// when there is no file, while a key binding stays at the value it had.
TEST_F(ConfigFile, MissingFileGivesDefaultsAndCreatesNothing)
{
    settings.language = 0;
    settings.FPS = 60;
    keyBindings.keys[KEY_ACTION_LEFT] = 30;
    readConfig();
    Snapshot got = snapshot();
    // got was taken above, so settings can now be overwritten to build the expected row. The check
    // for language 3 further down therefore tests the default itself.
    settings = DefaultSettings;
    Snapshot want = snapshot();
    want.v[fieldIndex("key left")] = 30;   // a binding keeps what it held
    for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
        EXPECT_EQ(got.v[i], want.v[i]) << FieldNames[i];
    EXPECT_EQ(settings.language, 3);
    EXPECT_FALSE(exists("zwonk.cfg"));
}

// Each file differs from the defaults only in the fields listed.
TEST_F(ConfigFile, ReadsNarrowsAndClampsEachValue)
{
    struct Change {
        const char *field;
        int value;
    };
    struct Case {
        const char *label;
        std::string text;
        Change changes[6];
    };
    // The library reads lines as UTF-8: a stray lead byte swallows up to
    // seven bytes after it, line breaks included, so the junk ends in spare
    // line breaks to keep the next entry on a line of its own.
    static const char JunkBytes[] = "\x01\xff\xfe\x80\xc3\x28\xe2\x82\x00\x7f[\xff]=\xf0\x9f\n\x00\x00=\xfe\xfe";
    const std::string junk = std::string(JunkBytes, sizeof JunkBytes - 1) + std::string(8, '\n');
    const Case cases[] = {
        {"only left in keys", "[keys]\nleft = 30\n", {{"key left", 30}}},
        {"show_stats 7", "[misc]\nshow_stats = 7\n", {{"show_stats", 1}}},
        {"flags off and on", "[misc]\nshow_stats = 0\nshow_scoring = -3\n", {{"show_stats", 0}}},
        {"Rampcolor 300 clamps", "[misc]\nRampcolor = 300\n", {{"Rampcolor", 255}}},
        {"colours out of range", "[misc]\nBordercolor1 = -1\nBordercolor2 = 256\n", {{"Bordercolor1", 0}, {"Bordercolor2", 255}}},
        {"hex as the library reads it", "[misc]\nRampcolor = 0x2C\nBordercolor1 = 0x12C\n", {{"Rampcolor", 44}, {"Bordercolor1", 255}}},
        {"octal as the library reads it", "[misc]\nRampcolor = 010\n", {{"Rampcolor", 8}}},
        {"sound drop is not the drop key", "[sound]\ndrop = 3\n", {{"drop", 3}}},
        {"keys drop is not the drop volume", "[keys]\ndrop = 30\n", {{"key drop", 30}}},
        {"all keys", "[keys]\nleft=1\nright=115\ndrop=57\naccel=75\nthrow=17\n",
         {{"key left", 1}, {"key right", 115}, {"key drop", 57}, {"key accel", 75}, {"key throw", 17}}},
        {"keys outside the table keep their binding", "[keys]\nleft = 0\nright = 116\ndrop = -5\naccel = 99999999999\nthrow = 127\n", {}},
        {"volumes clamp", "[sound]\nmusic = -5\nzwonk = 11\naway = 127\nfall = 266\n",
         {{"music", 0}, {"zwonk", 10}, {"away", 10}, {"fall", 10}}},
        {"volume 259 clamps", "[sound]\nmusic = 259\n", {{"music", 10}}},
        {"FPS 127", "[misc]\nFPS = 127\n", {{"FPS", 127}}},
        {"FPS 0", "[misc]\nFPS = 0\n", {{"FPS", 1}}},
        {"FPS negative", "[misc]\nFPS = -20\n", {{"FPS", 1}}},
        {"FPS 128 clamps", "[misc]\nFPS = 128\n", {{"FPS", 127}}},
        {"FPS 300 clamps", "[misc]\nFPS = 300\n", {{"FPS", 127}}},
        {"FPS huge", "[misc]\nFPS = 123456789012345678901234567890\n", {{"FPS", 127}}},
        {"FPS not a number reads 0", "[misc]\nFPS = fast\n", {{"FPS", 1}}},
        {"FPS number then junk", "[misc]\nFPS = 25fast\n", {{"FPS", 25}}},
        {"empty value is missing", "[misc]\nFPS =\nRampcolor=\n", {}},
        {"language English", "[misc]\nlanguage = 0\n", {{"language", 0}}},
        {"language German", "[misc]\nlanguage = 1\n", {{"language", 1}}},
        {"language 2 is not chosen", "[misc]\nlanguage = 2\n", {}},
        {"language -1 is not chosen", "[misc]\nlanguage = -1\n", {}},
        {"language 257 is not chosen", "[misc]\nlanguage = 257\n", {}},
        {"section missing", "[sound]\nmusic = 4\n", {{"music", 4}}},
        {"key outside any section", "FPS = 60\nleft = 30\n[misc]\n", {}},
        {"CRLF lines", "[misc]\r\nFPS = 30\r\n[keys]\r\nthrow = 75\r\n", {{"FPS", 30}, {"key throw", 75}}},
        {"junk lines", "garbage\n===\n[misc\nFPS\n[]\n=5\n[misc]\nRampcolor = 7\n", {{"Rampcolor", 7}}},
        {"comments", "# FPS = 60\n[misc]\n#Rampcolor = 9\nFPS = 40\n", {{"FPS", 40}}},
        {"binary bytes", junk + "[misc]\nFPS = 33\n" + junk + "\n[sound]\nfall = 2\n" + junk, {{"FPS", 33}, {"fall", 2}}},
        {"only binary bytes", junk + junk + junk, {}},
        {"no line end at the end", "[misc]\nFPS = 45", {{"FPS", 45}}},
    };
    for (const Case &c : cases) {
        settings = DefaultSettings;
        setDefaultKeys();
        Snapshot want = snapshot();
        for (const Change &ch : c.changes) {
            if (ch.field == nullptr)
                break;
            int i = fieldIndex(ch.field);
            ASSERT_GE(i, 0) << ch.field;
            want.v[i] = ch.value;
        }
        writeFile(c.text);
        readConfig();
        Snapshot got = snapshot();
        for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
            EXPECT_EQ(got.v[i], want.v[i]) << c.label << ": " << FieldNames[i];
        expectInRange(c.label);
        EXPECT_EQ(readFile(), c.text) << c.label << ": reading must not rewrite the file";
    }
}

// Garbage of every byte value and long lines must neither crash nor leave a
// value out of range.
TEST_F(ConfigFile, RandomGarbageIsReadSafely)
{
    // A fixed seed and unsigned arithmetic, which wraps by definition, produce the same forty
    // texts on every run, so a failing round can be repeated.
    unsigned state = 12345;
    for (int round = 0; round < 40; round++) {
        std::string text;
        // Counts steps, not bytes, since a step may add a whole piece: 1 in round 0, 98 in round 1
        // and 3784 in round 39.
        int length = 1 + round * 97;
        for (int i = 0; i < length; i++) {
            state = state * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very
            // few steps.
            int r = (state >> 16) & 0xff;
            // Sprinkle structure in so that sections and entries parse too.
            static const char *const pieces[] = {"[misc]\n", "[sound]\n", "[keys]\n", "FPS=", "left=", "music=-", "=", "\n", "99999999999"};
            // Values 0 to 19, about one step in thirteen, add a piece of structure; 20 to 255 go
            // in as the raw byte.
            if (r < 20)
                text += pieces[r % 9];
            else
                text += (char)r;
        }
        // The last round adds one line of 40001 characters, to try an overlong name together with
        // an overlong value.
        if (round == 39)
            text += std::string(20000, 'x') + "=" + std::string(20000, '9') + "\n";
        settings = DefaultSettings;
        setDefaultKeys();
        writeFile(text);
        readConfig();
        expectInRange(("round " + std::to_string(round)).c_str());
    }
}

TEST_F(ConfigFile, WriteThenReadGivesTheSameRecords)
{
    settings.language = 0;
    settings.music = 3;
    settings.zwonk = 0;
    settings.drop = 7;
    settings.away = 1;
    settings.fall = 9;
    settings.Bordercolor1 = 250;
    settings.Bordercolor2 = 0;
    // 129 here and 250 above do not fit a signed byte, so they show that colours survive as
    // unsigned. FPS 127 is the largest value that its signed byte can hold.
    settings.Rampcolor = 129;
    settings.FPS = 127;
    settings.show_stats = 0;
    settings.show_scoring = 1;
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        keyBindings.keys[i] = 30 + i;
    Snapshot written = snapshot();
    writeConfig();
    ASSERT_TRUE(exists("zwonk.cfg"));
    // Looking at the file before reading it back catches an error that writing and reading share.
    // If both mixed up the two drop entries, 7 and 32 would still make the round trip.
    EXPECT_EQ(storedValue("misc", "Rampcolor"), 129);
    EXPECT_EQ(storedValue("misc", "FPS"), 127);
    EXPECT_EQ(storedValue("sound", "drop"), 7);
    EXPECT_EQ(storedValue("keys", "drop"), 32);
    EXPECT_EQ(storedValue("keys", "throw"), 34);

    // Back to the defaults, so that the values compared below can only have come from the file.
    settings = DefaultSettings;
    setDefaultKeys();
    readConfig();
    Snapshot read = snapshot();
    for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
        EXPECT_EQ(read.v[i], written.v[i]) << FieldNames[i];
}

TEST_F(ConfigFile, ShowStatsSevenIsWrittenBackAsOne)
{
    // A flag is reduced to 0 or 1 on reading, and it is that 1, not the 7 in the file, which gets
    // saved.
    writeFile("[misc]\nshow_stats = 7\n");
    readConfig();
    EXPECT_EQ(settings.show_stats, 1);
    writeConfig();
    EXPECT_EQ(storedValue("misc", "show_stats"), 1);
}

TEST_F(ConfigFile, OutOfRangeValuesAreWrittenBackClamped)
{
    writeFile("[misc]\nFPS = -5\nlanguage = 9\nRampcolor = 300\n[sound]\nmusic = 50\n[keys]\nleft = 500\n");
    readConfig();
    writeConfig();
    EXPECT_EQ(storedValue("misc", "FPS"), 1);
    EXPECT_EQ(storedValue("misc", "language"), 3);
    EXPECT_EQ(storedValue("misc", "Rampcolor"), 255);
    EXPECT_EQ(storedValue("sound", "music"), 10);
    EXPECT_EQ(storedValue("keys", "left"), 82);
}

TEST_F(ConfigFile, CreatedFileHoldsOnlyTheHeader)
{
    // createConfigIfMissing writes no values. The defaults come from readConfig, as the language
    // set to 0 below and then read as 3 shows.
    createConfigIfMissing();
    EXPECT_EQ(readFile(), Header);
    // A header-only file reads as all defaults.
    settings.language = 0;
    readConfig();
    EXPECT_EQ(settings.language, 3);
}

TEST_F(ConfigFile, ExistingFileIsNotOverwrittenByCreation)
{
    writeFile("[misc]\nFPS = 30\n");
    createConfigIfMissing();
    EXPECT_EQ(readFile(), "[misc]\nFPS = 30\n");
}

TEST_F(ConfigFile, FirstRunFileKeepsHeaderAndGetsThreeSections)
{
    createConfigIfMissing();
    settings.language = 1;
    writeConfig();
    std::string text = readFile();
    // rfind with start position 0 can match only at the very beginning, so this requires the
    // header to be the first line still.
    EXPECT_EQ(text.rfind("#edit_of_this_file_on_own_risk!\n", 0), 0u) << text;
    for (const char *section : {"[misc]", "[sound]", "[keys]"})
        EXPECT_NE(text.find(section), std::string::npos) << section << " in\n" << text;
    EXPECT_EQ(storedValue("misc", "language"), 1);
}

TEST_F(ConfigFile, CommentsAndUnknownEntriesSurviveARewrite)
{
    writeFile("# my own note\n[misc]\nFPS = 30\nmy_key = 5\n[other]\nx = 1\n");
    readConfig();
    // Only this value changes between reading and writing. The foreign entry, the foreign section
    // and the comment have to come through the rewrite untouched.
    settings.FPS = 25;
    writeConfig();
    std::string text = readFile();
    EXPECT_NE(text.find("# my own note"), std::string::npos) << text;
    EXPECT_EQ(storedValue("misc", "FPS"), 25);
    EXPECT_EQ(storedValue("misc", "my_key"), 5);
    EXPECT_EQ(storedValue("other", "x"), 1);
}

// The push and pop leave the library's own configuration as it was.
TEST_F(ConfigFile, LibraryConfigurationStateIsRestored)
{
    writeFile("[misc]\nFPS = 30\n");
    static const char own[] = "[own]\nvalue = 5\n";
    // Stands in for a configuration that the library already has loaded. The tests after
    // readConfig and writeConfig ask for two things: its own entry is still there, and FPS from
    // zwonk.cfg has not leaked into it, so the fallback -1 comes back.
    push_config_state();
    set_config_data(own, (int)strlen(own));
    readConfig();
    EXPECT_EQ(settings.FPS, 30);
    EXPECT_EQ(get_config_int("own", "value", 0), 5);
    EXPECT_EQ(get_config_int("misc", "FPS", -1), -1);
    writeConfig();
    EXPECT_EQ(get_config_int("own", "value", 0), 5);
    EXPECT_EQ(get_config_int("misc", "FPS", -1), -1);
    pop_config_state();
}

// A zwonk.cfg that cannot be read or written (here a directory) is treated
// as missing; writing fails silently.
TEST_F(ConfigFile, UnusableFileIsNoFailure)
{
    // A directory of that name can be opened neither for reading nor for writing as a file, and
    // unlike removed permissions it also stops a user with full rights.
    ASSERT_EQ(mkdir("zwonk.cfg", 0755), 0);
    settings.FPS = 60;
    readConfig();
    // 20 is the default, which shows that the 60 set before was replaced just as with a missing
    // file.
    EXPECT_EQ(settings.FPS, 20);
    createConfigIfMissing();
    writeConfig();
    struct stat st;
    ASSERT_EQ(stat("zwonk.cfg", &st), 0);
    // Neither the creation nor the write may have replaced the directory with a file.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The library's parser never came back from a byte 0xFD, 0xFE or 0xFF
// followed by continuation bytes (UTF-8 of 2^30 and more, which no text
// holds): the game hung at its start. Each such byte reads as a '?', the
// rest of the file as it stands; the file itself changes only when the game
// writes it, and then keeps its lines with a '?' in its place.
TEST_F(ConfigFile, BytesNoTextHoldsReadAsQuestionMarks)
{
    // One sequence per lead byte, followed by five, six and seven continuation bytes.
    const std::string tails[] = {"\xfd\x95\x95\x95\x95\x95", "\xfe\x95\x95\x95\x95\x95\x95", "\xff\xbf\xbf\xbf\xbf\xbf\xbf\xbf"};
    for (const std::string &tail : tails) {
        // The cast gives 253, 254 or 255 as the label of a failure; a signed char would print as a
        // negative number or as a raw byte.
        const int lead = (unsigned char)tail[0];
        settings = DefaultSettings;
        setDefaultKeys();
        // The bytes stand in a comment between two real entries, so FPS shows that reading works
        // before them and music that it goes on after them.
        const std::string text = std::string(Header) + "[misc]\nFPS = 30\n# note " + tail + " = 1\n[sound]\nmusic = 4\n";
        writeFile(text);
        readConfig();
        EXPECT_EQ(settings.FPS, 30) << lead;
        EXPECT_EQ(settings.music, 4) << lead;
        EXPECT_EQ(readFile(), text) << lead;
        settings.music = 6;
        writeConfig();
        const std::string written = readFile();
        EXPECT_NE(written.find("# note ?"), std::string::npos) << lead;
        EXPECT_EQ(written.find_first_of("\xfd\xfe\xff"), std::string::npos) << lead;
        // storedValue hands the written file straight to the library's parser, so it also shows
        // that the rewritten file can be parsed without the game's replacement step.
        EXPECT_EQ(storedValue("sound", "music"), 6) << lead;
        EXPECT_EQ(storedValue("misc", "FPS"), 30) << lead;
    }
}

// [sound] midi chooses how the music is played. It is read on its own before
// the sound system starts, and with everything else by readConfig; a word the
// game does not know is the software synthesizer, and is written back so.
TEST_F(ConfigFile, MidiEntryChoosesThePlayerAndIsWrittenBack)
{
    struct Case {
        const char *file;        // the [sound] section's lines
        MidiPlayer read;
        const char *writtenBack;
    };
    const Case Cases[] = {
        {"midi = software\n", MidiPlayer::Software, "software"},
        {"midi = device\n", MidiPlayer::Device, "device"},
        {"midi = none\n", MidiPlayer::Off, "none"},
        {"midi = None\n", MidiPlayer::Off, "none"},
        {"midi = hardware\n", MidiPlayer::Software, "software"},
        {"midi = 1\n", MidiPlayer::Software, "software"},
        {"midi =\n", MidiPlayer::Software, "software"},
        {"music = 4\n", MidiPlayer::Software, "software"},   // no entry
    };
    for (const Case &c : Cases) {
        std::string file = std::string("[misc]\nlanguage = 0\n[sound]\n") + c.file;
        writeFile(file);
        settings = DefaultSettings;
        settings.midi = MidiPlayer::Device;   // a value no case leaves by chance
        readMidiChoice();
        EXPECT_EQ((int)settings.midi, (int)c.read) << c.file;
        EXPECT_EQ(settings.language, DefaultSettings.language) << "readMidiChoice read more than the midi entry";

        settings = DefaultSettings;
        settings.midi = MidiPlayer::Device;
        readConfig();
        EXPECT_EQ((int)settings.midi, (int)c.read) << "readConfig: " << c.file;
        EXPECT_EQ(settings.language, 0) << c.file;

        writeConfig();
        push_config_state();
        set_config_file("zwonk.cfg");
        std::string stored = get_config_string("sound", "midi", "(missing)");
        pop_config_state();
        EXPECT_EQ(stored, c.writtenBack) << c.file;
    }
    // No file at all: the default.
    unlink("zwonk.cfg");
    settings.midi = MidiPlayer::Off;
    readMidiChoice();
    EXPECT_EQ((int)settings.midi, (int)MidiPlayer::Software);
}

// The tile symbols: a flag in [misc], off when missing; any value but 0
// turns them on and is written back as 1.
TEST_F(ConfigFile, TileSymbolsAreAFlagOffByDefault)
{
    const struct {
        const char *text;
        int read;
    } cases[] = {
        {"[misc]\nFPS = 30\n", 0},
        {"[misc]\ntile_symbols = 1\n", 1},
        {"[misc]\ntile_symbols = 7\n", 1},
        {"[misc]\ntile_symbols = -1\n", 1},
        {"[misc]\ntile_symbols = 0\n", 0},
        {"[sound]\ntile_symbols = 1\n", 0},
    };
    for (const auto &c : cases) {
        settings = DefaultSettings;
        writeFile(c.text);
        readConfig();
        EXPECT_EQ(settings.tile_symbols, c.read) << c.text;
        writeConfig();
        EXPECT_EQ(storedValue("misc", "tile_symbols"), c.read) << c.text;
    }
}

// Junk enough to take a file past the size above which only the game's own
// entries are read: comment lines, entries of a section of someone else's,
// and lines without a section.
static std::string padding(size_t bytes)
{
    std::string text;
    static const char *const lines[] = {"# a note of someone else's\n", "[other]\n", "FPS = 99\n", "left = 16\n",
                                        "random words and no equals sign\n"};
    for (int i = 0; text.size() < bytes; i++)
        text += lines[i % 5];
    return text + "\n";
}

// Every number is clamped into its entry's range as it stands in the file,
// never first cut to a byte, in the small file the library reads and in a
// huge one scanned for the game's entries alone.
TEST_F(ConfigFile, NumbersAreClampedAsReadNotWrapped)
{
    struct Case { const char *text; const char *field; int value; };
    const Case cases[] = {
        {"[misc]\nFPS = 99999999999999\n", "FPS", 127},
        {"[misc]\nFPS = -99999999999999999999999\n", "FPS", 1},
        {"[misc]\nFPS = 4294967336\n", "FPS", 127},        // 2^32 + 40
        {"[sound]\nfall = 2147483648\n", "fall", 10},
        {"[sound]\nmusic = -2147483649\n", "music", 0},
        {"[sound]\nzwonk = 0000000000000000000000000007\n", "zwonk", 7},
        {"[misc]\nBordercolor1 = 300\n", "Bordercolor1", 255},
        {"[misc]\nBordercolor1 = -300\n", "Bordercolor1", 0},
        {"[misc]\nBordercolor2 = -1\n", "Bordercolor2", 0},
        {"[misc]\nRampcolor = 99999\n", "Rampcolor", 255},
        {"[misc]\nRampcolor = 256\n", "Rampcolor", 255},
        {"[misc]\nRampcolor = 4294967340\n", "Rampcolor", 255},   // 2^32 + 44
        {"[misc]\nRampcolor = 0xFFFFFFFFFFFFFFFFFF\n", "Rampcolor", 255},
        {"[misc]\nRampcolor = 77 and some words\n", "Rampcolor", 77},
        {"[misc]\nRampcolor = +7\n", "Rampcolor", 7},
        {"[misc]\nshow_stats = 4294967296\n", "show_stats", 1},   // 2^32: not 0
        {"[misc]\nlanguage = 4294967297\n", "language", 3},       // 2^32 + 1: not German
        {"[keys]\nleft = 4294967326\n", "key left", 82},          // 2^32 + 30: no key
        {"[keys]\nthrow = 100000000000000000030\n", "key throw", 79},
    };
    for (bool huge : {false, true}) {
        for (const Case &c : cases) {
            const std::string label = std::string(huge ? "huge file: " : "") + c.text;
            settings = DefaultSettings;
            setDefaultKeys();
            writeFile(huge ? padding(70 * 1024) + c.text + padding(1000) : std::string(c.text));
            readConfig();
            Snapshot got = snapshot();
            settings = DefaultSettings;
            setDefaultKeys();
            Snapshot want = snapshot();
            want.v[fieldIndex(c.field)] = c.value;
            for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
                EXPECT_EQ(got.v[i], want.v[i]) << label << ": " << FieldNames[i];
        }
    }
}

// A binding the key redefinition would refuse (P, ESC, no key) or one that
// repeats an earlier action's key gives way to the action's default key, or,
// when another action holds that, to the first default no action holds; the
// file written at the end holds the keys in use.
TEST_F(ConfigFile, RefusedAndRepeatedBindingsGiveWayToDefaultKeys)
{
    struct Case { const char *label; const char *keys; std::vector<int> bindings; };
    const Case cases[] = {
        {"P", "left = 16\n", {82, 83, 84, 85, 79}},
        {"ESC", "drop = 59\n", {82, 83, 84, 85, 79}},
        {"no key", "accel = 0\nthrow = 116\n", {82, 83, 84, 85, 79}},
        {"the same key twice", "left = 30\nright = 30\n", {30, 83, 84, 85, 79}},
        {"another action's default twice", "left = 83\nright = 83\n", {83, 82, 84, 85, 79}},
        {"the default taken", "left = 16\nthrow = 82\n", {79, 83, 84, 85, 82}},
        {"one key for all", "left=30\nright=30\ndrop=30\naccel=30\nthrow=30\n", {30, 83, 84, 85, 79}},
        {"the defaults shuffled", "left=79\nright=85\ndrop=84\naccel=83\nthrow=82\n", {79, 85, 84, 83, 82}},
        {"the defaults shuffled, one refused", "left=59\nright=85\ndrop=84\naccel=83\nthrow=82\n", {79, 85, 84, 83, 82}},
    };
    for (const Case &c : cases) {
        settings = DefaultSettings;
        setDefaultKeys();
        writeFile(std::string("[keys]\n") + c.keys);
        readConfig();
        std::vector<int> got(keyBindings.keys, keyBindings.keys + KEY_ACTION_COUNT);
        EXPECT_EQ(got, c.bindings) << c.label;
        writeConfig();
        std::vector<int> stored;
        for (const char *name : {"left", "right", "drop", "accel", "throw"})
            stored.push_back(storedValue("keys", name));
        EXPECT_EQ(stored, c.bindings) << c.label << ": written back";
    }
}

// A file of megabytes is junk around the game's entries: those are read
// from it and the file written at the end holds the game's sections alone,
// stderr saying so. A file up to 64 KB keeps the lines of others.
TEST_F(ConfigFile, HugeFileKeepsOnlyTheGameEntries)
{
    struct Case { const char *label; size_t junk; bool keepsOthers; };
    const Case cases[] = {
        {"20 MB", 20u << 20, false},
        {"just above 64 KB", 64 * 1024 + 1, false},
        {"just below 64 KB", 63 * 1024, true},
    };
    for (const Case &c : cases) {
        std::string line = "# the same line over and over =\n";
        std::string text;
        text.reserve(c.junk + 200);
        text = "[misc]\nFPS = 40\n[other]\nmine = 1\n";
        while (text.size() < c.junk)
            text += line;
        text += "[sound]\nmusic = 4\n[keys]\nthrow = 30\n";
        writeFile(text);
        settings = DefaultSettings;
        setDefaultKeys();
        readConfig();
        EXPECT_EQ(settings.FPS, 40) << c.label;
        EXPECT_EQ(settings.music, 4) << c.label;
        EXPECT_EQ(keyBindings.keys[KEY_ACTION_THROW], 30) << c.label;
        settings.zwonk = 2;
        testing::internal::CaptureStderr();
        writeConfig();
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string written = readFile();
        EXPECT_FALSE(exists("zwonk.cfg.tmp")) << c.label;
        EXPECT_EQ(storedValue("misc", "FPS"), 40) << c.label;
        EXPECT_EQ(storedValue("sound", "zwonk"), 2) << c.label;
        EXPECT_EQ(storedValue("keys", "throw"), 30) << c.label;
        EXPECT_EQ(storedValue("other", "mine"), c.keepsOthers ? 1 : -9999) << c.label;
        if (c.keepsOthers) {
            EXPECT_EQ(said, "") << c.label;
        } else {
            EXPECT_LT(written.size(), 1024u) << c.label;
            EXPECT_EQ(written.rfind(Header, 0), 0u) << c.label;
            EXPECT_EQ(said, "zwonk: zwonk.cfg is larger than 64 KB: it keeps only the game's own settings\n") << c.label;
        }
    }
}

// [misc] scaling: "fit" in any case fills the full screen's height; any
// other value, or none, keeps the whole-number scale. A rewrite keeps the
// player's line as it was.
TEST_F(ConfigFile, ScalingFitIsReadAndKeptAcrossARewrite)
{
    struct Case {
        const char *file;
        int scaling;
    };
    const Case cases[] = {
        {"[misc]\nscaling = fit\n", 1},
        {"[misc]\nscaling = FIT\n", 1},
        {"[misc]\nscaling = whole\n", 0},
        {"[misc]\nscaling = fitted\n", 0},
        {"[misc]\nscaling =\n", 0},
        {"[sound]\nscaling = fit\n", 0},
        {"[misc]\nFPS = 30\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file);
        settings.scaling = 1 - c.scaling;
        readConfig();
        EXPECT_EQ(settings.scaling, c.scaling);
    }
    writeFile("[misc]\nscaling = fit\n");
    readConfig();
    writeConfig();
    settings.scaling = 0;
    readConfig();
    EXPECT_EQ(settings.scaling, 1) << readFile();
}
