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

#include "heap_counter.h"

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
    readyToSettle();
    settings.FPS = 100;

    // A library allocation the compiler cannot elide proves the counter works.
    long before = heapAllocations;
    destroy_bitmap(create_bitmap_ex(8, 8, 8));
    if (heapAllocations == before) {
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
        state.ResumeTiming();

        long start = heapAllocations;
        stepDropFlights();   // lands, settles: two resolutions, 1 s of frames
        total += heapAllocations - start;
        if (game.chainMultiplier != 3) {
            state.SkipWithError("the chain did not run");
            break;
        }
    }
    state.counters["allocations"] = (double)total;
}
BENCHMARK(BM_WholeSettlingAllocations)->Unit(benchmark::kMillisecond)->Iterations(20);
