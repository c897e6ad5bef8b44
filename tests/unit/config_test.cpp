// zwonk.cfg: reading, narrowing and clamping, writing, creation, and the
// library's configuration state around both. Each test runs in a temporary
// directory of its own.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "flow/settings.h"
#include "support/test_support.h"

static const char Header[] = "#edit_of_this_file_on_own_risk!\n\n";

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        strcpy(dir, "/tmp/zwonk-config-XXXXXX");
        ASSERT_NE(mkdtemp(dir), nullptr);
        ASSERT_EQ(chdir(dir), 0);
        settings = DefaultSettings;
        setDefaultKeys();
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(home), 0);
        std::string cmd = std::string("rm -rf '") + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    static void writeFile(const std::string &text)
    {
        FILE *f = fopen("zwonk.cfg", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    static std::string readFile()
    {
        std::string text;
        FILE *f = fopen("zwonk.cfg", "rb");
        if (f == NULL)
            return text;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        fclose(f);
        return text;
    }
    // A value as it stands in the file, read back through the library.
    static int storedValue(const char *section, const char *name)
    {
        push_config_state();
        set_config_file("zwonk.cfg");
        int v = get_config_int(section, name, -9999);
        pop_config_state();
        return v;
    }
    char home[4096];
    char dir[64];
};

// Every field and binding as a row of numbers, for comparing whole records.
struct Snapshot {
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

static const char *const FieldNames[12 + KEY_ACTION_COUNT] = {
    "language", "music", "zwonk", "drop", "away", "fall", "Bordercolor1", "Bordercolor2",
    "Rampcolor", "FPS", "show_stats", "show_scoring",
    "key left", "key right", "key drop", "key accel", "key throw"};

static int fieldIndex(const char *name)
{
    for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
        if (strcmp(FieldNames[i], name) == 0)
            return i;
    return -1;
}

static void expectInRange(const char *label)
{
    const Settings &s = settings;
    EXPECT_TRUE(s.language == 0 || s.language == 1 || s.language == 3) << label;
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

TEST_F(ConfigFile, MissingFileGivesDefaultsAndCreatesNothing)
{
    settings.language = 0;
    settings.FPS = 60;
    keyBindings.keys[KEY_ACTION_LEFT] = 30;
    readConfig();
    Snapshot got = snapshot();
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
        {"Rampcolor 300 low byte", "[misc]\nRampcolor = 300\n", {{"Rampcolor", 44}}},
        {"colours negative", "[misc]\nBordercolor1 = -1\nBordercolor2 = 256\n", {{"Bordercolor1", 255}, {"Bordercolor2", 0}}},
        {"hex as the library reads it", "[misc]\nRampcolor = 0x12C\n", {{"Rampcolor", 44}}},
        {"sound drop is not the drop key", "[sound]\ndrop = 3\n", {{"drop", 3}}},
        {"keys drop is not the drop volume", "[keys]\ndrop = 30\n", {{"key drop", 30}}},
        {"all keys", "[keys]\nleft=1\nright=115\ndrop=57\naccel=75\nthrow=16\n",
         {{"key left", 1}, {"key right", 115}, {"key drop", 57}, {"key accel", 75}, {"key throw", 16}}},
        {"keys outside the table keep their binding", "[keys]\nleft = 0\nright = 116\ndrop = -5\naccel = 99999999999\nthrow = 127\n", {}},
        {"volumes clamp", "[sound]\nmusic = -5\nzwonk = 11\naway = 127\nfall = 266\n",
         {{"music", 0}, {"zwonk", 10}, {"away", 10}, {"fall", 10}}},
        {"volume low byte before clamping", "[sound]\nmusic = 259\n", {{"music", 3}}},
        {"FPS 127", "[misc]\nFPS = 127\n", {{"FPS", 127}}},
        {"FPS 0", "[misc]\nFPS = 0\n", {{"FPS", 1}}},
        {"FPS negative", "[misc]\nFPS = -20\n", {{"FPS", 1}}},
        {"FPS 128 narrows to -128", "[misc]\nFPS = 128\n", {{"FPS", 1}}},
        {"FPS 300 narrows to 44", "[misc]\nFPS = 300\n", {{"FPS", 44}}},
        {"FPS huge", "[misc]\nFPS = 123456789012345678901234567890\n", {{"FPS", 1}}},
        {"FPS not a number reads 0", "[misc]\nFPS = fast\n", {{"FPS", 1}}},
        {"FPS number then junk", "[misc]\nFPS = 25fast\n", {{"FPS", 25}}},
        {"empty value is missing", "[misc]\nFPS =\nRampcolor=\n", {}},
        {"language English", "[misc]\nlanguage = 0\n", {{"language", 0}}},
        {"language German", "[misc]\nlanguage = 1\n", {{"language", 1}}},
        {"language 2 is not chosen", "[misc]\nlanguage = 2\n", {}},
        {"language -1 is not chosen", "[misc]\nlanguage = -1\n", {}},
        {"language 257 narrows to German", "[misc]\nlanguage = 257\n", {{"language", 1}}},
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
    unsigned state = 12345;
    for (int round = 0; round < 40; round++) {
        std::string text;
        int length = 1 + round * 97;
        for (int i = 0; i < length; i++) {
            state = state * 1103515245u + 12345u;
            int r = (state >> 16) & 0xff;
            // Sprinkle structure in so that sections and entries parse too.
            static const char *const pieces[] = {"[misc]\n", "[sound]\n", "[keys]\n", "FPS=", "left=", "music=-", "=", "\n", "99999999999"};
            if (r < 20)
                text += pieces[r % 9];
            else
                text += (char)r;
        }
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
    settings.Rampcolor = 129;
    settings.FPS = 127;
    settings.show_stats = 0;
    settings.show_scoring = 1;
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        keyBindings.keys[i] = 30 + i;
    Snapshot written = snapshot();
    writeConfig();
    ASSERT_TRUE(exists("zwonk.cfg"));
    EXPECT_EQ(storedValue("misc", "Rampcolor"), 129);
    EXPECT_EQ(storedValue("misc", "FPS"), 127);
    EXPECT_EQ(storedValue("sound", "drop"), 7);
    EXPECT_EQ(storedValue("keys", "drop"), 32);
    EXPECT_EQ(storedValue("keys", "throw"), 34);

    settings = DefaultSettings;
    setDefaultKeys();
    readConfig();
    Snapshot read = snapshot();
    for (int i = 0; i < 12 + KEY_ACTION_COUNT; i++)
        EXPECT_EQ(read.v[i], written.v[i]) << FieldNames[i];
}

TEST_F(ConfigFile, ShowStatsSevenIsWrittenBackAsOne)
{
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
    EXPECT_EQ(storedValue("misc", "Rampcolor"), 44);
    EXPECT_EQ(storedValue("sound", "music"), 10);
    EXPECT_EQ(storedValue("keys", "left"), 82);
}

TEST_F(ConfigFile, CreatedFileHoldsOnlyTheHeader)
{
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
    EXPECT_EQ(text.rfind("#edit_of_this_file_on_own_risk!\n", 0), 0u) << text;
    for (const char *section : {"[misc]", "[sound]", "[keys]"})
        EXPECT_NE(text.find(section), std::string::npos) << section << " in\n" << text;
    EXPECT_EQ(storedValue("misc", "language"), 1);
}

TEST_F(ConfigFile, CommentsAndUnknownEntriesSurviveARewrite)
{
    writeFile("# my own note\n[misc]\nFPS = 30\nmy_key = 5\n[other]\nx = 1\n");
    readConfig();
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
    ASSERT_EQ(mkdir("zwonk.cfg", 0755), 0);
    settings.FPS = 60;
    readConfig();
    EXPECT_EQ(settings.FPS, 20);
    createConfigIfMissing();
    writeConfig();
    struct stat st;
    ASSERT_EQ(stat("zwonk.cfg", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The library's parser never came back from a byte 0xFD, 0xFE or 0xFF
// followed by continuation bytes (UTF-8 of 2^30 and more, which no text
// holds): the game hung at its start. Each such byte reads as a '?', the
// rest of the file as it stands; the file itself changes only when the game
// writes it, and then keeps its lines with a '?' in its place.
TEST_F(ConfigFile, BytesNoTextHoldsReadAsQuestionMarks)
{
    const std::string tails[] = {"\xfd\x95\x95\x95\x95\x95", "\xfe\x95\x95\x95\x95\x95\x95", "\xff\xbf\xbf\xbf\xbf\xbf\xbf\xbf"};
    for (const std::string &tail : tails) {
        const int lead = (unsigned char)tail[0];
        settings = DefaultSettings;
        setDefaultKeys();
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
        EXPECT_EQ(storedValue("sound", "music"), 6) << lead;
        EXPECT_EQ(storedValue("misc", "FPS"), 30) << lead;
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
