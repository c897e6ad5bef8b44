// Zwonk resolution: marking, scoring with the chain multiplier, the vanishing
// pause, removal with the columns sinking; and the zwonk statistics.
#include "rules/zwonks.h"

#include <allegro.h>
#include <cstdio>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/endless_modes.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/number_text.h"
#include "shell/palette.h"
#include "shell/platform.h"
#include "shell/timers.h"

// Indexed by zwonk kind: 1-3 are horizontals of 3 to 5 tiles, 4-6 verticals, 7-9 diagonals. The
// same number indexes the statistics counters, so the order of the rows is fixed. Row 0 matches
// the 0 that ends pendingKinds.
const ZwonkKindRow ZwonkKinds[ZWONK_KIND_COUNT] = {
    {"", "", 0, 0, 0},
    {"h3", "A", 100, 20, 1},
    {"h4", "B", 200, 40, 2},
    {"h5", "C", 400, 80, 3},
    {"v3", "D", 50, 10, 1},
    {"v4", "E", 100, 20, 2},
    {"v5", "F", 200, 40, 3},
    {"d3", "G", 200, 40, 1},
    {"d4", "H", 400, 80, 2},
    {"d5", "I", 800, 160, 3},
};

// Labels of statistics 10 and 11 and the panel title, English then German.
static const char *const TotalLabels[2][2] = {{"zwonks", "falls"}, {"Zwonks", "gefallen"}};
static const char *const StatisticsTitle[2] = {"statistics", "Statistik"};

enum { VANISH_WAIT_MS = 500, SILENT_WAIT_MS = 2000, SCORING_LINE_TENTHS = 15 };
enum { SOUND_FREQUENCY = 1000 };
// A bonus tile lying in two zwonks carries the mark twice and does not equal this value.
enum { BONUS_TILE_MARKED_ONCE = TILE_BONUS + CELL_MARK };

MatchList matchList;

// Kinds recorded during the current resolution, in order, ended by 0.
static int32_t pendingKinds[MATCH_CAPACITY + 1];
static int pendingCount = 0;

// Detection appends here and resolveZwonks empties the list. Matches beyond the capacity are
// dropped, although the detector has already counted them in game.matchesFound.
void recordZwonk(int row, int column, int length, Direction direction)
{
    if (matchList.count >= MATCH_CAPACITY)
        return;
    ZwonkMatch &m = matchList.entries[matchList.count++];
    m.matchRow = row;
    m.matchColumn = column;
    m.matchLength = length;
    m.matchDirection = direction;
}

// The statistics column in its region of the overlay; redrawn during play.
static void drawStatisticsPanel()
{
    BITMAP *overlay = assets.OverlaySurface;
    const SurfaceRegion &r = StatisticsRegion;
    int lang = languageRow();
    rectfill(overlay, r.x, r.y, r.x + r.w, r.y + r.h, COLOUR_TRANSPARENT);
    textout_ex(overlay, font, StatisticsTitle[lang], r.x, 10, COLOUR_STATISTICS_TITLE, -1);
    for (int i = 1; i <= 11; i++) {
        const char *label = i <= 9 ? ZwonkKinds[i].label : TotalLabels[lang][i - 10];
        textout_ex(overlay, font, label, r.x, 15 * i + 20, COLOUR_STATISTICS_LABEL, -1);
        drawNumberCentred(overlay, font, (int)game.statistics.counter[i], 880, 15 * i + 20, COLOUR_STATISTICS_NUMBER,
                          -1);
    }
}

static void emptyPending()
{
    pendingCount = 0;
    pendingKinds[0] = 0;
}

// Shows the icons of the first two kinds at most, while points is the sum over all of them, before
// the multiplier: a sum of 200 at multiplier 2 reads "2 # 200".
static void drawScoringLine(int points)
{
    BITMAP *overlay = assets.OverlaySurface;
    rectfill(overlay, 400, 160, 750, 205, 0);
    textout_ex(overlay, assets.ScoreFont, ZwonkKinds[pendingKinds[0]].icon, 400, 160, -1, -1);
    if (pendingCount > 1)
        textout_ex(overlay, assets.ScoreFont, ZwonkKinds[pendingKinds[1]].icon, 450, 160, -1, -1);
    char text[32];
    snprintf(text, sizeof text, "%d # %d", (int)game.chainMultiplier, points);
    textout_centre_ex(overlay, assets.ScoreFont, text, 600, 160, -1, -1);
}

// All kinds of one pass are summed first and multiplied once.
static void scorePending()
{
    int points = 0;
    int zwonker = 0;
    bool taxRaised = false;
    for (int i = 0; i < pendingCount; i++) {
        int k = pendingKinds[i];
        int n = zwonkKindLength(k);
        game.statistics.counter[STAT_WEIGHTED] += n - 2;
        // Longer zwonks weigh more: a length of 3 counts 1, 4 counts 2 and 5 counts 3.
        reportProgress(ProgressEvent::ZwonksMade, n - 2);
        game.statistics.counter[k] += 1;
        points += ZwonkKinds[k].points;
        zwonker += ZwonkKinds[k].zwonker;
        if (isBonusMission(game.missionNumber) && gameMode == GameMode::Mission && !game.bonusTileRequested && n >= 4)
            game.bonusTileRequested = 1;
        taxForZwonk(n, taxRaised);
    }
    drawStatisticsPanel();
    // With nothing pending scoreDisplay must not be called, because 0 points would reset the score
    // and the zwonker total.
    if (pendingCount > 0) {
        // Only the points shrink in a bonus mission, the zwonker stay whole. Every points value in
        // ZwonkKinds is a multiple of 10, so nothing is lost in the division.
        if (isBonusMission(game.missionNumber))
            points /= 10;
        drawScoringLine(points);
        if (settings.show_scoring)
            scoringCountdown = SCORING_LINE_TENTHS;
        // Example: an h3 and a v4 at multiplier 2 give (100 + 100) * 2 = 400 points and (20 + 20)
        // * 2 = 80 zwonker. The multiplier must not be 0 here, since a product of 0 points resets
        // the score.
        scoreDisplay(game.chainMultiplier * points, game.chainMultiplier * zwonker);
    }
}

// Recording and saving return early and keep the pending kinds; every other operation, an unknown
// one included, ends by dropping them.
void statisticsOp(int value, int op)
{
    switch (op) {
    case STATS_RECORD_KIND:
        if (pendingCount < MATCH_CAPACITY && value >= 1 && value <= 9) {
            pendingKinds[pendingCount++] = value;
            // The array has one slot more than MATCH_CAPACITY, so the closing 0 fits even when the
            // list is full.
            pendingKinds[pendingCount] = 0;
        }
        return;
    case STATS_SAVE:
        // Counter 0 is not stored. Loading reads the same eleven values in the same order, so both
        // loops must change together.
        for (int i = 1; i <= 11; i++)
            pack_iputl(game.statistics.counter[i], savedGameFile);
        return;
    case STATS_LOAD:
        for (int i = 1; i <= 11; i++)
            game.statistics.counter[i] = pack_igetl(savedGameFile);
        drawStatisticsPanel();
        break;
    case STATS_SCORE_PENDING:
        scorePending();
        break;
    case STATS_RESET_OR_FALL:
        if (value == 0) {
            for (int i = 0; i < STAT_COUNT; i++)
                game.statistics.counter[i] = 0;
        } else if (value == STAT_FALLS) {
            game.statistics.counter[STAT_FALLS] += 1;
        }
        drawStatisticsPanel();
        break;
    default:
        break;
    }
    emptyPending();
}

static void stepOf(Direction direction, int &dc, int &dr)
{
    // Rows grow downwards and a match starts at its left or top end. A DownLeft match of 3 from
    // column 5, row 3 covers (5,3), (4,4) and (3,5).
    dc = direction == Direction::Vertical ? 0 : direction == Direction::DownLeft ? -1 : 1;
    dr = direction == Direction::Horizontal ? 0 : 1;
}

// A length of 5 reports the general event and the 5 event but not the 4 event, so it does not
// advance a "[4 width]" goal. Verticals have no events by length.
static void reportKind(const ZwonkMatch &m)
{
    if (m.matchDirection == Direction::Horizontal) {
        reportProgress(ProgressEvent::Horizontal, 1);
        if (m.matchLength == 4)
            reportProgress(ProgressEvent::Horizontal4, 1);
        else if (m.matchLength == 5)
            reportProgress(ProgressEvent::Horizontal5, 1);
    } else if (m.matchDirection == Direction::Vertical) {
        reportProgress(ProgressEvent::Vertical, 1);
    } else {
        reportProgress(ProgressEvent::Diagonal, 1);
        if (m.matchLength == 4)
            reportProgress(ProgressEvent::Diagonal4, 1);
        else if (m.matchLength == 5)
            reportProgress(ProgressEvent::Diagonal5, 1);
    }
}

// Works through the matches in matchList: mark, score, pause, remove. Sinking tiles can form new
// zwonks, which are not looked for here; the caller has to run detection again.
void resolveZwonks(int silent)
{
    // All matches are marked before any tile is removed, as their coordinates hold only while the
    // bin stands still. A cell shared by two matches is marked twice but vanishes, and counts,
    // once.
    for (int i = 0; i < matchList.count; i++) {
        const ZwonkMatch &m = matchList.entries[i];
        if (!silent) {
            recordZwonkKind(zwonkKind(m.matchDirection, m.matchLength));
            reportKind(m);
        }
        int dc, dr;
        stepOf(m.matchDirection, dc, dr);
        int c = m.matchColumn, r = m.matchRow;
        for (int j = 0; j < m.matchLength; j++, c += dc, r += dr)
            BinGrid[c][r] += CELL_MARK;
    }
    scorePendingZwonks();

    if (silent) {
        waitMs(SILENT_WAIT_MS, FrameKind::GameWithPanel);
    } else {
        playSample(OBJ_SAMPLE_VANISH, volumeScale(settings.away), EFFECT_PAN, SOUND_FREQUENCY, 0);
        waitMs(VANISH_WAIT_MS, FrameKind::Vanishing);
    }

    // Top row first, so a column with several marked cells loses all of them.
    // A silent pass (the scoring demonstration) counts nothing for the
    // mission and rewards nothing.
    int bonusTiles = 0;
    for (int r = 1; r <= BIN_ROWS; r++) {
        for (int c = 1; c <= BIN_COLUMNS; c++) {
            int v = BinGrid[c][r];
            if (v <= CELL_MARK)
                continue;
            if (!silent)
                reportProgress(ProgressEvent::TileVanished, 1);
            if (v == BONUS_TILE_MARKED_ONCE && !silent)
                bonusTiles++;
            // With rows 3 and 4 marked, row 3 goes first and rows 1 and 2 sink to 2 and 3; row 4
            // still holds its mark and goes next. The tiles that sink into row r have already been
            // checked.
            for (int above = r; above >= 2; above--)
                BinGrid[c][above] = BinGrid[c][above - 1];
            BinGrid[c][1] = CELL_EMPTY;
        }
    }
    if (bonusTiles > 0)
        rewardBonusTiles(bonusTiles);
    // Without this the next resolution would mark the old coordinates again, where other tiles now
    // lie.
    matchList.count = 0;
}
