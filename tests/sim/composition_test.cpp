// The composition of what changed against the full composition: the fixed
// seeded runs of the presentation digest (every mode, the menus' attract
// cycle, the intro) show exactly the same frames both ways.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <vector>

#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "support/presentation_digest.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

TEST(Composition, ChangedRowsShowWhatTheFullCompositionShows)
{
    for (DigestRun run : DigestRuns) {
        SCOPED_TRACE(digestRunName(run));
        setFullComposition(true);
        const PresentationDigest full = runPresentationDigest(run);
        setFullComposition(false);
        const PresentationDigest changed = runPresentationDigest(run);
        EXPECT_EQ(changed.total, full.total) << "full:    " << digestLine(run, full) << "\n"
                                             << "changed: " << digestLine(run, changed);
        EXPECT_EQ(changed.presentations, full.presentations);
    }
    setFullComposition(false);
}

// The rows the compositor names as changed cover every row that differs
// from the frame presented before: the main menu's zoom, its attract wait
// and the high-score tables, and the menu composed whole for comparison.
TEST(Composition, ChangedRowsCoverEveryRowThatDiffers)
{
    zwonkTestInit();
    int named[2] = {0, 0};
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "composed whole" : "composed on the last frame");
        zwonkTestResetState();
        setFullComposition(whole);
        static std::vector<uint8_t> before;
        static int presented, uncovered, namedRows;
        before.assign((size_t)COMPOSE_W * COMPOSE_H, 0);
        presented = uncovered = namedRows = 0;
        simSetPresentHook([] {
            BITMAP *frame = assets.ComposeBuffer;
            int first = 0, last = -1;
            changedFrameRows(first, last);
            for (int y = 0; y < COMPOSE_H; y++) {
                uint8_t *row = &before[(size_t)y * COMPOSE_W];
                const bool named = y >= first && y <= last;
                if (!named && presented > 0 && memcmp(row, frame->line[y], COMPOSE_W) != 0)
                    uncovered++;
                namedRows += named;
                memcpy(row, frame->line[y], COMPOSE_W);
            }
            presented++;
        });
        menuPlan(0);
        menuPlanDone();
        simSetTimeLimit(60000);
        simSetTickHook([] {
            if (simNow == 13000)
                menuPlanQuit();
            menuStep();
        });
        mainMenu();
        simSetTickHook(nullptr);
        simSetPresentHook(nullptr);
        EXPECT_GT(presented, 200);
        EXPECT_EQ(uncovered, 0) << "rows changed that were not named";
        named[whole] = namedRows;
    }
    EXPECT_LT(named[0], named[1]) << "composed on the last frame, fewer rows are named";
    setFullComposition(false);
    zwonkTestResetState();
}
