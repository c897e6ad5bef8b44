// The end-of-game check on every pass of the play loop: with tiles on the
// ramp, and with the ramp drained and the countdown digit flood-filled onto
// it on every pass; and a save of the game (written, synced, renamed).
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

#include "flow/saved_game.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/timers.h"
#include "support/test_support.h"

#include "heap_counter.h"

// After a movement pass has restored the clean ramp, the digit is filled in
// again; on the other passes its cells already have its colour.
static void checkOn(benchmark::State &state, bool drained, bool afterRampPass)
{
    zwonkTestInit();
    zwonkTestResetState();
    gameMode = GameMode::Mission;
    setMission(4);
    redrawRamp();
    rampDrained = drained;
    game.noTileCountdown = 5;
    long before = heapAllocations;
    for (auto _ : state) {
        tenthsCounter = 0;   // the countdown stands at 5: its digit is drawn on every pass
        if (afterRampPass)
            blit(assets.BackgroundSurface, assets.BackgroundSurface, 600, 0, 100, 0, 320, 200);
        benchmark::DoNotOptimize(checkGameEnd());
    }
    state.counters["allocations"] = (double)(heapAllocations - before) / state.iterations();
}

static void BM_CheckGameEndRampBusy(benchmark::State &state) { checkOn(state, false, false); }
static void BM_CheckGameEndCountdownDigit(benchmark::State &state) { checkOn(state, true, false); }
static void BM_RampRestoreOnly(benchmark::State &state) { checkOn(state, false, true); }
static void BM_CheckGameEndDigitAfterRampPass(benchmark::State &state) { checkOn(state, true, true); }
BENCHMARK(BM_CheckGameEndRampBusy)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CheckGameEndCountdownDigit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RampRestoreOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckGameEndDigitAfterRampPass)->Unit(benchmark::kMicrosecond);

static void BM_SaveGame(benchmark::State &state)
{
    zwonkTestInit();
    zwonkTestResetState();
    gameMode = GameMode::Mission;
    setMission(12);
    std::string path = "test-output/bench-" + std::to_string(getpid()) + ".sav";
    setSavedGamePath(path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(saveGame());
    unlink(path.c_str());
    setSavedGamePath("zwonk.sav");
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);
