// The score box and the banner: every point and zwonker enters through
// scoreDisplay.
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "support/test_support.h"

namespace {

class ScoreDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
    }
};

struct ScoreCase {
    const char *name;
    GameMode mode;
    int points, zwonker;
    int score, total, progress2;   // afterwards; before: 500, 60, 1000
};

const ScoreCase ScoreCases[] = {
    {"points and zwonker added", GameMode::Mission, 100, 20, 600, 80, 1000},
    {"points only", GameMode::Mission, 250, 0, 750, 60, 1000},
    {"-1 only redraws", GameMode::Mission, -1, 0, 500, 60, 1000},
    {"negative points add nothing", GameMode::Maniac, -40, 0, 500, 60, 1000},
    {"0 resets score and zwonker total", GameMode::Mission, 0, 0, 0, 0, 1000},
    {"0 resets, then the zwonker is added", GameMode::Mission, 0, 30, 0, 30, 1000},
    {"negative zwonker adds nothing", GameMode::Mission, 10, -5, 510, 60, 1000},
    {"zwonker mode: property grows with the total", GameMode::Zwonker, 200, 40, 700, 100, 1040},
    {"maniac mode: the colour level is left alone", GameMode::Maniac, 200, 40, 700, 100, 1000},
};

TEST_F(ScoreDisplay, AddsPointsAndZwonker)
{
    for (const ScoreCase &c : ScoreCases) {
        zwonkTestResetState();
        gameMode = c.mode;
        game.missionNumber = 1;
        game.score = 500;
        game.zwonkerTotal = 60;
        game.progress2 = 1000;
        scoreDisplay(c.points, c.zwonker);
        EXPECT_EQ(game.score, c.score) << c.name;
        EXPECT_EQ(game.zwonkerTotal, c.total) << c.name;
        EXPECT_EQ(game.progress2, c.progress2) << c.name;
    }
}

TEST_F(ScoreDisplay, RedrawsTheScoreBoxOnly)
{
    BITMAP *o = assets.OverlaySurface;
    clear_to_color(o, 7);
    scoreDisplay(-1, 0);
    EXPECT_EQ(getpixel(o, 380, 220), 0);
    EXPECT_EQ(getpixel(o, 230, 100), 0);
    EXPECT_EQ(getpixel(o, 229, 150), 7);
    EXPECT_EQ(getpixel(o, 381, 150), 7);
    EXPECT_EQ(getpixel(o, 300, 227), 7);   // below the zwonker total
}

TEST_F(ScoreDisplay, ResetScoreClearsScoreAndStatistics)
{
    game.score = 900;
    game.zwonkerTotal = 120;
    for (int i = 0; i < STAT_COUNT; i++)
        game.statistics.counter[i] = 5;
    resetScore();
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.zwonkerTotal, 0);
    for (int i = 0; i < STAT_COUNT; i++)
        EXPECT_EQ(game.statistics.counter[i], 0) << i;
}

TEST_F(ScoreDisplay, BannerForEachMode)
{
    BITMAP *o = assets.OverlaySurface;
    const GameMode modes[] = {GameMode::NoGame, GameMode::Mission, GameMode::Zwonker, GameMode::Maniac};
    for (GameMode mode : modes) {
        clear_to_color(o, 7);
        gameMode = mode;
        game.missionNumber = 12;
        drawBanner();
        EXPECT_EQ(getpixel(o, 220, 40), 0) << mode;
        EXPECT_EQ(getpixel(o, 390, 10), 0) << mode;
        EXPECT_EQ(getpixel(o, 219, 20), 7) << mode;
        EXPECT_EQ(getpixel(o, 391, 20), 7) << mode;
        // The text is written from y 0 down; mode None writes none.
        clear_to_color(o, 0);
        drawBanner();
        int written = 0;
        for (int y = 0; y <= 60; y++)
            for (int x = 220; x <= 390; x++)
                written += getpixel(o, x, y) != 0;
        if (mode == GameMode::NoGame) {
            EXPECT_EQ(written, 0);
        } else {
            EXPECT_GT(written, 0) << mode;
        }
    }
    zwonkSaveBitmap("banner_maniac", o);
}

// Number of pixels in the compositor's copy of the score region, (220, 0)
// 170 x 220, that differ between the overlay and a reference picture.
int differingPixels(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < 220; y++)
        for (int x = 220; x < 390; x++)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

// What the score box and the banner must show, drawn from their fixed
// places: the figures centred at x 306, y 89 and y 182 on colour 0, the
// banner text centred at x 306, y 0; both fields cleared to colour 0 down
// from the top of their text.
struct PictureCase {
    const char *name;
    GameMode mode;
    int language;
    int mission, score, total;
    const char *banner;   // nullptr: no banner text
};

const PictureCase PictureCases[] = {
    {"mission number", GameMode::Mission, 0, 12, 4321, 865, "12"},
    {"zwonker mode, English", GameMode::Zwonker, 0, 1, 70, 15, "zwonker"},
    {"zwonker mode, German", GameMode::Zwonker, 1, 1, 70, 15, "Zwonker"},
    {"maniac mode, English", GameMode::Maniac, 0, 1, 0, 0, "maniac"},
    {"maniac mode, German", GameMode::Maniac, 1, 1, 0, 0, "Maniac"},
    {"no game, no banner", GameMode::NoGame, 0, 0, 99, 7, nullptr},
};

TEST_F(ScoreDisplay, ScoreBoxAndBannerShowTheirTexts)
{
    BITMAP *o = assets.OverlaySurface;
    BITMAP *ref = create_bitmap(o->w, o->h);
    for (const PictureCase &c : PictureCases) {
        zwonkTestResetState();
        settings.language = (int8_t)c.language;
        gameMode = c.mode;
        game.missionNumber = c.mission;
        clear_to_color(o, 7);
        drawBanner();
        game.score = c.score;
        game.zwonkerTotal = c.total;
        scoreDisplay(-1, 0);

        clear_to_color(ref, 7);
        rectfill(ref, 220, 10, 390, 40, 0);
        rectfill(ref, 220, 0, 389, text_height(assets.NumberFont) - 1, 0);
        if (c.banner != nullptr)
            textout_centre_ex(ref, assets.NumberFont, c.banner, 306, 0, -1, -1);
        rectfill(ref, 230, 89, 380, 220, 0);
        textout_centre_ex(ref, assets.NumberFont, std::to_string(c.score).c_str(), 306, 89, -1, 0);
        textout_centre_ex(ref, assets.NumberFont, std::to_string(c.total).c_str(), 306, 182, -1, 0);
        EXPECT_EQ(differingPixels(o, ref), 0) << c.name;
        if (c.mode == GameMode::Zwonker && c.language == 1)
            zwonkSaveBitmap("score_box_zwonker_german", o);
    }
    destroy_bitmap(ref);
}

// A redraw must not leave any of the old text behind: the picture after a
// change equals the picture drawn afresh on an empty overlay. The figures and
// the banner text reach above and below the filled fields with NumberFont.
struct RedrawCase {
    const char *name;
    GameMode modeBefore;
    int missionBefore, scoreBefore;
    GameMode modeAfter;
    int missionAfter, scoreAfter;
};

const RedrawCase RedrawCases[] = {
    {"zwonker banner, then maniac", GameMode::Zwonker, 1, 0, GameMode::Maniac, 1, 0},
    {"mission 9, then 10", GameMode::Mission, 9, 0, GameMode::Mission, 10, 0},
    {"mission 48, then 1", GameMode::Mission, 48, 0, GameMode::Mission, 1, 0},
    {"a high score, then a new game's 0", GameMode::Mission, 1, 88888, GameMode::Mission, 1, 0},
};

TEST_F(ScoreDisplay, RedrawLeavesNothingOfTheOldText)
{
    BITMAP *o = assets.OverlaySurface;
    BITMAP *fresh = create_bitmap(o->w, o->h);
    for (const RedrawCase &c : RedrawCases) {
        clear_to_color(o, 0);
        gameMode = c.modeBefore;
        game.missionNumber = c.missionBefore;
        game.score = c.scoreBefore;
        drawBanner();
        scoreDisplay(-1, 0);
        gameMode = c.modeAfter;
        game.missionNumber = c.missionAfter;
        game.score = c.scoreAfter;
        drawBanner();
        scoreDisplay(-1, 0);
        blit(o, fresh, 0, 0, 0, 0, o->w, o->h);
        clear_to_color(o, 0);
        drawBanner();
        scoreDisplay(-1, 0);
        EXPECT_EQ(differingPixels(o, fresh), 0) << c.name;
    }
    destroy_bitmap(fresh);
}

// ZwonkerEarned is reported with the amount added (mission 6 earns zwonker).
TEST_F(ScoreDisplay, ZwonkerCountsTowardsAnEarnGoal)
{
    gameMode = GameMode::Mission;
    game.missionNumber = 6;
    game.goalKind = 16;
    game.target1 = 200;
    reportProgress(ProgressEvent::Horizontal, 1);   // not counted by an earn goal
    scoreDisplay(250, 0);
    int before = game.progress1;
    scoreDisplay(100, 20);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(game.progress1, 20);
}

}  // namespace
