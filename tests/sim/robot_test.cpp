// Whole games through the real game flow and play loop, played by the robot,
// and the robot's choice of move on bins set up by hand.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "flow/game_flow.h"
#include "flow/saved_game.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

namespace {

// Ends the game from the pause: ESC opens it and, still held, abandons the
// game; back in the main menu ESC ends the flow. A game that goes on too long
// is ended the same way, so a robot that gets stuck fails the test instead of
// hanging it. A game that ends by itself goes back to the menu, which is left
// at once.
long giveUpMs = 400000;
long quitAt = -1;
int stopAtMission = 4;
bool quitting = false;

void quitWhenAsked()
{
    menuStep();
    if (quitAt < 0 && simNow > giveUpMs)
        quitAt = simNow;
    const bool inMenu = gameMode == GameMode::NoGame && menuPlanDone();
    if (!quitting && (inMenu || (quitAt >= 0 && simNow >= quitAt))) {
        quitting = true;
        if (!inMenu)
            simSetKey(KEY_ESC, 1);
    }
    if (quitting && inMenu) {
        simSetKey(KEY_ESC, 0);
        menuPlanQuit();
    }
}

// Starts a game of the given mode through the main menu, then quits when asked.
void playThroughMenus(GameMode mode)
{
    quitting = false;
    menuPlanGame(mode);
    runGameFlow();
}

// Plays one mission game from a fresh program state with the given seed
// until the robot reaches stopAtMission or the game is over.
void playOneGame(int seed)
{
    zwonkTestResetState();
    quitAt = -1;
    srand(seed);
    simSetTimeLimit(2 * giveUpMs);
    robotStart(true);
    robotSetWatcher([] {
        if (quitAt < 0 && game.missionNumber >= stopAtMission)
            quitAt = simNow;
        quitWhenAsked();
    });
    playThroughMenus(GameMode::Mission);
    robotStop();
    simSetKey(KEY_ESC, 0);
}

}  // namespace

class Robot : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        giveUpMs = 400000;
        stopAtMission = 4;
        quitAt = -1;
        quitting = false;
    }
    void TearDown() override
    {
        robotStop();
        simSetKey(KEY_ESC, 0);
        zwonkTestResetState();
    }
};

// The first three missions with several seeds: not one lucky game.
class RobotSeed : public Robot, public ::testing::WithParamInterface<int> {};

TEST_P(RobotSeed, AccomplishesTheFirstThreeMissionsInOneGame)
{
    playOneGame(GetParam());
    EXPECT_EQ(robotReport.highestMission, 4) << "quit at " << quitAt << " ms";
    EXPECT_EQ(robotReport.gamesStarted, 1);
    EXPECT_EQ(robotReport.lostByMisses, 0);
    EXPECT_EQ(robotReport.falls, 0);
    EXPECT_GE(robotReport.drops, 3 * 2 * 3);   // two lines of three in each mission
    EXPECT_EQ(gameMode, GameMode::NoGame);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RobotSeed, ::testing::Values(3, 6, 17, 29),
                         [](const ::testing::TestParamInfo<int> &info) { return "seed" + std::to_string(info.param); });

// Through the waiting panels and the tallies: each tally adds exactly what
// the tiles still in play are worth (10 a tile undealt, on the ramp or on the
// paddle, 5 a tile in the bin) and the missions bonus.
struct TallySeen {
    int mission;
    int scoreBefore;
    int tileBonus;
    int scoreAfter;
};
// The watch of the tallies: those seen so far, and whether the ramp is dark.
struct TallyWatch {
    std::vector<TallySeen> tallies;
    bool dark = false;
};

static void watchTallies(TallyWatch &w)
{
    if (!w.dark && settings.Rampcolor == 0) {
        // The success sequence has begun: the ramp went dark.
        w.dark = true;
        int ramp = 0, bin = 0;
        for (const RampSlot &slot : rampSlots)
            ramp += slot.pos != 0;
        // A tile being thrown back is on the ramp again long before the
        // tally counts the ramp.
        for (const ThrowFlightRecord &flight : ThrowFlight)
            ramp += flight.phase != 0;
        for (int c = 1; c <= 5; c++)
            for (int r = 1; r <= 5; r++)
                bin += BinGrid[c][r] != CELL_EMPTY;
        int undealt = TileStream.supplyCount > 0 ? TileStream.supplyCount : 0;
        w.tallies.push_back({game.missionNumber, game.score, 10 * (undealt + ramp + paddle.count) + 5 * bin, -1});
    }
    // The next mission is loaded at the end of the tally; the ramp lights
    // up again after the banner of the next mission has come.
    if (w.dark && w.tallies.back().scoreAfter < 0 && game.missionNumber != w.tallies.back().mission)
        w.tallies.back().scoreAfter = game.score;
    if (w.dark && settings.Rampcolor != 0)
        w.dark = false;
}

TEST_F(Robot, EachTallyAddsTheTileBonusAndTheMissionsBonus)
{
    zwonkTestResetState();
    TallyWatch watch;
    quitAt = -1;
    srand(3);
    simSetTimeLimit(2 * giveUpMs);
    robotStart(true);
    robotSetWatcher([&watch] {
        watchTallies(watch);
        if (quitAt < 0 && game.missionNumber >= 4)
            quitAt = simNow + 2000;   // into the waiting panel of mission 4
        quitWhenAsked();
    });
    playThroughMenus(GameMode::Mission);
    robotStop();
    robotSetWatcher(nullptr);   // it holds the watch of this test
    EXPECT_EQ(robotReport.gamesStarted, 1);
    ASSERT_EQ(watch.tallies.size(), 3u);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE("mission " + std::to_string(i + 1));
        EXPECT_EQ(watch.tallies[i].mission, i + 1);
        EXPECT_GT(watch.tallies[i].tileBonus, 0);
        const TallySeen &t = watch.tallies[i];
        EXPECT_EQ(t.scoreAfter - t.scoreBefore, t.tileBonus + 25 * (i + 1) + 75);
    }
}

// A robot that stops catching: the paddle fills in its lane, every other tile
// falls, and the fourth miss ends the game; the flow goes back to the menu,
// and a new game started there has its lights again.
TEST_F(Robot, LosesByMissesWhenItStopsCatching)
{
    srand(99);
    simSetTimeLimit(2 * giveUpMs);
    robotStart(false);
    int gamesChosen{};
    gamesChosen = 1;
    robotSetWatcher([&] {
        menuStep();
        if (gamesChosen == 1 && robotReport.lostByMisses == 1 && gameMode == GameMode::NoGame && menuPlanDone()) {
            gamesChosen = 2;
            menuPlanGame(GameMode::Mission);
        }
        if (robotReport.gamesStarted == 2 && quitAt < 0)
            quitAt = simNow + 500;
        if (quitAt >= 0 && simNow >= quitAt)
            quitWhenAsked();
    });
    playThroughMenus(GameMode::Mission);
    EXPECT_EQ(robotReport.lostByMisses, 1);
    EXPECT_EQ(robotReport.gamesStarted, 2);
    EXPECT_EQ(robotReport.highestMission, 1);
    EXPECT_EQ(robotReport.drops, 0);
    EXPECT_GE(robotReport.falls, 4);
    EXPECT_EQ(allowedMisses(), 3);   // the new game has its lights again
}

// A mission game chosen in the menus is saved with F4 in the waiting panel
// after mission 2, which leads back to the main menu; a new run of the flow
// restores it there and resumes mission 3 with the same score.
namespace {
const std::string SavedGameFile = std::string(ZWONK_RUN_DIR) + "/test-output/robot-zwonk.sav";
long savedScore;
bool savePressed;
long restoredMission, restoredScore;
}  // namespace

TEST_F(Robot, SavedAfterMissionTwoAndRestoredAtMissionThree)
{
    mkdir((std::string(ZWONK_RUN_DIR) + "/test-output").c_str(), 0755);
    unlink(SavedGameFile.c_str());
    setSavedGamePath(SavedGameFile.c_str());
    savedScore = -1;
    savePressed = false;
    srand(3);
    simSetTimeLimit(2 * giveUpMs);
    robotStart(true);
    robotSetWatcher([] {
        if (quitAt < 0 && simNow > giveUpMs)
            quitAt = simNow;   // stuck: the test fails below
        if (game.missionNumber == 3 && !savePressed) {
            // Mission 3 is loaded and its waiting panel comes: from here on
            // F4 is typed instead of the robot's Enter, until the file is there.
            savePressed = true;
            simSetTickHook([] {
                menuStep();
                if (savedScore < 0 && savedGameAvailable()) {
                    savedScore = game.score;
                    menuPlanQuit();
                }
                if (savedScore < 0 && simNow % 200 == 0)
                    simTap(KEY_F4, 30);
                if (simNow > giveUpMs)
                    menuPlanQuit();
            });
        }
        quitWhenAsked();
    });
    playThroughMenus(GameMode::Mission);
    robotStop();
    ASSERT_GE(savedScore, 0) << "no saved game";
    EXPECT_EQ(gameMode, GameMode::Mission) << "a saved game keeps its mode until the menu chooses another";

    // A new run: a fresh program state, the file on disk.
    zwonkTestResetState();
    restoredMission = restoredScore = -1;
    menuPlanGame(GameMode::RestoredMission);
    simSetTimeLimit(simNow + 60000);
    simSetTickHook([] {
        menuStep();
        if (restoredMission < 0 && gameMode == GameMode::Mission && menuPlanDone()) {
            restoredMission = game.missionNumber;
            restoredScore = game.score;
            simSetKey(KEY_ESC, 1);   // the waiting panel goes, the pause opens, the game is abandoned
        }
        if (restoredMission >= 0 && gameMode == GameMode::NoGame && menuPlanDone()) {
            simSetKey(KEY_ESC, 0);
            menuPlanQuit();
        }
    });
    runGameFlow();
    simSetTickHook(nullptr);
    EXPECT_EQ(restoredMission, 3);
    EXPECT_EQ(restoredScore, savedScore);
    EXPECT_FALSE(savedGameAvailable()) << "the restore consumes the saved game";
    unlink(SavedGameFile.c_str());
    setSavedGamePath("zwonk.sav");
}

// A game of each endless mode, started through the menus with keys: the
// chosen mode is the one played, tiles come down the ramp, and abandoning it
// leads back to the menu, which is then left.
class RobotEndless : public Robot, public ::testing::WithParamInterface<GameMode> {};

TEST_P(RobotEndless, StartsThroughTheMenus)
{
    GameMode wanted{};
    long chosenAt{};
    bool tileSeen{};
    wanted = GetParam();
    chosenAt = -1;
    tileSeen = false;
    simSetTimeLimit(60000);
    robotStart(true);
    robotSetWatcher([&] {
        if (chosenAt < 0 && gameMode == wanted && menuPlanDone())
            chosenAt = simNow;
        for (const RampSlot &slot : rampSlots)
            tileSeen = tileSeen || (chosenAt >= 0 && gameMode == wanted && slot.pos != 0);
        if (chosenAt >= 0 && quitAt < 0 && simNow > chosenAt + 8000)
            quitAt = simNow;
        quitWhenAsked();
    });
    playThroughMenus(wanted);
    EXPECT_GE(chosenAt, 0) << "the mode was never chosen";
    EXPECT_TRUE(tileSeen) << "no tile came down in the chosen mode";
    EXPECT_EQ(gameMode, GameMode::NoGame);
}

INSTANTIATE_TEST_SUITE_P(Modes, RobotEndless, ::testing::Values(GameMode::Zwonker, GameMode::Maniac));

// The robot's move for the top tile on a bin set up by hand: the mission, the
// bin (top row first, as in the zwonk tests), the paddle's stack (bottom
// first) and what the move must be.
enum Want { DROP_IN, NOT_IN, THROW };
struct PlanCase {
    const char *name;
    int mission;
    const char *bin[5];
    int stack[3];   // codes, 0 ends
    Want want;
    int column;     // for DROP_IN and NOT_IN
};

// Twenty-one tiles of ten colours with no line in them and room only on top.
#define TALL_BIN {"..c..", "ghijf", "bcdea", "fghij", "abcde"}

static const PlanCase PlanCases[] = {
    // Mission 1 wants verticals: the third tile goes onto its pair.
    {"vertical completed", 1, {".....", ".....", ".....", ".a...", ".ab.."}, {1}, DROP_IN, 2},
    // Mission 2 wants horizontals: the third tile completes the row.
    {"horizontal completed", 2, {".....", ".....", ".....", ".....", "aa..."}, {1}, DROP_IN, 3},
    // Mission 3 wants diagonals: the top of the staircase.
    {"diagonal completed", 3, {".....", ".....", ".....", "ba...", "bba.."}, {1}, DROP_IN, 1},
    // Mission 1 again: a horizontal would use up tiles and count for nothing.
    {"no wasted horizontal", 1, {".....", ".....", ".....", ".....", "bb.a."}, {2}, NOT_IN, 3},
    // The tile under the top one counts too: the b is kept off the pair
    // that the a after it completes.
    {"looks at the next tile", 1, {".....", ".....", ".....", ".a...", ".a..."}, {1, 2}, NOT_IN, 2},
    // A full column is never chosen, even when it would suit.
    {"full column", 5, {".b...", ".a...", ".a...", ".b...", ".a..."}, {1}, NOT_IN, 2},
    // A tile that makes nothing anywhere and only fills a nearly full bin is
    // thrown back.
    {"throws a spoiler", 45, TALL_BIN, {1}, THROW, 0},
    // The joker cannot be thrown back: it is dropped all the same.
    {"joker is dropped", 45, TALL_BIN, {TILE_JOKER}, NOT_IN, 0},
};

class RobotPlan : public Robot, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(RobotPlan, ChoosesTheMoveForTheTopTile)
{
    const PlanCase &p = GetParam();
    SCOPED_TRACE(p.name);
    gameMode = GameMode::Mission;
    setMission(p.mission);
    loadBin(p.bin);
    paddle.count = 0;
    for (int code : p.stack)
        if (code != 0)
            paddle.items[++paddle.count] = code;
    paddle.lane = 3;
    int stackTop = paddle.count;
    // The rest of the mission's tiles are still to come.
    int inPlay = paddle.count;
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            inPlay += BinGrid[c][r] != CELL_EMPTY;
    TileStream.supplyCount = game.missionTiles > inPlay ? game.missionTiles - inPlay : 0;
    int bin[BIN_SIZE][BIN_SIZE];
    memcpy(bin, BinGrid, sizeof bin);

    RobotMove m = robotPlanTop();

    switch (p.want) {
    case DROP_IN:
        EXPECT_FALSE(m.throwBack);
        EXPECT_EQ(m.column, p.column);
        break;
    case NOT_IN:
        EXPECT_NE(m.column, p.column);
        EXPECT_TRUE(m.throwBack || m.column != 0);
        break;
    case THROW:
        EXPECT_TRUE(m.throwBack);
        break;
    }
    // Planning reads the bin; it leaves it, the match list and the stack alone.
    EXPECT_EQ(memcmp(bin, BinGrid, sizeof bin), 0);
    EXPECT_EQ(matchList.count, 0);
    EXPECT_EQ(game.matchesFound, 0);
    EXPECT_EQ(paddle.count, stackTop);
}

// What gtest prints for a case's parameter: its name, not its bytes.
static void PrintTo(const PlanCase &p, std::ostream *os)
{
    *os << p.name;
}

// Each case under its name, "vertical completed" as vertical_completed.
static std::string planCaseName(const ::testing::TestParamInfo<PlanCase> &info)
{
    std::string name = info.param.name;
    for (char &c : name)
        if (!isalnum((unsigned char)c))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Bins, RobotPlan, ::testing::ValuesIn(PlanCases), planCaseName);

// How far the robot gets over forty seeds, each game from a fresh program
// state until its first game over. Slow (about a minute); run it by hand with
// --gtest_also_run_disabled_tests, SEED_FIRST and SEED_LAST pick the seeds.
TEST_F(Robot, DISABLED_SurveyOfSeeds)
{
    int first = getenv("SEED_FIRST") ? atoi(getenv("SEED_FIRST")) : 1;
    int last = getenv("SEED_LAST") ? atoi(getenv("SEED_LAST")) : 40;
    int games = 0, reached4 = 0, missions = 0, falls = 0;
    giveUpMs = 3000000;
    stopAtMission = 51;
    for (int seed = first; seed <= last; seed++) {
        playOneGame(seed);
        printf("seed %2d: mission %2d, falls %d, drops %d, throws %d, lost by misses %d, full bin %d, no tiles %d, "
               "%ld s\n",
               seed, robotReport.highestMission, robotReport.falls, robotReport.drops, robotReport.throws,
               robotReport.lostByMisses, robotReport.lostByFullBin, robotReport.lostByNoTiles, quitAt / 1000);
        games++;
        reached4 += robotReport.highestMission >= 4;
        missions += robotReport.highestMission;
        falls += robotReport.falls;
    }
    printf("%d games: %d reached mission 4, mean highest mission %.2f, %d tiles fell\n", games, reached4,
           missions / (double)games, falls);
}
