// Cost of one detection pass over a full bin, and the heap use of a whole
// settling (a landing, a chain of two resolutions with their pauses).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

#include "flow/settings.h"
#include "playfield/bin_drop.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "support/sim.h"
#include "support/test_support.h"
#include "support/zwonk_bins.h"

// Every heap allocation of the process goes through these while this file is
// linked in; the counter runs only while a benchmark switches it on.
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void __libc_free(void *);

static volatile bool countingAllocations = false;
static volatile long allocationCount = 0;

extern "C" void *malloc(size_t n)
{
    if (countingAllocations)
        allocationCount = allocationCount + 1;
    return __libc_malloc(n);
}
extern "C" void *calloc(size_t n, size_t size)
{
    if (countingAllocations)
        allocationCount = allocationCount + 1;
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, size_t n)
{
    if (countingAllocations)
        allocationCount = allocationCount + 1;
    return __libc_realloc(p, n);
}
extern "C" void free(void *p) { __libc_free(p); }

static const char *const FullBinNoZwonk[5] = {"abcde", "cdeab", "eabcd", "bcdea", "deabc"};
// Full: the joker serves two zwonks in row 3 and both diagonals through the
// centre; row 5 is an h5.
static const char *const FullBinZwonks[5] = {"abcdb", "cbaeb", "ddJff", "eacab", "aaaaa"};

static void detectOn(benchmark::State &state, const char *const rows[5])
{
    zwonkTestInit();
    zwonkTestResetState();
    loadBin(rows);
    for (auto _ : state) {
        matchList.count = 0;
        game.matchesFound = 0;
        detectZwonks();
        benchmark::DoNotOptimize(matchList.count);
    }
    state.counters["zwonks"] = game.matchesFound;
}

static void BM_DetectFullBinNoZwonk(benchmark::State &state) { detectOn(state, FullBinNoZwonk); }
static void BM_DetectFullBinWithZwonks(benchmark::State &state) { detectOn(state, FullBinZwonks); }
BENCHMARK(BM_DetectFullBinNoZwonk)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DetectFullBinWithZwonks)->Unit(benchmark::kNanosecond);

// A tile lands at the end of its flight and sets off a chain of two zwonks;
// the two half-second pauses compose frames on simulated time.
static void BM_WholeSettlingAllocations(benchmark::State &state)
{
    zwonkTestInit();
    zwonkTestResetState();
    settings.FPS = 100;
    gameMode = Mission;
    game.missionNumber = 1;
    matchList.count = 0;

    countingAllocations = true;
    free(malloc(16));
    countingAllocations = false;
    if (allocationCount != 1) {
        state.SkipWithError("the allocation counter does not see malloc");
        return;
    }

    static const char *const chain[5] = {".....", ".....", ".....", ".bb..", ".aabc"};
    long total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBin(chain);
        clearDropFlights();
        startDropFlight(1, 1, 5);
        for (int i = 0; i < 78; i++)   // up to the frame before the landing
            stepDropFlights();
        allocationCount = 0;
        state.ResumeTiming();

        countingAllocations = true;
        stepDropFlights();   // lands, settles: two resolutions, 1 s of frames
        countingAllocations = false;
        total += allocationCount;
        if (game.chainMultiplier != 3) {
            state.SkipWithError("the chain did not run");
            break;
        }
    }
    state.counters["allocations"] = (double)total;
}
BENCHMARK(BM_WholeSettlingAllocations)->Unit(benchmark::kMillisecond)->Iterations(20);
