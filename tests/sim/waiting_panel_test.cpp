// The waiting panel on simulated time: the turn of its panels, the keys that
// end it, the save offer on every presented frame and a save that fails.
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "flow/waiting_panel.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

const std::string Folder = std::string(ZWONK_RUN_DIR) + "/test-output/waiting-" + std::to_string(getpid());
const std::string SavePath = Folder + "/zwonk.sav";

long fileSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// The three line slots of the offer beside the panel, at frame y 400, 430
// and 460 from frame x 100: whether the presented screen has text of the
// colour in each.
enum { SLOTS = 3 };
std::vector<bool> slotsWithText(int colour)
{
    std::vector<bool> lit;
    for (int slot = 0; slot < SLOTS; slot++) {
        int top = 400 + 30 * slot - 50 + 4;   // frame to screen, into the glyphs
        int ink = 0;
        for (int y = top; y < top + 14; y++)
            for (int x = 100 - 50; x < 270 - 50; x++)
                ink += getpixel(simScreen, x, y) == colour;
        lit.push_back(ink >= 5);
    }
    return lit;
}

std::vector<bool> offerSeen, failureSeen;
long lookAt;

void look()
{
    if (simNow == lookAt) {
        offerSeen = slotsWithText(14);
        failureSeen = slotsWithText(12);
    }
}

}  // namespace

class WaitingPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        simSetTimeLimit(120000);
        mkdir((std::string(ZWONK_RUN_DIR) + "/test-output").c_str(), 0755);
        mkdir(Folder.c_str(), 0755);
        unlink(SavePath.c_str());
        setSavedGamePath(SavePath.c_str());
        gameMode = GameMode::Mission;
        setMission(4);
        offerSeen.clear();
        failureSeen.clear();
        lookAt = -1;
        simSetTickHook(look);
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        unlink(SavePath.c_str());
        rmdir(Folder.c_str());
        setSavedGamePath("zwonk.sav");
        zwonkTestResetState();
    }
};

// The briefing first for 4 s, then a hint for 3 s and the briefing for 5 s
// in turn, the hints 10 to 16; the last one repeats.
TEST_F(WaitingPanel, PanelsTakeTheirTurns)
{
    typedef std::pair<PanelType, int> Shown;
    const PanelType B = PanelType::ModeBanner;
    const std::vector<Shown> expected = {
        {B, 4000}, {PanelType::LetsGo, 3000}, {B, 5000}, {PanelType::WaitingForYou, 3000},
        {B, 5000}, {PanelType::PressAKey, 3000}, {B, 5000}, {PanelType::MissionControl, 3000},
        {B, 5000}, {PanelType::AnybodyThere, 3000}, {B, 5000}, {PanelType::Hello, 3000},
        {B, 5000}, {PanelType::EmergencyShutdown, 3000}, {B, 5000}, {PanelType::EmergencyShutdown, 3000},
        {B, 5000}, {PanelType::EmergencyShutdown, 3000},
    };
    WaitingRotation r = firstRotation();
    std::vector<Shown> seen = {{B, r.period}};
    while (seen.size() < expected.size()) {
        PanelType now = rotate(r);
        seen.push_back({now, r.period});
    }
    EXPECT_EQ(seen, expected);
}

// Any key starts the mission; F4 between missions saves and leaves at once.
// Before the first mission F4 is any key and nothing is written.
TEST_F(WaitingPanel, KeysEndTheWait)
{
    struct Case { const char *name; bool offerSave; int key; int result; long saved; };
    const Case cases[] = {
        {"F4 before the first mission", false, KEY_F4, 0, -1},
        {"F4 between missions", true, KEY_F4, 1, 64},
        {"another key between missions", true, KEY_ENTER, 0, -1},
        {"a key before the first mission", false, KEY_SPACE, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        simPressAt(9000, c.key);   // after a few turns of the panels
        simReleaseAt(9050, c.key);
        EXPECT_EQ(waitingPanel(c.offerSave), c.result);
        EXPECT_GE(simNow, 9000);
        if (c.result == 1) {
            EXPECT_LE(simNow, 9001);   // no animation after a save
        }
        EXPECT_EQ(fileSize(SavePath), c.saved);
    }
}

// The offer to save is on every presented frame between missions: two
// lines in English, three in German; none before the first mission.
TEST_F(WaitingPanel, SaveOfferLines)
{
    struct Case { bool offerSave; int language; std::vector<bool> lines; };
    const Case cases[] = {
        {true, 0, {true, true, false}},
        {true, 1, {true, true, true}},
        {false, 0, {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + (c.offerSave ? " between missions" : " before"));
        SetUp();
        settings.language = c.language;
        lookAt = 1500;
        simPressAt(2000, KEY_ENTER);
        waitingPanel(c.offerSave);
        EXPECT_EQ(offerSeen, c.lines);
    }
}

// A save that cannot be written says so in place of the offer; the panel
// stays and the next key starts the mission. A second F4 tries again.
TEST_F(WaitingPanel, FailedSaveIsReportedAndPlayGoesOn)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE("language " + std::to_string(language));
        SetUp();
        settings.language = language;
        setSavedGamePath((Folder + "/missing/zwonk.sav").c_str());
        simPressAt(1000, KEY_F4);
        simReleaseAt(1050, KEY_F4);
        lookAt = 1500;
        simPressAt(2000, KEY_ENTER);
        EXPECT_EQ(waitingPanel(true), 0);
        EXPECT_GE(simNow, 2000);
        EXPECT_TRUE(saveFailedShown);
        EXPECT_EQ(failureSeen, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(offerSeen, (std::vector<bool>{false, false, false}));

        // The folder is there now: F4 saves.
        SetUp();
        simPressAt(1000, KEY_F4);
        simPressAt(2000, KEY_F4);
        setSavedGamePath((Folder + "/missing/zwonk.sav").c_str());
        simSetTickHook([] {
            if (simNow == 1500) {
                setSavedGamePath(SavePath.c_str());
            }
        });
        EXPECT_EQ(waitingPanel(true), 1);
        EXPECT_EQ(simNow, 2000);
        EXPECT_EQ(fileSize(SavePath), 64);
    }
}
