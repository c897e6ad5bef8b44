// The settings screens and zwonk.cfg: how many heap allocations the three
// settings screens and the key redefinition make once they are up (keys
// changing values all the while), and what a write of zwonk.cfg costs
// through its temporary file, synced to disk and renamed.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "flow/settings.h"
#include "screens/panels.h"
#include "support/sim.h"
#include "support/test_support.h"

#include "heap_counter.h"

namespace {

// The counted stretch: from a moment the screen is up to one before it is
// left; in between a key held now and then changes a value.
long countFrom, countTo;
long counted;
int stepKey;

void countAllocations()
{
    if (simNow == countFrom)
        counted = heapAllocations;
    if (simNow > countFrom && simNow < countTo)
        simSetKey(stepKey, simNow % 400 < 30);
    if (simNow == countTo) {
        simSetKey(stepKey, 0);
        counted = heapAllocations - counted;
    }
}

void tap(long at, int scancode)
{
    simPressAt(at, scancode);
    simReleaseAt(at + 40, scancode);
}

}  // namespace

// Argument: 0 the sound screen on a volume, 1 the display screen on a
// switch, 2 the colour screen on the outer colour, 3 the colour screen on
// the ramp colour, 4 the key redefinition's prompts.
static void BM_SettingsScreenAllocations(benchmark::State &state)
{
    zwonkTestInit();
    long before = heapAllocations;
    destroy_bitmap(create_bitmap_ex(8, 8, 8));
    if (heapAllocations == before) {
        state.SkipWithError("the allocation counter does not see the library's allocations");
        return;
    }
    const int which = (int)state.range(0);
    long allocations = 0;
    for (auto _ : state) {
        zwonkTestResetState();
        simSetTimeLimit(30000);
        countFrom = 1500;
        countTo = 5500;
        stepKey = which == 4 ? 0 : KEY_LEFT;
        simSetTickHook(countAllocations);
        switch (which) {
        case 0:
            tap(600, KEY_UP);
            tap(800, KEY_UP);
            tap(6000, KEY_ESC);
            soundSettings(false);
            break;
        case 1:
            tap(600, KEY_UP);
            tap(6000, KEY_ESC);
            displaySettings();
            break;
        case 2:
        case 3:
            tap(600, KEY_UP);
            tap(800, KEY_UP);
            if (which == 3)
                tap(1000, KEY_UP);
            tap(6000, KEY_ESC);
            colourSettings();
            break;
        default:
            tap(600, KEY_Y);
            for (int i = 0; i < 5; i++)
                tap(2000 + 800 * i, i == 2 ? KEY_P : KEY_A + i);
            tap(9000, KEY_N);
            tap(11000, KEY_F1);
            tap(13000, KEY_Y);
            redefineKeys();
            break;
        }
        simSetTickHook(nullptr);
        allocations += counted;
    }
    state.counters["allocations"] = (double)allocations / state.iterations();
}
BENCHMARK(BM_SettingsScreenAllocations)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One write of zwonk.cfg over a file of a few sections and a comment.
static void BM_WriteConfig(benchmark::State &state)
{
    zwonkTestInit();
    char home[4096], dir[] = "/tmp/zwonk-config-bench-XXXXXX";
    if (getcwd(home, sizeof home) == NULL || mkdtemp(dir) == NULL || chdir(dir) != 0) {
        state.SkipWithError("no temporary directory");
        return;
    }
    static const char old[] = "#edit_of_this_file_on_own_risk!\n\n# a note\n[misc]\nFPS = 30\n[keys]\nleft = 30\n";
    FILE *f = fopen("zwonk.cfg", "wb");
    fwrite(old, 1, strlen(old), f);
    fclose(f);
    for (auto _ : state) {
        settings.music = (int8_t)(state.iterations() % 10);
        writeConfig();
    }
    if (chdir(home) != 0)
        state.SkipWithError("cannot go back");
    if (system((std::string("rm -rf '") + dir + "'").c_str()) != 0)
        state.SkipWithError("cannot remove the temporary directory");
}
BENCHMARK(BM_WriteConfig)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
