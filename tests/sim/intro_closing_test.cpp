// The intro and the closing screen on simulated time, read from the
// simulated screen: what is shown when, what a key does, the music.
#include <gtest/gtest.h>

#include <allegro.h>

#include "flow/settings.h"
#include "shell/assets.h"
#include "shell/platform.h"
#include "shell/sequences.h"
#include "support/screen_watch.h"
#include "support/sim.h"
#include "support/test_support.h"

enum { THEME_TUNE = 11 };

// Screen regions: the opening titles' band (left end), the skip hint above
// it, the title screen's prompt line, the title, its subtitle line, the
// credits under it, the farewell line.
static const ScreenRegion BandLeft = {2, 205, 40, 240};
static const ScreenRegion SkipHint = {50, 52, 250, 68};
static const ScreenRegion TitlePrompt = {0, 30, 200, 55};
static const ScreenRegion SubtitleLine = {350, 632, 650, 648};
static const ScreenRegion CreditArea = {100, 370, 1000, 520};
static const ScreenRegion FarewellArea = {200, 200, 800, 450};
enum { PROMPT_COLOUR = 22, SUBTITLE_COLOUR = 14 };

struct IntroSeen {
    long band, skipHint, title, challenge, credit, farewell;
    int challengeColours[2];   // the pulsing line's colour at two moments
    bool titleDuringFarewell;
};
// The watch of the intro: what it has seen so far and what it is to do.
struct IntroWatch {
    IntroSeen seen;
    int lastPresent;
    long keyAt;   // the key ending the title screen, 0 for none
    bool shots;   // screenshots of the pages, the title and the farewell
    int pageShots;
};

static void mark(long &when, bool now)
{
    if (now && when < 0)
        when = simNow;
}

// Pixels of the region in other colours than the tumbling tile's (its red
// shades and the highlight), which covers the whole screen at its end.
static int untiledPixels(const ScreenRegion &r)
{
    int n = drawnPixels(simScreen, r) - pixelsOf(simScreen, r, TILE_HIGHLIGHT);
    for (int s = 0; s < 3; s++)
        n -= pixelsOf(simScreen, r, tileShade(0, s));
    return n;
}

static void watchIntro(IntroWatch &w)
{
    // The opening titles are drawn straight onto the screen.
    if (simNow % 10 == 0) {
        bool band = untiledPixels(BandLeft) > 100;
        mark(w.seen.band, band);
        mark(w.seen.skipHint, band && untiledPixels(SkipHint) > 0);
        if (w.shots && band && simNow % 3500 == 1000 && w.pageShots < 4) {
            char name[32];
            snprintf(name, sizeof name, "intro_page_%d", w.pageShots++);
            saveScreen(name, simScreen);
        }
        if (w.shots && simNow == 2000)
            saveScreen("intro_tile", simScreen);
    }
    if (simPresentCount == w.lastPresent)
        return;
    w.lastPresent = simPresentCount;
    bool title = pixelsOf(simScreen, TitlePrompt, PROMPT_COLOUR) > 30;
    mark(w.seen.title, title);
    if (w.seen.title < 0)
        return;
    int sub = dominantColour(simScreen, SubtitleLine);
    if (title && sub != SUBTITLE_COLOUR && sub != 0) {
        mark(w.seen.challenge, true);
        if (simNow - w.seen.challenge < 1000)
            w.seen.challengeColours[0] = sub;
        else
            w.seen.challengeColours[1] = sub;
    }
    mark(w.seen.credit, title && drawnPixels(simScreen, CreditArea) > 1500);
    if (w.shots && w.seen.credit >= 0 && simNow - w.seen.credit > 100 && simNow - w.seen.credit < 160)
        saveScreen("title_screen_credit", simScreen);
    if (w.keyAt > 0 && simNow > w.keyAt && !title && drawnPixels(simScreen, FarewellArea) > 1500) {
        mark(w.seen.farewell, true);
        if (w.shots && simNow - w.seen.farewell > 500 && simNow - w.seen.farewell < 560)
            saveScreen("intro_farewell", simScreen);
    }
    if (w.keyAt > 0 && simNow > w.keyAt + 200 && title)
        w.seen.titleDuringFarewell = true;
}

class Sequences : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        clear_to_color(simScreen, 0);
        watch = IntroWatch{IntroSeen{-1, -1, -1, -1, -1, -1, {0, 0}, false}, 0, 0, false, 0};
        simSetTickHook([this] { watchIntro(watch); });
        simSetTimeLimit(120000);
    }
    void TearDown() override { simSetTickHook(nullptr); }
    IntroWatch watch;
    IntroSeen &seen = watch.seen;
    long &keyAt = watch.keyAt;
    bool &shots = watch.shots;

    // The test set-up's first start moves into the run folder; the working
    // directory of the test comes after it.
    struct StartFirst {
        StartFirst() { zwonkTestInit(); }
    } start;
    TempWorkDir dir;

    static void tapAt(long at, int scancode = KEY_SPACE)
    {
        simPressAt(at, scancode, ' ');
        simReleaseAt(at + 50, scancode);
    }
    static int themeStarts(long *firstAt)
    {
        int n = 0;
        for (int i = 0; i < simSoundCount; i++)
            if (simSounds[i].midi && simSounds[i].index == THEME_TUNE) {
                if (n++ == 0)
                    *firstAt = simSounds[i].at;
                EXPECT_EQ(simSounds[i].loop, 1) << "the theme loops";
            }
        return n;
    }
    static long lastFadeOut()
    {
        for (int i = simFadeCount - 1; i >= 0; i--)
            if (!simFades[i].in)
                return simFades[i].at;
        return -1;
    }
};

// Tumbling tile 4.65 s, four pages of 3.5 s: the title screen comes after
// 18.65 s whatever keys are pressed, and zwonk.cfg is there afterwards.
TEST_F(Sequences, FirstStartCannotBeSkipped)
{
    ASSERT_FALSE(TempWorkDir::exists("zwonk.cfg"));
    for (long t = 200; t < 18000; t += 700)
        tapAt(t);
    keyAt = 25000;
    tapAt(keyAt);
    shots = true;
    introSequence();

    EXPECT_GE(seen.band, 4650) << "the pages follow the whole tumbling tile";
    EXPECT_EQ(seen.skipHint, -1) << "no skip hint";
    EXPECT_GE(seen.title, 4650 + 4 * 3500);
    EXPECT_LT(seen.title, 4650 + 4 * 3500 + 300);
    EXPECT_TRUE(TempWorkDir::exists("zwonk.cfg"));
    EXPECT_EQ(TempWorkDir::read("zwonk.cfg").rfind("#", 0), 0u) << "a header comment";
    long musicAt = 0;
    EXPECT_EQ(themeStarts(&musicAt), 1);
    EXPECT_GT(musicAt, 900);
    EXPECT_LT(musicAt, 1200) << "the music starts about a second in";
    EXPECT_GT(seen.farewell, keyAt);
}

// At a later start the opening titles carry the skip hint, and a key during
// the tumbling tile skips them: the music starts then if it had not (once
// in any case), the title screen appears at once, without a slow fade.
TEST_F(Sequences, LaterStartCanBeSkipped)
{
    struct Case {
        long key;   // 0: none before the title screen
        long musicFrom, musicTo;
    };
    const Case cases[] = {{300, 300, 400}, {2500, 900, 1200}, {0, 900, 1200}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        dir.write("zwonk.cfg", "#edit_of_this_file_on_own_risk!\n\n");
        if (c.key)
            tapAt(c.key);
        keyAt = c.key ? c.key + 2000 : 20000;
        tapAt(keyAt);
        introSequence();

        long musicAt = 0;
        EXPECT_EQ(themeStarts(&musicAt), 1);
        EXPECT_GE(musicAt, c.musicFrom);
        EXPECT_LE(musicAt, c.musicTo);
        bool instant = false;
        for (int i = 0; i < simFadeCount; i++)
            instant = instant || (simFades[i].in && simFades[i].speed == 64 && simFades[i].at < seen.title);
        if (c.key) {
            EXPECT_EQ(seen.band, -1) << "no opening titles";
            EXPECT_GT(seen.title, c.key);
            EXPECT_LT(seen.title, c.key + 400);
            EXPECT_TRUE(instant) << "the title screen fades in at once";
        } else {
            EXPECT_GE(seen.band, 4650);
            EXPECT_EQ(seen.skipHint, seen.band) << "the hint with the first page";
            EXPECT_GE(seen.title, 4650 + 4 * 3500);
            EXPECT_FALSE(instant);
        }
    }
}

// On the title screen the first credit comes after 3 s, the subtitle gives
// way to the pulsing line after 7 s; a key brings the farewell for
// 1.2 s, then the fade. The music is left playing.
TEST_F(Sequences, TitleScreenTimeline)
{
    dir.write("zwonk.cfg", "#edit_of_this_file_on_own_risk!\n\n");
    tapAt(300);
    keyAt = 14000;
    tapAt(keyAt);
    shots = true;
    introSequence();

    ASSERT_GT(seen.title, 0);
    // Frames are presented every 51 ms.
    EXPECT_NEAR(seen.challenge - seen.title, 7000, 60);
    EXPECT_NE(seen.challengeColours[0], seen.challengeColours[1]) << "the line pulses";
    for (int c : seen.challengeColours) {
        EXPECT_GE(c, 30);
        EXPECT_LE(c, 100);
    }
    EXPECT_NEAR(seen.credit - seen.title, 3000, 60);
    // The next frame composed after the key is presented within two periods.
    EXPECT_GT(seen.farewell, keyAt);
    EXPECT_LE(seen.farewell, keyAt + 2 * 51);
    EXPECT_FALSE(seen.titleDuringFarewell);
    EXPECT_NEAR(lastFadeOut() - keyAt, 1200, 5) << "the farewell lasts 1.2 s";
    for (int i = 0; i < simSoundCount; i++)
        EXPECT_FALSE(simSounds[i].midi && simSounds[i].index == -1) << "the music is not stopped";
}

// --- The closing screen.

static const long ClosingShotTimes[3] = {1000, 12950, 13100};

// The screen at the moments of ClosingShotTimes.
static void watchClosing(BITMAP *const (&closingAt)[3])
{
    for (int i = 0; i < 3; i++)
        if (simNow == ClosingShotTimes[i])
            blit(simScreen, closingAt[i], 0, 0, 0, 0, 1024, 768);
}

// The picture's place on the screen: (400, 250), 220 x 260.
static const ScreenRegion PictureArea = {400, 250, 619, 509};
static const ScreenRegion WordRow = {0, 230, 900, 300};

TEST_F(Sequences, ClosingScreen)
{
    struct Case {
        const char *what;
        int language;
        long key;   // 0: none
    };
    const Case cases[] = {{"English", 0, 0}, {"German", 1, 0}, {"unchosen shows German", 3, 0}, {"a key", 0, 5000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        BITMAP *closingAt[3];
        for (BITMAP *&b : closingAt) {
            b = create_bitmap_ex(8, 1024, 768);
            clear_to_color(b, 0);
        }
        simSetTickHook([&closingAt] { watchClosing(closingAt); });
        settings.language = (int8_t)c.language;
        if (c.key)
            tapAt(c.key);
        closingSequence();

        if (c.key) {
            EXPECT_EQ(simNow, c.key) << "a key ends it at once";
            EXPECT_EQ(simFadeCount, 0) << "without a fade";
            EXPECT_TRUE(keyPressed()) << "the key is left";
        } else {
            ASSERT_EQ(simFadeCount, 1);
            EXPECT_EQ(simFades[0].in, 0);
            EXPECT_EQ(simFades[0].at, 20000);
            EXPECT_EQ(simNow, 21000) << "one more second after the fade";
            int before = drawnPixels(closingAt[1], PictureArea), after = drawnPixels(closingAt[2], PictureArea);
            EXPECT_GT(after - before, 5000) << "the picture after 13 s";
        }
        int x = 0, y = 0;
        bool the = findText(closingAt[0], assets.NumberFont, "T H E", WordRow, &x, &y);
        int theX = x;
        bool end = findText(closingAt[0], assets.NumberFont, "E N D", WordRow, &x, &y);
        int endX = x;
        bool ende = findText(closingAt[0], assets.NumberFont, "E N D E", WordRow, &x, &y);
        bool english = c.language == 0;
        EXPECT_EQ(the, english);
        EXPECT_EQ(ende, !english);
        EXPECT_TRUE(end);
        if (english) {
            EXPECT_LT(theX, endX);
            EXPECT_EQ(y, 270) << "the closing word at its start";
        }
        if (c.language == 0 && !c.key) {
            saveScreen("closing_screen", closingAt[0]);
            saveScreen("closing_screen_picture", closingAt[2]);
        }
        simSetTickHook(nullptr);
        for (BITMAP *b : closingAt)
            destroy_bitmap(b);
    }
}
