// Zwonker and maniac games through the real game flow and play loop on
// simulated time, started directly in their mode and played by the robot.
#include <gtest/gtest.h>

#include <cstdlib>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "flow/waiting_panel.h"
#include "playfield/bin_drop.h"
#include "playfield/playfield.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "support/robot.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

namespace {

// A maniac game is ended from the pause once this many colours are in play.
const int ManiacColoursWanted = 6;

// What the watcher saw of the one game of the mode under test.
struct Watch {
    GameMode mode;
    long quitAt;          // the robot ends the run from the pause from here on
    long endedAt;         // when the game left its mode (-1: still running)
    long stopZwonkingAt;  // when the robot stops making zwonks (-1: never)
    long runFor;          // the run is ended at this time if the game goes on
    int lowestProperty;
    int highestProperty;
    int property;         // at the last tick in the mode
    int8_t bankruptPending;
    int allowance;        // the drop allowance's query at the last tick
    bool binFull;
    int mostColours;      // maniac: the highest number shown in the strip
    int tilesSaved;
    int taxedTiles;
    int zwonks;           // the weighted zwonk total
};
Watch watch;

bool binFilled()
{
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            if (BinGrid[c][r] < 1 || BinGrid[c][r] > 899)
                return false;
    return true;
}

void watchGame()
{
    Watch &w = watch;
    if (gameMode == w.mode && w.endedAt < 0) {
        w.property = property();
        if (w.mode == GameMode::Zwonker && property() < w.lowestProperty)
            w.lowestProperty = property();
        if (w.mode == GameMode::Zwonker && property() > w.highestProperty)
            w.highestProperty = property();
        w.bankruptPending = game.bankruptPending;
        w.allowance = allowedMisses();
        w.binFull = binFilled();
        if (w.mode == GameMode::Maniac && colourLevel() + MANIAC_BASE_COLOURS > w.mostColours)
            w.mostColours = colourLevel() + MANIAC_BASE_COLOURS;
        w.tilesSaved = tilesSaved();
        w.taxedTiles = taxedTiles();
        w.zwonks = game.statistics.counter[STAT_WEIGHTED];
        if (w.stopZwonkingAt >= 0 && simNow == w.stopZwonkingAt)
            robotStopZwonking();
        bool enoughColours = w.mode == GameMode::Maniac && w.mostColours >= ManiacColoursWanted;
        if ((simNow >= w.runFor || enoughColours) && w.quitAt < 0) {
            w.quitAt = simNow;
            zwonkSaveBitmap(w.mode == GameMode::Zwonker ? "zwonker-play" : "maniac-play", simScreen);
        }
    } else if (gameMode != w.mode && w.endedAt < 0) {
        // Game over: the play loop has returned.
        w.endedAt = simNow;
        w.quitAt = simNow;
    }
    if (w.quitAt >= 0 && simNow >= w.quitAt)
        simSetKey(KEY_ESC, 1);
}

// Runs one game in the given mode, prepared as the game flow prepares it once
// the mode is chosen, until the game ends or runForMs have passed (the flow
// through the menus is the menus' and the robot's tests).
void playEndless(GameMode mode, int seed, long runForMs, long stopZwonkingAt = -1, bool catching = true)
{
    watch = Watch{mode, -1, -1, stopZwonkingAt, runForMs, START_PROPERTY, START_PROPERTY, 0, 0, 0, false, 0, 0, 0, 0};
    srand(seed);
    simSetTimeLimit(runForMs + 120000);
    robotStart(catching);
    robotSetWatcher(watchGame);
    resetPlayField();
    startGame(mode);
    waitingPanel(false);
    game.bankruptPending = 0;
    playGame();
    // Over by itself (not abandoned from the pause at the watcher's asking).
    if (watch.endedAt < 0 && watch.quitAt < 0)
        watch.endedAt = simNow;
    robotStop();
    simSetKey(KEY_ESC, 0);
}

class EndlessGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
    }
    void TearDown() override
    {
        robotStop();
        simSetKey(KEY_ESC, 0);
        simSetTimeLimit(0);
        zwonkTestResetState();
    }
};

const long TenMinutes = 10 * 60 * 1000;
const long FourMinutes = 4 * 60 * 1000;

}  // namespace

// The robot keeps its property for four minutes, with several seeds: long
// zwonks keep the tax down, the zwonker earned pays for the tiles. (Later the
// stream has seven or eight colours and the robot's bin clogs: it lasts about
// four and a half to six minutes, not ten.)
class ZwonkerSeed : public EndlessGame, public ::testing::WithParamInterface<int> {};

TEST_P(ZwonkerSeed, GameLastsFourMinutesWithoutBankruptcy)
{
    playEndless(GameMode::Zwonker, GetParam(), FourMinutes);
    EXPECT_LT(watch.endedAt, 0) << "game over after " << watch.endedAt / 1000 << " s, property " << watch.property
                                << ", bin full " << watch.binFull;
    EXPECT_GE(watch.lowestProperty, 0);
    EXPECT_GT(watch.highestProperty, START_PROPERTY) << "it earned more than it paid";
    EXPECT_GE(watch.taxedTiles, 100) << "tiles dropped and taxed";
    EXPECT_GE(watch.zwonks, 40);
    EXPECT_EQ(gameMode, GameMode::NoGame);   // abandoned from the pause at the end
}

INSTANTIATE_TEST_SUITE_P(Seeds, ZwonkerSeed, ::testing::Values(1, 4, 8));

// The same player stops making zwonks after a minute and only throws tiles
// back: every throw pays the tax, the thrown tiles come down again and crowd
// the paddle, tiles fall, and the fall that takes property below 0 bankrupts.
TEST_F(EndlessGame, ZwonkerGameGoesBankruptWhenTheRobotStopsZwonking)
{
    playEndless(GameMode::Zwonker, 7, TenMinutes, 60000);
    ASSERT_GE(watch.endedAt, 0) << "still playing after ten minutes, property " << watch.property;
    EXPECT_GT(watch.endedAt, 60000);
    EXPECT_LT(watch.property, 0);
    EXPECT_EQ(watch.bankruptPending, 1);
    EXPECT_FALSE(watch.binFull);
    EXPECT_EQ(watch.allowance, 3) << "the drop allowance is never touched";
    EXPECT_GE(robotReport.throws, 10);
    EXPECT_GE(robotReport.falls, 1);
}

// A player who catches nothing: the tiles fall one after another and each
// costs 200. The allowance of three would have ended a mission game at the
// fourth; a zwonker game ends only by bankruptcy, at the sixth.
TEST_F(EndlessGame, ZwonkerGameNeverEndsByMissedTiles)
{
    playEndless(GameMode::Zwonker, 11, TenMinutes, -1, false);
    ASSERT_GE(watch.endedAt, 0);
    EXPECT_EQ(robotReport.falls, 6);
    EXPECT_EQ(watch.property, START_PROPERTY - 6 * FALL_PENALTY);
    EXPECT_EQ(watch.allowance, 3);
    EXPECT_EQ(robotReport.drops, 0);
}

// Maniac mode adds a colour every 30 tiles; the robot copes with at least
// six before its game ends (it is ended from the pause there).
TEST_F(EndlessGame, ManiacGameReachesSixColours)
{
    playEndless(GameMode::Maniac, 5, TenMinutes);
    EXPECT_LT(watch.endedAt, 0) << "game over after " << watch.endedAt / 1000 << " s with " << watch.mostColours
                                << " colours and " << watch.tilesSaved << " tiles saved";
    EXPECT_EQ(watch.mostColours, ManiacColoursWanted);
    EXPECT_EQ(TileStream.colourCount, ManiacColoursWanted) << "the strip shows the stream's colours";
    EXPECT_GE(watch.tilesSaved, 60);
}

// ---- The economy at its edges, in the play loop's own steps ----

namespace {

const char *const E = ".....";

class ZwonkerEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        settings.FPS = 100;
        simSetTimeLimit(60000);
        resetPlayField();
        startGame(GameMode::Zwonker);
        game.bankruptPending = 0;
    }
    void TearDown() override
    {
        simSetTimeLimit(0);
        zwonkTestResetState();
    }
};

bool flightsInAir()
{
    for (const DropFlight &f : dropFlights)
        if (f.phase != 0)
            return true;
    return false;
}

}  // namespace

// With property 5 and tax 10 a drop takes property to -5. The tile's own
// zwonk may save the game before the end-of-game check looks; without one
// the game ends bankrupt.
TEST_F(ZwonkerEdges, DropBelowZeroIsSavedOnlyByItsOwnZwonk)
{
    struct Case { const char *name; const char *rows[5]; int propertyAfter; int over; };
    const Case cases[] = {
        {"no zwonk", {E, E, E, E, "ab..."}, -5, 1},
        {"a v3 earns 10", {E, E, E, "..a..", "..a.."}, 5, 0},
        {"an h3 earns 20", {E, E, E, E, "aa..."}, 15, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        property() = 5;
        tax() = 10;
        loadBin(c.rows);
        paddle.lane = 3;
        paddle.count = 1;
        paddle.items[1] = 1;
        dropTile();
        EXPECT_EQ(property(), -5) << "charged at once";
        EXPECT_EQ(taxedTiles(), 1);
        EXPECT_EQ(game.bankruptPending, 0) << "not before the tile has settled";
        while (flightsInAir())
            stepDropFlights();
        EXPECT_EQ(property(), c.propertyAfter);
        EXPECT_EQ(checkGameEnd(), c.over);
        EXPECT_EQ(allowedMisses(), 3);
    }
}

// The throw key in the play loop: with property 5 and tax 10 nothing
// happens; with 10 the tile goes back up the ramp and property is 0.
TEST_F(ZwonkerEdges, ThrowKeyNeedsPropertyForTheTax)
{
    struct Case { int property; int propertyAfter; int stackAfter; };
    const Case cases[] = {{5, 5, 1}, {10, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << c.property);
        SetUp();
        property() = c.property;
        tax() = 10;
        paddle.count = 1;
        paddle.items[1] = 2;
        int throwKey = keyBindings.keys[KEY_ACTION_THROW];
        simPressAt(simNow + 1, throwKey);
        simReleaseAt(simNow + 400, throwKey);
        simPressAt(simNow + 500, KEY_ESC);   // pause and abandon
        playGame();
        simSetKey(KEY_ESC, 0);
        EXPECT_EQ(property(), c.propertyAfter);
        EXPECT_EQ(paddle.count, c.stackAfter);
        EXPECT_EQ(taxedTiles(), 0) << "a throw is not a taxed tile";
    }
}
