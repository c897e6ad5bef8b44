// Key redefinition on simulated time: the y/n question, the keys each prompt
// refuses and how long it says so, F1 for the default keys, and the
// confirmation that starts the prompts again on N.
#include <gtest/gtest.h>

#include <vector>

#include "flow/settings.h"
#include "screens/panels.h"
#include "support/panel_snapshots.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

typedef std::vector<int> Keys;

// Where the screen waits, for scripts written ahead: the summary has opened
// by 400 ms; after yes the prompts are up by about 1000 ms later; a refused
// key is answered for 800 ms; after the fifth key the confirmation is up by
// about 1000 ms later.
const long FirstAnswerAt = 600;
const long PromptsOpen = 1500;
const long KeyGap = 1000;
const long ConfirmationOpen = 1500;

// A script of typed keys: each key is pressed at its moment and released
// 50 ms later, and goes into the key buffer.
struct Script {
    long at = 0;
    void type(long gap, int scancode)
    {
        at += gap;
        simPressAt(at, scancode);
        simReleaseAt(at + 50, scancode);
    }
    void typeAll(long firstGap, const Keys &keys)
    {
        for (size_t i = 0; i < keys.size(); i++)
            type(i == 0 ? firstGap : KeyGap, keys[i]);
    }
};

Keys bindings()
{
    return Keys(keyBindings.keys, keyBindings.keys + KEY_ACTION_COUNT);
}

const Keys DefaultKeys = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_END};

}  // namespace

class KeyRedefinition : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        ASSERT_TRUE(zwonkRealData());
        clearPanelSnapshots();
        simSetTimeLimit(60000);
        simSetTickHook(takePanelSnapshots);
    }
    void TearDown() override
    {
        clearPanelSnapshots();
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
    void expectShown(long at, int width, int height, PanelType type, int value, int value2 = 0, int value3 = 0)
    {
        SCOPED_TRACE(at);
        ASSERT_NE(panelSnapshot(at), nullptr) << "the screen had ended";
        EXPECT_TRUE(showsPanel(panelSnapshot(at), width, height, type, value, value2, value3));
    }
};

// N or ESC at "change [ y / n ]" leaves every binding as it was; the screen
// does not wait for anything else.
TEST_F(KeyRedefinition, NoOrEscKeepsTheKeys)
{
    for (int answer : {KEY_N, KEY_ESC}) {
        SCOPED_TRACE(answer);
        zwonkTestResetState();
        simSetTickHook(takePanelSnapshots);
        keyBindings.keys[KEY_ACTION_DROP] = KEY_SPACE;
        const Keys before = bindings();
        panelSnapshotAt(400);
        Script s;
        s.type(FirstAnswerAt, answer);
        redefineKeys();
        EXPECT_EQ(bindings(), before);
        EXPECT_LT(simNow, FirstAnswerAt + 600);
        expectShown(400, 350, 460, PanelType::KeySummary, 1);
        clearPanelSnapshots();
    }
}

// P is refused as the pause key and ESC as a key that may not be bound, each
// said on the panel for 800 ms before the same action is asked again. The
// key without a name in the key tables (which zwonk.cfg would not take back)
// is refused like ESC. The key action 3 had before the sequence is accepted
// for action 0; then giving action 2 the key of action 0 or of action 1 is a
// double definition.
TEST_F(KeyRedefinition, RefusedKeysAndDoubleDefinitions)
{
    Script s;
    s.type(FirstAnswerAt, KEY_Y);
    s.typeAll(PromptsOpen, {KEY_P, KEY_ESC, KEY_ALTGR, KEY_DOWN, KEY_A, KEY_DOWN, KEY_A, KEY_B, KEY_C, KEY_D});
    const long pAt = FirstAnswerAt + PromptsOpen, escAt = pAt + KeyGap, altGrAt = escAt + KeyGap, secondDownAt = pAt + 5 * KeyGap;
    for (long at : {pAt + 30, pAt + 780, pAt + 850, escAt + 30, altGrAt + 30, secondDownAt + 30})
        panelSnapshotAt(at);
    s.type(KeyGap + ConfirmationOpen, KEY_Y);
    redefineKeys();
    EXPECT_EQ(bindings(), (Keys{KEY_DOWN, KEY_A, KEY_B, KEY_C, KEY_D}));
    expectShown(pAt + 30, 350, 360, PanelType::KeyPrompt, KEY_ACTION_LEFT, KEY_LEFT, 2);
    expectShown(pAt + 780, 350, 360, PanelType::KeyPrompt, KEY_ACTION_LEFT, KEY_LEFT, 2);
    expectShown(pAt + 850, 350, 360, PanelType::KeyPrompt, KEY_ACTION_LEFT, KEY_LEFT, 0);
    expectShown(escAt + 30, 350, 360, PanelType::KeyPrompt, KEY_ACTION_LEFT, KEY_LEFT, 3);
    expectShown(altGrAt + 30, 350, 360, PanelType::KeyPrompt, KEY_ACTION_LEFT, KEY_LEFT, 3);
    expectShown(secondDownAt + 30, 350, 360, PanelType::KeyPrompt, KEY_ACTION_DROP, KEY_UP, 1);
}

// F1 at the third prompt gives all five actions their default keys and goes
// straight to the confirmation, with the new keys in its summary.
TEST_F(KeyRedefinition, F1GivesTheDefaultKeysAndEndsThePrompts)
{
    Script s;
    s.type(FirstAnswerAt, KEY_Y);
    s.typeAll(PromptsOpen, {KEY_A, KEY_B, KEY_F1});
    const long confirmationUp = s.at + ConfirmationOpen;
    panelSnapshotAt(confirmationUp);
    s.type(ConfirmationOpen + 100, KEY_J);
    redefineKeys();
    EXPECT_EQ(bindings(), DefaultKeys);
    expectShown(confirmationUp, 350, 460, PanelType::KeySummary, 0);
}

// N at the confirmation keeps the keys just given and asks for all five
// again, the first prompt showing the new key of action 0 as its current one.
TEST_F(KeyRedefinition, NoAtTheConfirmationStartsAgainWithTheNewKeys)
{
    Script s;
    s.type(FirstAnswerAt, KEY_Y);
    s.typeAll(PromptsOpen, {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E});
    s.type(KeyGap + ConfirmationOpen, KEY_N);
    const long secondPrompts = s.at + PromptsOpen;
    panelSnapshotAt(secondPrompts - 10);
    s.typeAll(PromptsOpen, {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5});
    s.type(KeyGap + ConfirmationOpen, KEY_Z);
    redefineKeys();
    EXPECT_EQ(bindings(), (Keys{KEY_1, KEY_2, KEY_3, KEY_4, KEY_5}));
    expectShown(secondPrompts - 10, 350, 360, PanelType::KeyPrompt, KEY_ACTION_LEFT, KEY_A, 0);
}
