// Missions from their own starts, played by the robot through the real
// restore path: a saved game written with the mission, restored from the
// choice of mode, the briefing sent away and the mission played to its
// success sequence. One known-good seed each (bench/robot_sweep.sh plays ten
// of every mission); and the last two missions to the final congratulation
// and the high-score entry, whose score must be what the game reported on
// the way.
#include <gtest/gtest.h>

#include <string>

#include "rules/missions.h"
#include "support/robot_games.h"
#include "support/test_support.h"

namespace {

// Simulated minutes a mission may take before the run is given up.
const long MissionLimitMs = 10 * 60000L;

struct MissionCase {
    int mission;
    unsigned seed;
    const char *what;
};

const MissionCase MissionCases[] = {
    {1, 1, "two verticals, the first mission"},
    {7, 2, "horizontals and verticals, two targets"},
    {10, 1, "the first bonus mission"},
    {13, 1, "diagonals and zwonker"},
    {29, 1, "diagonals of four"},
    {40, 1, "a later bonus mission"},
    {50, 1, "the last mission, a bonus mission"},
};

void PrintTo(const MissionCase &c, std::ostream *os)
{
    *os << "mission " << c.mission << " seed " << c.seed << " (" << c.what << ")";
}

}  // namespace

class RobotMission : public ::testing::TestWithParam<MissionCase> {
protected:
    void SetUp() override { zwonkTestInit(); }
    void TearDown() override { zwonkTestResetState(); }
};

TEST_P(RobotMission, IsAccomplishedFromItsOwnStart)
{
    const MissionCase &c = GetParam();
    MissionRun run = playMissionFromStart(c.mission, c.seed, MissionLimitMs);
    EXPECT_EQ(run.restoredMission, c.mission) << "the restore started another mission";
    EXPECT_EQ(run.restoredScore, missionStartScore(c.mission)) << "the restore lost the saved score";
    EXPECT_EQ(run.end, RunEnd::Accomplished) << runEndName(run.end) << " after " << run.playedMs << " ms";
    EXPECT_GT(run.playedMs, 0);
    EXPECT_EQ(run.congratulated, c.mission == MISSION_COUNT) << "the final congratulation comes after mission 50 only";
}

INSTANTIATE_TEST_SUITE_P(Starts, RobotMission, ::testing::ValuesIn(MissionCases),
                         [](const ::testing::TestParamInfo<MissionCase> &info) {
                             return "mission" + std::to_string(info.param.mission);
                         });

// Missions 49 and 50 from the start of 49, with the default tables: the
// final congratulation, then the name typed into the missions' table, whose
// row holds the score of the game (the restored score, every zwonk reward
// and every tally) and mission 51.
TEST(RobotLastMissions, EndInTheCongratulationAndTheTableWithTheExpectedScore)
{
    zwonkTestInit();
    WholeGameRun run = playWholeGame(1, 2 * MissionLimitMs, MISSION_COUNT - 1);
    EXPECT_EQ(run.missionsAccomplished, 2);
    EXPECT_TRUE(run.congratulated);
    EXPECT_EQ(run.end, RunEnd::Accomplished) << runEndName(run.end);
    ASSERT_GE(run.place, 1) << "the robot's name is not in the table";
    EXPECT_EQ(run.tableScore, run.finalScore);
    EXPECT_EQ(run.tableScore, run.expectedScore);
    EXPECT_GT(run.expectedScore, missionStartScore(MISSION_COUNT - 1) + missionsBonus(49) + missionsBonus(50));
    EXPECT_EQ(run.tableMission, MISSION_COUNT + 1);
    zwonkTestResetState();
}
