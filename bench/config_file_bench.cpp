// zwonk.cfg read and written at three sizes: the 300 bytes of a file the
// game wrote, 64 KB (the largest file the library reads whole, its lines
// kept on a write), and 20 MB of the same line repeated with the game's
// entries at its end (a file above 64 KB is scanned for the game's entries
// alone and written back with them only). The time of a write includes its sync and
// rename; a larger file is put back before each write, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "flow/settings.h"
#include "support/test_support.h"

namespace {

const long SmallFile = 300;
const long HugeFile = 20L << 20;
const long LargestReadWhole = 64L << 10;   // the largest file the library reads whole

const char GameEntries[] = "[misc]\nFPS = 40\nlanguage = 0\n[sound]\nmusic = 4\n[keys]\nthrow = 30\n";

// The file's text: the game's entries padded with a comment line repeated
// to the size asked for.
std::string configText(long size)
{
    std::string text = "#edit_of_this_file_on_own_risk!\n\n";
    const std::string line = "# the same line over and over\n";
    text.reserve((size_t)size + line.size());
    while ((long)(text.size() + line.size() + strlen(GameEntries)) <= size)
        text += line;
    text += GameEntries;
    while ((long)text.size() < size)
        text += "\n";
    return text;
}

void putFile(const std::string &text)
{
    FILE *f = fopen("zwonk.cfg", "wb");
    if (f == nullptr)
        return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// In a folder of its own for the benchmark's run.
struct Folder {
    char home[4096];
    char dir[64];
    bool ok;
    Folder()
    {
        strcpy(dir, "/tmp/zwonk-config-bench-XXXXXX");
        ok = getcwd(home, sizeof home) != nullptr && mkdtemp(dir) != nullptr && chdir(dir) == 0;
    }
    ~Folder()
    {
        if (chdir(home) == 0)
            ok = system((std::string("rm -rf '") + dir + "'").c_str()) == 0;
    }
};

}  // namespace

static void BM_ReadConfig(benchmark::State &state)
{
    zwonkTestInit();
    Folder folder;
    if (!folder.ok) {
        state.SkipWithError("no temporary directory");
        return;
    }
    putFile(configText(state.range(0)));
    for (auto _ : state) {
        readConfig();
        benchmark::DoNotOptimize(settings.FPS);
    }
    if (settings.FPS != 40 || keyBindings.keys[KEY_ACTION_THROW] != 30)
        state.SkipWithError("the game's entries were not read");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadConfig)->Arg(SmallFile)->Arg(LargestReadWhole)->Arg(HugeFile)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_WriteConfig(benchmark::State &state)
{
    zwonkTestInit();
    Folder folder;
    if (!folder.ok) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string text = configText(state.range(0));
    putFile(text);
    readConfig();
    // Each write of the huge file says on stderr that it keeps the game's
    // settings only: not in the benchmark's report.
    fflush(stderr);
    const int savedStderr = dup(2);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    for (auto _ : state) {
        if (state.range(0) > SmallFile) {
            state.PauseTiming();
            putFile(text);
            state.ResumeTiming();
        }
        settings.music = (int8_t)(state.iterations() % 10);
        writeConfig();
    }
    dup2(savedStderr, 2);
    close(savedStderr);
    close(quiet);
}
BENCHMARK(BM_WriteConfig)->Arg(SmallFile)->Arg(LargestReadWhole)->Arg(HugeFile)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
