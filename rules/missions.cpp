// The missions: loading a mission into the game state, counting progress
// towards its goal, the completion test and the goal strip. The endless modes
// keep their counters in the goal fields and report through the same entry
// point, so their notices and strip contents are here too.
#include "rules/missions.h"

#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "shell/assets.h"

// Goal-strip texts of the endless modes (English, German).
static const char *const ZwonkerHeader[2] = {"property                         tax",
                                             "Kapital                         Steuer"};
static const char *const TaxedFormat[2] = {"paid tax on:%d", "versteuert:%d"};
static const char *const ZwonkerUnit[2] = {"zwr", "Zwr"};
static const char *const PropertyWarning[2] = {"take care of your property: %d zwr",
                                               "achte auf Dein Kapital: %d Zwr"};
static const char *const ColoursFormat[2] = {"number of colours: %d", "Anzahl an Farben: %d"};
static const char *const SavedFormat[2] = {"tiles saved: %d", "Quader gesichert: %d"};

enum { STRIP_LEFT = 390, STRIP_TOP = 10, STRIP_RIGHT = 710, STRIP_BOTTOM = 70, STRIP_CENTRE = 550 };

void setMission(int n)
{
    game.missionNumber = n < 0 ? game.missionNumber + 1 : n;
    drawBanner();
    if (game.missionNumber != 0)
        loadMission();
}

void loadMission()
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
    if (gameMode == GameMode::Zwonker) {
        taxedTiles() = 0;
        property() = 1000;
        tax() = 10;
    }
    drawGoalStrip();
}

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
        if (counting != nullptr && event == counting->target1Event)
            game.progress1 += amount;
        if (counting != nullptr && event == counting->target2Event)
            game.progress2 += amount;
    } else if (gameMode == GameMode::Zwonker && event == ProgressEvent::TileDroppedTax) {
        property() -= tax();
        taxedTiles() += 1;
    } else if (gameMode == GameMode::Maniac && event == ProgressEvent::TileDroppedSaved) {
        tilesSaved() += 1;
    } else if (gameMode == GameMode::Maniac && event == ProgressEvent::ColourAdded) {
        colourLevel() += 1;
    }
    drawGoalStrip();
}

int checkMissionComplete()
{
    if (gameMode != GameMode::Mission) {
        drawGoalStrip();
        return 0;
    }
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
        textout_centre_ex(overlay, assets.TextFont, BonusGoalHeading[row], STRIP_CENTRE, 10, 12, -1);
    else
        textout_centre_ex(overlay, assets.TextFont, GoalHeading[row], STRIP_CENTRE, 10, 10, -1);

    const GoalCounting *counting = countingOf(game.goalKind);
    if (counting == nullptr)
        return;
    char text[96];
    snprintf(text, sizeof text, GoalFormats[GOAL_KIND_COUNT * row + game.goalKind - GOAL_KIND_FIRST], remaining1,
             remaining2);
    textout_centre_ex(overlay, assets.TextFont, text, STRIP_CENTRE, 40, 10, -1);
}

static void drawZwonkerStatus(BITMAP *overlay)
{
    int row = languageRow();
    char text[64];
    textout_ex(overlay, font, ZwonkerHeader[row], 400, 15, 11, -1);
    snprintf(text, sizeof text, TaxedFormat[row], taxedTiles());
    textout_centre_ex(overlay, font, text, 560, 15, 11, -1);
    textout_centre_ex(overlay, assets.NumberFont, ZwonkerUnit[row], 560, 20, -1, -1);
    int figureColour = property() <= 199 ? 12 : -1;
    if (property() >= 0 && property() <= 150) {
        // Into the frame being composed: it flashes up whenever the strip changes.
        snprintf(text, sizeof text, PropertyWarning[row], property());
        textout_centre_ex(assets.ComposeBuffer, assets.TextFont, text, 470, 70, 12, -1);
    }
    snprintf(text, sizeof text, "%d", property());
    textout_centre_ex(overlay, assets.TitleFont, text, 440, 20, figureColour, -1);
    snprintf(text, sizeof text, "%d", tax());
    textout_centre_ex(overlay, assets.TitleFont, text, 670, 20, figureColour, -1);
}

static void drawManiacStatus(BITMAP *overlay)
{
    int row = languageRow();
    char text[64];
    snprintf(text, sizeof text, ColoursFormat[row], colourLevel() + 3);
    textout_centre_ex(overlay, assets.TextFont, text, STRIP_CENTRE, 10, 11, -1);
    snprintf(text, sizeof text, SavedFormat[row], tilesSaved());
    textout_centre_ex(overlay, assets.TextFont, text, STRIP_CENTRE, 40, 10, -1);
}

void drawGoalStrip()
{
    if (game.missionNumber == 0 || gameMode == GameMode::NoGame)
        return;
    BITMAP *overlay = assets.OverlaySurface;
    rectfill(overlay, STRIP_LEFT, STRIP_TOP, STRIP_RIGHT, STRIP_BOTTOM, 0);
    if (gameMode == GameMode::Zwonker)
        drawZwonkerStatus(overlay);
    else if (gameMode == GameMode::Maniac)
        drawManiacStatus(overlay);
    else
        drawMissionGoal(overlay);
}
