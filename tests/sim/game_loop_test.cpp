// The play loop and the game flow on simulated time: the five controls on the
// one shared key-repeat timer, the pause, the end of a mission and of a game.
#include <gtest/gtest.h>

#include <allegro.h>
#include <functional>
#include <vector>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/timers.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// What the tick hook saw: the moments an action reset inputTimer, with the
// stepTimer and the lane right after, and whether the scoring sheet showed.
struct Fire {
    long at;
    int stepTimer;
    int lane;
};
std::vector<Fire> fires;
int lastInputTimer;
long sheetFirstSeen, sheetLastSeen;
std::function<void()> extraHook;

void record()
{
    if (inputTimer < lastInputTimer)
        fires.push_back(Fire{simNow - 1, stepTimer, paddle.lane});   // fired in the pass before this tick
    lastInputTimer = inputTimer;
    if (helpVisible) {
        if (sheetFirstSeen < 0)
            sheetFirstSeen = simNow;
        sheetLastSeen = simNow;
    }
    if (extraHook)
        extraHook();
}

// The pause panel opens (400 ms) and flies to its corner (800 ms) before the
// pause reads the keys; it closes in 400 ms when play resumes, in 500 ms when
// ESC abandons the game.
const long PauseOpening = 400 + 800;
const long PauseClosing = 400;
const long PauseClosingOnEsc = 500;

int bound(int action)
{
    return keyBindings.keys[action];
}

}  // namespace

class PlayLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        fires.clear();
        lastInputTimer = 0;
        sheetFirstSeen = sheetLastSeen = -1;
        extraHook = nullptr;
        simSetTimeLimit(60000);
        simSetTickHook(record);
        gameMode = GameMode::Mission;
        setMission(1);
        startTileStream();
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
    // Runs the play loop until ESC, pressed at the given time, abandons the game.
    void playUntilEscAt(long at)
    {
        simPressAt(at, KEY_ESC);
        playGame();
    }
    void stack(std::initializer_list<int> codes)
    {
        paddle.count = 0;
        for (int c : codes)
            paddle.items[++paddle.count] = c;
    }
    std::vector<long> fireTimes(long before)
    {
        std::vector<long> t;
        for (const Fire &f : fires)
            if (f.at < before)
                t.push_back(f.at);
        return t;
    }
};

// Moving stops at the edges without touching inputTimer; otherwise a held key
// moves one lane every 131 ms.
TEST_F(PlayLoop, MovingRepeatsEvery131MsAndStopsAtTheEdges)
{
    struct Case { int lane; int action; int finalLane; std::vector<long> times; };
    const Case cases[] = {
        {5, KEY_ACTION_RIGHT, 5, {}},
        {1, KEY_ACTION_LEFT, 1, {}},
        {4, KEY_ACTION_RIGHT, 5, {131}},
        {5, KEY_ACTION_LEFT, 1, {131, 262, 393, 524}},
    };
    for (const Case &c : cases) {
        SetUp();
        paddle.lane = c.lane;
        simPressAt(0, bound(c.action));
        simReleaseAt(900, bound(c.action));
        playUntilEscAt(1000);
        EXPECT_EQ(fireTimes(900), c.times) << "lane " << c.lane << " action " << c.action;
        EXPECT_EQ(paddle.lane, c.finalLane) << "lane " << c.lane << " action " << c.action;
        if (c.times.empty()) {
            EXPECT_GE(lastInputTimer, 990) << "inputTimer was reset, lane " << c.lane;
        }
    }
}

TEST_F(PlayLoop, DropNeedsAStackAndRepeatsAfter180Ms)
{
    struct Case { std::initializer_list<int> stack; long holdMs; std::vector<long> times; };
    const Case cases[] = {
        {{}, 800, {}},
        {{1, 2, 1}, 300, {181}},
        {{1, 2, 1}, 400, {181, 362}},
    };
    for (const Case &c : cases) {
        SetUp();
        stack(c.stack);
        simPressAt(0, bound(KEY_ACTION_DROP));
        simReleaseAt(c.holdMs, bound(KEY_ACTION_DROP));
        playUntilEscAt(900);
        EXPECT_EQ(fireTimes(900), c.times) << "held " << c.holdMs << " ms";
    }
}

// Only tiles up to code 19 are thrown back: never the joker, never above.
TEST_F(PlayLoop, ThrowBackSkipsCodesAbove19)
{
    struct Case { int top; std::vector<long> times; };
    const Case cases[] = {{TILE_JOKER, {}}, {20, {}}, {19, {301}}, {3, {301}}};
    for (const Case &c : cases) {
        SetUp();
        stack({2, c.top});
        simPressAt(0, bound(KEY_ACTION_THROW));
        simReleaseAt(400, bound(KEY_ACTION_THROW));
        playUntilEscAt(800);
        EXPECT_EQ(fireTimes(800), c.times) << "top code " << c.top;
    }
}

// Held accel fires every 8 ms and each time sets stepTimer to 59, so the
// ramp's next pass (at 61) follows 2 ms later instead of at its own pace.
TEST_F(PlayLoop, AccelFiresEvery8MsAndHurriesTheRamp)
{
    simPressAt(0, bound(KEY_ACTION_ACCEL));
    simReleaseAt(200, bound(KEY_ACTION_ACCEL));
    playUntilEscAt(500);
    std::vector<long> times = fireTimes(500);
    ASSERT_EQ(times.size(), 24u);
    for (size_t i = 0; i < times.size(); i++) {
        EXPECT_EQ(times[i], 8 * (long)(i + 1));
        EXPECT_EQ(fires[i].stepTimer, 60) << "fire " << i;
    }
}

// One shared timer: an action that fires holds back every later one, so with
// right and drop held the paddle first walks to the edge, then drops.
TEST_F(PlayLoop, ActionsShareOneTimer)
{
    stack({1, 1});
    paddle.lane = 3;
    simPressAt(0, bound(KEY_ACTION_RIGHT));
    simPressAt(0, bound(KEY_ACTION_DROP));
    simReleaseAt(500, bound(KEY_ACTION_RIGHT));
    simReleaseAt(500, bound(KEY_ACTION_DROP));
    playUntilEscAt(800);
    std::vector<long> times = fireTimes(800);
    EXPECT_EQ(times, (std::vector<long>{131, 262, 443}));
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_EQ(fires[2].lane, 5);
}

// A thrown-back tile re-enters in the first free slot of the nine after the
// cursor: a tile still on the ramp there stays where it is. Only with all
// nine in use does the throw take the slot right after the cursor.
TEST_F(PlayLoop, ThrownBackTileTakesAFreeSlot)
{
    enum { BUSY_CODE = 5, THROWN_CODE = 7 };
    struct Case { const char *label; int cursor; std::vector<int> busy; int slot; };
    const Case cases[] = {
        {"the next slot is free", 40, {}, 41},
        {"a thrown tile still in the next slot", 40, {41}, 42},
        {"a dealt tile after the nine", 49, {50}, 51},
        {"past the last slot to slot 1", 209, {1, 2}, 3},
        {"all nine in use", 40, {41, 42, 43, 44, 45, 46, 47, 48, 49}, 41},
    };
    for (const Case &c : cases) {
        SetUp();
        TileStream.supplyCount = 0;   // nothing is dealt meanwhile
        for (int s : c.busy)
            rampSlots[s] = RampSlot{0, 1, BUSY_CODE, 33};
        TileStream.reinsertCursor = c.cursor;
        stack({2, THROWN_CODE});
        static int landedIn, busyLeft;
        landedIn = busyLeft = -1;
        extraHook = [] {
            if (landedIn >= 0)
                return;
            for (int s = 0; s < RAMP_SLOTS; s++)
                if (rampSlots[s].pos != 0 && rampSlots[s].code == THROWN_CODE)
                    landedIn = s;
            if (landedIn < 0)
                return;
            busyLeft = 0;
            for (const RampSlot &slot : rampSlots)
                busyLeft += slot.pos != 0 && slot.code == BUSY_CODE;
        };
        simPressAt(0, bound(KEY_ACTION_THROW));
        simReleaseAt(350, bound(KEY_ACTION_THROW));
        playUntilEscAt(1500);
        EXPECT_EQ(landedIn, c.slot) << c.label;
        EXPECT_EQ(TileStream.reinsertCursor, c.slot) << c.label;
        const int wiped = c.busy.size() == 9 ? 1 : 0;
        EXPECT_EQ(busyLeft, (int)c.busy.size() - wiped) << c.label;
    }
}

TEST_F(PlayLoop, PauseWithF1ShowsTheScoringSheetOnlyDuringThePause)
{
    struct Case { int pauseKey; bool sheet; };
    for (const Case &c : {Case{KEY_F1, true}, Case{KEY_P, false}}) {
        SetUp();
        simPressAt(100, c.pauseKey);
        simReleaseAt(150, c.pauseKey);
        // Held until the panel has closed.
        simPressAt(1400, KEY_RIGHT);
        simReleaseAt(1400 + PauseClosing + 50, KEY_RIGHT);
        playUntilEscAt(2200);
        if (c.sheet) {
            EXPECT_GE(sheetFirstSeen, 100);
            EXPECT_LE(sheetFirstSeen, 102);
            EXPECT_GE(sheetLastSeen, 1399);
            EXPECT_LE(sheetLastSeen, 1401);
        } else {
            EXPECT_EQ(sheetFirstSeen, -1);
        }
        EXPECT_FALSE(helpVisible);
        // Leaving with the right cursor key goes on straight into the controls.
        EXPECT_EQ(paddle.lane, 4);
    }
}

// Inside the pause the controls rest: held keys do nothing until it ends.
TEST_F(PlayLoop, PauseHoldsTheControls)
{
    stack({1, 1});
    simPressAt(100, KEY_P);
    simReleaseAt(150, KEY_P);
    simPressAt(200, bound(KEY_ACTION_DROP));
    simPressAt(1400, KEY_RIGHT);
    simReleaseAt(1401 + PauseClosing, KEY_RIGHT);
    simReleaseAt(2100, bound(KEY_ACTION_DROP));
    playUntilEscAt(2300);
    // Right ends the pause at 1400; once the panel has closed the paddle
    // moves at once (the timer is long past 130) and the drop follows 181 ms
    // later.
    const long resumed = 1400 + PauseClosing;
    EXPECT_EQ(fireTimes(2300), (std::vector<long>{resumed, resumed + 181}));
}

TEST_F(PlayLoop, EscInThePauseAbandonsTheGame)
{
    for (int pauseKey : {KEY_P, KEY_F1}) {
        SetUp();
        game.score = 120;
        simPressAt(100, pauseKey);
        simReleaseAt(150, pauseKey);
        simPressAt(1400, KEY_ESC);
        playGame();
        // The game ends once the panel has closed.
        EXPECT_GE(simNow, 1400 + PauseClosingOnEsc) << "pause key " << pauseKey;
        EXPECT_LE(simNow, 1402 + PauseClosingOnEsc) << "pause key " << pauseKey;
        EXPECT_EQ(gameMode, GameMode::NoGame);
        EXPECT_EQ(game.score, 120);   // abandoned: nothing else happens
        EXPECT_FALSE(helpVisible) << "pause key " << pauseKey;   // the sheet is hidden again
    }
}

// A window that loses the keyboard focus pauses the game as P does: the
// pause panel opens, the tile stream stands still, and getting the focus
// back does not end the pause; only the pause's keys do (right goes on, ESC
// abandons). A loss while paused brings no second pause after it.
TEST_F(PlayLoop, LosingTheFocusPausesUntilThePauseKeys)
{
    struct Case { int key; bool abandoned; };
    for (const Case &c : {Case{KEY_RIGHT, false}, Case{KEY_ESC, true}}) {
        SetUp();
        static int boxWidthAway, boxWidthBack, stepTimerAtKey;
        boxWidthAway = boxWidthBack = stepTimerAtKey = -1;
        extraHook = [] {
            if (simNow == 100 || simNow == 1700)
                simSetFocus(false);
            if (simNow == 600 || simNow == 1800)
                simSetFocus(true);
            if (simNow == 1500)
                boxWidthAway = PanelBox.width;
            if (simNow == 2900) {
                boxWidthBack = PanelBox.width;
                stepTimerAtKey = stepTimer;
            }
        };
        paddle.lane = 3;
        simPressAt(3000, c.key);
        simReleaseAt(3001 + PauseClosing, c.key);
        playUntilEscAt(5000);
        const char *which = c.abandoned ? "ESC" : "right";
        EXPECT_EQ(boxWidthAway, 210) << which;   // the pause panel, with the focus away
        EXPECT_EQ(boxWidthBack, 210) << which;   // still there with the focus back
        EXPECT_GE(stepTimerAtKey, 2700) << which;   // no stream step since the loss
        EXPECT_EQ(gameMode, GameMode::NoGame) << which;
        if (c.abandoned) {
            EXPECT_LE(simNow, 3002 + PauseClosingOnEsc);
        } else {
            // Played on from 3400 until ESC at 5000, with no second pause:
            // that one would still be opening at 5000 and ends later.
            EXPECT_EQ(paddle.lane, 4);
            EXPECT_GE(simNow, 5000 + PauseClosingOnEsc);
            EXPECT_LE(simNow, 5000 + PauseOpening + PauseClosingOnEsc + 2);
            EXPECT_EQ(fireTimes(5000), (std::vector<long>{3000 + PauseClosing}));
        }
    }
}

// Outside the play loop a lost focus pauses nothing: the menus, the waiting
// panel and the tables go on; a game started with the focus back plays.
TEST_F(PlayLoop, AFocusLostAndRegainedBeforePlayPausesNothing)
{
    simSetFocus(false);
    simAdvance(500);
    simSetFocus(true);
    paddle.lane = 3;
    simPressAt(simNow + 100, bound(KEY_ACTION_RIGHT));
    simReleaseAt(simNow + 150, bound(KEY_ACTION_RIGHT));
    const long start = simNow;
    playUntilEscAt(start + 300);
    EXPECT_EQ(paddle.lane, 4);
    EXPECT_EQ(fireTimes(start + 300), (std::vector<long>{start + 100}));
}

// The left cursor key in the pause opens the sound settings; ESC there brings
// the pause panel back, not the game: the ramp stays still and the held key,
// bound to moving left, does not move the paddle.
TEST_F(PlayLoop, SoundSettingsFromThePauseReturnToThePause)
{
    int stepTimerBeforeRight{}, boxWidthInSettings{}, boxWidthBackInPause{};
    stepTimerBeforeRight = boxWidthInSettings = boxWidthBackInPause = -1;
    extraHook = [&] {
        if (simNow == 2400)
            boxWidthInSettings = PanelBox.width;
        if (simNow == 4390) {
            stepTimerBeforeRight = stepTimer;
            boxWidthBackInPause = PanelBox.width;
        }
    };
    paddle.lane = 3;
    simPressAt(100, KEY_P);
    simReleaseAt(150, KEY_P);
    // The panel is up at 1300. It zooms shut for the settings (1900), which
    // zoom open until 2300; ESC shuts them by 3050, and the pause panel opens
    // and flies to its corner again until 4250.
    simPressAt(1400, KEY_LEFT);
    simReleaseAt(1450, KEY_LEFT);
    simPressAt(2500, KEY_ESC);
    simReleaseAt(2550, KEY_ESC);
    simPressAt(4400, KEY_RIGHT);
    simReleaseAt(4401 + PauseClosing, KEY_RIGHT);
    playUntilEscAt(5100);
    EXPECT_EQ(boxWidthInSettings, 350);    // the settings' box
    EXPECT_EQ(boxWidthBackInPause, 210);   // the pause panel's
    EXPECT_GE(stepTimerBeforeRight, 4280);   // no stream step since the pause began
    EXPECT_EQ(fireTimes(5100), (std::vector<long>{4400 + PauseClosing}));
    EXPECT_EQ(paddle.lane, 4);        // only the right key that ended the pause moved it
}

// ESC leaves the settings: held on after they have zoomed out it is no
// order to the pause, which waits for its release; a new ESC abandons.
TEST_F(PlayLoop, EscapeThatLeftTheSettingsDoesNotAbandonTheGame)
{
    static GameMode modeAfterSettings;
    modeAfterSettings = GameMode::NoGame;
    extraHook = [] {
        if (simNow == 4400)
            modeAfterSettings = gameMode;
    };
    simPressAt(100, KEY_P);
    simReleaseAt(150, KEY_P);
    simPressAt(1400, KEY_LEFT);
    simReleaseAt(1450, KEY_LEFT);
    // The settings are shut by 3050; the key is still held 350 ms later.
    simPressAt(2500, KEY_ESC);
    simReleaseAt(3400, KEY_ESC);
    simPressAt(4500, KEY_RIGHT);
    simReleaseAt(4501 + PauseClosing, KEY_RIGHT);
    playUntilEscAt(5200);
    EXPECT_EQ(modeAfterSettings, GameMode::Mission);
    EXPECT_EQ(fireTimes(5200), (std::vector<long>{4500 + PauseClosing}));
    // The ESC at 5200 pauses again and, held, abandons the game.
    EXPECT_EQ(gameMode, GameMode::NoGame);
    EXPECT_GE(simNow, 5200 + PauseOpening + PauseClosingOnEsc);
}

// A met goal completes the mission: after its tally the next one is loaded
// and its waiting panel waits for a key.
TEST_F(PlayLoop, AccomplishedMissionLoadsTheNext)
{
    long loadedAt{};
    loadedAt = -1;
    extraHook = [&] {
        if (simNow == 100) {
            reportProgress(ProgressEvent::Vertical, 1);
            reportProgress(ProgressEvent::Vertical, 1);
            JokerState = JOKER_IN_PLAY;
            game.bonusTileRequested = 1;
        }
        if (loadedAt < 0 && game.missionNumber == 2) {
            loadedAt = simNow;
            simPressAt(simNow + 4000, KEY_ENTER);   // the waiting panel's key
            simPressAt(simNow + 4500, KEY_ESC);
        }
    };
    playGame();
    ASSERT_GT(loadedAt, 0);
    EXPECT_GE(simNow, loadedAt + 4500);
    EXPECT_EQ(game.missionNumber, 2);
    EXPECT_EQ(game.goalKind, 12);
    EXPECT_EQ(game.progress1, 0);
    EXPECT_EQ(JokerState, JOKER_NONE);
    EXPECT_EQ(game.bonusTileRequested, 0);
}

// After mission 50 and its tally the game waits for a key on the
// congratulation and ends.
TEST_F(PlayLoop, AllMissionsDoneEndsTheGameAfterAKey)
{
    long doneAt{};
    doneAt = -1;
    setMission(50);
    extraHook = [&] {
        if (simNow == 100) {
            reportProgress(ProgressEvent::Vertical, 2);
        }
        if (doneAt < 0 && game.allMissionsDone) {
            doneAt = simNow;
            simPressAt(simNow + 4000, KEY_SPACE, ' ');
        }
    };
    simPressAt(50, KEY_A, 'a');   // typed during play: the buffer is cleared, it does not count
    simReleaseAt(60, KEY_A);
    playGame();
    ASSERT_GT(doneAt, 0);
    EXPECT_GE(simNow, doneAt + 4000);
    EXPECT_LE(simNow, doneAt + 4002);
    EXPECT_EQ(game.missionNumber, 51);
    EXPECT_EQ(game.allMissionsDone, 0);
    EXPECT_EQ(gameMode, GameMode::NoGame);
}

// The flow through the main menu: a game lost by misses goes back to the
// menu, and the next game chosen there starts from nothing; a game abandoned
// from the pause goes back to the menu too, and ESC there ends the flow.
TEST_F(PlayLoop, FlowReturnsToTheMenuAfterALostAndAnAbandonedGame)
{
    long startedAt{}, thirdMissAt{}, lostAt{}, restartedAt{}, escAt{}, abandonedAt{}, chosenAt{};
    int lastStepTimer{};
    startedAt = thirdMissAt = lostAt = restartedAt = escAt = abandonedAt = chosenAt = -1;
    lastStepTimer = 0;
    gameMode = GameMode::NoGame;
    menuPlanGame(GameMode::Mission);
    extraHook = [&] {
        menuStep();
        // A game chosen in the menu waits for a key in its waiting panel,
        // which does not look for keys while it moves: Enter is typed until
        // the game runs, which shows as the ramp moving (the stream's timer
        // starts again).
        if (chosenAt < 0 && gameMode == GameMode::Mission && menuPlanDone())
            chosenAt = simNow;
        const bool rampStarted = chosenAt >= 0 && stepTimer < lastStepTimer;
        lastStepTimer = stepTimer;
        const bool waiting = chosenAt >= 0 && (startedAt < 0 || (chosenAt > lostAt && restartedAt < 0));
        if (waiting && !rampStarted && (simNow - chosenAt) % 300 == 100)
            simTap(KEY_ENTER, 30);
        if (startedAt < 0 && rampStarted)
            startedAt = simNow;
        // Three misses and, 200 ms later, the fourth (the lights flash, the
        // game is over).
        if (startedAt >= 0 && simNow == startedAt + 300) {
            game.progress1 = 1;
            game.score = 500;
            game.bankruptPending = 1;
            for (int i = 0; i < 3; i++)
                countMiss();
            thirdMissAt = simNow;
        }
        if (thirdMissAt >= 0 && simNow == thirdMissAt + 200)
            countMiss();
        if (lostAt < 0 && thirdMissAt >= 0 && gameMode == GameMode::Mission && allowedMisses() == 0)
            lostAt = simNow;
        if (lostAt >= 0 && chosenAt < lostAt && gameMode == GameMode::NoGame && menuPlanDone()) {
            chosenAt = -1;
            menuPlanGame(GameMode::Mission);
        }
        if (lostAt >= 0 && restartedAt < 0 && chosenAt > lostAt && rampStarted) {
            restartedAt = simNow;
            escAt = simNow + 1000;
            // Held until the pause panel is open: then it abandons the game.
            simPressAt(escAt, KEY_ESC);
            simReleaseAt(escAt + PauseOpening + 50, KEY_ESC);
        }
        if (escAt >= 0 && abandonedAt < 0 && gameMode == GameMode::NoGame) {
            abandonedAt = simNow;
            menuPlanQuit();
        }
    };
    runGameFlow();
    ASSERT_GE(thirdMissAt, 0);
    EXPECT_GE(lostAt, thirdMissAt + 2200);
    EXPECT_LE(lostAt, thirdMissAt + 2260);
    EXPECT_GT(restartedAt, lostAt);
    // ESC opens the pause: its panel opens and flies to its corner before
    // the held key is read again, then it closes.
    EXPECT_GE(abandonedAt, escAt + PauseOpening + PauseClosingOnEsc);
    EXPECT_LE(abandonedAt, escAt + 2 + PauseOpening + PauseClosingOnEsc);
    EXPECT_TRUE(menuPlanDone());          // the flow ended on ESC in the menu
    EXPECT_EQ(gameMode, GameMode::NoGame);
    EXPECT_EQ(game.missionNumber, 1);
    EXPECT_EQ(game.progress1, 0);
    EXPECT_EQ(game.score, 0);             // a new game starts from nothing
    EXPECT_EQ(game.bankruptPending, 0);
}

// A restored game is prepared to resume its stored mission with its stored
// score and full targets.
TEST_F(PlayLoop, ARestoredGameResumesItsMission)
{
    gameMode = GameMode::RestoredMission;
    game.missionNumber = 23;
    game.score = 700;
    game.progress1 = 4;
    GameMode modeSeen{};
    int targetsSeen{};
    modeSeen = GameMode::NoGame;
    targetsSeen = -1;
    extraHook = [&] {
        if (simNow == 100) {
            modeSeen = gameMode;
            targetsSeen = game.target1 * 1000 + game.target2 - game.progress1 - game.progress2;
        }
    };
    simPressAt(200, KEY_ESC);
    prepareGame();
    playGame();
    EXPECT_EQ(modeSeen, GameMode::Mission);
    EXPECT_EQ(targetsSeen, 5200);
    EXPECT_EQ(game.missionNumber, 23);
    EXPECT_EQ(game.score, 700);
}
