// The high-score entry and display on simulated time: the name typed after a
// qualifying game (in memory and in the file), the keys that type and those
// that do not, the congratulation lines in both languages, the music, the
// three tables from the menu, and a whole game by the robot player that
// ends in the table. Each test runs in a directory of its own.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "flow/game_flow.h"
#include "flow/player_files.h"
#include "flow/settings.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// The congratulation with its music lasts 3 s; the keys of a name come after.
const long TypingStarts = 3200;
const long KeyGap = 100;

// Types the keys one after another from the given time; returns the time
// after the last.
long typeKeys(long from, const std::vector<int> &scancodes)
{
    long at = from;
    for (int sc : scancodes) {
        simPressAt(at, sc);
        simReleaseAt(at + 30, sc);
        at += KeyGap;
    }
    return at;
}

// The ten name bytes of a place as the file holds them: after the version
// byte, ten names per table.
std::string nameInFile(int table, int place)
{
    std::string name;
    FILE *f = fopen("zwonk.hgh", "rb");
    if (f == NULL)
        return "(no file)";
    fseek(f, 1 + ((table - 1) * 10 + place - 1) * 10, SEEK_SET);
    char buf[10];
    size_t n = fread(buf, 1, sizeof buf, f);
    fclose(f);
    return std::string(buf, n);
}

// Pixels of one colour in the band of a table row (place 1-10).
int rowPixelsOf(const BITMAP *overlay, int place, int colour)
{
    int n = 0;
    int y = 650 + 30 * place;
    for (int yy = y; yy < y + text_height(assets.TextFont); yy++)
        for (int x = 460; x < 1000; x++)
            n += getpixel(const_cast<BITMAP *>(overlay), x, yy) == colour;
    return n;
}

// The colour of the ring, which tells the table shown: left of its inner
// ellipse.
int ringColour(BITMAP *overlay)
{
    return getpixel(overlay, 200 - 180, 875);
}

BITMAP *snapshot = nullptr;        // the overlay as seen during the entry
BITMAP *screenSnapshot = nullptr;  // the screen at the same moment
long snapshotAt = -1;
std::string fileNameDuringEntry;

void takeSnapshot()
{
    if (simNow == snapshotAt) {
        blit(assets.OverlaySurface, snapshot, 0, 0, 0, 0, 1000, 1000);
        blit(simScreen, screenSnapshot, 0, 0, 0, 0, 1024, 768);
        fileNameDuringEntry = nameInFile(1, 10);
    }
}

}  // namespace

class HighScoreEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        work.emplace();
        loadHighScores();   // the first start: the default tables, in the file too
        if (snapshot == nullptr) {
            snapshot = create_bitmap_ex(8, 1000, 1000);
            screenSnapshot = create_bitmap_ex(8, 1024, 768);
        }
        clear_to_color(snapshot, 0);
        snapshotAt = -1;
        simSetTimeLimit(120000);
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        robotStop();
        simSetKey(KEY_ESC, 0);
        ASSERT_TRUE(work->leave());
        work.reset();
        zwonkTestResetState();
    }
    // A mission game that ends with 500 points at mission 3: place 10.
    static void finishMissionGameAtPlaceTen()
    {
        gameMode = GameMode::Mission;
        game.score = 500;
        game.missionNumber = 3;
    }
    std::optional<TempWorkDir> work;
};

// The keys typed and the name stored; all in a mission game entering at place 10.
struct NameCase {
    const char *what;
    std::vector<int> keys;   // Enter follows
    const char *name;
};

static const NameCase NameCases[] = {
    {"four letters", {KEY_Z, KEY_O, KEY_R, KEY_A}, "ZORA      "},
    {"nothing typed", {}, "          "},
    {"backspace at the start does nothing", {KEY_BACKSPACE, KEY_BACKSPACE, KEY_B, KEY_O}, "BO        "},
    {"backspace takes back the last",
     {KEY_A, KEY_B, KEY_C, KEY_BACKSPACE, KEY_BACKSPACE, KEY_D},
     "AD        "},
    {"after ten, letters are ignored but backspace works",
     {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_BACKSPACE, KEY_Z,
      KEY_Y},
     "ABCDEFGHIZ"},
    {"keypad 1 and the space bar type a space", {KEY_A, KEY_1_PAD, KEY_B, KEY_SPACE, KEY_C}, "A B C     "},
    {"the full stop key, keypad 2 and F1 type nothing", {KEY_A, KEY_STOP, KEY_2_PAD, KEY_F1, KEY_B}, "AB        "},
    {"digits, and keypad 0", {KEY_4, KEY_2, KEY_0_PAD, KEY_9, KEY_0}, "42090     "},
};

TEST_F(HighScoreEntryTest, TheTypedNameIsStoredPaddedWithSpaces)
{
    for (const NameCase &c : NameCases) {
        SCOPED_TRACE(c.what);
        zwonkTestResetState();
        simSetTimeLimit(120000);
        setDefaultHighScores();
        saveHighScores();
        finishMissionGameAtPlaceTen();
        long end = typeKeys(TypingStarts, c.keys);
        typeKeys(end, {KEY_ENTER});
        enterHighScore();
        EXPECT_EQ(std::string(highScoreTables[0].place[9].name), c.name);
        EXPECT_EQ(highScoreTables[0].place[9].score, 500);
        EXPECT_EQ(highScoreTables[0].place[9].second, 3);
        EXPECT_EQ(nameInFile(1, 10), c.name);
        // The table with the name stays 7 s after Enter, no key being pressed.
        EXPECT_GE(simNow, end + 7000);
        EXPECT_LE(simNow, end + 7100);
    }
}

// During the entry the row is the highlighted placeholder, in the file too;
// after Enter the table shows the row in the mission colour. Music: the
// fanfare once at the start, the theme looped after the name.
TEST_F(HighScoreEntryTest, ThePlaceholderRowIsHighlightedUntilTheNameIsIn)
{
    finishMissionGameAtPlaceTen();
    snapshotAt = TypingStarts - 50;
    simSetTickHook(takeSnapshot);
    typeKeys(TypingStarts, {KEY_O, KEY_K, KEY_ENTER});
    simPressAt(5000, KEY_SPACE);   // ends the second display early
    enterHighScore();
    EXPECT_LE(simNow, 5030);
    EXPECT_EQ(fileNameDuringEntry, "?         ");
    EXPECT_GT(rowPixelsOf(snapshot, 10, 46), 0);
    EXPECT_EQ(rowPixelsOf(snapshot, 10, 35), 0);
    EXPECT_EQ(rowPixelsOf(assets.OverlaySurface, 10, 46), 0);
    EXPECT_GT(rowPixelsOf(assets.OverlaySurface, 10, 35), 0);

    std::vector<SimSound> tunes;
    for (int i = 0; i < simSoundCount; i++)
        if (simSounds[i].midi)
            tunes.push_back(simSounds[i]);
    ASSERT_EQ(tunes.size(), 2u);
    EXPECT_EQ(tunes[0].index, OBJ_MIDI_FANFARE);
    EXPECT_EQ(tunes[0].loop, 0);
    EXPECT_LE(tunes[0].at, 1);
    EXPECT_EQ(tunes[1].index, OBJ_MIDI_THEME);
    EXPECT_EQ(tunes[1].loop, 1);
    EXPECT_GE(tunes[1].at, 5000);
    // Frames all the way: the finished game during the fanfare, then the table.
    ASSERT_GT(simPresentCount, 1);
    EXPECT_LE(simPresentTimes[0], 60);
    for (int i = 1; i < simPresentCount; i++)
        EXPECT_LE(simPresentTimes[i] - simPresentTimes[i - 1], 60) << "after " << simPresentTimes[i - 1] << " ms";
}

TEST_F(HighScoreEntryTest, AGameBelowEveryScoreShowsNothing)
{
    gameMode = GameMode::Mission;
    game.score = 499;
    game.missionNumber = 2;
    enterHighScore();
    EXPECT_EQ(simNow, 0);
    EXPECT_EQ(simSoundCount, 0);
    EXPECT_EQ(nameInFile(1, 10), "..........");
}

// A maniac game enters its own table; the display after the name shows it.
TEST_F(HighScoreEntryTest, TheSecondDisplayShowsThePlayersOwnTable)
{
    gameMode = GameMode::Maniac;
    game.score = 4700;
    tilesSaved() = 88;
    typeKeys(TypingStarts, {KEY_M, KEY_ENTER});
    enterHighScore();
    EXPECT_EQ(std::string(highScoreTables[2].place[1].name), "M         ");
    EXPECT_EQ(highScoreTables[2].place[1].second, 88);
    EXPECT_EQ(nameInFile(3, 2), "M         ");
    EXPECT_EQ(nameInFile(1, 2), "..........");
    EXPECT_EQ(ringColour(assets.OverlaySurface), 34);
    EXPECT_GT(rowPixelsOf(assets.OverlaySurface, 2, 34), 0);
}

// From the menu: mission, zwonker, maniac, each 7 s unless a key is pressed.
TEST_F(HighScoreEntryTest, FromTheMenuTheThreeTablesInTurn)
{
    std::vector<std::pair<long, int>> shown{};
    bool saveScreens{};
    shown.clear();
    saveScreens = true;
    const SimTickHook watchRing = [&] {
        int c = ringColour(assets.OverlaySurface);
        if (shown.empty() || shown.back().second != c)
            shown.push_back({simNow, c});
        if (saveScreens && simNow == 7500)
            zwonkSaveBitmap("highscores-menu-zwonker", simScreen);
        if (saveScreens && simNow == 14500)
            zwonkSaveBitmap("highscores-menu-maniac", simScreen);
    };
    // Rows with second values in the two endless tables, to look at.
    static const HighScoreEntry zwonkerRow = {"TAXMAN    ", 4800, 312};
    static const HighScoreEntry maniacRow = {"QUICK 7   ", 9100, 1504};
    highScoreTables[1].place[0] = zwonkerRow;
    highScoreTables[2].place[0] = maniacRow;
    saveHighScores();
    simSetTickHook(watchRing);
    showHighScores(HighScoreDisplay::AllTables);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, 35);
    EXPECT_EQ(shown[1].second, 36);
    EXPECT_EQ(shown[2].second, 34);
    EXPECT_NEAR(shown[1].first, 7000, 40);
    EXPECT_NEAR(shown[2].first, 14000, 60);
    EXPECT_NEAR(simNow, 21000, 80);

    // A key moves on to the next table at once.
    zwonkTestResetState();
    shown.clear();
    saveScreens = false;
    simSetTickHook(watchRing);
    simPressAt(1000, KEY_SPACE);
    simPressAt(2000, KEY_A);
    showHighScores(HighScoreDisplay::AllTables);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(shown[1].first, 1000, 30);
    EXPECT_NEAR(shown[2].first, 2000, 30);
    EXPECT_NEAR(simNow, 9000, 60);
}

// The five lines left of the table, by language and by occasion. Each is
// compared with the text drawn alone in the title font at its place; an
// empty line must leave its band blank.
struct HeadlineCase {
    const char *what;
    int language;
    bool afterEntry;
    const char *lines[5];
};

static const HeadlineCase HeadlineCases[] = {
    {"English, after an entry", 0, true, {"congratulations,", "you are one of", "the", "best", "zwonkers"}},
    {"German, after an entry", 1, true, {"Gratulation,", "Du bist einer", "der", "besten", "Zwonker"}},
    {"English, from the menu", 0, false, {"", "", "the", "best", "zwonkers"}},
    {"German, from the menu", 1, false, {"", "", "die", "besten", "Zwonker"}},
    {"language 3 is German", 3, false, {"", "", "die", "besten", "Zwonker"}},
};

TEST_F(HighScoreEntryTest, TheHeadlinesInBothLanguages)
{
    BITMAP *expected = create_bitmap_ex(8, 400, 60);
    for (const HeadlineCase &c : HeadlineCases) {
        SCOPED_TRACE(c.what);
        zwonkTestResetState();
        loadHighScores();
        settings.language = (int8_t)c.language;
        if (c.afterEntry) {
            // The snapshot is taken while the name is being typed.
            finishMissionGameAtPlaceTen();
            long typed = typeKeys(TypingStarts, {KEY_Z, KEY_O, KEY_R, KEY_A});
            snapshotAt = typed;
            simSetTickHook(takeSnapshot);
            typeKeys(typed + KeyGap, {KEY_ENTER, KEY_SPACE});
            enterHighScore();
            simSetTickHook(nullptr);
        } else {
            snapshotAt = 1000;
            simSetTickHook(takeSnapshot);
            simPressAt(1500, KEY_SPACE);
            simPressAt(1600, KEY_SPACE);
            simPressAt(1700, KEY_SPACE);
            showHighScores(HighScoreDisplay::AllTables);
            simSetTickHook(nullptr);
        }
        for (int i = 0; i < 5; i++) {
            int y = 550 + 50 * i;
            clear_to_color(expected, 0);
            textout_centre_ex(expected, assets.TitleFont, c.lines[i], 200, 0, -1, -1);
            int differing = 0;
            for (int yy = 0; yy < 50; yy++)
                for (int x = 0; x < 400; x++)
                    differing += getpixel(snapshot, x, y + yy) != getpixel(expected, x, yy);
            EXPECT_EQ(differing, 0) << "line " << i + 1 << " \"" << c.lines[i] << "\"";
        }
        if (c.language != 3) {
            char name[64];
            snprintf(name, sizeof name, "highscores-%s-%s", c.afterEntry ? "entry" : "menu",
                     c.language == 0 ? "english" : "german");
            zwonkSaveBitmap(name, screenSnapshot);
        }
    }
    destroy_bitmap(expected);
}

// The robot plays a mission game chosen in the menus; once it reaches the
// third mission its allowance runs out. The game qualifies, the name is
// typed, and the file holds it with the game's score and mission.
TEST_F(HighScoreEntryTest, TheRobotsGameEndsInTheTable)
{
    long fanfareAt{}, quitAt{};
    static int32_t finalScore, finalMission;
    int missesDealt{}, missionOfMisses{};
    fanfareAt = quitAt = -1;
    missesDealt = missionOfMisses = 0;
    finalScore = finalMission = -1;
    zwonkTestResetState();
    loadHighScores();
    srand(5);
    simSetTimeLimit(900000);
    robotStart(true);
    robotSetWatcher([&] {
        // Not while a mission's success sequence runs (its ramp is dark):
        // the tally pours the bonuses into the score and then loads the next
        // mission.
        if (gameMode == GameMode::Mission && game.score >= 500 && missesDealt < 4 && game.matchesFound == 0 &&
            settings.Rampcolor != 0) {
            if (missesDealt == 0)
                missionOfMisses = game.missionNumber;
            // Three misses at once and the fourth a little later, as tiles
            // falling past would give them. Counted first: the fourth runs
            // the failure sequence, whose frames call this again.
            if (missesDealt < 3 || simNow % 200 == 0) {
                missesDealt++;
                countMiss();
            }
        }
        if (fanfareAt < 0 && simSoundsOf(OBJ_MIDI_FANFARE) > 0) {
            fanfareAt = simNow;
            finalScore = game.score;
            finalMission = game.missionNumber;
            typeKeys(simNow + TypingStarts, {KEY_R, KEY_O, KEY_B, KEY_O, KEY_ENTER, KEY_SPACE});
        }
        // Back in the main menu after the entry, ESC leaves; a game that goes
        // on too long is abandoned from the pause first.
        menuStep();
        if (quitAt < 0 && fanfareAt >= 0 && gameMode == GameMode::NoGame && menuPlanDone()) {
            quitAt = simNow;
            menuPlanQuit();
        }
        simSetKey(KEY_ESC, quitAt < 0 && simNow > 800000 && gameMode != GameMode::NoGame);
    });
    menuPlanGame(GameMode::Mission);
    runGameFlow();
    robotStop();
    ASSERT_GE(fanfareAt, 0) << "no high-score entry";
    EXPECT_EQ(robotReport.lostByMisses, 1);
    EXPECT_EQ(finalMission, missionOfMisses);
    ASSERT_GE(finalScore, 500);
    // The place the score earns among the defaults (5000 down to 500).
    int place = 1;
    while (5500 - 500 * place > finalScore)
        place++;
    EXPECT_EQ(nameInFile(1, place), "ROBO      ");
    closeHighScoreTables();
    loadHighScores();
    EXPECT_EQ(std::string(highScoreTables[0].place[place - 1].name), "ROBO      ");
    EXPECT_EQ(highScoreTables[0].place[place - 1].score, finalScore);
    EXPECT_EQ(highScoreTables[0].place[place - 1].second, finalMission);
}

// The tables cannot be written after the name is typed (here the rename
// fails): the table shown next says so in the player's language, under the
// ring, stderr names the file, and the tables stay in memory for the rest of
// the run although the file still holds the placeholder.
TEST_F(HighScoreEntryTest, TablesThatCannotBeSavedSaySoAndStayInMemory)
{
    static long faultAt;
    struct Case { int language; };
    for (Case c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.language);
        zwonkTestResetState();
        simSetTimeLimit(120000);
        setDefaultHighScores();
        saveHighScores();
        settings.language = (int8_t)c.language;
        finishMissionGameAtPlaceTen();
        faultAt = TypingStarts + 150;   // after the placeholder's save, before the name's
        snapshotAt = TypingStarts + 1500;
        simSetTickHook([] {
            if (simNow == faultAt)
                injectPlayerFileFault(PlayerFileStep::Rename, EROFS);
            takeSnapshot();
            if (simNow == snapshotAt)
                zwonkSaveBitmap(settings.language == 0 ? "high-scores-not-saved-en" : "high-scores-not-saved-de",
                                simScreen);
        });
        typeKeys(TypingStarts, {KEY_O, KEY_K, KEY_ENTER});
        testing::internal::CaptureStderr();
        enterHighScore();
        const std::string said = testing::internal::GetCapturedStderr();
        simSetTickHook(nullptr);
        EXPECT_EQ(said, std::string("zwonk: cannot write zwonk.hgh: ") + strerror(EROFS) + "\n");
        EXPECT_EQ(nameInFile(1, 10), "?         ");
        EXPECT_EQ(std::string(highScoreTables[0].place[9].name), "OK        ");
        // The message under the ring, in the colour of the failed save.
        int red = countColour(snapshot, 0, 915, 399, 999, 12);
        EXPECT_GT(red, 50);
        // The tables of the main menu are the ones in memory, not the file's.
        loadHighScores();
        EXPECT_EQ(std::string(highScoreTables[0].place[9].name), "OK        ");
        EXPECT_TRUE(highScoresUnsaved());
    }
    // A save that works shows no message.
    zwonkTestResetState();
    simSetTimeLimit(120000);
    setDefaultHighScores();
    saveHighScores();
    finishMissionGameAtPlaceTen();
    snapshotAt = TypingStarts + 1500;
    clear_to_color(snapshot, 0);
    simSetTickHook(takeSnapshot);
    typeKeys(TypingStarts, {KEY_O, KEY_K, KEY_ENTER});
    enterHighScore();
    simSetTickHook(nullptr);
    EXPECT_EQ(countColour(snapshot, 0, 915, 399, 999, 12), 0);
    EXPECT_EQ(nameInFile(1, 10), "OK        ");
}
