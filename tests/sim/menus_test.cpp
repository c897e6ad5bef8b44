// The menu framework, the main menu with its attract cycle and the choice of
// mode, on simulated time with typed and held keys. What the player sees is
// read from the presented frames: the menu panel is on screen when its frame
// lies at its place unstretched.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "rules/game_state.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/timers.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// The main menu's box on the screen (frame position minus 50).
const int MenuScreenX = 250, MenuScreenY = 90, MenuW = 350, MenuH = 370;

// True when the presented screen shows the whole panel box at the main
// menu's place: every drawn pixel of its frame along the top and left edges.
bool menuOnScreen()
{
    int compared = 0;
    for (int i = 30; i < MenuW - 30; i += 10) {
        for (int k = 0; k < 2; k++) {
            const int bx = k == 0 ? i : 8, by = k == 0 ? 8 : i;
            const int want = getpixel(assets.BackgroundSurface, PanelPictureX + bx, PanelPictureY + by);
            if (want == 0)
                continue;
            compared++;
            if (getpixel(simScreen, MenuScreenX + bx, MenuScreenY + by) != want)
                return false;
        }
    }
    return compared > 10;
}

// Stretches of time, as seen on the presented frames or on a flag.
struct Span {
    long from, to;
};

struct Watch {
    std::vector<Span> hidden;   // the menu panel not on screen
    std::vector<Span> plate;    // the credit plate up (the panel left plain)
    int lastPresent;
    bool shown;
    bool wasPlain;
    std::vector<long> clicks;   // when the menu clicked
    int clicksSeen;
};
Watch watch;
std::function<void()> extraHook;

void noteSpan(std::vector<Span> &spans, bool on, bool &was)
{
    if (on && !was)
        spans.push_back(Span{simNow, -1});
    if (!on && was && !spans.empty())
        spans.back().to = simNow;
    was = on;
}

void watchMenu()
{
    menuStep();
    if (simPresentCount != watch.lastPresent) {
        watch.lastPresent = simPresentCount;
        bool hiddenNow = !menuOnScreen();
        bool wasHidden = !watch.shown;
        noteSpan(watch.hidden, hiddenNow, wasHidden);
        watch.shown = !wasHidden;
    }
    noteSpan(watch.plate, plainPanel, watch.wasPlain);
    for (; watch.clicksSeen < simSamplesPlayed(OBJ_SAMPLE_MENU_CLICK); watch.clicksSeen++)
        watch.clicks.push_back(simNow);
    if (extraHook)
        extraHook();
}

int clicks()
{
    return simSamplesPlayed(OBJ_SAMPLE_MENU_CLICK);
}

}  // namespace

class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        if (!zwonkRealData())
            GTEST_SKIP() << "needs zwonk.dat";
        watch = Watch();
        watch.shown = true;
        extraHook = nullptr;
        menuPlan(0);
        menuPlanDone();
        simSetTimeLimit(120000);
        simSetTickHook(watchMenu);
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
};

// ------------------------------------------------------- the framework ---

TEST_F(Menus, CursorWrapsAtBothEndsAndGoesDownWithBothKeys)
{
    struct Case {
        const char *name;
        int start, count;
        bool up, down;
        int want;
    };
    const Case cases[] = {
        {"down from the last", 6, 6, false, true, 1},
        {"up from the first", 1, 6, true, false, 6},
        {"down in the middle", 3, 5, false, true, 4},
        {"up in the middle", 3, 5, true, false, 2},
        {"both keys", 3, 6, true, true, 4},
        {"no key", 3, 6, false, false, 3},
    };
    for (const Case &c : cases) {
        simSetKey(KEY_UP, c.up);
        simSetKey(KEY_DOWN, c.down);
        int8_t selection = (int8_t)c.start;
        inputTimer = 151;
        panelTimer = 5000;
        const int before = clicks();
        menuCursor(selection, c.count);
        EXPECT_EQ(selection, c.want) << c.name;
        const bool moved = c.up || c.down;
        EXPECT_EQ(clicks() - before, moved ? 1 : 0) << c.name;
        EXPECT_EQ(panelTimer, moved ? 0 : 5000) << c.name << ": a move restarts the attract wait";
        EXPECT_EQ(inputTimer, moved ? 0 : 151) << c.name;
    }
}

// Held for a second, the cursor moves once per 151 ms at most; a short tap
// moves it once.
TEST_F(Menus, CursorMovesOncePer150MsHeld)
{
    simSetTickHook(nullptr);
    int8_t selection = 1;
    std::vector<long> moves;
    simPressAt(10, KEY_DOWN);
    simReleaseAt(1010, KEY_DOWN);
    inputTimer = 0;
    while (simNow < 1100) {
        int8_t before = selection;
        menuCursor(selection, 100);
        if (selection != before)
            moves.push_back(simNow);
        platformIdle();
    }
    ASSERT_EQ(moves.size(), 6u);   // at 151, 302, ... 906
    for (size_t i = 1; i < moves.size(); i++)
        EXPECT_EQ(moves[i] - moves[i - 1], 151);
    EXPECT_EQ(selection, 7);
    EXPECT_EQ(clicks(), 6);

    simTap(KEY_DOWN, 30);
    inputTimer = 200;
    for (int i = 0; i < 400; i++) {
        menuCursor(selection, 100);
        platformIdle();
    }
    EXPECT_EQ(selection, 8);
}

TEST_F(Menus, ClickIsAsLoudWhateverTheVolumes)
{
    for (int volume : {0, 5, 10}) {
        settings.music = settings.zwonk = settings.drop = settings.away = settings.fall = (int8_t)volume;
        const int n = simSoundCount;
        playClick();
        ASSERT_EQ(simSoundCount, n + 1);
        const SimSound &s = simSounds[n];
        EXPECT_EQ(s.index, OBJ_SAMPLE_MENU_CLICK);
        EXPECT_EQ(s.volume, 155) << "volumes " << volume;
        EXPECT_EQ(s.pan, 155);
        EXPECT_EQ(s.frequency, 1000);
        EXPECT_EQ(s.loop, 0);
    }
}

TEST_F(Menus, DirectChoiceReadsOneTypedKey)
{
    struct Case {
        int scancode;
        int count;
        int want;
    };
    const Case cases[] = {
        {KEY_1, 6, 1}, {KEY_6, 6, 6}, {KEY_5, 5, 5}, {KEY_6, 5, 0}, {KEY_0, 6, 0},
        {KEY_ESC, 6, 6}, {KEY_ESC, 5, 5}, {KEY_A, 6, 0}, {KEY_ENTER, 6, 0}, {KEY_F1, 6, 0},
    };
    simSetTickHook(nullptr);
    for (const Case &c : cases) {
        simSetKey(c.scancode, 1);
        simSetKey(c.scancode, 0);
        EXPECT_EQ(readDirectChoice(c.count), c.want) << "scancode " << c.scancode << " of " << c.count;
        EXPECT_FALSE(keyPressed()) << "the key is read, whatever it chose";
    }
    EXPECT_EQ(readDirectChoice(6), 0) << "no key typed";
}

// -------------------------------------------------------- the main menu ---

// The high-score display of the main menu: the three tables, each for 7 s
// when no key is pressed.
const long HighScoresMs = 3 * 7000;
// The scoring demonstration left alone: the title comes in and moves below
// the bin, nine kinds of 4.6 s, the zoom out.
const long ScoringDemoMs = 1900 + 9 * 4600 + 800;

// Left alone: the high scores at 10 s, the demonstration 10 s after they
// end, the credit plate 10 s after that for 5 s, and then the cycle again.
TEST_F(Menus, AttractCycleRunsWhileNobodyTouchesAKey)
{
    simSetTimeLimit(160000);
    extraHook = [] {
        if (simNow == 125000)
            menuPlanQuit();
    };
    EXPECT_EQ(mainMenu(), 1);
    // The zoom in at the start, the two steps that take the panel away, the
    // plate's two horizontal closings, the next high scores, the quit.
    ASSERT_GE(watch.hidden.size(), 6u);
    const Span first = watch.hidden[1], second = watch.hidden[2];
    EXPECT_NEAR(first.from, 10000, 120) << "the high scores come after 10 s";
    // Zoomed out, the tables, 200 ms of an interlude, zoomed in again.
    EXPECT_NEAR(first.to - first.from, 500 + HighScoresMs + 200 + 500, 150);
    // The wait counts from the end of the step, before the panel zooms in.
    EXPECT_NEAR(second.from - (first.to - 500), 10000 - 100, 120) << "the demonstration 10 s after the high scores";
    EXPECT_NEAR(second.to - second.from, 500 + ScoringDemoMs + 500, 80);
    ASSERT_GE(watch.plate.size(), 1u);
    const Span plate = watch.plate[0];
    // The menu closes horizontally before the plate is put up.
    EXPECT_NEAR(plate.from - 500 - (second.to - 500), 10000 - 100, 120) << "the credit plate 10 s later";
    EXPECT_NEAR(plate.to - plate.from, 500 + 5000 + 500, 60) << "opened, 5 s, closed";
    long again = -1;
    for (const Span &h : watch.hidden)
        if (again < 0 && h.from > plate.to + 1000)
            again = h.from;
    EXPECT_NEAR(again - (plate.to + 500), 10000, 120) << "the cycle begins again";
}

TEST_F(Menus, CursorMoveRestartsTheAttractWait)
{
    extraHook = [] {
        if (simNow == 8000)
            simTap(KEY_DOWN, 30);
        if (simNow == 19000)
            menuPlanQuit();
    };
    EXPECT_EQ(mainMenu(), 1);
    ASSERT_GE(watch.hidden.size(), 2u);
    EXPECT_NEAR(watch.hidden[1].from, 8000 + 10000, 120);
}

// 3: the panel zooms out at once for the high scores (the three tables) and
// comes back, zoomed in; ESC then leaves at once, without a question.
TEST_F(Menus, ThreeShowsTheHighScoresAndEscLeaves)
{
    long typedAt{}, backAt{};
    typedAt = backAt = -1;
    extraHook = [&] {
        if (simNow == 1500) {
            menuPlan(KEY_3);
            typedAt = simNow;
        }
        if (backAt < 0 && watch.hidden.size() == 2 && watch.hidden[1].to >= 0) {
            backAt = simNow;
            menuPlanQuit();
        }
    };
    EXPECT_EQ(mainMenu(), 1);
    ASSERT_EQ(watch.clicks.size(), 2u);
    EXPECT_NEAR(watch.clicks[0], typedAt, 20);
    ASSERT_EQ(watch.hidden.size(), 3u);
    // The zoom out starts with the click; the next frames show it. Then the
    // tables, half a second, the zoom in.
    EXPECT_NEAR(watch.hidden[1].from, watch.clicks[0], 110);
    EXPECT_NEAR(watch.hidden[1].to - watch.clicks[0], 400 + HighScoresMs + 500 + 500, 150);
    EXPECT_NEAR(watch.clicks[1], backAt, 20) << "ESC leaves without a question";
    EXPECT_NEAR(simNow, watch.clicks[1] + 400, 5) << "once the panel has zoomed out";
}

// After the key redefinition (left with N) the menu comes back with item 1:
// Enter then opens the choice of mode, where 2 starts a zwonker game.
TEST_F(Menus, ItemOneIsSelectedAfterTheKeyRedefinition)
{
    extraHook = [] {
        if (simNow == 1200)
            simTap(KEY_DOWN, 40);
        if (simNow == 1500)
            simTap(KEY_DOWN, 40);
        if (simNow == 1800)
            simTap(KEY_DOWN, 40);
        if (simNow == 2100)
            simTap(KEY_ENTER, 40);   // item 4: the key redefinition
        if (simNow == 3000)
            simTap(KEY_N, 40);       // its keys stay as they are
        if (simNow == 4500)
            simTap(KEY_ENTER, 40);
        if (simNow == 5500)
            menuPlan(KEY_2);
        if (simNow == 20000)
            menuPlanQuit();   // still in the main menu: the test has failed
    };
    EXPECT_EQ(mainMenu(), 0);
    EXPECT_EQ(gameMode, GameMode::Zwonker);
}

// A key during the credit plate ends it at once and chooses nothing: 6 would
// have left the program.
TEST_F(Menus, KeyDuringTheCreditPlateOnlyEndsIt)
{
    long typedAt{};
    typedAt = -1;
    extraHook = [&] {
        if (typedAt < 0 && !watch.plate.empty() && simNow == watch.plate[0].from + 2000) {
            simTap(KEY_6, 20);
            typedAt = simNow;
        }
        if (typedAt >= 0 && simNow == typedAt + 3000)
            menuPlanQuit();
    };
    EXPECT_EQ(mainMenu(), 1);
    ASSERT_GE(watch.plate.size(), 1u);
    EXPECT_NEAR(watch.plate[0].to, typedAt + 500, 40) << "closed at once";
    EXPECT_GE(simNow, typedAt + 3000) << "the key did not leave the menu";
}

// ---------------------------------------------------- the choice of mode ---

// The status line above the play field, where the mode's help stands.
bool statusLineEmpty()
{
    for (int y = 10; y <= 70; y++)
        for (int x = 390; x <= 710; x++)
            if (getpixel(assets.OverlaySurface, x, y) != 0)
                return false;
    return true;
}

TEST_F(Menus, TwoStartsZwonkerModeAtOnceAndEscGoesBack)
{
    long typedAt{};
    typedAt = -1;
    extraHook = [&] {
        if (simNow == 1000) {
            menuPlan(KEY_2);
            typedAt = simNow;
        }
    };
    EXPECT_EQ(chooseMode(), 0);
    EXPECT_EQ(gameMode, GameMode::Zwonker);
    EXPECT_LE(simNow, typedAt + 30);
    EXPECT_EQ(clicks(), 1);

    gameMode = GameMode::NoGame;
    extraHook = [&] {
        if (simNow == typedAt + 1500) {
            menuPlanQuit();
        }
    };
    EXPECT_EQ(chooseMode(), 1);
    EXPECT_EQ(gameMode, GameMode::NoGame);
    EXPECT_TRUE(statusLineEmpty()) << "the help lines are cleared before the main menu returns";
}

// Without a saved game, Enter held on the restore clicks on every pass and
// does nothing; the screen waits on when it is let go.
TEST_F(Menus, RestoreWithoutASavedGameIsInert)
{
    int clicksHeld{};
    clicksHeld = -1;
    extraHook = [&] {
        if (simNow == 1000 || simNow == 1200 || simNow == 1400)
            simTap(KEY_DOWN, 40);
        if (simNow == 2000)
            simSetKey(KEY_ENTER, 1);
        if (simNow == 2500) {
            simSetKey(KEY_ENTER, 0);
            clicksHeld = clicks();
        }
        if (simNow == 3500)
            menuPlanQuit();
    };
    EXPECT_EQ(chooseMode(), 1);
    EXPECT_GE(simNow, 3500) << "the restore did not leave the screen";
    EXPECT_NEAR(clicksHeld - 3, 500 / 20, 2) << "a click on every pass";
    EXPECT_EQ(gameMode, GameMode::NoGame);
}

// The help lines follow the highlighted item: a text of three lines for each
// mode, none for the restore and the way back.
TEST_F(Menus, StatusLineShowsTheHighlightedModesHelp)
{
    static BITMAP *seen[5];
    for (BITMAP *&b : seen)
        b = create_bitmap_ex(8, 321, 61);
    extraHook = [] {
        for (int k = 0; k < 5; k++) {
            if (simNow == 1000 + 300 * k + 200)
                blit(assets.OverlaySurface, seen[k], 390, 10, 0, 0, 321, 61);
            if (k < 4 && simNow == 1000 + 300 * k + 250)
                simTap(KEY_DOWN, 40);
        }
        if (simNow == 3000)
            menuPlanQuit();
    };
    EXPECT_EQ(chooseMode(), 1);
    auto drawn = [](BITMAP *b, int colour) {
        int n = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                n += getpixel(b, x, y) == colour;
        return n;
    };
    for (int k = 0; k < 3; k++)
        EXPECT_GT(drawn(seen[k], 43), 200) << "mode " << k + 1 << " has its help, in colour 43";
    EXPECT_EQ(drawn(seen[3], 0), 321 * 61) << "nothing for the restore";
    EXPECT_EQ(drawn(seen[4], 0), 321 * 61) << "nothing for the way back";
    // Maniac mode in English: the first of its lines, centred on x 550 at y 20.
    BITMAP *want = create_bitmap_ex(8, 321, 61);
    clear_to_color(want, 0);
    textout_centre_ex(want, font, "just keep the bin clean and stay cool", 550 - 390, 20 - 10, 43, -1);
    int differing = 0;
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 321; x++)
            differing += getpixel(want, x, y) != getpixel(seen[2], x, y);
    EXPECT_EQ(differing, 0);
    destroy_bitmap(want);
    for (BITMAP *b : seen)
        destroy_bitmap(b);
}

// ------------------------------------------------------------- restore ---

namespace {

// A file of each test's own: the tests run side by side in one folder.
std::string SaveFile;

bool fileThere(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

// A saved game of mission 7 with 2500 points, then a fresh game state.
void writeSavedGame()
{
    game.missionNumber = 7;
    game.score = 2500;
    game.zwonkerTotal = 300;
    ASSERT_TRUE(saveGame());
    game = GameState();
}

}  // namespace

class MenusRestore : public Menus {
protected:
    void SetUp() override
    {
        Menus::SetUp();
        mkdir((std::string(ZWONK_RUN_DIR) + "/test-output").c_str(), 0755);
        SaveFile = std::string(ZWONK_RUN_DIR) + "/test-output/" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sav";
        unlink(SaveFile.c_str());
        setSavedGamePath(SaveFile.c_str());
    }
    void TearDown() override
    {
        unlink(SaveFile.c_str());
        setSavedGamePath("zwonk.sav");
        Menus::TearDown();
    }
};

// The restore loads the saved game and consumes its file; with F12 held the
// file stays, so that the game can be resumed again.
TEST_F(MenusRestore, RestoreLoadsTheSavedGameAndDeletesItUnlessF12)
{
    struct Case {
        const char *name;
        int key;
        bool kept;
    };
    const Case cases[] = {{"4 typed", KEY_4, false}, {"F12 held", KEY_F12, true}};
    for (const Case &c : cases) {
        writeSavedGame();
        ASSERT_TRUE(fileThere(SaveFile));
        static int key;
        key = c.key;
        extraHook = [] {
            if (simNow % 1000 == 999) {
                if (key == KEY_F12)
                    simTap(KEY_F12, 40);
                else
                    menuPlan(key);
            }
        };
        gameMode = GameMode::NoGame;
        EXPECT_EQ(chooseMode(), 0) << c.name;
        simSetKey(KEY_F12, 0);
        EXPECT_EQ(gameMode, GameMode::RestoredMission) << c.name;
        EXPECT_EQ(game.missionNumber, 7) << c.name;
        EXPECT_EQ(game.score, 2500) << c.name;
        EXPECT_EQ(fileThere(SaveFile), c.kept) << c.name;
        unlink(SaveFile.c_str());
    }
}

// A damaged file is no saved game: confirming the restore does nothing, and
// the file is left as it was.
TEST_F(MenusRestore, DamagedSavedGameIsNotRestored)
{
    FILE *f = fopen(SaveFile.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("not a game", f);
    fclose(f);
    extraHook = [] {
        if (simNow == 1000)
            menuPlan(KEY_4);
        if (simNow == 2000)
            menuPlanQuit();
    };
    EXPECT_EQ(chooseMode(), 1);
    EXPECT_EQ(gameMode, GameMode::NoGame);
    EXPECT_TRUE(fileThere(SaveFile));
}
