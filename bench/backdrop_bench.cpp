// Cost of the backdrop in a full celebration: 1500 particles with every disc
// in flight, behind the play field at the start of a mission game and alone. Every heap allocation made
// meanwhile is counted through a malloc that counts calls.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdlib>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/startup.h"
#include "shell/timers.h"
#include "support/test_support.h"

#include "heap_counter.h"

static BackdropRecord celebrating;

// A celebration that has filled the field, every disc launched and grown.
static void setUpFullCelebration()
{
    zwonkTestInit();
    zwonkTestResetState();
    // The play field of a new mission game, as the program prepares it.
    prepareBeforeIntro();
    prepareAfterIntro();
    resetPlayField();
    gameMode = GameMode::Mission;
    prepareGame();
    settings.show_stats = 1;
    srand(5);
    celebrateBackdrop(45);
    while (Backdrop.particleCount < BACKDROP_MOST_PARTICLES || Backdrop.stepCursor != 1) {
        if (stepBackdrop() != 0)
            drawBackdrop();
    }
    for (int i = BACKDROP_DISC_EVERY; i <= BACKDROP_MOST_PARTICLES; i += BACKDROP_DISC_EVERY) {
        Backdrop.speed[i] = 3;
        Backdrop.offset[i] = 40 * (i / BACKDROP_DISC_EVERY) - 150;
        Backdrop.discRadius[i / BACKDROP_DISC_EVERY] = 8.0f;
    }
    celebrating = Backdrop;
}

// One composed frame: the step slice before it, the whole frame of the kind.
static void composeOne(benchmark::State &state, FrameKind kind)
{
    setUpFullCelebration();
    long allocations = 0;
    int discs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Backdrop = celebrating;
        backdropStepped = false;
        frameDue = true;
        frameTimer = 0;
        state.ResumeTiming();
        long before = heapAllocations;
        composeFrame(kind);
        allocations += heapAllocations - before;
    }
    for (int i = BACKDROP_DISC_EVERY; i <= Backdrop.particleCount; i += BACKDROP_DISC_EVERY)
        discs += Backdrop.speed[i] != 0;
    state.counters["allocs_per_frame"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
    state.counters["particles"] = Backdrop.particleCount;
    state.counters["discs_moving"] = discs;
}

static void BM_ComposeGameFrameInFullCelebration(benchmark::State &state)
{
    composeOne(state, FrameKind::Game);
}
BENCHMARK(BM_ComposeGameFrameInFullCelebration)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_ComposeBackdropFrameInFullCelebration(benchmark::State &state)
{
    composeOne(state, FrameKind::Backdrop);
}
BENCHMARK(BM_ComposeBackdropFrameInFullCelebration)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Everything the backdrop does for one frame of a full celebration: the whole
// sweep of five slices and the drawing.
static void BM_BackdropSweepAndDrawInFullCelebration(benchmark::State &state)
{
    setUpFullCelebration();
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Backdrop = celebrating;
        state.ResumeTiming();
        long before = heapAllocations;
        while (stepBackdrop() == 0) {
        }
        drawBackdrop();
        allocations += heapAllocations - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BackdropSweepAndDrawInFullCelebration)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
