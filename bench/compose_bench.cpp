// Cost of composing one full play-field frame: eight tiles on the ramp, a full
// bin, a loaded paddle and five tiles in flight. Every heap allocation made
// while a frame is composed is counted through a malloc that counts calls.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

#include <allegro.h>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/startup.h"
#include "shell/compositor.h"
#include "shell/panel.h"
#include "shell/timers.h"
#include "support/test_support.h"

#include "heap_counter.h"

static MissedFlightRecord missedAtStart[MISSED_FLIGHTS];
static ThrowFlightRecord thrownAtStart[THROW_FLIGHTS];
static PaddleState paddleAtStart;
static RampSlot slotsAtStart[RAMP_SLOTS];

static void setUpFullPlayField()
{
    readyToSettle(3);
    settings.show_stats = 1;
    settings.show_scoring = 1;
    scoringCountdown = 1;   // scoring line and goal strip both

    // Eight tiles on the ramp, one of them the joker, drawn by one pass.
    const RampSlot onRamp[8] = {{1, 1, 3, 6},   {4, 2, 5, 25},  {0, 3, 1, 50},  {6, 4, 7, 71},
                                {2, 5, 2, 96},  {5, 1, 4, 111}, {3, 3, 99, 127}, {1, 4, 6, 12}};
    for (int i = 0; i < 8; i++)
        rampSlots[i * 10] = onRamp[i];
    TileStream.supplyCount = 0;
    memcpy(slotsAtStart, rampSlots, sizeof rampSlots);

    // A full bin with the joker in it.
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            BinGrid[c][r] = 1 + (c * 3 + r) % 6;
    BinGrid[2][4] = TILE_JOKER;

    paddle.lane = 2;
    paddle.count = 5;
    for (int i = 1; i <= 5; i++)
        paddle.items[i] = i;
    paddleAtStart = paddle;

    // Five flights: three missed tiles below the catch line, two thrown back.
    startMissedFlight(1, 2);
    startMissedFlight(4, 5);
    startMissedFlight(5, TILE_JOKER);
    MissedFlight[0].y = 450;
    MissedFlight[1].y = 560;
    MissedFlight[2].y = 680;
    for (int i = 0; i < 3; i++)
        MissedFlight[i].counted = 1;
    ThrowFlight[0] = ThrowFlightRecord{3, 4, 300, 6, 2};
    ThrowFlight[1] = ThrowFlightRecord{5, 1, 250, 3, 5};
    memcpy(missedAtStart, MissedFlight, sizeof MissedFlight);
    memcpy(thrownAtStart, ThrowFlight, sizeof ThrowFlight);

    stepTimer = 61;
    redrawTileStream();
}

// Makes sure the counting malloc is the one the library calls.
static bool countingWorks()
{
    long before = heapAllocations;
    BITMAP *probe = create_bitmap_ex(8, 8, 8);
    destroy_bitmap(probe);
    return heapAllocations > before;
}

static void restoreFlights()
{
    memcpy(MissedFlight, missedAtStart, sizeof MissedFlight);
    memcpy(ThrowFlight, thrownAtStart, sizeof ThrowFlight);
    paddle = paddleAtStart;
}

// The argument: the tile symbols off (0) or on (1).
static void BM_ComposeFullPlayFieldFrame(benchmark::State &state)
{
    setUpFullPlayField();
    settings.tile_symbols = (uint8_t)state.range(0);
    buildTileSurface();
    if (!countingWorks())
        state.SkipWithError("allocations are not counted");
    // One frame first: the library grows its flood-fill scratch memory once.
    frameDue = true;
    composeFrame(FrameKind::Game);
    long allocations = 0;
    for (auto _ : state) {
        restoreFlights();
        frameDue = true;
        frameTimer = 0;
        long before = heapAllocations;
        composeFrame(FrameKind::Game);
        allocations += heapAllocations - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
    state.counters["allocs_total"] = (double)allocations;
    state.counters["bin_full"] = binFull;
}
BENCHMARK(BM_ComposeFullPlayFieldFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Recolouring the tile template into TileSurface: once at start-up and at
// each switch of the tile symbols (the argument).
static void BM_BuildTileSurface(benchmark::State &state)
{
    setUpFullPlayField();
    settings.tile_symbols = (uint8_t)state.range(0);
    for (auto _ : state)
        buildTileSurface();
    settings.tile_symbols = 0;
    buildTileSurface();
}
BENCHMARK(BM_BuildTileSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of a panel transition: the full play-field frame, then the pause
// panel stretched onto it at three quarters of its opening zoom.
static void BM_ComposeFrameDuringPanelTransition(benchmark::State &state)
{
    setUpFullPlayField();
    if (!countingWorks())
        state.SkipWithError("allocations are not counted");
    openPanel(210, 280, 370, 200, PanelType::GamePaused, 0);
    frameDue = true;
    composeFrame(FrameKind::Game);
    drawPanelStage(300, 400, 3);
    long allocations = 0;
    for (auto _ : state) {
        restoreFlights();
        frameDue = true;
        frameTimer = 0;
        long before = heapAllocations;
        composeFrame(FrameKind::Game);
        drawPanelStage(300, 400, 3);
        allocations += heapAllocations - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
    state.counters["allocs_total"] = (double)allocations;
}
BENCHMARK(BM_ComposeFrameDuringPanelTransition)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The presentation half of composeFrame: one 1024 x 768 copy to the screen.
static void BM_PresentFrame(benchmark::State &state)
{
    setUpFullPlayField();
    long allocations = 0;
    for (auto _ : state) {
        frameTimer = 1000;
        long before = heapAllocations;
        composeFrame(FrameKind::Game);
        allocations += heapAllocations - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A movement pass of the ramp with the eight tiles (about 16 a second).
static void BM_RampMovementPass(benchmark::State &state)
{
    setUpFullPlayField();
    long allocations = 0;
    for (auto _ : state) {
        memcpy(rampSlots, slotsAtStart, sizeof rampSlots);
        paddle = paddleAtStart;
        stepTimer = 61;
        long before = heapAllocations;
        stepTileStream();
        allocations += heapAllocations - before;
    }
    state.counters["allocs_per_pass"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RampMovementPass)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
