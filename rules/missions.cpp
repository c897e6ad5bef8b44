// The missions: loading a mission into the game state, counting progress
// towards its goal, the completion test and the goal strip. The endless modes
// keep their counters in the goal fields and report through the same entry
// point; their rules and strip contents are in rules/endless_modes.cpp.
#include "rules/missions.h"

#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/palette.h"

// Copies a row of MissionTable into the shared game state, adds reported events to two progress
// counters and compares these with the two targets on request. setMission comes first: it picks
// the number, and loadMission then fills the goal fields that the other functions read.
// reportProgress only counts and redraws; a met goal takes effect when checkMissionComplete is
// called, which then starts the success sequence.
enum { STRIP_LEFT = 390, STRIP_TOP = 10, STRIP_RIGHT = 710, STRIP_BOTTOM = 70, STRIP_CENTRE = 550 };

static void loadMission();

void setMission(int n)
{
    // A negative n moves on to the next mission: setMission(-1) in mission 50 gives 51, for which
    // loadMission sets allMissionsDone and leaves the old goal in place.
    game.missionNumber = n < 0 ? game.missionNumber + 1 : n;
    drawBanner();
    if (game.missionNumber != 0)
        loadMission();
}

// The mission's row of the table into the game record (in zwonker mode the
// counters of the mode started too), its goal strip drawn.
static void loadMission()
{
    // Past the last mission there is no row to read.
    if (game.missionNumber > MISSION_COUNT) {
        game.allMissionsDone = 1;
        return;
    }
    if (game.missionNumber < 1)
        return;
    const MissionRow &row = MissionTable[game.missionNumber];
    game.goalKind = row.goalKind;
    game.target1 = row.target1;
    game.target2 = row.target2;
    game.missionTiles = row.missionTiles;
    game.missionColours = row.missionColours;
    game.progress1 = 0;
    game.progress2 = 0;
    if (gameMode == GameMode::Zwonker)
        startZwonkerCounters();
    drawGoalStrip();
}

// Kind 11 gives entry 0 and kind 24 entry 13; a kind outside that range gives nullptr, which
// callers must test.
static const GoalCounting *countingOf(int goalKind)
{
    int i = goalKind - GOAL_KIND_FIRST;
    if (i < 0 || i >= GOAL_KIND_COUNT)
        return nullptr;
    return &GoalCounts[i];
}

void reportProgress(ProgressEvent event, int amount)
{
    if (gameMode == GameMode::Mission) {
        const GoalCounting *counting = countingOf(game.goalKind);
        // With goal kind 20, Diagonal adds to progress1 and ZwonkerEarned to progress2. The sums
        // may run past their targets.
        if (counting != nullptr && event == counting->target1Event)
            game.progress1 += amount;
        if (counting != nullptr && event == counting->target2Event)
            game.progress2 += amount;
    } else if (event == ProgressEvent::TileDroppedSaved || event == ProgressEvent::TileDroppedTax) {
        tileDropped(event);   // redraws the strip
        return;
    } else if (event == ProgressEvent::ColourAdded) {
        colourAdded(event);
        return;
    }
    drawGoalStrip();
}

int checkMissionComplete()
{
    if (gameMode != GameMode::Mission) {
        drawGoalStrip();
        return 0;
    }
    // One-target goals have target2 at 0, so their second half is already met.
    // bonusMissionFinished ends the mission even with targets left.
    bool met = game.target1 - game.progress1 <= 0 && game.target2 - game.progress2 <= 0;
    if (!met && !game.bonusMissionFinished)
        return 0;
    missionSuccess();
    return 1;
}

static void drawMissionGoal(BITMAP *overlay)
{
    int row = languageRow();
    int remaining1 = game.target1 - game.progress1;
    int remaining2 = game.target2 - game.progress2;
    if (remaining1 < 0)
        remaining1 = 0;
    if (remaining2 < 0)
        remaining2 = 0;
    if (isBonusMission(game.missionNumber))
        textout_centre_ex(overlay, assets.TextFont, BonusGoalHeading[row], STRIP_CENTRE, 10, COLOUR_GOAL_ALERT, -1);
    else
        textout_centre_ex(overlay, assets.TextFont, GoalHeading[row], STRIP_CENTRE, 10, COLOUR_GOAL_TEXT, -1);

    const GoalCounting *counting = countingOf(game.goalKind);
    if (counting == nullptr)
        return;
    char text[96];
    // German (row 1) with kind 17 gives 14 + 17 - 11 = 20, the horizontals and diagonals text.
    // Formats with a single %d ignore remaining2.
    snprintf(text, sizeof text, GoalFormats[GOAL_KIND_COUNT * row + game.goalKind - GOAL_KIND_FIRST], remaining1,
             remaining2);
    textout_centre_ex(overlay, assets.TextFont, text, STRIP_CENTRE, 40, COLOUR_GOAL_TEXT, -1);
}

void drawGoalStrip()
{
    if (game.missionNumber == 0 || gameMode == GameMode::NoGame)
        return;
    BITMAP *overlay = assets.OverlaySurface;
    rectfill(overlay, STRIP_LEFT, STRIP_TOP, STRIP_RIGHT, STRIP_BOTTOM, COLOUR_TRANSPARENT);
    if (gameMode == GameMode::Zwonker || gameMode == GameMode::Maniac)
        drawEndlessStrip(overlay);
    else
        drawMissionGoal(overlay);
}
