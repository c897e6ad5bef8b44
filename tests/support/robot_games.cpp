// Whole runs of the robot through runGameFlow: the menus are typed as a
// player types them, the robot plays, and a watcher on every simulated tick
// notes what the game shows and ends the run by the pause (ESC, ESC) and the
// main menu (ESC) once it has seen enough.
#include "support/robot_games.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "flow/game_flow.h"
#include "flow/saved_game.h"
#include "flow/settings.h"
#include "flow/waiting_panel.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/endless_modes.h"
#include "rules/missions.h"
#include "rules/zwonks.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "support/robot.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

// The name the robot types into the high-score table.
static const int RobotName[] = {KEY_R, KEY_O, KEY_B, KEY_O, KEY_T};
static const char RobotNameInTable[] = "ROBOT     ";

enum {
    QUIT_TAP_EVERY_MS = 200,     // ESC is typed again this often until the flow has ended
    QUIT_TAP_HOLD_MS = 100,
    CONGRATULATION_KEY_MS = 1500,   // the final congratulation is read this long
    NAME_TYPING_AFTER_MS = 3500,    // the fanfare plays 3 s before the name is asked
    NAME_KEY_GAP_MS = 120,
    RUN_SLACK_MS = 600000,       // beyond the run's time: a stuck flow aborts the process
};
// In a whole game a mission that takes this long is given up (the robot may
// juggle tiles for ever): the game ends as timed out.
static const long WHOLE_GAME_MISSION_LIMIT_MS = 20 * 60000L;

const char *runEndName(RunEnd end)
{
    switch (end) {
    case RunEnd::Accomplished: return "accomplished";
    case RunEnd::TilesMissed: return "tiles missed";
    case RunEnd::NoMoreTiles: return "no more tiles";
    case RunEnd::BinOverload: return "bin overload";
    case RunEnd::Bankrupt: return "bankrupt";
    case RunEnd::TimedOut: return "timed out";
    case RunEnd::Reached: return "reached";
    }
    return "?";
}

int missionStartScore(int mission)
{
    int score = 0;
    for (int m = 1; m < mission; m++)
        score += missionsBonus(m);
    return score;
}

static RunEnd endOfFailure(PanelType failure)
{
    switch (failure) {
    case PanelType::FailedTilesMissed: return RunEnd::TilesMissed;
    case PanelType::FailedNoMoreTiles: return RunEnd::NoMoreTiles;
    case PanelType::FailedBinOverload: return RunEnd::BinOverload;
    case PanelType::Bankrupt: return RunEnd::Bankrupt;
    default: return RunEnd::TimedOut;
    }
}

// ---- The run's folder ----

static char home[4096];
static char folder[64];

static void enterOwnFolder()
{
    if (getcwd(home, sizeof home) == nullptr)
        home[0] = '\0';
    snprintf(folder, sizeof folder, "/tmp/zwonk-robot-XXXXXX");
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        fprintf(stderr, "robot run: no folder of its own\n");
        abort();
    }
    setSavedGamePath("zwonk.sav");
}

static void leaveOwnFolder()
{
    unlink("zwonk.sav");
    unlink("zwonk.sav.tmp");
    unlink(HighScoreFileName);
    if (home[0] != '\0' && chdir(home) != 0)
        fprintf(stderr, "robot run: cannot go back to %s\n", home);
    rmdir(folder);
}

// The saved game of a mission's start, written as the game writes it:
// sixteen little-endian 32-bit values.
static void writeMissionStart(int mission, int score)
{
    int32_t values[SAVED_GAME_VALUES] = {};
    values[0] = mission;
    values[1] = score;
    values[2] = score / 5;   // zwonker so far: any plausible amount
    values[3] = MISSION_START_LIGHTS;
    values[4] = 0;           // no miss counted
    unsigned char bytes[SAVED_GAME_BYTES];
    for (int i = 0; i < SAVED_GAME_VALUES; i++)
        for (int b = 0; b < 4; b++)
            bytes[4 * i + b] = (unsigned char)((uint32_t)values[i] >> (8 * b));
    FILE *f = fopen("zwonk.sav", "wb");
    if (f == nullptr || fwrite(bytes, 1, sizeof bytes, f) != sizeof bytes || fclose(f) != 0) {
        fprintf(stderr, "robot run: cannot write the saved game\n");
        abort();
    }
}

// ---- The watcher ----

// What every run watches, reset at its start.
struct Watch {
    long limitMs;
    long startedAt;       // the waiting panel of the first mission went
    bool panelSeen;
    bool gameSeen;        // the chosen game is being played
    bool quitting;
    long lastQuitTap;
    long endedAt;
    bool ended;           // the game went back to the menu by itself
    long missionLimitMs;  // the most one mission may take (0: no limit)
    long missionPlayAt;   // the waiting panel of the mission being played went
    bool wasWaiting;
    bool wholeGame;       // the counters follow every mission, not only the first
    // Missions.
    long darkAt;          // the success sequence of the mission being watched began (-1 outside it)
    bool wasDark;
    bool tallyCounted;
    long firstSuccessAt;  // the first success sequence began
    int accomplished;
    int startMission;     // what the first mission's play began with
    int startScore;
    int supply;           // the tile stream's supply count, last seen in play
    int progress[2], target[2];   // the goal's counters, last seen in play
    Statistics statistics;
    int colours;          // endless modes: the stream's colours, last seen in play
    // The score on the way.
    int32_t lastKinds[10];
    long rewards;
    long tallies;
    int tileBonusSeen;
    int missionOfTally;
    // The end of all missions.
    long congratulatedAt;
    int fanfaresSeen;
    bool nameTyped;
};
static Watch w;

static void startWatch(long limitMs)
{
    w = Watch{};
    w.limitMs = limitMs;
    w.startedAt = -1;
    w.darkAt = -1;
    w.firstSuccessAt = -1;
    w.endedAt = -1;
    w.congratulatedAt = -1;
    w.lastQuitTap = -QUIT_TAP_EVERY_MS;
    lastFailure = PanelType::NoPanel;
}

static void quit()
{
    if (!w.quitting) {
        w.quitting = true;
        robotHandsOff();   // a held cursor key would end the pause at once
        if (w.endedAt < 0)
            w.endedAt = simNow;
    }
}

// ESC again and again: it opens the pause and, still held, abandons the
// game; in the main menu it leaves the program, which ends the run.
static void tapQuit()
{
    if (!w.quitting)
        return;
    if (simNow - w.lastQuitTap >= QUIT_TAP_EVERY_MS) {
        w.lastQuitTap = simNow;
        simSetKey(KEY_ESC, 1);
    } else if (simNow - w.lastQuitTap == QUIT_TAP_HOLD_MS) {
        simSetKey(KEY_ESC, 0);
    }
}

static bool inGame()
{
    return gameMode != GameMode::NoGame && gameMode != GameMode::RestoredMission && menuPlanDone();
}

// The start of play and the end of the game, common to every run.
static void watchGame()
{
    menuStep();
    if (inGame()) {
        w.gameSeen = true;
        // Up to the failure panel: the game over clears the play field after.
        bool playing = !w.quitting && lastFailure == PanelType::NoPanel;
        if (w.darkAt < 0 && (w.accomplished == 0 || w.wholeGame) && playing) {
            w.supply = TileStream.supplyCount;
            w.progress[0] = game.progress1;
            w.progress[1] = game.progress2;
            w.target[0] = game.target1;
            w.target[1] = game.target2;
            w.statistics = game.statistics;
        }
        if (waitingPanelShown)
            w.panelSeen = true;
        if (w.wasWaiting && !waitingPanelShown)
            w.missionPlayAt = simNow;
        w.wasWaiting = waitingPanelShown;
        if (w.missionLimitMs > 0 && w.missionPlayAt > 0 && simNow - w.missionPlayAt > w.missionLimitMs)
            quit();
        if (w.startedAt < 0 && w.panelSeen && !waitingPanelShown) {
            w.startedAt = simNow;
            w.startMission = game.missionNumber;
            w.startScore = game.score;
        }
    } else if (w.gameSeen && !w.quitting && gameMode == GameMode::NoGame) {
        w.ended = true;
        quit();
    }
    if (w.startedAt >= 0 && simNow - w.startedAt > w.limitMs)
        quit();
    tapQuit();
}

// The success sequence darkens the ramp until the next mission's banner has
// come; the next mission is loaded at the end of the tally.
static void watchMissions()
{
    if (gameMode != GameMode::Mission)
        return;
    bool dark = settings.Rampcolor == 0;
    if (dark && !w.wasDark) {
        w.darkAt = simNow;
        if (w.firstSuccessAt < 0)
            w.firstSuccessAt = simNow;
        w.missionOfTally = game.missionNumber;
        w.tallyCounted = false;
    }
    if (dark && !w.tallyCounted) {
        int bonus = 0;
        for (int r = 0; r < 3; r++)
            bonus += tallyCounts[r] * tallyRates[r];
        w.tileBonusSeen = bonus;
        if (game.missionNumber != w.missionOfTally) {
            w.accomplished++;
            w.tallies += w.tileBonusSeen + missionsBonus(w.missionOfTally);
            w.tallyCounted = true;
        }
    }
    if (!dark)
        w.darkAt = -1;
    w.wasDark = dark;
}

// Each resolution pass counts its kinds in the statistics, scores them with
// the chain multiplier (a tenth in a bonus mission) and then waits half a
// second: a change of the counters is one pass.
static void watchRewards()
{
    if (gameMode != GameMode::Mission)
        return;
    int points = 0;
    bool changed = false;
    for (int k = 1; k <= 9; k++) {
        int32_t now = game.statistics.counter[k];
        if (now > w.lastKinds[k]) {
            points += (now - w.lastKinds[k]) * ZwonkKinds[k].points;
            changed = true;
        }
        w.lastKinds[k] = now;
    }
    if (!changed)
        return;
    if (isBonusMission(game.missionNumber))
        points /= 10;
    w.rewards += (long)game.chainMultiplier * points;
}

// After mission 50 a key sends the congratulation away. Whenever the
// fanfare of a new high-score entry plays (after the congratulation, or
// after a game over good enough for the table) the name is typed and Enter
// ends it.
static void watchTheEnd()
{
    if (gameMode != GameMode::Mission)
        return;
    if (game.allMissionsDone && w.congratulatedAt < 0)
        w.congratulatedAt = simNow;
    int fanfares = simTunesPlayed(OBJ_MIDI_FANFARE);
    if (fanfares > w.fanfaresSeen) {
        w.fanfaresSeen = fanfares;
        long at = simNow + NAME_TYPING_AFTER_MS;
        for (int key : RobotName) {
            simPressAt(at, key);
            simReleaseAt(at + 30, key);
            at += NAME_KEY_GAP_MS;
        }
        simPressAt(at, KEY_ENTER);
        simReleaseAt(at + 30, KEY_ENTER);
        w.nameTyped = true;
    } else if (game.allMissionsDone && !w.nameTyped) {
        long since = simNow - w.congratulatedAt;
        if (since > 0 && since % CONGRATULATION_KEY_MS == 0)
            simTap(KEY_ENTER, 30);
    }
}

static GameMode chosenMode;

static void watchWholeGame()
{
    watchRewards();
    watchMissions();
    watchTheEnd();
    watchGame();
}

static void watchOneMission()
{
    watchMissions();
    if (game.allMissionsDone && w.congratulatedAt < 0)
        w.congratulatedAt = simNow;
    if (w.accomplished > 0 || game.allMissionsDone)
        quit();
    watchGame();
}

static int stopAtColours = 0;

static int streamColours()
{
    return gameMode == GameMode::Maniac ? colourLevel() + MANIAC_BASE_COLOURS : TileStream.colourCount;
}

static void watchEndless()
{
    if (gameMode == chosenMode)
        w.colours = streamColours();
    if (gameMode == chosenMode && stopAtColours > 0 && w.colours >= stopAtColours && !w.quitting)
        quit();
    watchGame();
}

// Starts the flow with the robot playing and the given watcher; returns when
// the flow has ended. A whole game follows every mission's counters and
// gives up a mission after missionLimitMs.
static void runFlow(unsigned seed, GameMode mode, long limitMs, RobotWatcher watcher, bool wholeGame = false,
                    long missionLimitMs = 0)
{
    srand(seed);
    startWatch(limitMs);
    w.missionLimitMs = missionLimitMs;
    w.wholeGame = wholeGame;
    chosenMode = mode;
    simSetTimeLimit(simNow + limitMs + RUN_SLACK_MS);
    robotStart(true);
    robotSetWatcher(watcher);
    menuPlanGame(mode);
    runGameFlow();
    robotStop();
    simSetKey(KEY_ESC, 0);
    simSetTimeLimit(0);
}

static RunEnd endOfRun()
{
    if (w.ended)
        return endOfFailure(lastFailure);
    return RunEnd::TimedOut;
}

static long playedFor(long until)
{
    if (w.startedAt < 0)
        return 0;
    return (until >= 0 ? until : simNow) - w.startedAt;
}

MissionRun playMissionFromStart(int mission, unsigned seed, long limitMs)
{
    zwonkTestResetState();
    enterOwnFolder();
    writeMissionStart(mission, missionStartScore(mission));
    MissionRun run = {};
    runFlow(seed, GameMode::RestoredMission, limitMs, watchOneMission);
    bool done = w.accomplished > 0 || game.allMissionsDone;
    run.end = done ? RunEnd::Accomplished : endOfRun();
    run.playedMs = playedFor(done ? w.firstSuccessAt : w.endedAt);
    run.restoredMission = w.startMission;
    run.restoredScore = w.startScore;
    run.tilesLeft = w.supply > 0 ? w.supply : 0;
    run.congratulated = w.congratulatedAt >= 0;
    for (int t = 0; t < 2; t++) {
        run.progress[t] = w.progress[t];
        run.target[t] = w.target[t];
    }
    for (int i = 0; i < STAT_COUNT; i++)
        run.statistics[i] = w.statistics.counter[i];
    leaveOwnFolder();
    return run;
}

WholeGameRun playWholeGame(unsigned seed, long limitMs, int firstMission)
{
    zwonkTestResetState();
    enterOwnFolder();
    setDefaultHighScores();
    saveHighScores();
    bool restored = firstMission > 1;
    if (restored)
        writeMissionStart(firstMission, missionStartScore(firstMission));
    runFlow(seed, restored ? GameMode::RestoredMission : GameMode::Mission, limitMs, watchWholeGame, true,
            WHOLE_GAME_MISSION_LIMIT_MS);
    WholeGameRun run = {};
    run.missionsAccomplished = w.accomplished;
    run.congratulated = w.congratulatedAt >= 0;
    run.end = run.congratulated ? RunEnd::Accomplished : endOfRun();
    run.playedMs = playedFor(w.congratulatedAt >= 0 ? w.congratulatedAt : w.endedAt);
    run.finalScore = game.score;
    run.expectedScore = (restored ? missionStartScore(firstMission) : 0) + w.rewards + w.tallies;
    for (int t = 0; t < 2; t++) {
        run.progress[t] = w.progress[t];
        run.target[t] = w.target[t];
    }
    run.tilesLeft = w.supply > 0 ? w.supply : 0;
    for (int p = 0; p < HIGH_SCORE_PLACES; p++) {
        const HighScoreEntry &e = highScoreTables[0].place[p];
        if (strcmp(e.name, RobotNameInTable) == 0) {
            run.place = p + 1;
            run.tableScore = e.score;
            run.tableMission = e.second;
        }
    }
    leaveOwnFolder();
    return run;
}

EndlessRun playEndlessGame(GameMode mode, unsigned seed, long limitMs, int colours)
{
    zwonkTestResetState();
    enterOwnFolder();
    stopAtColours = colours;
    runFlow(seed, mode, limitMs, watchEndless);
    EndlessRun run = {};
    run.end = w.ended ? endOfFailure(lastFailure) : RunEnd::Reached;
    run.playedMs = playedFor(w.endedAt);
    run.colours = w.colours;
    run.tilesDealt = w.supply;
    run.score = game.score;
    leaveOwnFolder();
    return run;
}
