// The gamepad on simulated time: the stick and the two buttons play the game
// through the player's bindings, pause it, and move and choose in the menus
// as the cursor keys and Enter do.
#include <gtest/gtest.h>

#include <allegro.h>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "screens/menus.h"
#include "shell/gamepad.h"
#include "shell/platform.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

int fireCount;
int lastInputTimer;
const long WatchedMs = 590;   // before the ESC that ends the game

// Counts the passes in which an action reset inputTimer.
void watchControls()
{
    if (inputTimer < lastInputTimer && simNow < WatchedMs)
        fireCount++;
    lastInputTimer = inputTimer;
}

// Held from 0 to holdMs, then ESC at escAt ends the game.
void playWithPad(int input, long holdMs, long escAt)
{
    simPadAt(0, input, 1);
    simPadAt(holdMs, input, 0);
    simPressAt(escAt, KEY_ESC);
    playGame();
}

}  // namespace

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        fireCount = 0;
        lastInputTimer = 0;
        simSetTimeLimit(60000);
        simSetTickHook(watchControls);
        gameMode = GameMode::Mission;
        setMission(1);
        startTileStream();
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        setDefaultKeys();
        zwonkTestResetState();
    }
    void stack(std::initializer_list<int> codes)
    {
        paddle.count = 0;
        for (int c : codes)
            paddle.items[++paddle.count] = c;
    }
};

// Each input held for 200 ms (before the first tile can land): what it did
// to the paddle and the ramp, with the default keys and with redefined ones.
TEST_F(Gamepad, StickAndButtonsPlayThroughTheBindings)
{
    struct Case {
        const char *name;
        int input;
        bool redefined;        // the five controls bound to A S D F G
        int wantLane;
        int wantCount;         // tiles left on the paddle (it starts with 2)
        int wantFires;         // the hurry fires every 8 ms, the others once
    };
    const Case cases[] = {
        {"left moves left", PAD_LEFT, false, 2, 2, 1},
        {"right moves right", PAD_RIGHT, false, 4, 2, 1},
        {"up drops", PAD_UP, false, 3, 1, 1},
        {"down hurries the ramp", PAD_DOWN, false, 3, 2, 24},
        {"button 1 throws back", PAD_BUTTON1, false, 3, 1, 1},
        {"left, keys redefined", PAD_LEFT, true, 2, 2, 1},
        {"right, keys redefined", PAD_RIGHT, true, 4, 2, 1},
        {"up, keys redefined", PAD_UP, true, 3, 1, 1},
        {"down, keys redefined", PAD_DOWN, true, 3, 2, 24},
        {"button 1, keys redefined", PAD_BUTTON1, true, 3, 1, 1},
    };
    for (const Case &c : cases) {
        SetUp();
        if (c.redefined) {
            const int keys[KEY_ACTION_COUNT] = {KEY_A, KEY_S, KEY_D, KEY_F, KEY_G};
            for (int i = 0; i < KEY_ACTION_COUNT; i++)
                keyBindings.keys[i] = keys[i];
        }
        paddle.lane = 3;
        stack({2, 3});
        // 200 ms: one move (131), one drop (181), one throw (301 would be
        // too late: held 350 for it).
        playWithPad(c.input, c.input == PAD_BUTTON1 ? 350 : 200, 600);
        EXPECT_EQ(paddle.lane, c.wantLane) << c.name;
        EXPECT_EQ(paddle.count, c.wantCount) << c.name;
        EXPECT_EQ(fireCount, c.wantFires) << c.name;
        setDefaultKeys();
    }
}

// The second button pauses as P does: the paddle rests until the stick to
// the right (the right cursor key) ends the pause, which goes on at once into
// the controls.
TEST_F(Gamepad, SecondButtonPausesAndTheStickResumes)
{
    const long PauseOpening = 400 + 800, PauseClosing = 400;
    paddle.lane = 3;
    simPadAt(100, PAD_BUTTON2, 1);
    simPadAt(150, PAD_BUTTON2, 0);
    // Left held in the pause: the sound settings would open; not held here.
    simPadAt(100 + PauseOpening + 200, PAD_RIGHT, 1);
    simPadAt(100 + PauseOpening + 200 + PauseClosing + 50, PAD_RIGHT, 0);
    simPressAt(2400, KEY_ESC);
    long firstMoveAt{};
    firstMoveAt = -1;
    simSetTickHook([&] {
        if (firstMoveAt < 0 && paddle.lane != 3)
            firstMoveAt = simNow;
    });
    playGame();
    EXPECT_EQ(paddle.lane, 4);
    EXPECT_GE(firstMoveAt, 100 + PauseOpening + 200 + PauseClosing) << "the paddle moved inside the pause";
}

// Without a pad input the keys alone count: a pad let go holds nothing.
TEST_F(Gamepad, LetGoHoldsNoKey)
{
    simPadAt(0, PAD_LEFT, 1);
    simPadAt(10, PAD_LEFT, 0);
    simAdvance(20);
    for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ENTER, KEY_P, KEY_ESC})
        EXPECT_EQ(keyDown(k), 0) << "scancode " << k;
}

// A stick move or the first button types the cursor key or Enter into the
// key buffer, once per press (for the screens that wait for a key); the
// second button types nothing.
TEST_F(Gamepad, PressesTypeTheCursorKeysAndEnter)
{
    struct Case { int input; int typed; };
    const Case cases[] = {
        {PAD_LEFT, KEY_LEFT}, {PAD_RIGHT, KEY_RIGHT}, {PAD_UP, KEY_UP},
        {PAD_DOWN, KEY_DOWN}, {PAD_BUTTON1, KEY_ENTER}, {PAD_BUTTON2, 0},
    };
    for (const Case &c : cases) {
        simReset();
        clearKeyBuffer();
        simPadAt(1, c.input, 1);
        simPadAt(300, c.input, 0);
        simAdvance(400);
        if (c.typed == 0) {
            EXPECT_FALSE(keyPressed()) << "input " << c.input;
            continue;
        }
        ASSERT_TRUE(keyPressed()) << "input " << c.input;
        EXPECT_EQ(readKey() >> 8, c.typed) << "input " << c.input;
        EXPECT_FALSE(keyPressed()) << "input " << c.input << " typed twice";
    }
}

// In the menus the stick moves the selection as the cursor keys do, and the
// first button chooses as Enter does: down once and the button pick the
// second mode.
TEST_F(Gamepad, MenusFollowTheStickAndTheButton)
{
    if (!zwonkRealData())
        GTEST_SKIP() << "needs zwonk.dat";
    simSetTickHook(nullptr);
    gameMode = GameMode::NoGame;
    simPadAt(simNow + 1000, PAD_DOWN, 1);
    simPadAt(simNow + 1100, PAD_DOWN, 0);
    simPadAt(simNow + 1500, PAD_BUTTON1, 1);
    simPadAt(simNow + 1600, PAD_BUTTON1, 0);
    EXPECT_EQ(chooseMode(), 0);
    EXPECT_EQ(gameMode, GameMode::Zwonker);

    int8_t selection = 3;
    simPadAt(simNow + 1, PAD_UP, 1);
    simPadAt(simNow + 50, PAD_UP, 0);
    inputTimer = 200;
    for (int i = 0; i < 100; i++) {
        menuCursor(selection, 6);
        platformIdle();
    }
    EXPECT_EQ(selection, 2);
}
