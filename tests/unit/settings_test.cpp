// Settings defaults, default key bindings and the key-name tables.
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>

#include "flow/settings.h"
#include "shell/timers.h"
#include "support/test_support.h"

// What a first start without zwonk.cfg plays with.
TEST(Settings, DefaultsAreAFirstStart)
{
    const Settings saved = settings;
    settings = DefaultSettings;
    // The language is not chosen yet: neither English nor German, and the
    // texts meanwhile in German.
    EXPECT_NE(settings.language, 0);
    EXPECT_NE(settings.language, 1);
    EXPECT_EQ(languageRow(), 1);
    // Music and every sound at full volume.
    for (int volume : {settings.music, settings.zwonk, settings.drop, settings.away, settings.fall})
        EXPECT_EQ(volumeScale(volume), 255);
    // Twenty frames a second.
    EXPECT_EQ(framePeriod(), 50);
    // The statistics and the scoring line are shown.
    EXPECT_TRUE(settings.show_stats);
    EXPECT_TRUE(settings.show_scoring);
    // The ramp is coloured (0 leaves it black), its lanes in three shades
    // above the ramp colour that stay within the palette.
    EXPECT_GT(settings.Rampcolor, 0);
    EXPECT_LE(settings.Rampcolor + 2, 255);
    settings = saved;
}

TEST(Settings, DefaultKeysAreTheCursorKeysAndEnd)
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        keyBindings.keys[i] = 0;
    setDefaultKeys();
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_LEFT], KEY_LEFT);
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_RIGHT], KEY_RIGHT);
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_DROP], KEY_UP);
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_ACCEL], KEY_DOWN);
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_THROW], KEY_END);
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_LEFT], 82);
    EXPECT_EQ(keyBindings.keys[KEY_ACTION_THROW], 79);
}

TEST(Settings, VolumeScalesToAllegroRange)
{
    EXPECT_EQ(volumeScale(10), 255);
    EXPECT_EQ(volumeScale(3), 76);
    EXPECT_EQ(volumeScale(0), 0);
}

class KeyNames : public ::testing::Test {
protected:
    void SetUp() override { saved = settings.language; }
    void TearDown() override { settings.language = saved; }
    int8_t saved = 0;
};

TEST_F(KeyNames, ChosenEntriesInBothLanguages)
{
    struct Case {
        int language;
        int scancode;
        const char *name;
    };
    static const Case cases[] = {
        {0, 0, "(none)"}, {1, 0, "(none)"}, {3, 0, "(none)"},
        {0, 25, "KEY_Y"}, {0, 26, "KEY_Z"}, {1, 25, "Z"}, {1, 26, "Y"},
        {0, 1, "KEY_A"}, {1, 1, "A"}, {1, 24, "X"},
        {0, 27, "KEY_0"}, {1, 36, "9"}, {0, 37, "KEY_0_PAD"}, {1, 46, "9_NumPad"},
        {0, 47, "KEY_F1"}, {1, 58, "F12"}, {0, 59, "KEY_ESC"}, {1, 59, "ESC"},
        {1, 62, "Taste_="}, {1, 63, "<-"}, {1, 65, "("}, {1, 66, "+"}, {1, 68, ";"},
        {1, 69, "''"}, {1, 70, "#"}, {1, 72, ", (Komma)"}, {1, 73, ". (Punkt)"},
        {1, 75, "Leertaste"}, {1, 78, "Pos 1"}, {0, 79, "KEY_END"}, {1, 79, "Ende"},
        {0, 82, "KEY_LEFT"}, {1, 82, "Cursor Links"}, {1, 85, "Cursor Ab"},
        {1, 86, "geteilt durch_NumPad"}, {1, 87, "multipliziere_NumPad"},
        {0, 102, "KEY_KANJI"}, {1, 102, "Taste_KANJI"},
        {0, 103, "KEY_LSHIFT"}, {1, 105, "Strg links"}, {1, 108, "Alt Gr"},
        {0, 114, "KEY_CAPSLOCK"}, {0, 115, "KEY_MAX"}, {1, 115, "Taste_MAX"},
        // "Not chosen yet" and any other value show the German names.
        {3, 25, "Z"}, {3, 115, "Taste_MAX"}, {2, 82, "Cursor Links"}, {-1, 84, "Cursor Auf"},
        {127, 115, "Taste_MAX"}, {-128, 1, "A"},
        // Beyond the table.
        {0, 116, "(none)"}, {1, 116, "(none)"}, {3, 127, "(none)"}, {0, -1, "(none)"},
        {1, -100000, "(none)"}, {0, 0x7fffffff, "(none)"},
    };
    for (const Case &c : cases) {
        settings.language = (int8_t)c.language;
        EXPECT_STREQ(keyName(c.scancode), c.name) << "language " << c.language << ", scancode " << c.scancode;
    }
}

// The English names of 1-102 are the library's own constant names, so each
// must sit at the scancode the library gives that key.
TEST_F(KeyNames, EnglishNamesMatchTheLibraryScancodes)
{
#define K(code) {code, #code}
    struct Case {
        int scancode;
        const char *name;
    };
    static const Case cases[] = {
        K(KEY_A), K(KEY_M), K(KEY_Z), K(KEY_0), K(KEY_9), K(KEY_0_PAD), K(KEY_9_PAD),
        K(KEY_F1), K(KEY_F12), K(KEY_ESC), K(KEY_TILDE), K(KEY_MINUS), K(KEY_EQUALS),
        K(KEY_BACKSPACE), K(KEY_TAB), K(KEY_OPENBRACE), K(KEY_CLOSEBRACE), K(KEY_ENTER),
        K(KEY_COLON), K(KEY_QUOTE), K(KEY_BACKSLASH), K(KEY_BACKSLASH2), K(KEY_COMMA),
        K(KEY_STOP), K(KEY_SLASH), K(KEY_SPACE), K(KEY_INSERT), K(KEY_DEL), K(KEY_HOME),
        K(KEY_END), K(KEY_PGUP), K(KEY_PGDN), K(KEY_LEFT), K(KEY_RIGHT), K(KEY_UP),
        K(KEY_DOWN), K(KEY_SLASH_PAD), K(KEY_ASTERISK), K(KEY_MINUS_PAD), K(KEY_PLUS_PAD),
        K(KEY_DEL_PAD), K(KEY_ENTER_PAD), K(KEY_PRTSCR), K(KEY_PAUSE), K(KEY_ABNT_C1),
        K(KEY_YEN), K(KEY_KANA), K(KEY_CONVERT), K(KEY_NOCONVERT), K(KEY_AT),
        K(KEY_CIRCUMFLEX), K(KEY_COLON2), K(KEY_KANJI),
    };
#undef K
    settings.language = 0;
    for (const Case &c : cases)
        EXPECT_STREQ(keyName(c.scancode), c.name) << "scancode " << c.scancode;
}

// The regular runs of both rows: letters, digits, pad digits, function keys.
TEST_F(KeyNames, LetterDigitAndFunctionRuns)
{
    for (int code = 0; code <= 58; code++) {
        std::string en, de;
        if (code >= 1 && code <= 26) {
            en = std::string("KEY_") + (char)('A' + code - 1);
            de = std::string(1, code == 25 ? 'Z' : code == 26 ? 'Y' : (char)('A' + code - 1));
        } else if (code >= 27 && code <= 36) {
            en = std::string("KEY_") + (char)('0' + code - 27);
            de = std::string(1, (char)('0' + code - 27));
        } else if (code >= 37 && code <= 46) {
            en = std::string("KEY_") + (char)('0' + code - 37) + "_PAD";
            de = std::string(1, (char)('0' + code - 37)) + "_NumPad";
        } else if (code >= 47) {
            en = "KEY_F" + std::to_string(code - 46);
            de = "F" + std::to_string(code - 46);
        } else {
            en = de = "(none)";
        }
        settings.language = 0;
        EXPECT_EQ(keyName(code), en) << "scancode " << code;
        settings.language = 1;
        EXPECT_EQ(keyName(code), de) << "scancode " << code;
    }
}

// Every scancode of the table has a real name in every row; every language
// value a byte can hold reads one of the two rows.
TEST_F(KeyNames, EveryEntryIsNamedForEveryLanguageValue)
{
    for (int language = -128; language <= 127; language++) {
        settings.language = (int8_t)language;
        for (int code = 1; code <= 115; code++) {
            const char *name = keyName(code);
            ASSERT_NE(name, nullptr);
            EXPECT_STRNE(name, "") << "language " << language << ", scancode " << code;
            EXPECT_STRNE(name, "(none)") << "language " << language << ", scancode " << code;
        }
    }
}
