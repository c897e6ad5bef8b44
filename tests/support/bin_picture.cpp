// bin_picture: the play field with a full bin of all twelve tile colours and
// the joker, composed by the game's own code from the real data file, with
// the tile symbols off and on, for looking at the tiles as a player with a
// colour vision deficiency would (scripts/colour_vision.py). The data file
// is the run folder's, as for the tests.
//
//   bin_picture OUT_DIR
//
// Writes to OUT_DIR, each with the game's palette:
//   frame-symbols-0.bmp, frame-symbols-1.bmp   the screen (1024 x 768)
//   tiles-symbols-0.bmp, tiles-symbols-1.bmp   TileSurface as built
#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "shell/assets.h"
#include "shell/startup.h"
#include "shell/compositor.h"
#include "shell/timers.h"
#include "support/test_support.h"

static int fail(const char *what)
{
    fprintf(stderr, "bin_picture: %s\n", what);
    return 1;
}

// Twice each colour, the joker in the last cell; the paddle holds five
// more, tiles come down every lane.
static void fillPlayField()
{
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++) {
            int i = (r - 1) * 5 + (c - 1);
            BinGrid[c][r] = i < 24 ? i % TILE_COLOUR_COUNT + 1 : TILE_JOKER;
        }
    paddle.lane = 3;
    paddle.count = 5;
    for (int i = 1; i <= 5; i++)
        paddle.items[i] = 2 * i;
    const RampSlot onRamp[6] = {{1, 1, 3, 20}, {4, 2, 8, 60}, {0, 3, 11, 100}, {6, 4, 7, 40}, {2, 5, 12, 80},
                                {5, 2, 6, 130}};
    for (int i = 0; i < 6; i++)
        rampSlots[i * 10] = onRamp[i];
    TileStream.supplyCount = 0;
    stepTimer = 61;
    redrawTileStream();
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail("usage: bin_picture OUT_DIR");
    // The set-up goes into the run folder.
    char *folder = realpath(argv[1], NULL);
    if (folder == NULL)
        return fail("no such output folder");
    const std::string out = folder;
    free(folder);
    if (zwonkTestInit() != 0 || !zwonkRealData())
        return fail("the run folder's data file does not load");
    PALETTE palette;
    get_palette(palette);
    for (int symbols = 0; symbols <= 1; symbols++) {
        readyToSettle(3);
        srand(7);
        settings.tile_symbols = (uint8_t)symbols;
        buildTileSurface();
        fillPlayField();
        frameDue = true;
        composeFrame(FrameKind::Game);
        BITMAP *frame = create_sub_bitmap(assets.ComposeBuffer, 50, 50, 1024, 768);
        const std::string n = std::to_string(symbols);
        bool ok = save_bitmap((out + "/frame-symbols-" + n + ".bmp").c_str(), frame, palette) == 0 &&
                  save_bitmap((out + "/tiles-symbols-" + n + ".bmp").c_str(), assets.TileSurface, palette) == 0;
        destroy_bitmap(frame);
        if (!ok)
            return fail("cannot write the pictures");
    }
    return 0;
}
