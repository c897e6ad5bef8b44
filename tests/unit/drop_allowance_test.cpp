// The drop allowance: its lights, misses, the failure sequence, the bonus-tile
// rewards and the saved state.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "flow/saved_game.h"
#include "playfield/playfield.h"
#include "rules/zwonks.h"
#include "shell/assets.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

// One scratch file per test process: ctest runs the tests in parallel.
const std::string StateFileName = "test-output/allowance-" + std::to_string(getpid()) + ".sav";
const char *const StateFile = StateFileName.c_str();

struct AllowanceState {
    int allowedMisses;
    int missCount;
};

// Reads both fields through SaveState into a scratch file.
AllowanceState readState()
{
    savedGameFile = pack_fopen(StateFile, "w");
    saveDropAllowance();
    pack_fclose(savedGameFile);
    savedGameFile = pack_fopen(StateFile, "r");
    AllowanceState s;
    s.allowedMisses = pack_igetl(savedGameFile);
    s.missCount = pack_igetl(savedGameFile);
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;
    return s;
}

void writeState(AllowanceState s)
{
    savedGameFile = pack_fopen(StateFile, "w");
    pack_iputl(s.allowedMisses, savedGameFile);
    pack_iputl(s.missCount, savedGameFile);
    pack_fclose(savedGameFile);
    savedGameFile = pack_fopen(StateFile, "r");
    loadDropAllowance();
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;
}

// Which pattern fills a light: compares a row of its fill with both patterns
// at the light's pattern origin (5 pixels further per light). Returns 18, 19,
// 0 for a dark spot, -1 for anything else.
int lightPattern(int centreX, int light)
{
    BITMAP *bg = assets.BackgroundSurface;
    bool matches[2] = {true, true};
    bool lit = false;
    for (int dx = -12; dx <= 12; dx++) {
        for (int dy = -3; dy <= 3; dy++) {
            int x = centreX + dx, y = 550 + dy;
            int c = getpixel(bg, x, y);
            lit = lit || c != 0;
            for (int p = 0; p < 2; p++) {
                BITMAP *pat = pattern(18 + p);
                if (c != getpixel(pat, (x - 5 * light) & (pat->w - 1), y & (pat->h - 1)))
                    matches[p] = false;
            }
        }
    }
    if (!lit)
        return 0;
    if (matches[0] != matches[1])
        return matches[0] ? 18 : 19;
    return -1;
}

}  // namespace

class Allowance : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        mkdir("test-output", 0755);
        simSetTimeLimit(60000);
        resetDropAllowance();
    }
    void TearDown() override { remove(StateFile); }
};

TEST_F(Allowance, LightsSitCentredUnderTheLanesAndShowTheMisses)
{
    struct Case { int lights; int misses; int centres[5]; };
    const Case cases[] = {
        {1, 0, {263}},
        {2, 1, {231, 295}},
        {3, 0, {199, 263, 327}},
        {3, 1, {199, 263, 327}},
        {4, 2, {167, 231, 295, 359}},
        {5, 5, {135, 199, 263, 327, 391}},
    };
    for (const Case &c : cases) {
        writeState({c.lights, c.misses});
        drawDropAllowance();
        for (int i = 0; i < c.lights; i++)
            EXPECT_EQ(lightPattern(c.centres[i], i), i < c.misses ? 19 : 18)
                << c.lights << " lights, " << c.misses << " misses, light " << i;
        // Where a light of the five-light row would be but this row has none, all is dark.
        const int fiveRow[5] = {135, 199, 263, 327, 391};
        for (int x : fiveRow) {
            bool own = false;
            for (int i = 0; i < c.lights; i++)
                own = own || c.centres[i] == x;
            if (!own) {
                EXPECT_EQ(lightPattern(x, 0), 0) << c.lights << " lights, x " << x;
            }
        }
    }
    zwonkSaveBitmap("allowance-strip", assets.BackgroundSurface);
}

TEST_F(Allowance, FourthMissFlashesForTwoSecondsAndEmptiesTheAllowance)
{
    for (int i = 1; i <= 3; i++) {
        countMiss();
        EXPECT_EQ(allowedMisses(), 3);
        EXPECT_EQ(lightPattern(263 + 64 * (i - 1) - 64, i - 1), 19) << "miss " << i;
    }
    long start = simNow;
    int presented = simPresentCount;
    EXPECT_EQ(countMiss(), 0);
    EXPECT_GE(simNow - start, 2000);
    EXPECT_LE(simNow - start, 2040);
    EXPECT_EQ(allowedMisses(), 0);
    // The play field goes on being shown while the lights flash.
    EXPECT_GE(simPresentCount - presented, 38);
    // The lights keep their last flashing picture, drawn in the red shades.
    for (int x : {199, 263, 327}) {
        int c = getpixel(assets.BackgroundSurface, x, 550);
        EXPECT_TRUE(c >= 210 && c <= 212) << "x " << x << " colour " << c;
    }
}

// A tile missed during the failure sequence runs a sequence of its own from
// inside it; the outer one then ends, as its timer has already run out.
TEST_F(Allowance, MissDuringTheFailureSequenceStartsItAgain)
{
    static long missAt;
    static int nested;
    for (int i = 0; i < 3; i++)
        countMiss();
    missAt = simNow + 500;
    nested = 0;
    simSetTickHook([] {
        if (simNow == missAt) {
            missAt = -1;
            nested = countMiss() == 0 ? 1 : -1;
        }
    });
    long start = simNow;
    EXPECT_EQ(countMiss(), 0);
    simSetTickHook(nullptr);
    EXPECT_EQ(nested, 1);
    EXPECT_GE(simNow - start, 2500);
    EXPECT_LE(simNow - start, 2560);
    EXPECT_EQ(allowedMisses(), 0);
}

TEST_F(Allowance, BonusTileRewards)
{
    // spent: one more miss than allowed has been counted before the reward.
    struct Case { int lights; int misses; bool spent; int bonusTiles; int wantLights; int wantMisses; };
    const Case cases[] = {
        {3, 3, false, 4, 3, 0},   // four bonus tiles forgive every miss
        {3, 2, false, 3, 3, 1},   // three forgive one
        {3, 0, false, 3, 3, 0},
        {3, 1, false, 5, 4, 0},   // five add a light and forgive
        {5, 2, false, 5, 5, 2},   // but never beyond five lights
        {4, 2, false, 1, 4, 2},
        {4, 2, false, 2, 4, 2},
        {4, 2, false, 6, 4, 2},
        {4, 2, false, 9, 4, 2},
        // Once the allowance is spent the game is lost: no reward revives it.
        {3, 3, true, 5, 0, 4},
        {3, 3, true, 4, 0, 4},
        {3, 3, true, 3, 0, 4},
        {4, 4, true, 5, 0, 5},
    };
    for (const Case &c : cases) {
        writeState({c.lights, c.misses});
        if (c.spent)
            countMiss();
        rewardBonusTiles(c.bonusTiles);
        AllowanceState s = readState();
        EXPECT_EQ(s.allowedMisses, c.wantLights) << c.lights << "/" << c.misses << " k " << c.bonusTiles;
        EXPECT_EQ(s.missCount, c.wantMisses) << c.lights << "/" << c.misses << " k " << c.bonusTiles;
    }
}

// Three bonus tiles with nothing to forgive leave the strip untouched; every
// other reward redraws it.
TEST_F(Allowance, RewardWithNothingToForgiveDoesNotRedraw)
{
    rectfill(assets.BackgroundSurface, 104, 540, 416, 559, 77);
    EXPECT_EQ(rewardBonusTiles(3), 0);
    EXPECT_EQ(getpixel(assets.BackgroundSurface, 110, 545), 77);
    rewardBonusTiles(1);
    EXPECT_EQ(getpixel(assets.BackgroundSurface, 110, 545), 0);
    EXPECT_EQ(lightPattern(199, 0), 18);
}

// A zwonk of five bonus tiles that lands in the frame after the lights have
// flashed, before the end-of-game check has seen the empty allowance, leaves
// the game lost and the flashing picture in place.
TEST_F(Allowance, RewardAfterTheFailureDoesNotReviveTheGame)
{
    for (int i = 0; i < 4; i++)
        countMiss();
    ASSERT_EQ(allowedMisses(), 0);
    int flashed = getpixel(assets.BackgroundSurface, 263, 550);
    EXPECT_EQ(rewardBonusTiles(5), 0);
    EXPECT_EQ(allowedMisses(), 0);
    EXPECT_EQ(getpixel(assets.BackgroundSurface, 263, 550), flashed);
    EXPECT_TRUE(flashed >= 210 && flashed <= 212) << flashed;
}

TEST_F(Allowance, SaveAndLoadRestoreBothFieldsExactly)
{
    rewardBonusTiles(5);
    countMiss();
    countMiss();
    savedGameFile = pack_fopen(StateFile, "w");
    saveDropAllowance();
    pack_fclose(savedGameFile);

    resetDropAllowance();
    savedGameFile = pack_fopen(StateFile, "r");
    EXPECT_EQ(loadDropAllowance(), 0);
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;

    AllowanceState s = readState();
    EXPECT_EQ(s.allowedMisses, 4);
    EXPECT_EQ(s.missCount, 2);
    // Four bytes each, little-endian: 4, then 2.
    FILE *f = fopen(StateFile, "rb");
    unsigned char bytes[9] = {0};
    EXPECT_EQ(fread(bytes, 1, 9, f), 8u);
    fclose(f);
    const unsigned char want[8] = {4, 0, 0, 0, 2, 0, 0, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(bytes[i], want[i]) << "byte " << i;
    // The restored game redraws the strip from the loaded state.
    drawDropAllowance();
    EXPECT_EQ(lightPattern(167, 0), 19);
    EXPECT_EQ(lightPattern(231, 1), 19);
    EXPECT_EQ(lightPattern(295, 2), 18);
    EXPECT_EQ(lightPattern(359, 3), 18);
}

// A damaged saved game cannot put an impossible allowance into play: the
// lights stay within 0 to 5 and the misses within the lights (a huge count
// of lights would stall every redraw, a negative one never end the game).
TEST_F(Allowance, LoadedStateIsBroughtIntoRange)
{
    struct Case { AllowanceState stored; AllowanceState loaded; };
    const Case cases[] = {
        {{4, 2}, {4, 2}},
        {{5, 5}, {5, 5}},
        {{-5, 2}, {0, 0}},
        {{-1, -1}, {0, 0}},   // a file cut short reads -1
        {{1000000000, 3}, {5, 3}},
        {{4, 9}, {4, 4}},
        {{3, -2}, {3, 0}},
    };
    for (const Case &c : cases) {
        writeState(c.stored);
        AllowanceState s = readState();
        EXPECT_EQ(s.allowedMisses, c.loaded.allowedMisses) << c.stored.allowedMisses << "/" << c.stored.missCount;
        EXPECT_EQ(s.missCount, c.loaded.missCount) << c.stored.allowedMisses << "/" << c.stored.missCount;
        EXPECT_EQ(allowedMisses(), c.loaded.allowedMisses);
    }
}

// With no saved-game file open, saving and loading leave everything alone.
TEST_F(Allowance, SaveAndLoadWithoutAnOpenFileDoNothing)
{
    countMiss();
    savedGameFile = nullptr;
    EXPECT_EQ(saveDropAllowance(), 0);
    EXPECT_EQ(loadDropAllowance(), 0);
    AllowanceState s = readState();
    EXPECT_EQ(s.allowedMisses, 3);
    EXPECT_EQ(s.missCount, 1);
}
