// A minute of play through the real game flow on simulated time, with the
// paddle walking the lanes and dropping what it holds: how fast the
// simulation runs and how many heap allocations the play loop makes.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdlib>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "rules/game_state.h"
#include "support/robot_menus.h"
#include "support/sim.h"
#include "support/test_support.h"

#include "heap_counter.h"

static const long PlayMs = 60000;

// Starts a mission game through the main menu, walks the paddle left and
// right and taps the drop key; after a minute holds ESC, which pauses and
// then abandons the game. Back in the menu (after that, or after the game
// was lost) it types ESC, which quits.
static bool abandoning = false;
static bool started = false;

static void scriptedPlayer()
{
    menuStep();
    started = started || gameMode != GameMode::NoGame;
    if ((abandoning || started) && gameMode == GameMode::NoGame) {
        simSetKey(KEY_ESC, 0);
        if (menuPlanDone())
            menuPlanQuit();
        return;
    }
    if (gameMode == GameMode::NoGame)
        return;
    const int32_t *keys = keyBindings.keys;
    long phase = simNow % 2400;
    simSetKey(keys[KEY_ACTION_RIGHT], phase < 600);
    simSetKey(keys[KEY_ACTION_LEFT], phase >= 1200 && phase < 1800);
    simSetKey(keys[KEY_ACTION_DROP], simNow % 400 < 60);
    if (simNow > PlayMs) {
        simSetKey(KEY_ESC, 1);
        abandoning = true;
    }
}

static void BM_PlayLoopMinute(benchmark::State &state)
{
    zwonkTestInit();
    long before = heapAllocations;
    destroy_bitmap(create_bitmap_ex(8, 8, 8));
    if (heapAllocations == before) {
        state.SkipWithError("the allocation counter does not see the library's allocations");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        zwonkTestResetState();
        srand(5);
        simSetTimeLimit(PlayMs + 30000);
        abandoning = started = false;
        menuPlanGame(GameMode::Mission);
        simSetTickHook(scriptedPlayer);
        long start = heapAllocations;
        runGameFlow();
        allocations += heapAllocations - start;
        simSetTickHook(nullptr);
        simSetKey(KEY_ESC, 0);
    }
    state.counters["allocations"] = (double)allocations / state.iterations();
    state.counters["simulated_s"] = (double)simNow / 1000.0;
}
BENCHMARK(BM_PlayLoopMinute)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
