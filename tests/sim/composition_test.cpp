// The composition of what changed against the full composition: the fixed
// seeded runs of the presentation digest (every mode, the menus' attract
// cycle, the intro) show exactly the same frames both ways.
#include <gtest/gtest.h>

#include "shell/compositor.h"
#include "support/presentation_digest.h"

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
