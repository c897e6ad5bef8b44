// Texts drawn into the fixed displays of the overlay must fit them: a text
// wider than its display spills into the neighbouring overlay regions (the
// goal strip sits right beside the banner) and shows up in their frames.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>

#include "rules/missions.h"
#include "shell/assets.h"
#include "support/test_support.h"

TEST(TextFit, GoalStripTextsFitTheStrip)
{
    ASSERT_EQ(zwonkTestInit(), 0) << "the real fonts of zwonk.dat";
    const int stripWidth = 320;
    for (int row = 0; row < 2; row++) {
        EXPECT_LE(text_length(assets.TextFont, GoalHeading[row]), stripWidth) << GoalHeading[row];
        EXPECT_LE(text_length(assets.TextFont, BonusGoalHeading[row]), stripWidth) << BonusGoalHeading[row];
        for (int k = 0; k < GOAL_KIND_COUNT; k++) {
            // The largest targets of the mission table: three digits for a
            // goal of one target, two and three for a goal of two.
            const char *format = GoalFormats[GOAL_KIND_COUNT * row + k];
            int first = GoalCounts[k].target2Event != ProgressEvent::NoEvent ? 88 : 888;
            char text[96];
            snprintf(text, sizeof text, format, first, 888);
            EXPECT_LE(text_length(assets.TextFont, text), stripWidth) << text;
        }
    }
}
