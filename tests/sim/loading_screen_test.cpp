// The loading screen and the choice of language on simulated time, each case
// in a working directory of its own with or without zwonk.cfg.
#include <gtest/gtest.h>

#include <allegro.h>
#include <vector>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "shell/assets.h"
#include "shell/platform.h"
#include "support/screen_watch.h"
#include "support/sim.h"
#include "support/test_support.h"

// Where the screen shows what: the left end of the progress bar, the
// acknowledgement under the change prompt, the English column of the
// prompt's explanation.
static const ScreenRegion BarStart = {301, 251, 330, 279};
static const ScreenRegion AckRegion = {478, 133, 522, 148};
static const ScreenRegion ExplanationRegion = {150, 595, 280, 625};

// First simulated millisecond at which each part was on the screen (-1 never).
struct Seen {
    long bar, ack, prompt;
};

static void mark(long &when, bool now)
{
    if (now && when < 0)
        when = simNow;
}

// saveShots: screenshots of this case, for looking at.
static void watch(Seen &seen, bool saveShots)
{
    if (simNow % 5 != 1)
        return;
    mark(seen.bar, drawnPixels(simScreen, BarStart) > 0);
    mark(seen.ack, drawnPixels(simScreen, AckRegion) > 0);
    mark(seen.prompt, drawnPixels(simScreen, ExplanationRegion) > 0);
    if (saveShots && simNow == 4001)
        saveScreen("loading_screen", simScreen);
    if (saveShots && seen.prompt == simNow)
        saveScreen("language_prompt", simScreen);
}

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        settings = DefaultSettings;
        clear_to_color(simScreen, 0);
        seen = Seen{-1, -1, -1};
        saveShots = false;
        simSetTickHook([this] { watch(seen, saveShots); });
        simSetTimeLimit(60000);
    }
    void TearDown() override { simSetTickHook(nullptr); }
    Seen seen;
    bool saveShots;
    // The test set-up's first start moves into the run folder; the working
    // directory of the test comes after it.
    struct StartFirst {
        StartFirst() { zwonkTestInit(); }
    } start;
    TempWorkDir dir;
};

struct KeyPress {
    long at;
    int scancode;
};

struct LoadingCase {
    const char *what;
    const char *config;           // contents of zwonk.cfg; nullptr: no file
    std::vector<KeyPress> keys;
    bool loading;                 // the progress bar is shown
    bool ack;                     // " O.K. " is drawn
    bool prompt;                  // the language prompt is shown
    int language;                 // afterwards
    int midiVolume;
};

TEST_F(LoadingScreen, LoadingAndPromptByConfigurationAndKeys)
{
    const LoadingCase cases[] = {
        {"first start", nullptr, {{300, KEY_E}}, false, false, true, 0, 255},
        {"first start, D", nullptr, {{300, KEY_D}}, false, false, true, 1, 255},
        {"E and D together", nullptr, {{300, KEY_D}, {300, KEY_E}}, false, false, true, 0, 255},
        {"no language entry", "[sound]\nmusic = 4\n", {}, false, false, false, 3, 102},
        {"music 0", "[misc]\nlanguage = 1\n[sound]\nmusic = 0\n", {}, true, false, false, 1, 0},
        {"music 10, key during the bar", "[misc]\nlanguage = 0\n[sound]\nmusic = 10\n",
         {{1000, KEY_X}, {9000, KEY_D}}, true, true, true, 1, 255},
    };
    for (const LoadingCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        remove("zwonk.cfg");
        if (c.config != nullptr)
            dir.write("zwonk.cfg", c.config);
        for (const KeyPress &k : c.keys) {
            simPressAt(k.at, k.scancode);
            simReleaseAt(k.at + 100, k.scancode);
        }
        saveShots = c.ack;
        loadingScreen();

        EXPECT_EQ(seen.bar >= 0, c.loading);
        EXPECT_EQ(seen.ack >= 0, c.ack);
        EXPECT_EQ(seen.prompt >= 0, c.prompt);
        EXPECT_EQ(settings.language, c.language);
        EXPECT_EQ(simMidiVolume, c.midiVolume);
        EXPECT_EQ(simDigitalVolume, 255);
        EXPECT_FALSE(keyPressed()) << "the buffer is left empty";
        if (!c.loading && c.prompt) {
            // The prompt at once; the call returns with the key.
            EXPECT_LE(seen.prompt, 5);
            EXPECT_EQ(simNow, c.keys[0].at);
        }
        if (!c.loading && !c.prompt) {
            EXPECT_EQ(simNow, 0) << "neither screen waits";
        }
        if (c.loading) {
            // 399 waits of 0-14 ms, then 0.5 s and 1.5 s more.
            EXPECT_GT(seen.bar, 0);
            EXPECT_GE(simNow, 2000 + 399 * 3);
            EXPECT_LE(simNow, 2000 + 399 * 11 + (c.prompt ? c.keys[1].at : 0));
        }
        if (c.ack) {
            EXPECT_GT(seen.ack, c.keys[0].at);
            EXPECT_LE(seen.ack, c.keys[0].at + 20);
            // The bar runs to its end before the prompt appears.
            EXPECT_GE(seen.prompt, 2000 + 399 * 3);
            EXPECT_EQ(simNow, c.keys[1].at);
        }
    }
}

// The progress bar grows a pixel a step, all of it in the colour of the
// step (which wraps past 255).
TEST_F(LoadingScreen, BarTakesTheColourOfItsStep)
{
    dir.write("zwonk.cfg", "[misc]\nlanguage = 0\n");
    int checked = 0, wrong = 0;
    simSetTickHook([&] {
        if (simNow % 97 != 0)
            return;
        int right = 301;
        while (right < 699 && getpixel(simScreen, right + 1, 265) != 0)
            right++;
        int colour = getpixel(simScreen, 301, 265);
        if (colour == 0)
            return;   // step 256 draws in colour 0, or the screen was cleared
        checked++;
        if (colour != ((right - 301) & 0xff) || getpixel(simScreen, 301 + (right - 301) / 2, 279) != colour)
            wrong++;
    });
    loadingScreen();
    simSetTickHook(nullptr);
    EXPECT_GT(checked, 20);
    EXPECT_EQ(wrong, 0);
}
