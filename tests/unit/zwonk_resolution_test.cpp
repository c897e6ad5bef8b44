// Zwonk resolution: marking, scoring with the chain multiplier, the tax of the
// zwonker mode, removal with the columns sinking, and the statistics.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <string>

#include "flow/saved_game.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

namespace {

// A row of five empty cells in the bin notation, so a case spells out only the rows that hold
// tiles; rows are listed top first.
const char *const E = ".....";

// Each test starts from the state that readyToSettle() sets up. TearDown() takes the tick hook out
// again, because a hook left in place would go on running in the tests that follow.
class ZwonkResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        readyToSettle();
    }
    void TearDown() override { simSetTickHook(nullptr); }
};

// One detection pass and its resolution, as the bin settling runs them.
void resolvePass(const char *const rows[5], int silent = 0)
{
    loadBin(rows);
    // detectZwonks() appends to matchList and adds to matchesFound, so both are cleared here;
    // otherwise zwonks of an earlier pass would be resolved against the new bin.
    matchList.count = 0;
    game.matchesFound = 0;
    detectZwonks();
    // With silent left at 0 the pass scores, plays its sound and counts for the mission; with 1 it
    // only marks, waits, removes the tiles and redraws the statistics.
    resolveZwonks(silent);
}

// One scored pass. Both gains are final amounts, with the chain multiplier already applied.
struct ScoreCase {
    const char *name;
    const char *rows[5];
    GameMode mode;
    int mission;
    int multiplier;
    int points;       // score gained
    int zwonker;      // zwonker total gained
};

// The rows fix h3 at 100 points, h4 at 200, v3 at 50 and d5 at 800. The zwonker gain is a fifth of
// the points before any bonus mission division: a v3 in mission 10 scores 50 / 10 = 5 but still
// earns 10 zwonker. A d5 at multiplier 3 gives 3 x 800 = 2400 points and 3 x 160 = 480 zwonker.
const ScoreCase ScoreCases[] = {
    {"h3 at multiplier 1", {E, E, E, E, "aaabc"}, GameMode::Mission, 1, 1, 100, 20},
    {"h3 as second chain step", {E, E, E, E, "aaabc"}, GameMode::Mission, 1, 2, 200, 40},
    {"h3 + h4 summed, then multiplied once", {E, E, E, "aaa..", "bbbb."}, GameMode::Mission, 1, 1, 300, 60},
    {"h3 + h4 at multiplier 2", {E, E, E, "aaa..", "bbbb."}, GameMode::Mission, 1, 2, 600, 120},
    {"v3 in a bonus mission: points / 10", {E, E, "a....", "a....", "a...."}, GameMode::Mission, 10, 1, 5, 10},
    {"v3 + h3 in a bonus mission", {E, E, "a....", "a....", "aaab."}, GameMode::Mission, 10, 1, 15, 30},
    // The multiplier applies to the divided points: 2 x (100 / 10).
    {"two v3 in a bonus mission at multiplier 2", {E, E, "a...b", "a...b", "a...b"}, GameMode::Mission, 20, 2, 20, 40},
    {"d5 at multiplier 3", {"a....", ".a...", "..a..", "...a.", "....a"}, GameMode::Mission, 1, 3, 2400, 480},
    {"zwonker mode, h3", {E, E, E, E, "aaabc"}, GameMode::Zwonker, 1, 1, 100, 20},
};

TEST_F(ZwonkResolution, ScoresThePassWithTheMultiplier)
{
    for (const ScoreCase &c : ScoreCases) {
        // Score, tax and progress all accumulate, so every case needs a fresh state before its own
        // values are set.
        zwonkTestResetState();
        gameMode = c.mode;
        game.missionNumber = c.mission;
        game.chainMultiplier = c.multiplier;
        // The totals start above zero so that a pass which overwrites them, instead of adding to
        // them, fails the comparison.
        game.score = 1000;
        game.zwonkerTotal = 70;
        property() = c.mode == GameMode::Zwonker ? 1000 : 0;
        tax() = c.mode == GameMode::Zwonker ? 10 : 0;
        resolvePass(c.rows);
        EXPECT_EQ(game.score, 1000 + c.points) << c.name;
        EXPECT_EQ(game.zwonkerTotal, 70 + c.zwonker) << c.name;
        // In zwonker mode the property grows by the same amount as the zwonker total. The tax of
        // 10 set above takes nothing off it during the pass: an h3 moves 1000 to 1020.
        if (c.mode == GameMode::Zwonker) {
            EXPECT_EQ(property(), 1000 + c.zwonker) << c.name;
        }
        // Resolving must leave the list empty, or the next pass would handle these zwonks a second
        // time.
        EXPECT_EQ(matchList.count, 0) << c.name;
    }
}

// One pass in zwonker mode, with the tax before and after it. A multiplier above 1 stands for a
// later step of a chain.
struct TaxCase {
    const char *name;
    const char *rows[5];
    int taxBefore;
    int multiplier;
    int taxAfter;
};

// A zwonk of three raises the tax by 5, at most once per pass and only at multiplier 1; a four
// lowers it by 10 and a five by 20, never below 0. The floor applies after each zwonk, so order
// matters: from 5, h3 then h4 gives 10 and then 0, while h4 then h3 gives 0 and then 5. The upper
// row is detected first and therefore comes first.
const TaxCase TaxCases[] = {
    {"h3 then h4 from 5: 5 + 5 - 10", {E, E, "aaa..", E, "bbbb."}, 5, 1, 0},
    {"h4 then h3 from 5: floor, then + 5", {E, E, "aaaa.", E, "bbb.."}, 5, 1, 5},
    {"two h3 raise once", {E, E, "aaa..", E, "bbb.."}, 10, 1, 15},
    {"v3 raises too", {E, E, "a....", "a....", "a...."}, 10, 1, 15},
    {"no raise in a chain step", {E, E, E, E, "aaa.."}, 10, 2, 10},
    {"h4 lowers by 10 in a chain step", {E, E, E, E, "aaaa."}, 30, 2, 20},
    {"h5 lowers by 20", {E, E, E, E, "aaaaa"}, 25, 1, 5},
    {"h5 stops at 0", {E, E, E, E, "aaaaa"}, 15, 1, 0},
};

TEST_F(ZwonkResolution, ZwonkerTaxInPendingOrder)
{
    for (const TaxCase &c : TaxCases) {
        zwonkTestResetState();
        gameMode = GameMode::Zwonker;
        game.missionNumber = 1;
        game.chainMultiplier = c.multiplier;
        tax() = c.taxBefore;
        property() = 1000;
        resolvePass(c.rows);
        EXPECT_EQ(tax(), c.taxAfter) << c.name;
    }
}

TEST_F(ZwonkResolution, TaxUntouchedOutsideZwonkerMode)
{
    // A five is used because it makes the largest cut, 20 in the table above; starting from 25,
    // the whole cut would show.
    const char *rows[5] = {E, E, E, E, "aaaaa"};
    game.progress1 = 25;
    resolvePass(rows);
    EXPECT_EQ(game.progress1, 25);
}

// The expected request is a flag, not a count: two long zwonks in one pass still give 1.
struct BonusRequestCase {
    const char *name;
    const char *rows[5];
    GameMode mode;
    int mission;
    int requested;
};

// A request needs three things together: mission mode, a bonus mission (10, 40 and 50 here, but
// not 11) and a zwonk of four or more in any direction. The last three cases each drop one of
// them.
const BonusRequestCase BonusRequestCases[] = {
    {"h4 in a bonus mission", {E, E, E, E, "aaaa."}, GameMode::Mission, 10, 1},
    {"two long zwonks in one pass", {E, E, "bbbbb", E, "aaaa."}, GameMode::Mission, 40, 1},
    {"d4 in a bonus mission", {E, "a....", ".a...", "..a..", "...a."}, GameMode::Mission, 50, 1},
    {"h3 in a bonus mission", {E, E, E, E, "aaa.."}, GameMode::Mission, 10, 0},
    {"h4 in an ordinary mission", {E, E, E, E, "aaaa."}, GameMode::Mission, 11, 0},
    {"h4 in maniac mode", {E, E, E, E, "aaaa."}, GameMode::Maniac, 10, 0},
};

TEST_F(ZwonkResolution, LongZwonkInABonusMissionRequestsTheBonusTile)
{
    for (const BonusRequestCase &c : BonusRequestCases) {
        // The cases that expect 0 come after cases that set the request, so without this reset
        // they would see a 1 left over.
        zwonkTestResetState();
        gameMode = c.mode;
        game.missionNumber = c.mission;
        game.chainMultiplier = 1;
        resolvePass(c.rows);
        EXPECT_EQ(game.bonusTileRequested, c.requested) << c.name;
    }
}

// Cells are marked before the pause, a cell in two zwonks twice, and removed
// after it, top row first with the columns sinking.
int32_t binDuringWait[BIN_SIZE][BIN_SIZE];
// Tick hook that copies the bin while resolveZwonks() is still waiting, the only moment at which
// the marks can be seen from outside.
void snapshotBin()
{
    // 250 is halfway through the pause, which ends at 500: the marks are already set and nothing
    // has been removed yet.
    if (simNow == 250)
        memcpy(binDuringWait, BinGrid, sizeof binDuringWait);
}

TEST_F(ZwonkResolution, MarksDuringThePauseThenRemoves)
{
    // The hook has to be in place before the pass, since the whole pause elapses inside
    // resolvePass().
    simSetTickHook(snapshotBin);
    const char *rows[5] = {E, E, "a....", "a....", "aaab."};
    resolvePass(rows);
    // BinGrid is indexed by column and then row, so this is the bottom left corner. It belongs to
    // both the row and the column zwonk and carries two marks on top of its tile value, 1 for a.
    EXPECT_EQ(binDuringWait[1][5], 1 + 2 * CELL_MARK);
    EXPECT_EQ(binDuringWait[2][5], 1 + CELL_MARK);
    EXPECT_EQ(binDuringWait[3][5], 1 + CELL_MARK);
    EXPECT_EQ(binDuringWait[1][3], 1 + CELL_MARK);
    EXPECT_EQ(binDuringWait[1][4], 1 + CELL_MARK);
    // The b in column 4 is in no zwonk and keeps its plain value 2 during the pause.
    EXPECT_EQ(binDuringWait[4][5], 2);
    EXPECT_EQ(binText(), "...../...../...../...../...b.");
}

// A bin before and after one pass; the result is written as binText() gives it, with rows top
// first and separated by slashes.
struct RemovalCase {
    const char *name;
    const char *before[5];
    const char *after;
};

// Each removed cell moves whatever lies above it in its column down by one row, gaps included;
// tiles do not fall to the floor. In the diagonal case column 3 holds b, empty, a, e from the top:
// removing the a in row 3 brings b to row 2 and leaves row 3 empty, while e stays in row 4 above
// an empty cell.
const RemovalCase RemovalCases[] = {
    {"column loses all three, upper tiles drop three rows", {"c....", "b....", "a....", "a....", "a...."},
     "...../...../...../c..../b...."},
    {"row zwonk, tiles above sink one row", {E, E, "d....", "de...", "aaab."}, "...../...../...../d..../de.b."},
    {"a full bin keeps its unmarked cells in order", {"abcde", "cdeab", "eabcd", "bcdea", "ffffc"},
     "....e/abcdb/cdead/eabca/bcdec"},
    {"diagonal: each column loses one cell", {"a.b..", "ca...", ".da..", "..e..", "....."},
     "...../c.b../.d.../..e../....."},
};

TEST_F(ZwonkResolution, RemovalSinksTheColumns)
{
    for (const RemovalCase &c : RemovalCases) {
        zwonkTestResetState();
        gameMode = GameMode::Mission;
        game.missionNumber = 1;
        game.chainMultiplier = 1;
        resolvePass(c.before);
        EXPECT_EQ(binText(), c.after) << c.name;
        // The tiles occupy indexes 1 to 5; indexes 0 and 6 form a border that must stay 0. Sinking
        // copies from the cell above, so a wrong loop bound would show up here first.
        for (int i = 0; i < BIN_SIZE; i++) {
            EXPECT_EQ(BinGrid[0][i], 0) << c.name;
            EXPECT_EQ(BinGrid[6][i], 0) << c.name;
            EXPECT_EQ(BinGrid[i][0], 0) << c.name;
            EXPECT_EQ(BinGrid[i][6], 0) << c.name;
        }
    }
}

TEST_F(ZwonkResolution, VanishingSoundAndHalfSecondPause)
{
    settings.away = 7;
    const char *rows[5] = {E, E, E, E, "aaa.."};
    resolvePass(rows);
    // The simulated clock moves only while the code waits, so its reading after the pass is the
    // length of the pause.
    EXPECT_EQ(simNow, 500);
    ASSERT_EQ(simSoundCount, 1);
    EXPECT_EQ(simSounds[0].index, OBJ_SAMPLE_VANISH);
    // The volume setting is scaled from tenths to Allegro's range of 0 to 255, in integers: 7 *
    // 255 / 10 is 178.
    EXPECT_EQ(simSounds[0].volume, 7 * 255 / 10);
    EXPECT_EQ(simSounds[0].pan, 155);
    EXPECT_EQ(simSounds[0].frequency, 1000);
    EXPECT_EQ(simSounds[0].loop, 0);
    // The sound starts before the pause, not after the tiles are gone.
    EXPECT_EQ(simSounds[0].at, 0);
    EXPECT_GT(simPresentCount, 0);   // the pause composes and presents frames
}

TEST_F(ZwonkResolution, SilentResolutionChangesNoScoreOrStatistics)
{
    game.score = 400;
    game.zwonkerTotal = 80;
    // Counter 1 belongs to h3, which the bin below contains along with a v3. A pass that counted
    // would raise it to 3 and counter 4 to 1.
    game.statistics.counter[1] = 2;
    // Colour 7 is a background that the drawing code does not use here, so a pixel still holding 7
    // was not touched.
    clear_to_color(assets.OverlaySurface, 7);
    const char *rows[5] = {E, E, "a....", "a....", "aaabc"};
    resolvePass(rows, 1);
    EXPECT_EQ(game.score, 400);
    EXPECT_EQ(game.zwonkerTotal, 80);
    for (int i = 0; i < STAT_COUNT; i++)
        EXPECT_EQ(game.statistics.counter[i], i == 1 ? 2 : 0) << i;
    EXPECT_EQ(binText(), "...../...../...../...../...bc");
    // A silent pass waits 2000, four times as long as a scored one.
    EXPECT_EQ(simNow, 2000);
    EXPECT_EQ(simSoundCount, 0);
    EXPECT_EQ(scoringCountdown, 0);
    // No scoring line; the statistics column is redrawn.
    EXPECT_EQ(getpixel(assets.OverlaySurface, 749, 204), 7);
    EXPECT_EQ(getpixel(assets.OverlaySurface, 889, 199), 0);
}

TEST_F(ZwonkResolution, ScoringLineAndCountdown)
{
    // Both settings are run because the option affects only the countdown: the area of the scoring
    // line is cleared to 0 in either case.
    for (int show = 0; show <= 1; show++) {
        zwonkTestResetState();
        gameMode = GameMode::Mission;
        game.missionNumber = 1;
        game.chainMultiplier = 1;
        settings.show_scoring = (uint8_t)show;
        clear_to_color(assets.OverlaySurface, 7);
        const char *rows[5] = {E, E, E, "aaa..", "bbbb."};
        resolvePass(rows);
        // Set to 15 before the pause, 5 tenths gone after it.
        EXPECT_EQ(scoringCountdown, show ? 10 : 0) << show;
        EXPECT_EQ(getpixel(assets.OverlaySurface, 749, 204), 0) << show;
        // These two points lie one pixel left and one pixel right of the cleared rectangle, which
        // spans x 400 to 750 and y 160 to 205.
        EXPECT_EQ(getpixel(assets.OverlaySurface, 399, 160), 7) << show;
        EXPECT_EQ(getpixel(assets.OverlaySurface, 751, 205), 7) << show;
    }
}

// Counts the pixels that differ between two bitmaps inside a rectangle whose corners are both
// included; 0 means the areas are identical.
int differingPixels(BITMAP *a, BITMAP *b, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

// The scoring line shows the icons of the first two kinds of the pass (in
// detection order) and "multiplier # points", the points before the
// multiplier and, in a bonus mission, divided by 10.
struct ScoringLineCase {
    const char *name;
    const char *rows[5];
    int mission;
    int multiplier;
    const char *icons[2];   // nullptr: no second icon
    const char *text;
};

// The points cover every zwonk of the pass even though only two icons fit: h4, v3 and d3 give 200
// + 50 + 200 = 450 under the icons B and D. The v3 in mission 10 reads 2 # 5, since 50 / 10 = 5 is
// shown before the multiplier doubles it.
const ScoringLineCase ScoringLineCases[] = {
    {"h3 then h4: both icons, the sum", {E, E, E, "aaa..", "bbbb."}, 1, 1, {"A", "B"}, "1 # 300"},
    {"h4, v3, d3: the first two icons, the sum of three", {E, E, "a...b", "ca..b", "aaaab"}, 1, 1, {"B", "D"},
     "1 # 450"},
    {"one v3 in a bonus mission at multiplier 2", {E, E, "a....", "a....", "a...."}, 10, 2, {"D", nullptr},
     "2 # 5"},
    {"d5 alone", {"a....", ".a...", "..a..", "...a.", "....a"}, 1, 3, {"I", nullptr}, "3 # 800"},
};

TEST_F(ZwonkResolution, ScoringLineShowsIconsMultiplierAndPoints)
{
    BITMAP *o = assets.OverlaySurface;
    // The expected picture is drawn by hand on a bitmap of the same size, so both can be compared
    // at the same coordinates.
    BITMAP *ref = create_bitmap(o->w, o->h);
    for (const ScoringLineCase &c : ScoringLineCases) {
        zwonkTestResetState();
        gameMode = GameMode::Mission;
        game.missionNumber = c.mission;
        game.chainMultiplier = c.multiplier;
        clear_to_color(o, 7);
        resolvePass(c.rows);

        clear_to_color(ref, 7);
        rectfill(ref, 400, 160, 750, 205, 0);
        // In Allegro a text colour of -1 keeps the colours of a colour font, and a background of
        // -1 leaves the pixels between the glyphs alone.
        textout_ex(ref, assets.ScoreFont, c.icons[0], 400, 160, -1, -1);
        if (c.icons[1] != nullptr)
            textout_ex(ref, assets.ScoreFont, c.icons[1], 450, 160, -1, -1);
        textout_centre_ex(ref, assets.ScoreFont, c.text, 600, 160, -1, -1);
        // The compared area reaches ten pixels beyond the rectangle on each side, so text that
        // spills out of it is caught too.
        EXPECT_EQ(differingPixels(o, ref, 390, 150, 760, 215), 0) << c.name;
    }
    // Runs after the loop, so the saved picture shows the last case only.
    zwonkSaveBitmap("scoring_line", o);
    destroy_bitmap(ref);
}

// The statistics column: title, the eleven labels and counters, in the
// library's font, English and German.
TEST_F(ZwonkResolution, StatisticsColumnInBothLanguages)
{
    static const char *const Labels[2][11] = {
        {"h3", "h4", "h5", "v3", "v4", "v5", "d3", "d4", "d5", "zwonks", "falls"},
        {"h3", "h4", "h5", "v3", "v4", "v5", "d3", "d4", "d5", "Zwonks", "gefallen"},
    };
    static const char *const Titles[2] = {"statistics", "Statistik"};
    BITMAP *o = assets.OverlaySurface;
    BITMAP *ref = create_bitmap(o->w, o->h);
    for (int lang = 0; lang <= 1; lang++) {
        settings.language = (int8_t)lang;
        // Every counter gets a different number, 13 for the first label up to 113 for the last, so
        // swapped lines would change the picture. Index 0 gets 3, which has no line in the column.
        for (int i = 0; i < STAT_COUNT; i++)
            game.statistics.counter[i] = 10 * i + 3;
        clear_to_color(o, 7);
        scorePendingZwonks();   // nothing pending: redraw only

        clear_to_color(ref, 7);
        rectfill(ref, 800, 0, 890, 200, 0);
        textout_ex(ref, font, Titles[lang], 800, 10, 37, -1);
        // Line i stands at y = 15 * i + 20, from 35 for h3 to 185 for the falls, inside the
        // cleared area that ends at 200.
        for (int i = 1; i <= 11; i++) {
            textout_ex(ref, font, Labels[lang][i - 1], 800, 15 * i + 20, 38, -1);
            textout_centre_ex(ref, font, std::to_string(10 * i + 3).c_str(), 880, 15 * i + 20, 49, -1);
        }
        EXPECT_EQ(differingPixels(o, ref, 790, 0, 899, 210), 0) << lang;
        // The redraw must not score anything when no zwonk is pending.
        EXPECT_EQ(game.score, 0) << lang;
    }
    destroy_bitmap(ref);
}

TEST_F(ZwonkResolution, StatisticsCountKindsAndWeights)
{
    // h4 (5,1), v3 (3,5), d3 (3,1) in one pass.
    const char *rows[5] = {E, E, "a...b", "ca..b", "aaaab"};
    resolvePass(rows);
    // Indexes 1 to 9 are the zwonk kinds: h4 is 2, v3 is 4 and d3 is 7. Index 10 sums the weights,
    // which are length minus 2: 2 + 1 + 1 = 4. Index 11 counts falls, and index 0 stays 0.
    const int expected[STAT_COUNT] = {0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 4, 0};
    for (int i = 0; i < STAT_COUNT; i++)
        EXPECT_EQ(game.statistics.counter[i], expected[i]) << i;
    // 200 + 50 + 200 points; the zwonker line below is the matching 40 + 10 + 40.
    EXPECT_EQ(game.score, 450);
    EXPECT_EQ(game.zwonkerTotal, 90);
}

TEST_F(ZwonkResolution, StatisticsColumnIsRedrawn)
{
    clear_to_color(assets.OverlaySurface, 7);
    // Recording a fall both counts it and redraws the column, so no zwonk is needed to get a
    // picture.
    recordFall();
    EXPECT_EQ(game.statistics.counter[STAT_FALLS], 1);
    BITMAP *o = assets.OverlaySurface;
    EXPECT_EQ(getpixel(o, 889, 199), 0);
    EXPECT_EQ(getpixel(o, 891, 100), 7);
    EXPECT_GT(countColour(o, 800, 10, 890, 19, 37), 0);    // title
    EXPECT_GT(countColour(o, 800, 35, 860, 200, 38), 0);   // labels
    EXPECT_GT(countColour(o, 860, 35, 890, 200, 49), 0);   // counters
    zwonkSaveBitmap("statistics_column", o);
}

TEST_F(ZwonkResolution, StatisticsResetClearsAllTwelve)
{
    // Starting at i + 1 makes index 0 nonzero as well, so the test notices if the reset skips it.
    for (int i = 0; i < STAT_COUNT; i++)
        game.statistics.counter[i] = i + 1;
    resetStatistics();
    for (int i = 0; i < STAT_COUNT; i++)
        EXPECT_EQ(game.statistics.counter[i], 0) << i;
}

TEST_F(ZwonkResolution, PendingKindsSurviveSaveButNotAFall)
{
    char path[512];
    snprintf(path, sizeof path, "%s/test-output-pending.sav", ZWONK_RUN_DIR);
    // saveStatistics() takes no file argument but writes to savedGameFile, which therefore has to
    // be open before the call and is set back to null after closing.
    savedGameFile = pack_fopen(path, "w");
    ASSERT_NE(savedGameFile, nullptr);
    recordZwonkKind(1);
    saveStatistics();
    // The kind recorded before the save is still pending, so the h3 scores its 100 points here.
    scorePendingZwonks();
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;
    delete_file(path);
    EXPECT_EQ(game.score, 100);

    recordZwonkKind(1);
    // A fall discards the pending kinds: the h3 recorded just before it never scores, and the
    // total stays at 100.
    recordFall();
    scorePendingZwonks();
    EXPECT_EQ(game.score, 100);
}

TEST_F(ZwonkResolution, StatisticsSavedLoadedAndContinued)
{
    char path[512];
    snprintf(path, sizeof path, "%s/test-output-stats.sav", ZWONK_RUN_DIR);
    // Counter 1 becomes 3 + 256 = 259, a value that needs two bytes and so reveals the byte order
    // in the file.
    for (int i = 0; i < STAT_COUNT; i++)
        game.statistics.counter[i] = i * 3 + (i == 1 ? 256 : 0);
    // Allegro's mode "w" writes without packing, which is why the file can be read back below as
    // plain bytes.
    savedGameFile = pack_fopen(path, "w");
    ASSERT_NE(savedGameFile, nullptr);
    saveStatistics();
    pack_fclose(savedGameFile);

    FILE *f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    unsigned char bytes[64];
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    ASSERT_EQ(n, 44u);   // counters 1 to 11, four bytes each
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 1);   // 259, least significant byte first
    // Byte 4 starts counter 2 (2 * 3 = 6), and byte 40 starts counter 11 (11 * 3 = 33).
    EXPECT_EQ(bytes[4], 6);
    EXPECT_EQ(bytes[40], 33);

    // The counters are cleared before loading, so the values checked below can only have come from
    // the file.
    resetStatistics();
    game.statistics.counter[0] = 77;
    savedGameFile = pack_fopen(path, "r");
    ASSERT_NE(savedGameFile, nullptr);
    loadStatistics();
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;
    delete_file(path);
    EXPECT_EQ(game.statistics.counter[0], 77);   // index 0 is not stored
    for (int i = 1; i < STAT_COUNT; i++)
        EXPECT_EQ(game.statistics.counter[i], i * 3 + (i == 1 ? 256 : 0)) << i;

    // Scoring continues from the loaded counts.
    const char *rows[5] = {E, E, E, E, "aaa.."};
    resolvePass(rows);
    EXPECT_EQ(game.statistics.counter[1], 259 + 1);
    // Counter 10 was loaded as 30, and an h3 adds its weight of 1.
    EXPECT_EQ(game.statistics.counter[STAT_WEIGHTED], 30 + 1);
}

// The mission progress that one pass must report for a given goal; progress2 stays 0 for goals
// with a single target.
struct ProgressCase {
    const char *name;
    const char *rows[5];
    int goalKind;
    int progress1;
    int progress2;
};

// Bin A: h4 (5,1), v3 (3,5) and d3 (3,1) sharing (3,5): 9 cells vanish,
// weights 2 + 1 + 1, zwonker 40 + 10 + 40.
#define BIN_A {E, E, "a...b", "ca..b", "aaaab"}
// Bin B: h5 (5,1) and d5 (1,1) sharing (5,5): 9 cells, weights 3 + 3.
#define BIN_B {"a....", ".a...", "..a..", "...a.", "aaaaa"}
// Bin C: d4 (2,1) alone.
#define BIN_C {E, "a....", ".a...", "..a..", "...a."}

// Goals 12 to 14 count zwonks of a direction whatever their length, so the h4 of bin A counts for
// Horizontal; goals 21 to 24 need the exact length, so an h5 does not count as an h4. Vanished
// tiles are counted per cell, not per zwonk: bin A has 4 + 3 + 3 cells less the shared one, which
// makes 9.
const ProgressCase ProgressCases[] = {
    {"ZwonksMade counts weights", BIN_A, 11, 4, 0},
    {"Horizontal", BIN_A, 12, 1, 0},
    {"Vertical", BIN_A, 13, 1, 0},
    {"Diagonal", BIN_A, 14, 1, 0},
    {"TileVanished once per removed cell", BIN_A, 15, 9, 0},
    {"ZwonkerEarned", BIN_A, 16, 90, 0},
    {"Horizontal & Diagonal", BIN_A, 17, 1, 1},
    {"Horizontal & Vertical", BIN_A, 18, 1, 1},
    {"Vertical & Diagonal", BIN_A, 19, 1, 1},
    {"Diagonal & ZwonkerEarned", BIN_A, 20, 1, 90},
    {"Horizontal4 from an h4", BIN_A, 21, 1, 0},
    {"Horizontal5 not from an h4", BIN_A, 22, 0, 0},
    {"Horizontal4 not from an h5", BIN_B, 21, 0, 0},
    {"Horizontal5 from an h5", BIN_B, 22, 1, 0},
    {"Diagonal5 from a d5", BIN_B, 24, 1, 0},
    {"Diagonal4 not from a d5", BIN_B, 23, 0, 0},
    {"ZwonksMade of two fives", BIN_B, 11, 6, 0},
    {"Diagonal4 from a d4", BIN_C, 23, 1, 0},
    {"Diagonal5 not from a d4", BIN_C, 24, 0, 0},
};

TEST_F(ZwonkResolution, ReportsProgressToTheMission)
{
    for (const ProgressCase &c : ProgressCases) {
        zwonkTestResetState();
        gameMode = GameMode::Mission;
        game.missionNumber = 1;
        game.chainMultiplier = 1;
        game.goalKind = c.goalKind;
        // Both targets lie above the largest progress in the table, 90, so no case reaches its
        // goal and the raw counts can be compared.
        game.target1 = 99;
        game.target2 = 999;
        resolvePass(c.rows);
        EXPECT_EQ(game.progress1, c.progress1) << c.name;
        EXPECT_EQ(game.progress2, c.progress2) << c.name;
    }
}

TEST_F(ZwonkResolution, BonusTilesRewardTheDropAllowance)
{
    // Five bonus tiles in one zwonk add a light.
    resetDropAllowance();
    const char *five[5] = {E, E, E, E, "BBBBB"};
    resolvePass(five);
    EXPECT_EQ(allowedMisses(), 4);

    // h4 + v3 crossing at (1,5): six cells, the shared one marked twice is
    // not counted, so the reward is for 5 (a light), not 6 (nothing).
    resetDropAllowance();
    // The row and the column cover 4 + 3 - 1 = 6 cells, and leaving out the corner with two marks
    // makes 5.
    const char *crossing[5] = {E, E, "B....", "B....", "BBBB."};
    resolvePass(crossing);
    EXPECT_EQ(allowedMisses(), 4);

    // Six distinct bonus tiles earn nothing.
    resetDropAllowance();
    // Two separate rows of three share no cell, so all six count. The allowance stays at its
    // starting value of 3, which shows that the reward is tied to the number and does not simply
    // grow with it.
    const char *six[5] = {E, E, E, "BBB..", "BBB.."};
    resolvePass(six);
    EXPECT_EQ(allowedMisses(), 3);
}

}  // namespace

// The scoring demonstration runs in the main menu after a game: a silent pass
// must neither count vanished tiles for the last mission nor reward bonus
// tiles, though it still removes them.
TEST_F(ZwonkResolution, SilentResolutionCountsNothingForTheMission)
{
    gameMode = GameMode::Mission;
    // With this goal a scored pass would add the five removed cells and move the progress from 4
    // to 9.
    game.goalKind = 15;   // let tiles vanish
    game.target1 = 99;
    game.progress1 = 4;
    resetDropAllowance();
    // Read after the reset and before the pass: five bonus tiles would raise this by one in a
    // scored pass, as the test above shows.
    const int misses = allowedMisses();
    const char *five[5] = {E, E, E, E, "BBBBB"};
    resolvePass(five, 1);
    EXPECT_EQ(binText(), "...../...../...../...../.....");
    EXPECT_EQ(game.progress1, 4);
    EXPECT_EQ(allowedMisses(), misses);
}
