// Cost of rendering a panel's content: the box cleared, patterned and
// written, as the menu loops do on every pass. The largest game messages:
// the congratulation after the last mission (the biggest box), the pause
// panel (six lines in two fonts) and the tally (ten lines and figures).
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/panel.h"
#include "support/test_support.h"

#include "heap_counter.h"

struct RenderCase {
    PanelType type;
    int width, height;
    int value, value2, value3, line;
};

static const RenderCase RenderCases[] = {
    {PanelType::AllMissionsDone, 400, 330, 0, 0, 0, 0},
    {PanelType::GamePaused, 210, 280, 0, 0, 0, 0},
    {PanelType::TileBonusTally, 220, 340, 1250, 340, 12, 1},
};

static void BM_RenderPanel(benchmark::State &state)
{
    zwonkTestInit();
    zwonkTestResetState();
    const RenderCase &c = RenderCases[state.range(0)];
    settings.language = (int)state.range(1);
    gameMode = GameMode::Mission;
    drawPanelBox(c.width, c.height, 0);
    // Once first: the library grows its flood-fill scratch memory once.
    renderPanel(c.type, c.value, c.value2, c.value3, c.line);
    long allocations = 0;
    for (auto _ : state) {
        long before = heapAllocations;
        renderPanel(c.type, c.value, c.value2, c.value3, c.line);
        allocations += heapAllocations - before;
    }
    state.counters["allocs_per_call"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
    state.counters["allocs_total"] = (double)allocations;
}
// Arguments: the case (0 congratulation, 1 pause, 2 tally) and the language.
BENCHMARK(BM_RenderPanel)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
