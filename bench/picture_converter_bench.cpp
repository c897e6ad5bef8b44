// Cost of bringing a frame to a 32-bit screen: the library's way (every
// pixel of the 8-bit frame converted, as Allegro's X driver does for an
// 8-bit screen at each presentation) against the game's converter with
// every row, with the rows of a typical play frame (about 80 of 768) and
// with none changed, at scale 1, 2 and fitted to a 1080-line screen. The
// screen is a memory bitmap: what the X server then does is not counted.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdlib>
#include <vector>

#include "shell/picture_converter.h"
#include "support/test_support.h"

#include "heap_counter.h"

enum { ChangedRowsOfAPlayFrame = 80 };

struct ConverterBench {
    BITMAP *frame = nullptr;
    BITMAP *shown = nullptr;
    BITMAP *screen32 = nullptr;
    uint32_t colour[PAL_SIZE];
    PictureGeometry geometry;
};

static ConverterBench &bench(int screenWidth, int screenHeight, PictureScaling scaling)
{
    static ConverterBench b;
    zwonkTestInit();
    if (b.frame == nullptr) {
        b.frame = create_bitmap_ex(8, 1100, 850);
        b.shown = create_bitmap_ex(8, PictureWidth, PictureHeight);
        srand(3);
        for (int y = 0; y < b.frame->h; y++)
            for (int x = 0; x < b.frame->w; x++)
                b.frame->line[y][x] = (unsigned char)(rand() & 0xff);
        paletteColours(default_palette, b.colour);
    }
    if (b.screen32 == nullptr || b.screen32->w != screenWidth || b.screen32->h != screenHeight) {
        if (b.screen32 != nullptr)
            destroy_bitmap(b.screen32);
        b.screen32 = create_bitmap_ex(32, screenWidth, screenHeight);
    }
    screenGeometry(b.geometry, screenWidth, screenHeight, scaling);
    return b;
}

// The library's conversion of a whole 1024 x 768 frame from 8 to 32 bits.
static void BM_LibraryConversionWholeFrame(benchmark::State &state)
{
    ConverterBench &b = bench(1024, 768, PictureScaling::Whole);
    select_palette(default_palette);
    for (auto _ : state)
        blit(b.frame, b.screen32, 50, 50, 0, 0, PictureWidth, PictureHeight);
    unselect_palette();
}
BENCHMARK(BM_LibraryConversionWholeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Arguments: screen width, height, fit (1) or whole scale (0), rows changed
// per frame (768 all of them).
static void BM_ConverterFrame(benchmark::State &state)
{
    ConverterBench &b = bench((int)state.range(0), (int)state.range(1), state.range(2) ? PictureScaling::Fit : PictureScaling::Whole);
    const int changed = (int)state.range(3);
    presentChangedRows(b.geometry, b.frame, 50, 50, b.shown, true, b.colour, b.screen32->line, nullptr, nullptr);
    long allocations = 0;
    int pass = 0;
    for (auto _ : state) {
        // The rows of this frame that differ from the last: a band that
        // moves down by a row per frame, as a tile's would.
        for (int r = 0; r < changed && changed < PictureHeight; r++)
            b.shown->line[(pass + r * 9) % PictureHeight][pass % PictureWidth] ^= 1;
        long before = heapAllocations;
        presentChangedRows(b.geometry, b.frame, 50, 50, b.shown, changed == PictureHeight, b.colour, b.screen32->line,
                           nullptr, nullptr);
        allocations += heapAllocations - before;
        pass++;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConverterFrame)
    ->ArgNames({"w", "h", "fit", "rows"})
    ->Args({1024, 768, 0, PictureHeight})
    ->Args({1024, 768, 0, ChangedRowsOfAPlayFrame})
    ->Args({1024, 768, 0, 0})
    ->Args({2560, 1600, 0, PictureHeight})
    ->Args({2560, 1600, 0, ChangedRowsOfAPlayFrame})
    ->Args({1920, 1080, 1, PictureHeight})
    ->Args({1920, 1080, 1, ChangedRowsOfAPlayFrame})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
