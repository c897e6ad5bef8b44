// The missions: the table, loading, progress, completion and the goal strip.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "support/test_support.h"

namespace {

// Draws what the goal strip should show into a scratch copy and compares the
// strip region of OverlaySurface with it.
::testing::AssertionResult stripShows(const char *heading, int headingColour, const char *goal)
{
    BITMAP *want = create_bitmap_ex(8, 1000, 100);
    clear_to_color(want, 0);
    textout_centre_ex(want, assets.TextFont, heading, 550, 10, headingColour, -1);
    textout_centre_ex(want, assets.TextFont, goal, 550, 40, 10, -1);
    int differing = 0;
    for (int y = 10; y <= 70; y++)
        for (int x = 390; x <= 710; x++)
            if (getpixel(want, x, y) != getpixel(assets.OverlaySurface, x, y))
                differing++;
    destroy_bitmap(want);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ from \"" << heading << "\" / \"" << goal
                                         << "\"";
}

const char *const Heading = "your task to conclude the mission:";

}  // namespace

class Missions : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        gameMode = Mission;
    }
};

// Properties of the whole table rather than its numbers: every row playable,
// the bonus missions all about verticals, the formats matching the targets.
TEST_F(Missions, TableRowsAreConsistent)
{
    for (int m = 1; m <= MISSION_COUNT; m++) {
        const MissionRow &r = MissionTable[m];
        EXPECT_GE(r.goalKind, 11) << "mission " << m;
        EXPECT_LE(r.goalKind, 24) << "mission " << m;
        EXPECT_GT(r.target1, 0) << "mission " << m;
        bool twoTargets = r.goalKind >= 17 && r.goalKind <= 20;
        EXPECT_EQ(r.target2 > 0, twoTargets) << "mission " << m;
        EXPECT_GE(r.missionColours, 2) << "mission " << m;
        EXPECT_LE(r.missionColours, 11) << "mission " << m;
        EXPECT_LE(r.missionTiles + r.missionColours, 500) << "mission " << m;
        if (isBonusMission(m)) {
            EXPECT_EQ(r.goalKind, 13) << "mission " << m;
        }
        for (int lang = 0; lang < 2; lang++) {
            const char *f = GoalFormats[14 * lang + r.goalKind - 11];
            const char *second = strstr(strstr(f, "%d") + 2, "%d");
            EXPECT_EQ(second != nullptr, twoTargets) << "mission " << m << ": " << f;
        }
    }
    const MissionRow &after = MissionTable[MISSION_COUNT + 1];
    EXPECT_EQ(after.goalKind | after.target1 | after.target2 | after.missionTiles | after.missionColours, 0);
    // Spot checks at both ends and in the middle.
    const MissionRow &first = MissionTable[1], &mid = MissionTable[23], &last = MissionTable[50];
    EXPECT_EQ(first.goalKind * 1000 + first.target1 * 100 + first.missionTiles, 13210);
    EXPECT_EQ(mid.target1 * 1000 + mid.target2, 5200);
    EXPECT_EQ(mid.missionTiles * 100 + mid.missionColours, 5005);
    EXPECT_EQ(last.target1 * 1000 + last.missionTiles * 10 + last.missionColours, 2705);
}

TEST_F(Missions, LoadingCopiesTheRowAndZeroesProgress)
{
    game.progress1 = 7;
    game.progress2 = 9;
    setMission(13);
    EXPECT_EQ(game.missionNumber, 13);
    EXPECT_EQ(game.goalKind, 20);
    EXPECT_EQ(game.target1, 3);
    EXPECT_EQ(game.target2, 200);
    EXPECT_EQ(game.missionTiles, 30);
    EXPECT_EQ(game.missionColours, 4);
    EXPECT_EQ(game.progress1, 0);
    EXPECT_EQ(game.progress2, 0);
    setMission(-1);
    EXPECT_EQ(game.missionNumber, 14);
    EXPECT_EQ(game.goalKind, 23);
}

TEST_F(Missions, MissionOneIsAccomplishedByTheSecondVertical)
{
    setMission(1);
    reportProgress(Horizontal, 1);
    reportProgress(Diagonal, 1);
    reportProgress(Vertical, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "build 1 verticals"));
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(Vertical, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "build 0 verticals"));
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(game.missionNumber, 2);
    EXPECT_EQ(game.goalKind, 12);
    EXPECT_EQ(game.progress1, 0);
    EXPECT_EQ(checkMissionComplete(), 0);
}

// Goal kind 11 counts the weight of each zwonk: 3 for a five, 1 for a three.
TEST_F(Missions, MissionFiveCountsZwonksByWeight)
{
    setMission(5);
    reportProgress(ZwonksMade, 3);
    reportProgress(ZwonksMade, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "make 1 zwonks"));
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(ZwonksMade, 1);
    EXPECT_EQ(checkMissionComplete(), 1);
}

TEST_F(Missions, LengthGoalsCountOnlyTheirLength)
{
    struct Case { int mission; int events[2]; int progress; };
    const Case cases[] = {
        {11, {Horizontal, Horizontal5}, 0},   // a horizontal five is no horizontal four
        {11, {Horizontal, Horizontal4}, 1},
        {18, {Horizontal, Horizontal5}, 1},
        {14, {Diagonal, Diagonal5}, 0},
        {14, {Diagonal, Diagonal4}, 1},
        {36, {Diagonal, Diagonal5}, 1},
        {36, {Horizontal, Horizontal5}, 0},
    };
    for (const Case &c : cases) {
        setMission(c.mission);
        reportProgress(c.events[0], 1);
        reportProgress(c.events[1], 1);
        EXPECT_EQ(game.progress1, c.progress) << "mission " << c.mission;
        EXPECT_EQ(game.progress2, 0) << "mission " << c.mission;
    }
}

// Mission 13: 3 diagonals and 200 zwonker, counted independently; both must be met.
TEST_F(Missions, MissionThirteenNeedsBothTargets)
{
    setMission(13);
    reportProgress(ZwonkerEarned, 150);
    for (int i = 0; i < 4; i++)
        reportProgress(Diagonal, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "build 0 diagonals & earn 50 zwonker"));
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(ZwonkerEarned, 60);
    EXPECT_EQ(game.progress1, 4);
    EXPECT_EQ(game.progress2, 210);
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(game.missionNumber, 14);
}

TEST_F(Missions, RestoredMissionShowsItsFullTargetsAgain)
{
    setMission(23);
    reportProgress(Diagonal, 3);
    reportProgress(ZwonkerEarned, 120);
    EXPECT_TRUE(stripShows(Heading, 10, "build 2 diagonals & earn 80 zwonker"));
    setMission(23);
    EXPECT_TRUE(stripShows(Heading, 10, "build 5 diagonals & earn 200 zwonker"));
    settings.language = 1;
    drawGoalStrip();
    EXPECT_TRUE(stripShows("um die Mission zu erf%llen:", 10, "bilde 5 Diagonale & sammle 200 Zwonker"));
}

TEST_F(Missions, BonusMissionHasItsOwnHeading)
{
    setMission(30);
    reportProgress(Vertical, 1);
    EXPECT_TRUE(stripShows("bonus mission; mustn't be fulfilled!", 12, "build 4 verticals"));
    settings.language = 1;
    drawGoalStrip();
    EXPECT_TRUE(stripShows("Bonus Mission; muss nicht erf%llt werden", 12, "bilde 4 Vertikale"));
}

// A bonus mission whose tiles ran out counts as accomplished, goal met or not.
TEST_F(Missions, FinishedBonusMissionIsAccomplished)
{
    setMission(20);
    EXPECT_EQ(checkMissionComplete(), 0);
    game.bonusMissionFinished = 1;
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(game.missionNumber, 21);
    EXPECT_EQ(game.bonusMissionFinished, 0);
}

TEST_F(Missions, AfterMissionFiftyAllMissionsAreDone)
{
    setMission(50);
    clear_to_color(assets.OverlaySurface, 33);
    setMission(-1);
    EXPECT_EQ(game.missionNumber, 51);
    EXPECT_EQ(game.allMissionsDone, 1);
    EXPECT_EQ(game.goalKind, 13);      // no row read
    EXPECT_EQ(game.missionTiles, 70);
    EXPECT_EQ(getpixel(assets.OverlaySurface, 400, 20), 33);   // strip not redrawn
    // Nothing is ever read past the table.
    setMission(-1);
    EXPECT_EQ(game.missionTiles, 70);
}

TEST_F(Missions, EndlessModesStartTheirCountersAndNeverAccomplish)
{
    gameMode = Zwonker;
    setMission(1);
    EXPECT_EQ(property(), 1000);
    EXPECT_EQ(tax(), 10);
    EXPECT_EQ(taxedTiles(), 0);
    EXPECT_EQ(game.missionTiles, 10);
    EXPECT_EQ(checkMissionComplete(), 0);

    gameMode = Maniac;
    setMission(1);
    EXPECT_EQ(tilesSaved(), 0);
    EXPECT_EQ(colourLevel(), 0);
    reportProgress(Vertical, 1);
    reportProgress(Vertical, 1);
    EXPECT_EQ(checkMissionComplete(), 0);
    EXPECT_EQ(game.missionNumber, 1);
}

// The drop and colour notices reach the endless modes through the progress
// entry point; mission mode ignores them.
TEST_F(Missions, NoticesOfTheEndlessModes)
{
    struct Case { int mode; int notice; int progress1; int progress2; int target2; };
    const Case cases[] = {
        {Zwonker, NOTICE_TILE_DROPPED_TAX, 10, 990, 1},
        {Zwonker, NOTICE_TILE_DROPPED_SAVED, 10, 1000, 0},
        {Zwonker, NOTICE_COLOUR_ADDED, 10, 1000, 0},
        {Maniac, NOTICE_TILE_DROPPED_SAVED, 1, 0, 0},
        {Maniac, NOTICE_TILE_DROPPED_TAX, 0, 0, 0},
        {Maniac, NOTICE_COLOUR_ADDED, 0, 1, 0},
        {Mission, NOTICE_TILE_DROPPED_TAX, 0, 0, 0},
        {Mission, NOTICE_TILE_DROPPED_SAVED, 0, 0, 0},
        {Mission, NOTICE_COLOUR_ADDED, 0, 0, 0},
        {Zwonker, ZwonkerEarned, 10, 1000, 0},
        {Maniac, Vertical, 0, 0, 0},
    };
    for (const Case &c : cases) {
        gameMode = c.mode;
        setMission(1);
        reportProgress(c.notice, 1);
        EXPECT_EQ(game.progress1, c.progress1) << "mode " << c.mode << " notice " << c.notice;
        EXPECT_EQ(game.progress2, c.progress2) << "mode " << c.mode << " notice " << c.notice;
        EXPECT_EQ(game.target2, c.target2) << "mode " << c.mode << " notice " << c.notice;
    }
}

TEST_F(Missions, StripIsLeftAloneWithoutAGame)
{
    setMission(4);
    clear_to_color(assets.OverlaySurface, 33);
    gameMode = None;
    drawGoalStrip();
    reportProgress(TileVanished, 1);
    EXPECT_EQ(getpixel(assets.OverlaySurface, 400, 20), 33);
    gameMode = Mission;
    game.missionNumber = 0;
    drawGoalStrip();
    EXPECT_EQ(getpixel(assets.OverlaySurface, 400, 20), 33);
    game.missionNumber = 4;
    drawGoalStrip();
    EXPECT_EQ(getpixel(assets.OverlaySurface, 400, 20), 0);
    for (int x = 380; x <= 720; x++)   // nothing above the strip
        EXPECT_EQ(getpixel(assets.OverlaySurface, x, 9), 33) << "x " << x;
    EXPECT_TRUE(stripShows(Heading, 10, "let 10 tiles vanish"));
    zwonkSaveBitmap("goal-strip", assets.OverlaySurface);
}
