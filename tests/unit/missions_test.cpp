// The missions: the table, loading, progress, completion and the goal strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "rules/zwonks.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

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
        gameMode = GameMode::Mission;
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

// Every mission as the player meets it: the stream deals its row's tiles and
// colours, and the goal strip shows its targets under the heading (the red
// warning of a bonus mission on every tenth).
TEST_F(Missions, EveryMissionStartsWithItsGoalTilesAndColours)
{
    for (int m = 1; m <= MISSION_COUNT; m++) {
        const MissionRow &r = MissionTable[m];
        setMission(m);
        EXPECT_EQ(game.missionTiles, r.missionTiles) << "mission " << m;
        EXPECT_EQ(game.missionColours, r.missionColours) << "mission " << m;
        char goal[96];
        snprintf(goal, sizeof goal, GoalFormats[r.goalKind - GOAL_KIND_FIRST], r.target1, r.target2);
        bool bonus = m % 10 == 0;
        EXPECT_TRUE(stripShows(bonus ? "bonus mission; mustn't be fulfilled!" : Heading, bonus ? 12 : 10, goal))
            << "mission " << m;
    }
}

// Every English goal text, each at the start of the first mission of its kind.
TEST_F(Missions, EnglishGoalTexts)
{
    struct Case { int mission; const char *goal; };
    const Case cases[] = {
        {5, "make 5 zwonks"},
        {2, "build 2 horizontals"},
        {1, "build 2 verticals"},
        {3, "build 2 diagonals"},
        {4, "let 10 tiles vanish"},
        {6, "earn 200 zwonker"},
        {9, "build 3 horizontals & 5 diagonals"},
        {7, "build 3 horizontals & 3 verticals"},
        {8, "build 3 verticals and 3 diagonals"},
        {13, "build 3 diagonals & earn 200 zwonker"},
        {11, "build 3 horizontals [4 width]"},
        {18, "build 2 horizontals [5 width]"},
        {14, "build 1 diagonals [4 width]"},
        {36, "build 2 diagonals [5 width]"},
    };
    settings.language = 0;
    for (const Case &c : cases) {
        setMission(c.mission);
        EXPECT_TRUE(stripShows(Heading, 10, c.goal)) << "mission " << c.mission;
    }
}

// No mission asks for more than it deals. Lines of one direction never share
// a tile, so each counted line takes its length in tiles and a vanished tile
// one; lines of two directions may cross, so a goal of two targets needs the
// larger of the two. Zwonks may cross in any direction, and zwonker come with
// them: those take no tiles of their own here.
TEST_F(Missions, EveryGoalCanBeMetWithTheTilesDealt)
{
    struct Cost { ProgressEvent event; int tiles; };
    const Cost costs[] = {
        {ProgressEvent::ZwonksMade, 0}, {ProgressEvent::ZwonkerEarned, 0}, {ProgressEvent::TileVanished, 1},
        {ProgressEvent::Horizontal, 3}, {ProgressEvent::Vertical, 3}, {ProgressEvent::Diagonal, 3},
        {ProgressEvent::Horizontal4, 4}, {ProgressEvent::Diagonal4, 4},
        {ProgressEvent::Horizontal5, 5}, {ProgressEvent::Diagonal5, 5},
    };
    auto tilesFor = [&](ProgressEvent event, int target) {
        for (const Cost &c : costs)
            if (c.event == event)
                return c.tiles * target;
        ADD_FAILURE() << "no cost for event " << (int)event;
        return 0;
    };
    for (int m = 1; m <= MISSION_COUNT; m++) {
        const MissionRow &r = MissionTable[m];
        const GoalCounting &g = GoalCounts[r.goalKind - GOAL_KIND_FIRST];
        int needed = tilesFor(g.target1Event, r.target1);
        if (g.target2Event != ProgressEvent::NoEvent)
            needed = std::max(needed, tilesFor(g.target2Event, r.target2));
        EXPECT_LE(needed, r.missionTiles) << "mission " << m;
    }
}

// Every German goal text, each at the start of the first mission of its kind.
TEST_F(Missions, GermanGoalTexts)
{
    struct Case { int mission; const char *goal; };
    const Case cases[] = {
        {5, "bilde 5 Zwonks"},
        {2, "bilde 2 Horizontale"},
        {1, "bilde 2 Vertikale"},
        {3, "bilde 2 Diagonale"},
        {4, "lass 10 Quader verschwinden"},
        {6, "sammle 200 Zwonker"},
        {9, "bilde 3 Horizontale & 5 Diagonale"},
        {7, "bilde 3 Horizontale & 3 Vertikale"},
        {8, "bilde 3 Vertikale and 3 Diagonale"},
        {13, "bilde 3 Diagonale & sammle 200 Zwonker"},
        {11, "bilde 3 Horizontale [4 lang]"},
        {18, "bilde 2 Horizontale [5 lang]"},
        {14, "bilde 1 Diagonale [4 lang]"},
        {36, "bilde 2 Diagonale [5 lang]"},
    };
    for (int language : {1, 3}) {
        settings.language = (int8_t)language;
        for (const Case &c : cases) {
            setMission(c.mission);
            EXPECT_TRUE(stripShows("um die Mission zu erf%llen:", 10, c.goal))
                << "mission " << c.mission << ", language " << language;
        }
    }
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
    reportProgress(ProgressEvent::Horizontal, 1);
    reportProgress(ProgressEvent::Diagonal, 1);
    reportProgress(ProgressEvent::Vertical, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "build 1 verticals"));
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(ProgressEvent::Vertical, 1);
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
    reportProgress(ProgressEvent::ZwonksMade, 3);
    reportProgress(ProgressEvent::ZwonksMade, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "make 1 zwonks"));
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(ProgressEvent::ZwonksMade, 1);
    EXPECT_EQ(checkMissionComplete(), 1);
}

TEST_F(Missions, LengthGoalsCountOnlyTheirLength)
{
    struct Case { int mission; ProgressEvent events[2]; int progress; };
    const Case cases[] = {
        {11, {ProgressEvent::Horizontal, ProgressEvent::Horizontal5}, 0},   // a horizontal five is no horizontal four
        {11, {ProgressEvent::Horizontal, ProgressEvent::Horizontal4}, 1},
        {18, {ProgressEvent::Horizontal, ProgressEvent::Horizontal5}, 1},
        {14, {ProgressEvent::Diagonal, ProgressEvent::Diagonal5}, 0},
        {14, {ProgressEvent::Diagonal, ProgressEvent::Diagonal4}, 1},
        {36, {ProgressEvent::Diagonal, ProgressEvent::Diagonal5}, 1},
        {36, {ProgressEvent::Horizontal, ProgressEvent::Horizontal5}, 0},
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
    reportProgress(ProgressEvent::ZwonkerEarned, 150);
    for (int i = 0; i < 4; i++)
        reportProgress(ProgressEvent::Diagonal, 1);
    EXPECT_TRUE(stripShows(Heading, 10, "build 0 diagonals & earn 50 zwonker"));
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(ProgressEvent::ZwonkerEarned, 60);
    EXPECT_EQ(game.progress1, 4);
    EXPECT_EQ(game.progress2, 210);
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(game.missionNumber, 14);
}

// Through the real resolution: a diagonal of three in the third pass of a
// chain earns 3 x 40 zwonker, and all of it counts towards the goal.
TEST_F(Missions, MissionThirteenCountsTheZwonkerAfterTheMultiplier)
{
    setMission(13);
    game.chainMultiplier = 3;
    const char *const diagonal[5] = {".....", ".....", "a....", ".a...", "..a.."};
    loadBin(diagonal);
    matchList.count = 0;
    game.matchesFound = 0;
    detectZwonks();
    resolveZwonks(0);
    EXPECT_EQ(game.progress1, 1);
    EXPECT_EQ(game.progress2, 120);
    EXPECT_TRUE(stripShows(Heading, 10, "build 2 diagonals & earn 80 zwonker"));
}

TEST_F(Missions, RestoredMissionShowsItsFullTargetsAgain)
{
    setMission(23);
    reportProgress(ProgressEvent::Diagonal, 3);
    reportProgress(ProgressEvent::ZwonkerEarned, 120);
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
    reportProgress(ProgressEvent::Vertical, 1);
    EXPECT_TRUE(stripShows("bonus mission; mustn't be fulfilled!", 12, "build 4 verticals"));
    settings.language = 1;
    drawGoalStrip();
    EXPECT_TRUE(stripShows("Bonus Mission; muss nicht erf%llt werden", 12, "bilde 4 Vertikale"));
}

// A bonus mission whose tiles ran out counts as accomplished, goal met or
// not; one whose goal is met is accomplished at once, like any other.
TEST_F(Missions, FinishedBonusMissionIsAccomplished)
{
    setMission(20);
    EXPECT_EQ(checkMissionComplete(), 0);
    game.bonusMissionFinished = 1;
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(game.missionNumber, 21);
    EXPECT_EQ(game.bonusMissionFinished, 0);

    setMission(40);
    reportProgress(ProgressEvent::Vertical, 2);
    EXPECT_EQ(checkMissionComplete(), 0);
    reportProgress(ProgressEvent::Vertical, 1);
    EXPECT_EQ(checkMissionComplete(), 1);
    EXPECT_EQ(game.missionNumber, 41);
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
    gameMode = GameMode::Zwonker;
    setMission(1);
    EXPECT_EQ(property(), 1000);
    EXPECT_EQ(tax(), 10);
    EXPECT_EQ(taxedTiles(), 0);
    EXPECT_EQ(game.missionTiles, 10);
    EXPECT_EQ(checkMissionComplete(), 0);

    gameMode = GameMode::Maniac;
    setMission(1);
    EXPECT_EQ(tilesSaved(), 0);
    EXPECT_EQ(colourLevel(), 0);
    reportProgress(ProgressEvent::Vertical, 1);
    reportProgress(ProgressEvent::Vertical, 1);
    EXPECT_EQ(checkMissionComplete(), 0);
    EXPECT_EQ(game.missionNumber, 1);
}

// The drop and colour notices reach the endless modes through the progress
// entry point; mission mode ignores them.
TEST_F(Missions, NoticesOfTheEndlessModes)
{
    struct Case { GameMode mode; ProgressEvent notice; int progress1; int progress2; int target2; };
    const Case cases[] = {
        {GameMode::Zwonker, ProgressEvent::TileDroppedTax, 10, 990, 1},
        {GameMode::Zwonker, ProgressEvent::TileDroppedSaved, 10, 1000, 0},
        {GameMode::Zwonker, ProgressEvent::ColourAdded, 10, 1000, 0},
        {GameMode::Maniac, ProgressEvent::TileDroppedSaved, 1, 0, 0},
        {GameMode::Maniac, ProgressEvent::TileDroppedTax, 0, 0, 0},
        {GameMode::Maniac, ProgressEvent::ColourAdded, 0, 1, 0},
        {GameMode::Mission, ProgressEvent::TileDroppedTax, 0, 0, 0},
        {GameMode::Mission, ProgressEvent::TileDroppedSaved, 0, 0, 0},
        {GameMode::Mission, ProgressEvent::ColourAdded, 0, 0, 0},
        {GameMode::Zwonker, ProgressEvent::ZwonkerEarned, 10, 1000, 0},
        {GameMode::Maniac, ProgressEvent::Vertical, 0, 0, 0},
    };
    for (const Case &c : cases) {
        gameMode = c.mode;
        setMission(1);
        reportProgress(c.notice, 1);
        EXPECT_EQ(game.progress1, c.progress1) << "mode " << (int)c.mode << " notice " << (int)c.notice;
        EXPECT_EQ(game.progress2, c.progress2) << "mode " << (int)c.mode << " notice " << (int)c.notice;
        EXPECT_EQ(game.target2, c.target2) << "mode " << (int)c.mode << " notice " << (int)c.notice;
    }
}

TEST_F(Missions, StripIsLeftAloneWithoutAGame)
{
    setMission(4);
    clear_to_color(assets.OverlaySurface, 33);
    gameMode = GameMode::NoGame;
    drawGoalStrip();
    reportProgress(ProgressEvent::TileVanished, 1);
    EXPECT_EQ(getpixel(assets.OverlaySurface, 400, 20), 33);
    gameMode = GameMode::Mission;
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
