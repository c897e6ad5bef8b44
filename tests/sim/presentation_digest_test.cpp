// The presentation digests of the fixed runs, printed for comparing two
// builds: run this test in each and compare the lines (with
// ZWONK_DIGEST_FILE set they are appended to that file as well).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/presentation_digest.h"

namespace {

void report(const std::string &line)
{
    printf("digest %s\n", line.c_str());
    const char *file = getenv("ZWONK_DIGEST_FILE");
    if (file != nullptr && *file != '\0') {
        FILE *f = fopen(file, "a");
        if (f != nullptr) {
            fprintf(f, "%s\n", line.c_str());
            fclose(f);
        }
    }
}

}  // namespace

// Every run shows frames and makes sounds (a digest of nothing would match
// anything), the robot plays the games, and a run gives the same digest
// again after the others ran: nothing one run leaves behind reaches the next,
// so two ways of composing can be compared in one process.
TEST(PresentationDigest, EveryRunShowsSoundsAndRepeatsItself)
{
    PresentationDigest first[sizeof DigestRuns / sizeof DigestRuns[0]];
    int i = 0;
    for (DigestRun run : DigestRuns) {
        SCOPED_TRACE(digestRunName(run));
        const PresentationDigest d = first[i++] = runPresentationDigest(run);
        report(digestLine(run, d));
        EXPECT_GT(d.presentations, 100);
        EXPECT_GT(d.soundsStarted, 0);
        if (run == DigestRun::Mission || run == DigestRun::Zwonker || run == DigestRun::Maniac) {
            EXPECT_GT(d.robotDrops, 10);
        }
    }
    const PresentationDigest again = runPresentationDigest(DigestRun::Mission);
    EXPECT_EQ(again.total, first[0].total) << digestLine(DigestRun::Mission, again);
}
