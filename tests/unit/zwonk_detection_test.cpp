// Zwonk detection: one table of bins and the zwonks each must yield, in the
// order they are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "support/zwonk_bins.h"

namespace {

constexpr Direction H = Direction::Horizontal, V = Direction::Vertical, DR = Direction::DownRight, DL = Direction::DownLeft;

struct Expected {
    int row, column, length;
    Direction direction;
};

struct Case {
    const char *name;
    const char *rows[5];   // notation of support/zwonk_bins.h
    std::vector<Expected> zwonks;
};

const char *const E = ".....";

const Case Cases[] = {
    // Rows.
    {"five in a row: one zwonk, starts 2 and 3 not tried", {E, E, E, E, "aaaaa"}, {{5, 1, 5, H}}},
    {"XXJYY: the middle joker serves both sides", {E, E, E, E, "aaJbb"}, {{5, 1, 3, H}, {5, 3, 3, H}}},
    {"YXJXX: four, then three through the exception", {E, E, E, E, "baJaa"}, {{5, 2, 4, H}, {5, 3, 3, H}}},
    {"XXJXY: L4 equals L1, no second zwonk", {E, E, E, E, "aaJab"}, {{5, 1, 4, H}}},
    {"JXYYY: joker start fails, column 2 skipped", {E, E, E, E, "Jabbb"}, {{5, 3, 3, H}}},
    {"JXXXX: five from the joker", {E, E, E, E, "Jaaaa"}, {{5, 1, 5, H}}},
    {"joker first, run of three", {E, E, E, E, "Jaabc"}, {{5, 1, 3, H}}},
    {"joker second continues the first tile", {E, E, E, E, "aJabc"}, {{5, 1, 3, H}}},
    // By hand: start 1 (b) stops at column 3, the next start is column 2, the
    // joker, which takes the colour a of column 3 and runs to column 5.
    {"joker second starts a run after a failed start", {E, E, E, E, "bJaaa"}, {{5, 2, 4, H}}},
    // By hand: starts 1 and 2 fail; start 3 is the joker with c c after it;
    // the exception then asks for start 4, which is beyond 3.
    {"joker third, only the right side", {E, E, E, E, "abJcc"}, {{5, 3, 3, H}}},
    {"joker fourth ends a run of four", {E, E, E, E, "aaaJb"}, {{5, 1, 4, H}}},
    {"joker fourth after a failed start", {E, E, E, E, "baaJa"}, {{5, 2, 4, H}}},
    {"joker fifth ends a run of five", {E, E, E, E, "aaaaJ"}, {{5, 1, 5, H}}},
    {"joker fifth after two failed starts", {E, E, E, E, "bcaaJ"}, {{5, 3, 3, H}}},
    {"no run of three around a joker", {E, E, E, E, "abcJd"}, {}},
    {"XXJXX: one five, L4 equals L1", {E, E, E, E, "aaJaa"}, {{5, 1, 5, H}}},
    // By hand: after a a J the exception tries start 2 (a J b: two cells) and
    // then start 3 (J b c: two cells); neither is a zwonk.
    {"exception taken, both later starts fail", {E, E, E, E, "aaJbc"}, {{5, 1, 3, H}}},
    // By hand: start 2 gives a J a (b stops it); the exception tries start 3,
    // J a b, which is two cells.
    {"exception after a three at column 2", {E, E, E, E, "baJab"}, {{5, 2, 3, H}}},
    {"exception with the same colour on both sides of a failed start", {E, E, E, E, "abJbb"},
     {{5, 2, 4, H}, {5, 3, 3, H}}},
    {"joker beside a reserved cell starts nothing", {E, E, E, E, "JRaaa"}, {{5, 3, 3, H}}},
    // By hand: a a J stops at the reserved cell; the exception holds (990 is
    // not a); start 2 is a J R, start 3 is J R: nothing more.
    {"reserved cell after a middle joker", {E, E, E, E, "aaJRb"}, {{5, 1, 3, H}}},
    {"joker followed by an empty cell", {E, E, E, E, "J.aaa"}, {{5, 3, 3, H}}},
    {"marked cell before a joker: the joker starts", {E, E, E, E, "MJaaa"}, {{5, 2, 4, H}}},
    {"marked cell breaks a run", {E, E, E, E, "aMaaa"}, {{5, 3, 3, H}}},
    {"twice-marked cells are no tiles", {E, E, E, E, "WWWaa"}, {}},
    {"reserved cells never match each other", {E, E, E, E, "RRRRR"}, {}},
    {"bonus tiles match each other", {E, E, E, E, "BBB.."}, {{5, 1, 3, H}}},
    {"joker with bonus tiles", {E, E, E, E, "JBBa."}, {{5, 1, 3, H}}},
    {"rows in order, top first", {E, "aaa..", E, "bbb..", E}, {{2, 1, 3, H}, {4, 1, 3, H}}},
    // Columns: the same rules with rows in place of columns.
    {"column YXJXX: the exception tests the column's rows", {"b....", "a....", "J....", "a....", "a...."},
     {{2, 1, 4, V}, {3, 1, 3, V}}},
    {"column XXJXY: no second zwonk", {".a...", ".a...", ".J...", ".a...", ".b..."}, {{1, 2, 4, V}}},
    {"column joker first", {"..J..", "..a..", "..a..", "..a..", "..a.."}, {{1, 3, 5, V}}},
    {"column joker second", {"...b.", "...J.", "...a.", "...a.", "...a."}, {{2, 4, 4, V}}},
    {"column joker fourth", {"....a", "....a", "....a", "....J", "....b"}, {{1, 5, 4, V}}},
    {"column joker fifth", {"b....", "c....", "a....", "a....", "J...."}, {{3, 1, 3, V}}},
    {"column XXJYY", {"..a..", "..a..", "..J..", "..b..", "..b.."}, {{1, 3, 3, V}, {3, 3, 3, V}}},
    {"half-filled column matches only its filled part", {E, E, "a....", "a....", "a...."}, {{3, 1, 3, V}}},
    // The ten diagonals, each alone, normal start and joker start.
    {"diagonal 1 three (1,3) down-right", {E, E, "a....", ".a...", "..a.."}, {{3, 1, 3, DR}}},
    {"diagonal 1 three from a joker", {E, E, "J....", ".a...", "..a.."}, {{3, 1, 3, DR}}},
    {"diagonal 2 four (1,2) down-right", {E, "a....", ".a...", "..a..", "...a."}, {{2, 1, 4, DR}}},
    {"diagonal 2 four from a joker", {E, "J....", ".a...", "..a..", "...a."}, {{2, 1, 4, DR}}},
    {"four-check JXXY is a three", {E, "J....", ".a...", "..a..", "...b."}, {{2, 1, 3, DR}}},
    {"four-check failure falls back to a three from C2", {E, "b....", ".a...", "..a..", "...a."}, {{3, 2, 3, DR}}},
    {"four-check with a joker in the middle", {E, "a....", ".J...", "..a..", "...a."}, {{2, 1, 4, DR}}},
    {"diagonal 3 five, main down-right", {"a....", ".a...", "..a..", "...a.", "....a"}, {{1, 1, 5, DR}}},
    {"diagonal 3 five from a joker", {"J....", ".a...", "..a..", "...a.", "....a"}, {{1, 1, 5, DR}}},
    {"five-check from a joker, four long", {"J....", ".a...", "..a..", "...a.", "....b"}, {{1, 1, 4, DR}}},
    {"five-check from a joker, three long", {"J....", ".a...", "..a..", "...b.", "....b"}, {{1, 1, 3, DR}}},
    {"diagonal 4 four (5,2) down-left", {E, "....a", "...a.", "..a..", ".a..."}, {{2, 5, 4, DL}}},
    {"diagonal 4 four from a joker", {E, "....J", "...a.", "..a..", ".a..."}, {{2, 5, 4, DL}}},
    {"diagonal 5 four (2,1) down-right", {".a...", "..a..", "...a.", "....a", E}, {{1, 2, 4, DR}}},
    {"diagonal 5 four from a joker", {".J...", "..a..", "...a.", "....a", E}, {{1, 2, 4, DR}}},
    {"diagonal 6 three (3,1) down-right", {"..a..", "...a.", "....a", E, E}, {{1, 3, 3, DR}}},
    {"diagonal 6 three from a joker", {"..J..", "...a.", "....a", E, E}, {{1, 3, 3, DR}}},
    {"diagonal 7 three (5,3) down-left", {E, E, "....a", "...a.", "..a.."}, {{3, 5, 3, DL}}},
    {"diagonal 7 three from a joker", {E, E, "....J", "...a.", "..a.."}, {{3, 5, 3, DL}}},
    {"diagonal 8 five, main down-left", {"....a", "...a.", "..a..", ".a...", "a...."}, {{1, 5, 5, DL}}},
    {"diagonal 8 five from a joker", {"....J", "...a.", "..a..", ".a...", "a...."}, {{1, 5, 5, DL}}},
    {"diagonal 9 four (4,1) down-left", {"...a.", "..a..", ".a...", "a....", E}, {{1, 4, 4, DL}}},
    {"diagonal 9 four from a joker", {"...J.", "..a..", ".a...", "a....", E}, {{1, 4, 4, DL}}},
    {"diagonal 10 three (3,1) down-left", {"..a..", ".a...", "a....", E, E}, {{1, 3, 3, DL}}},
    {"diagonal 10 three from a joker", {"..J..", ".a...", "a....", E, E}, {{1, 3, 3, DL}}},
    {"three-check with a joker in the middle", {E, E, "a....", ".J...", "..a.."}, {{3, 1, 3, DR}}},
    {"five-check, joker second, four long", {"a....", ".J...", "..a..", "...a.", "....b"}, {{1, 1, 4, DR}}},
    // By hand: the joker at (1,1) takes b, which (3,3) does not equal; the
    // four-check from (2,2) fails on b a; the three-check from (3,3) finds a a a.
    {"five-check from a joker fails, three from (3,3)", {"J....", ".b...", "..a..", "...a.", "....a"},
     {{3, 3, 3, DR}}},
    {"joker then reserved on a diagonal, no fallback zwonk", {E, "J....", ".R...", "..a..", "...a."}, {}},
    {"three-check does not extend past its three cells", {E, E, "a....", ".a...", "..b.."}, {}},
    // The centre rule of both five-checks.
    {"main diagonal XXJYY: three at (1,1) and at (3,3)", {"a....", ".a...", "..J..", "...b.", "....b"},
     {{1, 1, 3, DR}, {3, 3, 3, DR}}},
    {"main diagonal XXJXY: four, no centre check", {"a....", ".a...", "..J..", "...a.", "....b"}, {{1, 1, 4, DR}}},
    {"centre check that finds nothing", {"a....", ".a...", "..J..", "...b.", "....c"}, {{1, 1, 3, DR}}},
    {"other diagonal XXJYY: three at (5,1) and at (3,3)", {"....a", "...a.", "..J..", ".b...", "b...."},
     {{1, 5, 3, DL}, {3, 3, 3, DL}}},
    {"other diagonal XXJXY: four only", {"....a", "...a.", "..J..", ".a...", "b...."}, {{1, 5, 4, DL}}},
    // A centre joker inside a five: the centre rule compares the fourth cell,
    // (4,4) down-right and (2,4) down-left, with the first, and both hold a;
    // the cell off the diagonal that would match instead is empty.
    {"main diagonal XXJXX: five, no centre check", {"a....", ".a...", "..J..", "...a.", "....a"}, {{1, 1, 5, DR}}},
    {"other diagonal XXJXX: five, no centre check", {"....a", "...a.", "..J..", ".a...", "a...."}, {{1, 5, 5, DL}}},
    // By hand: (1,1) fails, the four-check from (2,2) finds a a a and c ends
    // it; the diagonal stops there.
    {"main diagonal fails at (1,1), three from (2,2) stops it", {"b....", ".a...", "..a..", "...a.", "....c"},
     {{2, 2, 3, DR}}},
    {"main diagonal fails at (1,1), four from (2,2)", {"b....", ".a...", "..a..", "...a.", "....a"}, {{2, 2, 4, DR}}},
    {"main diagonal fails twice, three from (3,3)", {"b....", ".c...", "..a..", "...a.", "....a"}, {{3, 3, 3, DR}}},
    // Crossing zwonks. By hand: row 5, column 3 and the diagonal from (1,3)
    // all hold (3,5); the other main diagonal fails at (5,1) and (4,2) and
    // its three-check from (3,3) finds (3,3) (2,4) (1,5).
    {"crossing zwonks share cells, each recorded", {E, E, "a.a..", ".aa..", "aaa.."},
     {{5, 1, 3, H}, {3, 3, 3, V}, {3, 1, 3, DR}, {3, 3, 3, DL}}},
    {"row and column share a corner", {E, E, "a....", "a....", "aaab."}, {{5, 1, 3, H}, {3, 1, 3, V}}},
    // Every line of a bin of one colour: the rows top first, the columns left
    // first, then the ten diagonals in the order of their table.
    {"bin of one colour: every line in scan order", {"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"},
     {{1, 1, 5, H}, {2, 1, 5, H}, {3, 1, 5, H}, {4, 1, 5, H}, {5, 1, 5, H},
      {1, 1, 5, V}, {1, 2, 5, V}, {1, 3, 5, V}, {1, 4, 5, V}, {1, 5, 5, V},
      {3, 1, 3, DR}, {2, 1, 4, DR}, {1, 1, 5, DR}, {2, 5, 4, DL}, {1, 2, 4, DR},
      {1, 3, 3, DR}, {3, 5, 3, DL}, {1, 5, 5, DL}, {1, 4, 4, DL}, {1, 3, 3, DL}}},
    {"full bin without a zwonk", {"abcde", "cdeab", "eabcd", "bcdea", "deabc"}, {}},
    {"empty bin", {E, E, E, E, E}, {}},
};

std::string describe(const std::vector<Expected> &list)
{
    std::string s;
    for (const Expected &e : list)
        s += "(" + std::to_string(e.row) + "," + std::to_string(e.column) + "," + std::to_string(e.length) + "," +
             std::to_string((int)e.direction) + ")";
    return s;
}

TEST(ZwonkDetection, TableOfBins)
{
    for (const Case &c : Cases) {
        loadBin(c.rows);
        int32_t before[BIN_SIZE][BIN_SIZE];
        memcpy(before, BinGrid, sizeof before);
        matchList.count = 0;
        game.matchesFound = 0;
        detectZwonks();

        std::vector<Expected> got;
        for (int i = 0; i < matchList.count; i++) {
            const ZwonkMatch &m = matchList.entries[i];
            got.push_back({m.matchRow, m.matchColumn, m.matchLength, m.matchDirection});
        }
        EXPECT_EQ(describe(got), describe(c.zwonks)) << c.name;
        EXPECT_EQ(game.matchesFound, (int)c.zwonks.size()) << c.name;
        EXPECT_EQ(memcmp(before, BinGrid, sizeof before), 0) << c.name << ": detection changed the bin";
    }
}

// The caller resolves after every pass; an unresolved bin records the same
// zwonks again, after the ones already in the list.
TEST(ZwonkDetection, SecondPassRecordsTheSameAgain)
{
    const char *rows[5] = {E, E, "a....", "a....", "aaab."};
    loadBin(rows);
    matchList.count = 0;
    game.matchesFound = 0;
    detectZwonks();
    detectZwonks();
    ASSERT_EQ(matchList.count, 4);
    EXPECT_EQ(game.matchesFound, 4);
    EXPECT_EQ(memcmp(&matchList.entries[0], &matchList.entries[2], 2 * sizeof(ZwonkMatch)), 0);
}

TEST(ZwonkDetection, RecordStopsAtCapacity)
{
    matchList.count = 0;
    for (int i = 0; i < MATCH_CAPACITY + 5; i++)
        recordZwonk(5, 1, 3, Direction::Horizontal);
    EXPECT_EQ(matchList.count, MATCH_CAPACITY);
    matchList.count = 0;
}

TEST(ZwonkDetection, KindTable)
{
    EXPECT_EQ(zwonkKind(Direction::Horizontal, 3), 1);
    EXPECT_EQ(zwonkKind(Direction::Vertical, 5), 6);
    EXPECT_EQ(zwonkKind(Direction::DownRight, 4), 8);
    EXPECT_EQ(zwonkKind(Direction::DownLeft, 5), 9);
    for (int k = 1; k <= 9; k++)
        EXPECT_EQ(ZwonkKinds[k].weight, zwonkKindLength(k) - 2) << k;
}

}  // namespace
