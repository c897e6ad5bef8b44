// Cost of composing one play-field frame.
#include <benchmark/benchmark.h>

#include "shell/compositor.h"
#include "support/test_support.h"

static void BM_ComposeFrame(benchmark::State &state)
{
    zwonkTestInit();
    zwonkTestResetState();
    for (auto _ : state) {
        frameDue = true;
        composeFrame(0);
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);
