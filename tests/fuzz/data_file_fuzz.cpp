// zwonk.dat as it may reach the game, cut short or damaged: the structure
// walk before loading. A file the walk accepts goes to the library's loader
// and then to the game's check of the objects, and neither may crash, leak
// or take more memory than the file could hold. A file both accept is drawn
// with, as the game would.
#include <allegro.h>

#include "fuzz/fuzz_support.h"
#include "shell/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input("zwonk.dat", data, size);
    if (checkDataFileStructure("zwonk.dat") != 0)
        return 0;
    DATAFILE *loaded = load_datafile("zwonk.dat");
    if (loaded == nullptr)
        return 0;
    if (validateDataFile(loaded) == 0) {
        static BITMAP *canvas = create_bitmap_ex(8, 64, 64);
        for (int i = OBJ_TEXT_FONT; i <= OBJ_SCORE_FONT; i++)
            textout_ex(canvas, (FONT *)loaded[i].dat, "Zwonk 0123456789 \xc3\xa4\xc3\xb6\xc3\xbc", 0, 0, 15, -1);
        for (int i = OBJ_PATTERN_FIRST; i <= OBJ_PATTERN_LAST; i++)
            blit((BITMAP *)loaded[i].dat, canvas, 0, 0, 0, 0, 64, 64);
    }
    unload_datafile(loaded);
    return 0;
}
