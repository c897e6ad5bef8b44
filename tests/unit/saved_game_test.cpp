// The saved mission game: the 64-byte file, the round trip through the
// owners' save and load, the atomic replacement, and damaged files that are
// no saved game.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "flow/game_flow.h"
#include "flow/saved_game.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// One folder per test process: ctest runs the tests in parallel.
const std::string Folder = std::string(ZWONK_RUN_DIR) + "/test-output/saved-" + std::to_string(getpid());
const std::string SavePath = Folder + "/zwonk.sav";
const std::string TempPath = SavePath + ".tmp";

Bytes readFile(const std::string &path)
{
    const std::string text = readWholeFile(path);
    return Bytes(text.begin(), text.end());
}

void writeFile(const std::string &path, const Bytes &b)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty())
        fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

int32_t valueAt(const Bytes &b, int i)
{
    return (int32_t)(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | (uint32_t)b[4 * i + 3] << 24);
}

Bytes fileOf(const std::vector<int32_t> &values)
{
    Bytes b;
    for (int32_t v : values)
        for (int k = 0; k < 4; k++)
            b.push_back((unsigned char)((uint32_t)v >> (8 * k)));
    return b;
}

std::vector<std::string> folderEntries()
{
    std::vector<std::string> names;
    for (const char *n : {"zwonk.sav", "zwonk.sav.tmp"}) {
        struct stat st;
        if (lstat((Folder + "/" + n).c_str(), &st) == 0)
            names.push_back(n);
    }
    return names;
}

// A game between missions: mission 12 to come, four lights with one used,
// every statistics counter different.
void setUpGame()
{
    gameMode = GameMode::Mission;
    setMission(12);
    game.score = 4321;
    game.zwonkerTotal = 987;
    rewardBonusTiles(5);   // a fourth light
    countMiss();
    for (int i = 1; i < STAT_COUNT; i++)
        game.statistics.counter[i] = 10 * i + 1;
    BinGrid[2][5] = 3;
    BinGrid[4][5] = 1;
}

// Mission, score, zwonker, lights, misses, counters 1-11: a usable file.
const std::vector<int32_t> Usable = {12, 4321, 987, 4, 1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 101, 111};

}  // namespace

class SavedGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        mkdir((std::string(ZWONK_RUN_DIR) + "/test-output").c_str(), 0755);
        mkdir(Folder.c_str(), 0755);
        unlink(SavePath.c_str());
        rmdir(TempPath.c_str());
        unlink(TempPath.c_str());
        setSavedGamePath(SavePath.c_str());
    }
    void TearDown() override
    {
        unlink(SavePath.c_str());
        rmdir(TempPath.c_str());
        unlink(TempPath.c_str());
        rmdir(Folder.c_str());
        setSavedGamePath("zwonk.sav");
        zwonkTestResetState();
    }
};

TEST_F(SavedGame, FileHoldsTheSixteenValuesInOrder)
{
    setUpGame();
    ASSERT_TRUE(saveGame());
    Bytes b = readFile(SavePath);
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x0C, 0x00, 0x00, 0x00}));
    std::vector<int32_t> values;
    for (int i = 0; i < 16; i++)
        values.push_back(valueAt(b, i));
    EXPECT_EQ(values, Usable);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"zwonk.sav"}));   // no temporary file left
    EXPECT_TRUE(savedGameAvailable());
}

// A restored game has what was saved, and an empty bin: the flow resets the
// play field before it resumes the saved mission.
TEST_F(SavedGame, RoundTripRestoresTheGame)
{
    setUpGame();
    ASSERT_TRUE(saveGame());
    Bytes saved = readFile(SavePath);

    zwonkTestResetState();
    ASSERT_TRUE(loadGame());
    EXPECT_EQ(game.missionNumber, 12);
    EXPECT_EQ(game.score, 4321);
    EXPECT_EQ(game.zwonkerTotal, 987);
    EXPECT_EQ(allowedMisses(), 4);
    for (int i = 1; i < STAT_COUNT; i++)
        EXPECT_EQ(game.statistics.counter[i], 10 * i + 1) << i;
    // Saved again, the restored game gives the same file: the misses came back too.
    ASSERT_TRUE(saveGame());
    EXPECT_EQ(readFile(SavePath), saved);

    resetPlayField();
    gameMode = GameMode::RestoredMission;
    prepareGame();
    EXPECT_EQ(gameMode, GameMode::Mission);
    EXPECT_EQ(game.missionNumber, 12);
    EXPECT_EQ(game.score, 4321);
    EXPECT_EQ(game.target1, MissionTable[12].target1);
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            EXPECT_EQ(BinGrid[c][r], CELL_EMPTY) << c << "," << r;
}

// A mission accomplished while the allowance flashed its last miss is saved
// with the allowance spent. What was saved is restored, and the resumed game
// goes on as the unsaved one would have: it is lost at its first check.
TEST_F(SavedGame, SpentAllowanceIsRestoredSpent)
{
    setUpGame();
    for (int i = 0; i < 4; i++)
        countMiss();   // the fifth miss on four lights: two seconds of flashing
    ASSERT_EQ(allowedMisses(), 0);
    ASSERT_TRUE(saveGame());
    Bytes saved = readFile(SavePath);
    ASSERT_EQ(saved.size(), 64u);
    EXPECT_EQ(valueAt(saved, 3), 0);
    EXPECT_EQ(valueAt(saved, 4), 5);

    zwonkTestResetState();
    resetPlayField();
    ASSERT_TRUE(savedGameAvailable());
    ASSERT_TRUE(loadGame());
    EXPECT_EQ(game.missionNumber, 12);
    EXPECT_EQ(allowedMisses(), 0);
    ASSERT_TRUE(saveGame());
    EXPECT_EQ(readFile(SavePath), saved) << "restored exactly, the misses too";

    gameMode = GameMode::RestoredMission;
    prepareGame();
    lastFailure = PanelType::NoPanel;
    const long started = simNow;
    playGame();
    EXPECT_EQ(lastFailure, PanelType::FailedTilesMissed);
    EXPECT_EQ(gameMode, GameMode::NoGame);
    EXPECT_LT(simNow - started, 5000) << "over at the first check";
}

TEST_F(SavedGame, SavingTwiceKeepsTheSecondGame)
{
    setUpGame();
    ASSERT_TRUE(saveGame());
    setMission(7);
    game.score = 5000;
    ASSERT_TRUE(saveGame());
    Bytes b = readFile(SavePath);
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(valueAt(b, 0), 7);
    EXPECT_EQ(valueAt(b, 1), 5000);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"zwonk.sav"}));
}

// A file of any other length, or with a value no game can have, is no saved
// game: nothing is loaded and the file stays as it is.
TEST_F(SavedGame, DamagedFileIsNoSavedGame)
{
    struct Damage {
        std::string name;
        Bytes file;
    };
    std::vector<Damage> cases;
    Bytes usable = fileOf(Usable);
    for (size_t n = 0; n < 64; n++)
        cases.push_back({"length " + std::to_string(n), Bytes(usable.begin(), usable.begin() + n)});
    Bytes longer = usable;
    longer.push_back(0);
    cases.push_back({"length 65", longer});
    struct Bad { int at; int32_t value; const char *what; };
    const Bad bad[] = {
        {0, 0, "mission 0"},   {0, 51, "mission 51"}, {0, -1, "mission -1"},
        {1, -1, "score -1"},   {2, -5, "zwonker -5"}, {3, 2, "2 lights"},
        {3, 6, "6 lights"},    {3, -1, "-1 lights"},  {4, -1, "misses -1"},
        {4, 5, "5 misses on 4 lights"}, {3, 0, "no lights and one miss"},
    };
    for (const Bad &x : bad) {
        std::vector<int32_t> v = Usable;
        v[x.at] = x.value;
        cases.push_back({x.what, fileOf(v)});
    }
    for (int i = 5; i < 16; i++) {
        std::vector<int32_t> v = Usable;
        v[i] = -1;
        cases.push_back({"statistics counter " + std::to_string(i - 4) + " at -1", fileOf(v)});
    }

    for (const Damage &d : cases) {
        SCOPED_TRACE(d.name);
        writeFile(SavePath, d.file);
        game.missionNumber = 3;
        game.score = 77;
        EXPECT_FALSE(savedGameAvailable());
        EXPECT_FALSE(loadGame());
        EXPECT_EQ(game.missionNumber, 3);
        EXPECT_EQ(game.score, 77);
        EXPECT_EQ(allowedMisses(), 3);
        EXPECT_EQ(readFile(SavePath), d.file);
    }
    // The same file undamaged is a saved game; so are the edges of each range.
    for (const std::vector<int32_t> &v :
         {Usable, std::vector<int32_t>{1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          std::vector<int32_t>{50, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}) {
        writeFile(SavePath, fileOf(v));
        EXPECT_TRUE(savedGameAvailable()) << "mission " << v[0];
    }
    unlink(SavePath.c_str());
    EXPECT_FALSE(savedGameAvailable()) << "no file";
    EXPECT_FALSE(loadGame());
}

// A save that cannot be written reports it and leaves the old game whole: the
// temporary file cannot be made (a folder stands in its place), the folder
// does not exist, the disk is full.
TEST_F(SavedGame, FailedSaveLeavesTheOldFile)
{
    Bytes old = fileOf(Usable);
    struct Case { const char *name; int kind; };
    for (Case c : {Case{"no temporary file", 0}, Case{"no folder", 1}, Case{"disk full", 2}}) {
        SCOPED_TRACE(c.name);
        writeFile(SavePath, old);
        if (c.kind == 0) {
            ASSERT_EQ(mkdir(TempPath.c_str(), 0755), 0);
        }
        if (c.kind == 1)
            setSavedGamePath((Folder + "/missing/zwonk.sav").c_str());
        if (c.kind == 2) {
            if (access("/dev/full", W_OK) != 0)
                continue;
            ASSERT_EQ(symlink("/dev/full", TempPath.c_str()), 0);
        }
        gameMode = GameMode::Mission;
        setMission(30);
        EXPECT_FALSE(saveGame());
        EXPECT_EQ(readFile(SavePath), old);
        EXPECT_TRUE(savedGameAvailable() || c.kind == 1);
        setSavedGamePath(SavePath.c_str());
        rmdir(TempPath.c_str());
        unlink(TempPath.c_str());
    }
}
