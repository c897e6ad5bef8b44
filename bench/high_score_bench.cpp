// The high-score file read and written whole, and the heap use of the
// display and the name entry: a qualifying game from the congratulation
// through the typed name to the second display, and the three tables shown
// from the menu, on simulated time.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "highscores/highscores.h"
#include "rules/game_state.h"
#include "support/sim.h"
#include "support/test_support.h"

#include "heap_counter.h"

namespace {

// A scratch directory for zwonk.hgh, left again when the benchmark ends.
struct ScratchDirectory {
    char home[4096];
    char dir[64];
    ScratchDirectory()
    {
        if (getcwd(home, sizeof home) == NULL)
            home[0] = '\0';
        strcpy(dir, "/tmp/zwonk-bench-hgh-XXXXXX");
        if (mkdtemp(dir) == NULL || chdir(dir) != 0)
            abort();
    }
    ~ScratchDirectory()
    {
        if (chdir(home) != 0)
            abort();
        std::string cmd = std::string("rm -rf '") + dir + "'";
        if (system(cmd.c_str()) != 0)
            abort();
    }
};

bool counterSeesTheLibrary(benchmark::State &state)
{
    long before = heapAllocations;
    destroy_bitmap(create_bitmap_ex(8, 8, 8));
    if (heapAllocations == before) {
        state.SkipWithError("the allocation counter does not see the library's allocations");
        return false;
    }
    return true;
}

}  // namespace

static void BM_LoadHighScores(benchmark::State &state)
{
    zwonkTestInit();
    ScratchDirectory scratch;
    setDefaultHighScores();
    saveHighScores();
    for (auto _ : state) {
        loadHighScores();
        benchmark::DoNotOptimize(highScoreTables[2].place[9].score);
    }
}
BENCHMARK(BM_LoadHighScores)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SaveHighScores(benchmark::State &state)
{
    zwonkTestInit();
    ScratchDirectory scratch;
    setDefaultHighScores();
    for (auto _ : state)
        saveHighScores();
}
BENCHMARK(BM_SaveHighScores)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A mission game at place 10: 3 s of congratulation, four letters and
// Enter, 7 s of the table with the name.
static void BM_NameEntryAllocations(benchmark::State &state)
{
    zwonkTestInit();
    if (!counterSeesTheLibrary(state))
        return;
    ScratchDirectory scratch;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zwonkTestResetState();
        setDefaultHighScores();
        saveHighScores();
        gameMode = GameMode::Mission;
        game.score = 500;
        game.missionNumber = 2;
        const int keys[] = {KEY_B, KEY_E, KEY_N, KEY_C, KEY_H, KEY_ENTER};
        for (int i = 0; i < 6; i++) {
            simPressAt(3200 + 100 * i, keys[i]);
            simReleaseAt(3230 + 100 * i, keys[i]);
        }
        state.ResumeTiming();
        long start = heapAllocations;
        enterHighScore();
        allocations += heapAllocations - start;
        frames += simPresentCount;
    }
    state.counters["allocations"] = (double)allocations / state.iterations();
    state.counters["frames"] = (double)frames / state.iterations();
}
BENCHMARK(BM_NameEntryAllocations)->Unit(benchmark::kMillisecond)->Iterations(5);

// The three tables in turn, 7 s each.
static void BM_MenuTablesAllocations(benchmark::State &state)
{
    zwonkTestInit();
    if (!counterSeesTheLibrary(state))
        return;
    ScratchDirectory scratch;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zwonkTestResetState();
        state.ResumeTiming();
        long start = heapAllocations;
        showHighScores(HighScoreDisplay::AllTables);
        allocations += heapAllocations - start;
        frames += simPresentCount;
    }
    state.counters["allocations"] = (double)allocations / state.iterations();
    state.counters["frames"] = (double)frames / state.iterations();
}
BENCHMARK(BM_MenuTablesAllocations)->Unit(benchmark::kMillisecond)->Iterations(5);
