// One run of the robot player on simulated time, printed as one line of
// tab-separated fields for bench/robot_sweep.sh to gather. Run from the run
// folder (it loads zwonk.dat from there):
//
//   robot_sweep mission N SEED [MINUTES]   mission N from its start
//   robot_sweep game SEED [MINUTES [FIRST]] a whole mission game from mission 1 (or FIRST)
//   robot_sweep zwonker SEED [MINUTES]     a zwonker game
//   robot_sweep maniac SEED [MINUTES]      a maniac game, until eleven colours
//   robot_sweep goals                      each mission's goal as its strip shows it
//
// MINUTES is the most simulated play the run may take.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "rules/game_state.h"
#include "rules/missions.h"
#include "support/robot.h"
#include "support/robot_games.h"
#include "support/test_support.h"

enum { MANIAC_TOP_COLOURS = 11 };

static double wallSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// A goal's counters as "progress/target", two of them joined by "+".
static void goalText(char *out, size_t size, const int progress[2], const int target[2])
{
    if (target[1] > 0)
        snprintf(out, size, "%d/%d+%d/%d", progress[0], target[0], progress[1], target[1]);
    else
        snprintf(out, size, "%d/%d", progress[0], target[0]);
}

static int usage()
{
    fprintf(stderr, "usage: robot_sweep mission N SEED [MINUTES] | game SEED [MINUTES] | zwonker SEED [MINUTES] | "
                    "maniac SEED [MINUTES]\n");
    return 2;
}

// The English goal of each mission with its full targets, "m<TAB>goal".
static void printGoals()
{
    for (int m = 1; m <= MISSION_COUNT; m++) {
        const MissionRow &row = MissionTable[m];
        printf("%d\t", m);
        printf(GoalFormats[row.goalKind - GOAL_KIND_FIRST], row.target1, row.target2);
        printf("\n");
    }
}

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "goals") == 0) {
        printGoals();
        return 0;
    }
    if (argc < 3)
        return usage();
    zwonkTestInit();
    double began = wallSeconds();
    const char *what = argv[1];
    if (strcmp(what, "mission") == 0 && argc >= 4) {
        int mission = atoi(argv[2]);
        unsigned seed = (unsigned)strtoul(argv[3], nullptr, 10);
        long limit = (argc > 4 ? atol(argv[4]) : 30) * 60000L;
        MissionRun r = playMissionFromStart(mission, seed, limit);
        // The goal's counters, and the statistics h3 ... d5, zwonks, falls.
        char goal[64], stats[128];
        goalText(goal, sizeof goal, r.progress, r.target);
        int n = 0;
        for (int i = 1; i < STAT_COUNT; i++)
            n += snprintf(stats + n, sizeof stats - n, "%s%d", i > 1 ? " " : "", r.statistics[i]);
        printf("mission\t%d\t%u\t%s\t%ld\t%d\t%d\t%d\t%.1f\t%s\t%s\n", mission, seed, runEndName(r.end), r.playedMs,
               r.restoredMission, r.tilesLeft, robotReport.throws, wallSeconds() - began, goal, stats);
    } else if (strcmp(what, "game") == 0) {
        unsigned seed = (unsigned)strtoul(argv[2], nullptr, 10);
        long limit = (argc > 3 ? atol(argv[3]) : 600) * 60000L;
        WholeGameRun r = playWholeGame(seed, limit, argc > 4 ? atoi(argv[4]) : 1);
        char goal[64];
        goalText(goal, sizeof goal, r.progress, r.target);
        printf("game\t%u\t%s\t%d\t%ld\t%d\t%d\t%ld\t%d\t%ld\t%ld\t%.1f\t%s\t%d\n", seed, runEndName(r.end),
               r.missionsAccomplished, r.playedMs, r.congratulated ? 1 : 0, r.place, r.tableScore, r.tableMission,
               r.finalScore, r.expectedScore, wallSeconds() - began, goal, r.tilesLeft);
    } else if (strcmp(what, "zwonker") == 0 || strcmp(what, "maniac") == 0) {
        bool zwonker = strcmp(what, "zwonker") == 0;
        unsigned seed = (unsigned)strtoul(argv[2], nullptr, 10);
        long limit = (argc > 3 ? atol(argv[3]) : 60) * 60000L;
        EndlessRun r = playEndlessGame(zwonker ? GameMode::Zwonker : GameMode::Maniac, seed, limit,
                                       zwonker ? 0 : MANIAC_TOP_COLOURS);
        printf("%s\t%u\t%s\t%ld\t%d\t%d\t%ld\t%.1f\n", what, seed, runEndName(r.end), r.playedMs, r.colours,
               r.tilesDealt, r.score, wallSeconds() - began);
    } else {
        return usage();
    }
    fflush(stdout);
    return 0;
}
