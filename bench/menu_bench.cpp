// The menus on simulated time: what a pass of the main menu and of the
// choice of mode costs (render, compose, present) and how many heap
// allocations the menus make once they are up. The cursor is moved every
// 300 ms, so the selection (and the mode's help lines) keeps changing.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

#include "heap_counter.h"

// The counted stretch of a run: from the first second (the menu is open and
// has rendered once) to the sixth, before the attract cycle starts.
static const long CountFrom = 1000, CountTo = 6000;
static long countedAllocations;
static long passesBefore;
static long countedPasses;
static bool inModeChoice;

static void menuVisitor()
{
    menuStep();
    if (simNow == CountFrom) {
        countedAllocations = heapAllocations;
        passesBefore = simPresentCount;
    }
    if (simNow > CountFrom && simNow < CountTo)
        simSetKey(KEY_DOWN, simNow % 300 < 20);
    if (simNow == CountTo) {
        simSetKey(KEY_DOWN, 0);
        countedAllocations = heapAllocations - countedAllocations;
        countedPasses = simPresentCount - passesBefore;
        // Back to the main menu from the choice of mode, then out of it.
        if (inModeChoice)
            menuPlan(KEY_5, KEY_ESC);
        else
            menuPlanQuit();
    }
}

// Argument: 0 the main menu, 1 the choice of mode.
static void BM_MenuIdle(benchmark::State &state)
{
    zwonkTestInit();
    long before = heapAllocations;
    destroy_bitmap(create_bitmap_ex(8, 8, 8));
    if (heapAllocations == before) {
        state.SkipWithError("the allocation counter does not see the library's allocations");
        return;
    }
    inModeChoice = state.range(0) == 1;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        zwonkTestResetState();
        simSetTimeLimit(CountTo + 20000);
        if (inModeChoice)
            menuPlan(KEY_1);
        simSetTickHook(menuVisitor);
        mainMenu();
        simSetTickHook(nullptr);
        allocations += countedAllocations;
        frames += countedPasses;
    }
    state.counters["allocations"] = (double)allocations / state.iterations();
    state.counters["frames_in_5s"] = (double)frames / state.iterations();
}
BENCHMARK(BM_MenuIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
