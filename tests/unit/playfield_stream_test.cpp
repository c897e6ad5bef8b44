// The tile stream: the deck, the pace of dealing, lanes and colours, jokers,
// the jumps down the ramp and the operations of the mission end.
#include <gtest/gtest.h>

#include <algorithm>
#include <allegro.h>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/timers.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/playfield_test_art.h"

// Shared helpers for driving the tile stream without waiting for real time. deal() makes a tile
// due and leaves the step timer at 0, so dealing can be checked apart from movement. pass() sets
// the timer past its limit, so ramp tiles turn and jump. The stream, ramp, joker and paddle are
// globals, so SetUp resets them, and tests that loop over several cases reset what their next case
// depends on.
class TileStreamTest : public ::testing::Test {
protected:
    // The fixed seed makes the random draws repeat on each run. Tests that compare individual
    // draws seed again themselves.
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        TileStream = TileStreamRecord();   // as at program start
        srand(1);
    }
    // TearDown also runs after a failed ASSERT, so test art put in by useTestArt() does not reach
    // the next test.
    void TearDown() override { restoreArt(); }

    void startMission(int number, int tiles, int colours) { startTestMission(number, tiles, colours); }
    void startEndless(GameMode mode)
    {
        // Mode and mission number are set before startTileStream(), so the new stream starts with
        // the right mode in place.
        gameMode = mode;
        game.missionNumber = 1;
        startTileStream();
    }
    // Deals one tile without a movement pass; returns its slot, or -1.
    int deal()
    {
        // The slot is read before the call because a deal moves spawnCursor on by 10.
        int slot = TileStream.spawnCursor;
        // 1000 steps is far beyond the intervals used here, so a tile is due unless the supply is
        // empty. The value also serves as a marker: a deal changes stepsSinceSpawn, so finding it
        // still at 1000 means that nothing was dealt.
        int before = TileStream.stepsSinceSpawn = 1000;
        stepTimer = 0;
        stepTileStream();
        return TileStream.stepsSinceSpawn != before ? slot : -1;
    }
    // Deals one tile that must come: returns its slot record; a pass that
    // deals nothing fails the test and yields an empty record.
    const RampSlot &dealt()
    {
        // Static, so the returned reference stays valid after the call. ADD_FAILURE is used below
        // because the ASSERT macros need a function returning void.
        static const RampSlot nothing = {0, 0, 0, 0};
        int slot = deal();
        if (slot < 0) {
            ADD_FAILURE() << "no tile was dealt";
            return nothing;
        }
        // This refers to the live slot, not a copy: a later pass or deal can change what the
        // caller sees through it.
        return rampSlots[slot];
    }
    int pass(int op = STREAM_STEP)
    {
        // A pass needs the timer above 60, so 61 is the smallest value that lets one run.
        stepTimer = 61;
        return tileStream(op);
    }
    // Colour of the tiles-left digits in the overlay region the frame shows.
    int counterColour()
    {
        // Scans row by row and returns the first pixel that is not 0, so it assumes the digits are
        // drawn in one colour. A result of 0 means no digits were found.
        for (int y = 105; y < 120; y++)
            for (int x = 480; x < 520; x++)
                if (getpixel(assets.OverlaySurface, x, y) != 0)
                    return getpixel(assets.OverlaySurface, x, y);
        return 0;
    }
};

TEST_F(TileStreamTest, MissionDeckHoldsEveryColourEquallyAndIsDealtFromTheTop)
{
    // The value of per is tiles / colours in whole numbers, plus 1. For 37 tiles in 5 colours that
    // is 7 + 1 = 8, a deck of 40, so the deck is larger than the supply and still holds equal
    // shares.
    struct Case { int tiles, colours, per; };
    const Case cases[] = {{10, 3, 4}, {37, 5, 8}, {100, 7, 15}, {1, 1, 2}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.tiles << " tiles, " << k.colours << " colours");
        TileStream = TileStreamRecord();
        startMission(10, k.tiles, k.colours);   // a bonus mission: no joker replaces a deck tile
        int total = k.per * k.colours;
        std::vector<int> perColour(k.colours + 1);
        for (int i = 0; i < total; i++) {
            int code = TileStream.TileDeck[i];
            ASSERT_GE(code, 1);
            ASSERT_LE(code, k.colours);
            perColour[code]++;
        }
        for (int c = 1; c <= k.colours; c++)
            EXPECT_EQ(perColour[c], k.per);
        // A 0 entry follows the last filled one: index 12 for 10 tiles in 3 colours.
        EXPECT_EQ(TileStream.TileDeck[total], 0);
        EXPECT_EQ(TileStream.supplyCount, k.tiles);
        EXPECT_FLOAT_EQ(TileStream.spawnInterval, 35.0f);

        // Dealing starts at index tiles - 1 and works down to 0, so the surplus entries above the
        // supply are not dealt. With 10 tiles, indexes 9 to 0 are used and 10 and 11 stay behind.
        for (int i = 0; i < k.tiles; i++) {
            // Slots are reused after 21 deals, so in the longer cases a new tile overwrites an
            // older one. That is why the slot is checked straight after its deal.
            int slot = deal();
            ASSERT_GE(slot, 0);
            EXPECT_EQ(rampSlots[slot].code, TileStream.TileDeck[k.tiles - 1 - i]);
            EXPECT_EQ(rampSlots[slot].pos, 1);
        }
        EXPECT_EQ(TileStream.supplyCount, 0);
        // The interval falls from 35 to 15 over the supply whatever its size, so a short mission
        // speeds up more per tile. The tolerance allows for rounding in the repeated float steps.
        EXPECT_NEAR(TileStream.spawnInterval, 15.0f, 1e-4);
        EXPECT_EQ(deal(), -1) << "the supply is exhausted";
        clearTileStream();
    }
}

TEST_F(TileStreamTest, TilesLeftCounterHighlightsFromFive)
{
    startMission(10, 10, 3);
    EXPECT_EQ(counterColour(), 2);
    // The boundary lies between 6 left, still colour 2, and 5 left, colour 12. The loop goes on to
    // 0 to show that the highlight stays.
    for (int left = 9; left >= 0; left--) {
        deal();
        EXPECT_EQ(counterColour(), left <= 5 ? 12 : 2) << left << " left";
    }
    // The endless modes never highlight.
    startEndless(GameMode::Zwonker);
    // In the endless modes supplyCount counts dealt tiles upwards, so it stands at 3 here. A
    // mission would highlight at that number, which makes this a real test of the mode.
    for (int i = 0; i < 3; i++)
        deal();
    EXPECT_EQ(counterColour(), 2);
}

TEST_F(TileStreamTest, RampDrainsOnceTheLastMissionTileHasGone)
{
    startMission(10, 10, 3);
    for (int i = 0; i < 10; i++) {
        deal();
        pass();
        EXPECT_FALSE(rampDrained);
    }
    // The limit of 200 passes ends the loop if the ramp never drains, so the test fails instead of
    // hanging.
    int passes = 0;
    while (!rampDrained && passes < 200) {
        // Slot use is noted before the pass. The pass that takes the last tile off still found
        // one, so rampDrained must stay clear until the following pass finds nothing.
        bool inUse = false;
        for (const RampSlot &s : rampSlots)
            inUse |= s.pos != 0;
        pass();
        passes++;
        EXPECT_EQ(rampDrained != 0, !inUse) << "drained once a pass finds no tile";
    }
    EXPECT_TRUE(rampDrained);
    for (const RampSlot &s : rampSlots)
        EXPECT_EQ(s.pos, 0);
    // Not in the endless modes.
    startEndless(GameMode::Maniac);
    // An endless game starts with supplyCount at 0, which must not be taken for a supply that has
    // run out.
    pass();
    EXPECT_FALSE(rampDrained);
}

TEST_F(TileStreamTest, NewSupplyIsNotDrainedBeforeItsFirstPass)
{
    const GameMode modes[] = {GameMode::Mission, GameMode::Zwonker, GameMode::Maniac};
    for (GameMode mode : modes) {
        rampDrained = 1;   // the last game ended with an empty ramp
        resetPlayField();
        if (mode == GameMode::Mission)
            startMission(1, 20, 3);
        else
            startEndless(mode);
        // No pass has run yet, so the stale flag must have been cleared by the reset or the start.
        // Otherwise a new game would begin with its ramp already counted as drained.
        EXPECT_FALSE(rampDrained) << "mode " << mode;
    }
}

TEST_F(TileStreamTest, ZwonkerIntervalSwingsWithAShrinkingMargin)
{
    // Segments of the interval after each dealt tile, from a fresh start.
    struct Segment { int from, to; float margin; };
    // The interval starts at 40, so the first deal gives 39. The margin changes at the low turning
    // points: 2.5 holds through the climb to 28, then it becomes 2.0 at the next low of 14 and 1.5
    // at 13.
    const Segment swing[] = {{39, 14, 2.5f}, {15, 28, 2.5f}, {27, 14, 2.0f}, {15, 28, 2.0f}, {27, 13, 1.5f}};
    startEndless(GameMode::Zwonker);
    for (const Segment &s : swing) {
        int step = s.from < s.to ? 1 : -1;
        // Ending at to + step includes the last value in both directions. The first segment, 39
        // down to 14, therefore takes 26 deals.
        for (int v = s.from; v != s.to + step; v += step) {
            deal();
            ASSERT_FLOAT_EQ(TileStream.spawnInterval, (float)v);
        }
        EXPECT_FLOAT_EQ(TileStream.intervalMargin, s.margin) << "after the segment to " << s.to;
    }
}

TEST_F(TileStreamTest, EndlessModesAddColours)
{
    struct Case { GameMode mode; int every; };
    const Case cases[] = {{GameMode::Zwonker, 40}, {GameMode::Maniac, 30}};
    for (const Case &k : cases) {
        startEndless(k.mode);
        // Both modes reach the limit of 11 within 400 tiles: Zwonker at 3 + 320 / 40 and Maniac at
        // 3 + 240 / 30. The remaining deals show that the count stops there.
        for (int n = 1; n <= 400; n++) {
            int slot = deal();
            ASSERT_EQ(slot, ((n - 1) % 21) * 10) << "dealt slots 0, 10, ..., 200 in turn";
            ASSERT_EQ(TileStream.supplyCount, n);
            ASSERT_EQ(TileStream.colourCount, std::min(3 + n / k.every, 11)) << "mode " << k.mode << " tile " << n;
            int code = rampSlots[slot].code;
            if (code != TILE_JOKER) {
                ASSERT_GE(code, 1);
                ASSERT_LE(code, TileStream.colourCount);
            }
            // Marking the joker as gone lets another be dealt later, so the joker branch keeps
            // being exercised.
            JokerState = JOKER_NONE;
        }
        clearTileStream();
    }
}

TEST_F(TileStreamTest, ManiacAnnouncesEveryAddedColourUntilEleven)
{
    struct Case { GameMode mode; int tiles, levelAfter; };
    // Maniac: a colour every 30 tiles from 3 to 11 (tile 240), each announced;
    // Zwonker gains colours silently (the field is its property).
    const Case cases[] = {{GameMode::Maniac, 29, 0}, {GameMode::Maniac, 30, 1}, {GameMode::Maniac, 239, 7}, {GameMode::Maniac, 240, 8}, {GameMode::Maniac, 400, 8},
                          {GameMode::Zwonker, 400, 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " tiles " << k.tiles);
        TileStream = TileStreamRecord();
        startEndless(k.mode);
        // Starting from 0 makes the final level equal the number of announced colours. At tile
        // 239, 239 / 30 gives 7, and tile 240 brings the eighth.
        colourLevel() = 0;
        for (int n = 0; n < k.tiles; n++) {
            deal();
            JokerState = JOKER_NONE;
        }
        EXPECT_EQ(colourLevel(), k.levelAfter);
        clearTileStream();
    }
}

TEST_F(TileStreamTest, WhenATileIsDealt)
{
    struct Case { GameMode mode; int op, steps, supply; bool dealt; };
    const Case cases[] = {
        {GameMode::Mission, STREAM_STEP, 35, 5, false},   // the interval must be passed, not reached
        {GameMode::Mission, STREAM_STEP, 36, 5, true},
        {GameMode::Mission, STREAM_STEP, 1000, 0, false},   // the supply is exhausted
        {GameMode::Mission, STREAM_REDRAW, 1000, 5, false},
        {GameMode::Mission, STREAM_REMOVE_ONE, 1000, 5, false},
        {GameMode::Zwonker, STREAM_STEP, 40, 0, false},
        {GameMode::Zwonker, STREAM_STEP, 41, 0, true},
        // The endless modes deal whatever the operation.
        {GameMode::Zwonker, STREAM_REDRAW, 1000, 0, true},
        {GameMode::Maniac, STREAM_REMOVE_ONE, 1000, 0, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " op " << k.op << " steps " << k.steps);
        zwonkTestResetState();
        TileStream = TileStreamRecord();
        if (k.mode == GameMode::Mission)
            startMission(1, 5, 3);
        else
            startEndless(k.mode);
        TileStream.supplyCount = k.supply;
        TileStream.stepsSinceSpawn = k.steps;
        rampSlots[100] = RampSlot{1, 3, 2, 50};   // the tile RemoveOne takes off
        // With the timer at 0 a step or redraw does not move the ramp, so what is seen here is the
        // decision to deal, which does not wait for the timer.
        stepTimer = 0;
        tileStream(k.op);
        // A mission counts its remaining tiles down, while the endless modes count dealt tiles up.
        int change = k.mode == GameMode::Mission ? -1 : 1;
        EXPECT_EQ(TileStream.supplyCount, k.supply + (k.dealt ? change : 0));
        EXPECT_EQ(rampSlots[0].pos != 0, k.dealt);
        EXPECT_EQ(TileStream.spawnCursor, k.dealt ? 10 : 0);
    }
}

// The draws of one dealt tile in the order the stream makes them: frame, lane
// (up to three tries against the last lane), the joker chance, and in the
// endless modes the colour (up to three tries against the last colour).
struct ExpectedDeal {
    int frame, lane, code, jokerState, nextRand;
};

// Models one deal with the same rand() calls in the same order. A changed, added or dropped draw
// in the stream shifts the later ones, so the stream and this function must be changed together.
static ExpectedDeal expectedDeal(GameMode mode, int mission, int lastLane, int lastCode, int jokerState, int colours,
                                 int deckCode)
{
    ExpectedDeal d;
    d.frame = rand() % 5 + 1;
    d.lane = rand() % 5 + 1;
    // The first draw counts as try 1, so at most three are made and a third match is kept. A
    // repeated lane therefore has a chance of 1/5 * 1/5 * 1/5, or 1 in 125.
    for (int tries = 1; d.lane == lastLane && tries < 3; tries++)
        d.lane = rand() % 5 + 1;
    d.code = deckCode;
    d.jokerState = jokerState;
    // Drawn in all modes, even where the result is not used, so it must stay outside the
    // condition. The range shrinks as missions advance: three hits in 98 values at mission 7, but
    // three in 68 at mission 37.
    int r = rand() % (105 - mission);
    if (mode == GameMode::Mission && (r == 1 || r == 10 || r == 11) && jokerState == JOKER_NONE && mission % 10 != 0) {
        d.code = TILE_JOKER;
        d.jokerState = JOKER_IN_PLAY;
    }
    if (mode != GameMode::Mission) {
        int tries = 0;
        do {
            tries++;
            // 15 of the 60 values divide by 4, a chance of 1 in 4. The next draw cuts this to 1 in
            // 12.
            bool joker = (rand() % 60) % 4 == 0;
            // The second draw is made only when the first succeeded, because && stops early. The
            // number of draws per try therefore varies, and merging the two tests would break the
            // order.
            joker = joker && rand() % 3 == 0;
            // This tests the updated d.jokerState, so a retry after a joker cannot choose a joker
            // again. It also needs more than 3 colours, so no joker comes before the first added
            // colour.
            if (joker && d.jokerState == JOKER_NONE && colours > 3) {
                d.code = TILE_JOKER;
                d.jokerState = JOKER_IN_PLAY;
            } else {
                d.code = rand() % colours + 1;
            }
        } while (d.code == lastCode && tries < 3);
    }
    // One further draw acts as a check: it matches the caller's next rand() only if both sides
    // used the same number of draws.
    d.nextRand = rand();
    return d;
}

TEST_F(TileStreamTest, RandomDrawsOfADealInTheirOrder)
{
    struct Case { GameMode mode; int mission; };
    const Case cases[] = {{GameMode::Mission, 7}, {GameMode::Mission, 60}, {GameMode::Mission, 10}, {GameMode::Zwonker, 1}, {GameMode::Maniac, 1}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " mission " << k.mission);
        zwonkTestResetState();
        TileStream = TileStreamRecord();
        if (k.mode == GameMode::Mission)
            startMission(k.mission, 400, 6);
        else
            startEndless(k.mode);
        int jokers = 0;
        for (int n = 0; n < 300; n++) {
            // Copied before the deal, because dealing updates the last lane, the last code and the
            // supply that the model needs.
            const TileStreamRecord before = TileStream;
            int beforeJoker = JokerState;
            // The top of the deck is at supplyCount - 1. The endless modes choose a colour
            // themselves, so 0 is just a filler there.
            int deckCode = k.mode == GameMode::Mission ? before.TileDeck[before.supplyCount - 1] : 0;
            // Colours grow before the colour is chosen; the count is checked elsewhere.
            int colours = before.colourCount;
            // The coming tile already counts: with 39 dealt, the 40th is chosen from the enlarged
            // set of colours.
            if (k.mode == GameMode::Zwonker && (before.supplyCount + 1) % 40 == 0)
                colours = std::min(colours + 1, 11);
            if (k.mode == GameMode::Maniac && (before.supplyCount + 1) % 30 == 0)
                colours = std::min(colours + 1, 11);
            // Seeded once for the model and again for the stream, so both begin from the same
            // random state.
            srand(1000 + n);
            ExpectedDeal e =
                expectedDeal(k.mode, k.mission, before.lastLane, before.lastCode, beforeJoker, colours, deckCode);
            srand(1000 + n);
            int slot = deal();
            ASSERT_GE(slot, 0);
            ASSERT_EQ(rampSlots[slot].frame, e.frame) << "tile " << n;
            ASSERT_EQ(rampSlots[slot].lane, e.lane) << "tile " << n;
            ASSERT_EQ(rampSlots[slot].code, e.code) << "tile " << n;
            ASSERT_EQ(JokerState, e.jokerState) << "tile " << n;
            ASSERT_EQ(rand(), e.nextRand) << "tile " << n << ": no other draws";
            jokers += e.code == TILE_JOKER;
            // Freeing the joker after every fifth tile covers deals both with a joker in play and
            // without one.
            if (n % 5 == 0)
                JokerState = JOKER_NONE;
        }
        if (k.mission % 10 != 0) {
            EXPECT_GT(jokers, 0) << "the joker chance was exercised";
        }
    }
}

TEST_F(TileStreamTest, JokersOnlyWhenNoneExistsAndNeverInBonusMissions)
{
    struct Case { GameMode mode; int mission; bool expectJokers; };
    const Case cases[] = {{GameMode::Mission, 1, true}, {GameMode::Mission, 37, true}, {GameMode::Mission, 10, false}, {GameMode::Mission, 40, false},
                          {GameMode::Zwonker, 1, true}, {GameMode::Maniac, 1, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " mission " << k.mission);
        TileStream = TileStreamRecord();
        clearTileStream();
        int jokers = 0;
        for (int n = 0; n < 4000; n++) {
            // A mission supply holds 400 tiles, so it is restarted ten times to reach 4000 deals.
            if (n % 400 == 0) {
                if (k.mode == GameMode::Mission)
                    startMission(k.mission, 400, 5);
                else
                    startEndless(k.mode);
                game.missionNumber = k.mission;
            }
            // Read before the deal, which itself sets JOKER_IN_PLAY. If the state is left in play
            // below, a second joker would fail the check on this value.
            int before = JokerState;
            if (dealt().code != TILE_JOKER)
                continue;
            jokers++;
            ASSERT_EQ(before, JOKER_NONE);
            ASSERT_EQ(JokerState, JOKER_IN_PLAY);
            if (k.mode != GameMode::Mission) {
                ASSERT_GT(TileStream.colourCount, 3);
            }
            if (n % 3 == 0)
                JokerState = JOKER_NONE;   // the joker has gone; sometimes it stays in play a while
        }
        EXPECT_EQ(jokers > 0, k.expectJokers) << jokers << " jokers";
    }
}

TEST_F(TileStreamTest, BonusTileOnRequest)
{
    startMission(20, 30, 4);
    deal();
    // One request gives one tile: the deal clears the flag, and the next tile is ordinary again.
    // Three deals from 30 leave 27.
    game.bonusTileRequested = 1;
    EXPECT_EQ(dealt().code, TILE_BONUS);
    EXPECT_EQ(game.bonusTileRequested, 0);
    EXPECT_NE(dealt().code, TILE_BONUS);
    EXPECT_EQ(TileStream.supplyCount, 27) << "the bonus tile takes the place of a deck tile";
}

TEST_F(TileStreamTest, ConsecutiveTilesRarelyShareALane)
{
    startEndless(GameMode::Maniac);
    int same = 0;
    // Lanes run from 1 to 5, so 0 keeps the first tile from counting as a repeat.
    int last = 0;
    for (int n = 0; n < 5000; n++) {
        int lane = dealt().lane;
        ASSERT_GE(lane, 1);
        ASSERT_LE(lane, 5);
        same += lane == last;
        last = lane;
    }
    // Only when three draws in a row gave the last lane: 1 in 125.
    EXPECT_GT(same, 15);
    EXPECT_LT(same, 75);
}

TEST_F(TileStreamTest, JumpsDownTheRampAndLeavesAtTheBottom)
{
    // The last click is the loudest: zwonk 10, from position 127 or 126.
    struct Case { const char *name; int lane, code; std::vector<int> positions; int lastVolume; };
    const Case cases[] = {
        {"dealt", 4, 2, {1, 6, 12, 18, 25, 33, 41, 50, 60, 71, 83, 96, 111, 127}, 231},
        {"thrown back", 2, 7, {32, 40, 49, 59, 70, 82, 95, 110, 126}, 229},
    };
    settings.zwonk = 10;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        zwonkTestResetState();
        startMission(1, 5, 3);
        TileStream.supplyCount = 0;   // nothing more is dealt
        paddle.lane = k.lane;
        int slot;
        // A dealt tile is placed by hand at position 1. A thrown-back tile goes through
        // reinsertTile(), which uses the slot after reinsertCursor, here 120, and starts at
        // position 32 with frame 5.
        if (k.positions[0] == 1) {
            slot = 50;
            rampSlots[slot] = RampSlot{0, k.lane, k.code, 1};
        } else {
            TileStream.reinsertCursor = 119;
            EXPECT_EQ(reinsertTile(k.lane, k.code), 0);
            slot = 120;
            EXPECT_EQ(rampSlots[slot].frame, 5);
            EXPECT_EQ(rampSlots[slot].lane, k.lane);
            EXPECT_EQ(rampSlots[slot].code, k.code);
        }
        std::vector<int> seen{rampSlots[slot].pos};
        int lastVolume = -1;
        for (int i = 0; i < 200 && rampSlots[slot].pos != 0; i++) {
            int before = rampSlots[slot].pos;
            int sounds = simSoundCount;
            EXPECT_EQ(pass(), -1);
            // Many passes only turn the tile to its next frame. Sound and position are checked
            // just for those that make it jump.
            if (rampSlots[slot].pos == before)
                continue;
            seen.push_back(rampSlots[slot].pos);
            ASSERT_EQ(simSoundCount, sounds + 1) << "one click per jump";
            const SimSound &click = simSounds[sounds];
            EXPECT_EQ(click.index, OBJ_SAMPLE_RAMP_CLICK);
            EXPECT_EQ(click.pan, 155);
            EXPECT_EQ(click.frequency, 2000);
            EXPECT_GT(click.volume, lastVolume) << "louder down the ramp";
            lastVolume = click.volume;
            // The jump from 25 lands on 33 and so crosses 32. The thrown-back tile starts at 32
            // and does not reach this check.
            if (before == 25) {
                EXPECT_EQ(TileStream.reinsertCursor, slot) << "passing 32 marks the slot for thrown-back tiles";
            }
        }
        seen.pop_back();   // the 0 of the freed slot
        EXPECT_EQ(seen, k.positions);
        EXPECT_EQ(lastVolume, k.lastVolume);
        EXPECT_EQ(paddle.count, 1) << "caught at the bottom";
        EXPECT_EQ(paddle.items[1], k.code);
    }
}

TEST_F(TileStreamTest, TileLeavingTheRampFallsWhenThePaddleCannotTakeIt)
{
    struct Case { int paddleLane, paddleCount; bool caught; };
    // The paddle must be in the tile's lane and hold fewer than 5. With 4 it still takes a fifth;
    // with 5, or in lane 3, the tile falls.
    const Case cases[] = {{2, 0, true}, {2, 4, true}, {2, 5, false}, {3, 0, false}};
    for (const Case &k : cases) {
        zwonkTestResetState();
        startMission(1, 5, 3);
        TileStream.supplyCount = 0;
        paddle.lane = k.paddleLane;
        paddle.count = k.paddleCount;
        // At frame 6 and position 127 the tile is on the point of its last jump, so a single pass
        // takes it off the ramp.
        rampSlots[0] = RampSlot{6, 2, 3, 127};
        pass();
        EXPECT_EQ(rampSlots[0].pos, 0);
        EXPECT_EQ(paddle.count, k.paddleCount + (k.caught ? 1 : 0));
        EXPECT_EQ(MissedFlight[0].speed != 0, !k.caught) << "lane " << k.paddleLane << " count " << k.paddleCount;
        if (!k.caught) {
            EXPECT_EQ(MissedFlight[0].lane, 2);
            EXPECT_EQ(MissedFlight[0].code, 3);
        }
    }
}

TEST_F(TileStreamTest, RemoveOneFreesTheHighestSlotAndMovesNothing)
{
    startMission(1, 5, 3);
    TileStream.supplyCount = 0;
    rampSlots[0] = RampSlot{2, 1, 1, 40};
    rampSlots[10] = RampSlot{2, 3, 2, 70};
    rampSlots[23] = RampSlot{6, 5, 3, 111};
    // The highest slot index goes first. A call returns 10 when it freed a tile and -1 once the
    // ramp is empty.
    const int freedInTurn[] = {23, 10, 0};
    for (int freed : freedInTurn) {
        stepTimer = 0;   // RemoveOne passes whatever the timer says
        EXPECT_EQ(removeOneRampTile(), 10);
        EXPECT_EQ(rampSlots[freed].pos, 0);
        EXPECT_EQ(stepTimer, 0);
        if (freed != 0) {
            EXPECT_EQ(rampSlots[0].pos, 40) << "nothing moves";
            EXPECT_EQ(rampSlots[0].frame, 2);
        }
    }
    EXPECT_EQ(removeOneRampTile(), -1);
    EXPECT_EQ(paddle.count, 0);
}

TEST_F(TileStreamTest, RedrawMovesNothingAndWaitsForTheTimer)
{
    startMission(1, 5, 3);
    TileStream.stepsSinceSpawn = 1000;   // a tile is due but Redraw does not deal
    // At frame 6 an ordinary step would jump this tile from 96 to 111, so an unchanged position
    // and frame prove that redrawing does not move it.
    rampSlots[30] = RampSlot{6, 2, 2, 96};
    stepTimer = 60;
    EXPECT_EQ(redrawTileStream(), -1);
    EXPECT_EQ(TileStream.stepsSinceSpawn, 1000) << "no pass before the timer has passed 60";
    stepTimer = 61;
    EXPECT_EQ(redrawTileStream(), -1);
    EXPECT_EQ(stepTimer, 0);
    EXPECT_EQ(rampSlots[30].pos, 96);
    EXPECT_EQ(rampSlots[30].frame, 6);
    EXPECT_EQ(TileStream.supplyCount, 5);
    EXPECT_EQ(rampSlots[0].pos, 0);
}

TEST_F(TileStreamTest, CountDownShowsTheSupplyAndRunsBelowZero)
{
    startMission(1, 5, 3);
    TileStream.supplyCount = 2;
    // The result is the supply after the decrement, 1 and then 0. Further calls keep returning -1.
    const int results[] = {1, 0, -1, -1};
    for (int r : results)
        EXPECT_EQ(countDownSupply(), r);
}

TEST_F(TileStreamTest, OtherCodesActAsStep)
{
    const int codes[] = {2, 4, 8, 33, 60, -1, -500};
    for (int op : codes) {
        zwonkTestResetState();
        startMission(1, 5, 3);
        TileStream.stepsSinceSpawn = 1000;
        // A tile at frame 1 becomes frame 2 in a moving pass, which tells a step apart from a
        // redraw or a removal.
        rampSlots[100] = RampSlot{1, 3, 2, 50};
        stepTimer = 61;
        EXPECT_EQ(tileStream(op), -1) << "op " << op;
        EXPECT_EQ(TileStream.supplyCount, 4) << "op " << op << " deals";
        EXPECT_EQ(rampSlots[100].frame, 2) << "op " << op << " moves";
    }
}

TEST_F(TileStreamTest, RampTilesDrawnInPerspective)
{
    useTestArt();
    startMission(1, 5, 3);
    TileStream.supplyCount = 0;
    struct Case { int lane, pos, frame, code, size; };
    // The listed sizes agree with 10 + 3/8 of the position, cut to a whole number: at 60 that is
    // 10 + 22 = 32.
    const Case cases[] = {{1, 1, 0, 3, 10}, {1, 127, 4, 5, 57}, {5, 127, 2, 11, 57}, {3, 60, 6, 12, 32}, {2, 140, 1, 1, 62}};
    const int spread[] = {0, -70, -50, -35, -20, -5};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "lane " << k.lane << " pos " << k.pos);
        for (RampSlot &s : rampSlots)
            s.pos = 0;
        rampSlots[7] = RampSlot{k.frame, k.lane, k.code, k.pos};
        pass(STREAM_REDRAW);
        // Lane n lies between edges 2n - 1 and 2n, so lane 3 uses entries 5 and 6, and their mean
        // is the lane's middle at that height.
        int centre = (EdgeTable[2 * k.lane - 1][k.pos] + EdgeTable[2 * k.lane][k.pos]) / 2;
        // The 5 is half the smallest tile size, and the second term shifts the tile further left
        // as it grows. In lane 3 at 60 it is 60 * -35 / 200 = -10.5, which keeps the tile of 32
        // nearly centred. Outer lanes use other factors.
        int x = (int)(centre - 5 + k.pos * spread[k.lane] / 200.0);
        int colour = tileArtColour(k.code, k.frame);
        BITMAP *bg = assets.BackgroundSurface;
        // Two opposite corners must show the tile's colour and the pixels just outside must not,
        // which fixes both place and size.
        EXPECT_EQ(getpixel(bg, x, k.pos), colour);
        EXPECT_EQ(getpixel(bg, x + k.size - 1, k.pos + k.size - 1), colour);
        EXPECT_NE(getpixel(bg, x - 1, k.pos), colour);
        EXPECT_NE(getpixel(bg, x + k.size, k.pos), colour);
        EXPECT_NE(getpixel(bg, x, k.pos + k.size), colour);
    }
    // The next pass restores the clean ramp before drawing.
    for (RampSlot &s : rampSlots)
        s.pos = 0;
    pass(STREAM_REDRAW);
    // The clean ramp is kept 500 pixels to the right on the same surface. Sampling every third
    // pixel is enough to find a tile left behind.
    for (int y = 0; y < 200; y += 3)
        for (int x = 100; x < 420; x += 3)
            ASSERT_EQ(getpixel(assets.BackgroundSurface, x, y), getpixel(assets.BackgroundSurface, x + 500, y));
}

TEST_F(TileStreamTest, StartWithoutALoadedMissionDealsNothing)
{
    // Starting with no tiles and no colours must leave an empty supply, so even a tile that is due
    // does not come.
    startMission(0, 0, 0);
    EXPECT_EQ(TileStream.supplyCount, 0);
    EXPECT_EQ(deal(), -1);
}
