// frame_reference: what the screen of the real game must show at the start of
// a mission game, before the first tile is dealt, for the end-to-end tests.
//
//   frame_reference ZWONK_DAT OUT_DIR
//
// It brings the game's surfaces to the state the program has when its first
// play frame is composed (the same start-up steps, on the simulated platform,
// in a working directory without zwonk.cfg), then places every layer of the
// play-field frame itself, with the compositor's layer table, in the order
// the frame is built: the topmost opaque pixel of each screen position
// belongs to its layer. Written to OUT_DIR:
//   expected.bmp  the checked pixels of every layer, colour 0 elsewhere
//   mask.bmp      white where a pixel is checked, black elsewhere
//   empty.bmp     the whole static play field (the paddle left out)
//   layer-NAME.bmp / mask-NAME.bmp  the same for each layer, cut to its box
//   places.txt    "layer NAME X Y W H PIXELS", "cell C R X Y W H",
//                 "paddle LANE X Y W H" in screen coordinates
// Pixels that change from frame to frame are not checked: the paddle (it
// animates), the figure's eyes (they blink by a flood fill) and every pixel
// no layer covers, where the particles of the backdrop fly.
#include <allegro.h>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/panel.h"
#include "shell/platform.h"
#include "shell/startup.h"
#include "support/sim.h"

// The layers a frame shows at the start of a mission game, back to front:
// missed, thrown and dropping tiles, the paddle and the bin's contents have
// nothing to draw yet, the scoring line waits for a zwonk, the help and the
// message panel are closed. Sources and places come from the compositor's
// layer table.
static const FrameLayerId StartLayers[] = {
    LAYER_FIGURE,     LAYER_CORNER_PLATE, LAYER_RAMP_UPPER,    LAYER_ALLOWANCE_STRIP, LAYER_TILES_LEFT,
    LAYER_RAMP_LOWER, LAYER_HEADING_PLATE, LAYER_SIDE_PANEL,   LAYER_SCORE_BOX,       LAYER_BIN_FRONT,
    LAYER_RAMP_TOP,   LAYER_GOAL_STRIP,   LAYER_STATISTICS,
};
enum { LayerCount = sizeof StartLayers / sizeof StartLayers[0] };

// The paddle: drawn at frame (63 lane + 234, 365) with no tiles on it. Its
// centre strip, 24 wide, lies inside it and outside its neighbours'
// pictures, so it tells which lane the paddle is in.
enum { PaddleY = 365, StripW = 24 };
static const int PaddleW = sheetRegion(SHEET_PADDLE_FIRST).w, PaddleH = sheetRegion(SHEET_PADDLE_FIRST).h;
static int paddleX(int lane) { return 63 * lane + 234; }

enum { ScreenW = 1024, ScreenH = 768, Margin = 50, CellW = 70, CellH = 36, CellYOffset = 30 };
enum { Unchecked = -1 };

static int16_t owner[ScreenH][ScreenW];
static PALETTE gamePalette;
static PALETTE greyPalette;

static BITMAP *sourceOf(LayerSource s)
{
    return s == LAYER_FROM_SHEET ? assets.SpriteSheet
           : s == LAYER_FROM_BACKGROUND ? assets.BackgroundSurface
                                        : assets.OverlaySurface;
}

static int fail(const char *what)
{
    fprintf(stderr, "frame_reference: %s\n", what);
    return 1;
}

// The start-up steps that shape the first play frame, in the program's
// order (intro and closing screens draw nothing that stays), then the
// preparation of a new mission game.
static void startMissionGame()
{
    // Without zwonk.cfg the loading screen asks for the language: German,
    // which the e2e tests' zwonk.cfg names and the unchosen language looks like.
    simPressAt(1, KEY_D);
    prepareBeforeIntro();
    prepareAfterIntro();
    resetPlayField();
    gameMode = GameMode::Mission;
    prepareGame();
    game.bankruptPending = 0;
}

// A handful of layers measured by hand from the list of the frame's layers
// (source rectangle, place in the frame), written out here instead of taken
// from FrameLayers: the reference built from the table is held against them,
// so a wrong entry of the table cannot make a wrong reference.
struct MeasuredLayer {
    FrameLayerId id;
    LayerSource source;
    int sx, sy, w, h, fx, fy;
};
static const MeasuredLayer MeasuredLayers[] = {
    {LAYER_CORNER_PLATE, LAYER_FROM_SHEET, 5, 795, 170, 70, 850, 720},
    {LAYER_RAMP_UPPER, LAYER_FROM_BACKGROUND, 61, 0, 400, 350, 276, 150},
    {LAYER_ALLOWANCE_STRIP, LAYER_FROM_BACKGROUND, 104, 540, 312, 19, 315, 331},
    {LAYER_SIDE_PANEL, LAYER_FROM_BACKGROUND, 600, 250, 271, 414, 750, 260},
    {LAYER_SCORE_BOX, LAYER_FROM_OVERLAY, 220, 0, 170, 220, 798, 380},
    {LAYER_BIN_FRONT, LAYER_FROM_SHEET, 75, 680, 404, 110, 272, 678},
    {LAYER_GOAL_STRIP, LAYER_FROM_OVERLAY, 390, 0, 320, 65, 315, 695},
};

// Every pixel the reference gives one of the measured layers lies in its
// measured place and shows its measured source; each has some. Returns the
// first layer that does not, or nullptr.
static const char *unlikeMeasured(BITMAP *frame)
{
    for (const MeasuredLayer &m : MeasuredLayers) {
        int index = -1;
        for (int i = 0; i < LayerCount; i++)
            if (StartLayers[i] == m.id)
                index = i;
        const char *name = FrameLayers[m.id].name;
        if (index < 0)
            return name;
        int owned = 0;
        for (int y = 0; y < ScreenH; y++) {
            for (int x = 0; x < ScreenW; x++) {
                if (owner[y][x] != index)
                    continue;
                const int lx = x + Margin - m.fx, ly = y + Margin - m.fy;
                if (lx < 0 || ly < 0 || lx >= m.w || ly >= m.h ||
                    getpixel(frame, x, y) != getpixel(sourceOf(m.source), m.sx + lx, m.sy + ly))
                    return name;
                owned++;
            }
        }
        if (owned == 0)
            return name;
    }
    return nullptr;
}

static bool save(BITMAP *bmp, const std::string &path, PALETTE pal)
{
    return save_bitmap(path.c_str(), bmp, pal) == 0;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: frame_reference ZWONK_DAT OUT_DIR");
    const std::string out = argv[2];
    if (platformInitLibrary() != 0 || platformSetGraphics(0) != 0)
        return fail("cannot start Allegro without a display");
    assets.data = load_datafile(argv[1]);
    if (assets.data == NULL || validateDataFile(assets.data) != 0)
        return fail("the data file does not load");
    bindDataObjects();
    if (createSurfaces() != 0)
        return fail("cannot create the surfaces");
    startMissionGame();

    memcpy(gamePalette, default_palette, sizeof(PALETTE));
    for (int i = 0; i < TILE_SHADES_COUNT; i++)
        gamePalette[TILE_SHADES_FIRST + i] = TileColourTable[i];
    for (int i = 0; i < 256; i++)
        greyPalette[i].r = greyPalette[i].g = greyPalette[i].b = i / 4;

    // The whole static frame, layer by layer, and who owns each pixel.
    BITMAP *empty = create_bitmap_ex(8, ScreenW, ScreenH);
    clear_to_color(empty, 0);
    for (int y = 0; y < ScreenH; y++)
        for (int x = 0; x < ScreenW; x++)
            owner[y][x] = Unchecked;
    for (int i = 0; i < LayerCount; i++) {
        const FrameLayer &l = FrameLayers[StartLayers[i]];
        BITMAP *src = sourceOf(l.source);
        for (int y = 0; y < l.h; y++) {
            for (int x = 0; x < l.w; x++) {
                int c = getpixel(src, l.sx + x, l.sy + y);
                int px = l.fx + x - Margin, py = l.fy + y - Margin;
                if (c <= 0 || px < 0 || py < 0 || px >= ScreenW || py >= ScreenH)
                    continue;
                putpixel(empty, px, py, c);
                owner[py][px] = (int16_t)i;
            }
        }
    }

    // Not checked: the eyes (each point's closed area in the frame) and the
    // paddle in its starting lane.
    for (int eye = 0; eye < 2; eye++) {
        BITMAP *filled = create_bitmap_ex(8, ScreenW, ScreenH);
        blit(empty, filled, 0, 0, 0, 0, ScreenW, ScreenH);
        int px = frameEye(eye).x - Margin, py = frameEye(eye).y - Margin;
        floodfill(filled, px, py, (getpixel(empty, px, py) + 1) & 255);
        for (int y = 0; y < ScreenH; y++)
            for (int x = 0; x < ScreenW; x++)
                if (getpixel(filled, x, y) != getpixel(empty, x, y))
                    owner[y][x] = Unchecked;
        destroy_bitmap(filled);
    }
    for (int y = 0; y < PaddleH; y++)
        for (int x = 0; x < PaddleW; x++)
            owner[PaddleY - Margin + y][paddleX(paddle.lane) - Margin + x] = Unchecked;

    if (const char *wrong = unlikeMeasured(empty)) {
        fprintf(stderr, "frame_reference: layer %s is not where it was measured\n", wrong);
        return 1;
    }

    BITMAP *expected = create_bitmap_ex(8, ScreenW, ScreenH);
    BITMAP *mask = create_bitmap_ex(8, ScreenW, ScreenH);
    clear_to_color(expected, 0);
    clear_to_color(mask, 0);
    for (int y = 0; y < ScreenH; y++)
        for (int x = 0; x < ScreenW; x++)
            if (owner[y][x] != Unchecked) {
                putpixel(expected, x, y, getpixel(empty, x, y));
                putpixel(mask, x, y, 255);
            }
    bool ok = save(expected, out + "/expected.bmp", gamePalette) && save(mask, out + "/mask.bmp", greyPalette) &&
              save(empty, out + "/empty.bmp", gamePalette);
    destroy_bitmap(expected);
    destroy_bitmap(mask);

    FILE *places = fopen((out + "/places.txt").c_str(), "w");
    if (places == NULL) {
        destroy_bitmap(empty);
        return fail("cannot write places.txt");
    }
    for (int i = 0; i < LayerCount; i++) {
        const FrameLayer &l = FrameLayers[StartLayers[i]];
        int x0 = l.fx - Margin, y0 = l.fy - Margin;
        int x1 = x0 + l.w < ScreenW ? x0 + l.w : ScreenW, y1 = y0 + l.h < ScreenH ? y0 + l.h : ScreenH;
        BITMAP *part = create_bitmap_ex(8, x1 - x0, y1 - y0);
        BITMAP *partMask = create_bitmap_ex(8, x1 - x0, y1 - y0);
        clear_to_color(part, 0);
        clear_to_color(partMask, 0);
        int pixels = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (owner[y][x] == i) {
                    putpixel(part, x - x0, y - y0, getpixel(empty, x, y));
                    putpixel(partMask, x - x0, y - y0, 255);
                    pixels++;
                }
        ok = ok && save(part, out + "/layer-" + l.name + ".bmp", gamePalette) &&
             save(partMask, out + "/mask-" + l.name + ".bmp", greyPalette);
        fprintf(places, "layer %s %d %d %d %d %d\n", l.name, x0, y0, x1 - x0, y1 - y0, pixels);
        destroy_bitmap(part);
        destroy_bitmap(partMask);
    }
    for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++)
            fprintf(places, "cell %d %d %d %d %d %d\n", c, r, BinCellX[c][r] - Margin,
                    BinCellY[c][r] + CellYOffset - Margin, CellW, CellH);
    for (int lane = 1; lane <= 5; lane++)
        fprintf(places, "paddle %d %d %d %d %d\n", lane, paddleX(lane) + (PaddleW - StripW) / 2 - Margin,
                PaddleY - Margin, StripW, PaddleH);
    fclose(places);
    destroy_bitmap(empty);

    // The main menu's panel box as it stands on the screen, for the tests
    // that find their way through the menus.
    openPanel(350, 370, 300, 140, PanelType::MainMenu, 1);
    BITMAP *menu = create_sub_bitmap(assets.BackgroundSurface, PanelPictureX, PanelPictureY, 350, 370);
    ok = ok && save(menu, out + "/panel-main-menu.bmp", gamePalette);
    destroy_bitmap(menu);
    if (!ok)
        return fail("cannot write the pictures");
    return 0;
}
