// Start-up, the main sequence and shut-down; the surfaces and the palette.
#include "shell/assets.h"

#include <cstdio>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/missions.h"
#include "screens/panels.h"
#include "shell/platform.h"
#include "shell/sequences.h"
#include "shell/timers.h"

Assets assets;

const RGB TileColourTable[36] = {
    {63, 0, 0, 0},  {43, 0, 0, 0},  {38, 0, 0, 0},
    {0, 63, 0, 0},  {0, 53, 0, 0},  {0, 43, 0, 0},
    {63, 0, 63, 0}, {53, 0, 53, 0}, {43, 0, 43, 0},
    {63, 63, 0, 0}, {53, 53, 0, 0}, {43, 43, 0, 0},
    {48, 48, 48, 0}, {33, 33, 33, 0}, {18, 18, 18, 0},
    {0, 40, 63, 0}, {0, 30, 63, 0}, {0, 20, 63, 0},
    {53, 36, 20, 0}, {43, 36, 20, 0}, {33, 36, 20, 0},
    {33, 13, 10, 0}, {26, 13, 10, 0}, {18, 13, 10, 0},
    {63, 0, 40, 0}, {53, 0, 40, 0}, {43, 0, 40, 0},
    {52, 62, 40, 0}, {32, 62, 40, 0}, {22, 62, 40, 0},
    {53, 3, 63, 0}, {43, 3, 63, 0}, {33, 3, 63, 0},
    {63, 63, 63, 0}, {63, 63, 63, 0}, {63, 63, 63, 0},
};

// Kinds of the 22 data-file objects, in their fixed order.
static const int DataObjectKinds[OBJ_COUNT] = {
    DAT_BITMAP,
    DAT_FONT, DAT_FONT, DAT_FONT, DAT_FONT,
    DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE,
    DAT_MIDI, DAT_MIDI,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
};

// The sprite sheet must hold every region the game copies from.
static const int SheetMinWidth = 541;
static const int SheetMinHeight = 946;

struct SurfaceSpec {
    BITMAP *Assets::*member;
    int width;
    int height;
    const char *name;
};

static const SurfaceSpec Surfaces[4] = {
    {&Assets::ComposeBuffer, 1100, 850, "ComposeBuffer"},
    {&Assets::BackgroundSurface, 1600, 700, "BackgroundSurface"},
    {&Assets::OverlaySurface, 1000, 1000, "OverlaySurface"},
    {&Assets::TileSurface, 840, 630, "TileSurface"},
};

// Side-panel background and the captions of each language: source x, y,
// width, height, then the place on BackgroundSurface.
static const int SidePanelSource[4] = {180, 263, 271, 414};
static const int SidePanelCaptions[2][3][6] = {
    {{0, 916, 150, 30, 660, 335}, {155, 916, 105, 25, 680, 427}, {265, 916, 150, 30, 663, 517}},
    {{0, 879, 140, 30, 665, 339}, {150, 879, 125, 30, 674, 427}, {280, 879, 140, 30, 667, 521}},
};

BITMAP *pattern(int index)
{
    return (BITMAP *)assets.data[index].dat;
}

int validateDataFile(const DATAFILE *data)
{
    for (int i = 0; i < OBJ_COUNT; i++) {
        if (data[i].type == DAT_END || data[i].type != DataObjectKinds[i] || data[i].dat == NULL)
            return 1;
    }
    if (data[OBJ_COUNT].type != DAT_END)
        return 1;
    const BITMAP *sheet = (const BITMAP *)data[OBJ_SPRITE_SHEET].dat;
    if (bitmap_color_depth((BITMAP *)sheet) != 8 || sheet->w < SheetMinWidth || sheet->h < SheetMinHeight)
        return 1;
    for (int i = OBJ_PATTERN_FIRST; i <= OBJ_PATTERN_LAST; i++) {
        const BITMAP *p = (const BITMAP *)data[i].dat;
        if (bitmap_color_depth((BITMAP *)p) != 8 || p->w < 1 || p->h < 1)
            return 1;
    }
    return 0;
}

int createSurfaces()
{
    for (const SurfaceSpec &s : Surfaces) {
        BITMAP *b = create_bitmap_ex(8, s.width, s.height);
        if (b == NULL)
            return 1;
        clear_to_color(b, 0);
        assets.*s.member = b;
    }
    return 0;
}

void destroySurfaces()
{
    for (const SurfaceSpec &s : Surfaces) {
        if (assets.*s.member != NULL)
            destroy_bitmap(assets.*s.member);
        assets.*s.member = NULL;
    }
}

void setUpPalette(int paletteOnly)
{
    for (int i = 0; i < 36; i++)
        set_color(210 + i, &TileColourTable[i]);
    if (paletteOnly)
        return;
    clear_to_color(assets.TileSurface, 0);
    for (int k = 0; k < 12; k++) {
        int map[16] = {0};
        map[15] = 255;
        map[3] = 210 + 3 * k;
        map[2] = 211 + 3 * k;
        map[1] = 212 + 3 * k;
        for (int x = 0; x < 70; x++) {
            for (int y = 0; y < 700; y++) {
                int c = getpixel(assets.SpriteSheet, x, y);
                if (c == 15 || c == 3 || c == 2 || c == 1)
                    putpixel(assets.TileSurface, 70 * k + x, y - 70, map[c]);
            }
        }
    }
}

void buildSidePanel()
{
    const int *s = SidePanelSource;
    blit(assets.SpriteSheet, assets.BackgroundSurface, s[0], s[1], 600, 250, s[2], s[3]);
    for (const int *c : SidePanelCaptions[languageRow()])
        masked_blit(assets.SpriteSheet, assets.BackgroundSurface, c[0], c[1], c[4], c[5], c[2], c[3]);
}

static int fail(const char *what)
{
    char text[512];
    snprintf(text, sizeof text, "%s\n%s\n", what, allegro_error);
    platformTextMode();
    platformMessage(text);
    return 1;
}

int initialise(int windowed)
{
    if (platformInitLibrary() != 0) {
        // Without the library there is no message box; say it on stderr.
        fprintf(stderr, "zwonk: cannot initialise Allegro: %s\n", allegro_error[0] ? allegro_error : "no display?");
        return 1;
    }
    if (platformSetGraphics(windowed) != 0)
        return fail("Cannot set the 1024 x 768 graphics mode in 256 colours");
    if (platformInstallSound() != 0) {
        char text[512];
        snprintf(text, sizeof text, "Error initialising sound system\n%s\n", allegro_error);
        platformTextMode();
        platformMessage(text);
        return 1;
    }
    // A file whose structure is broken would crash the library's loader.
    assets.data = checkDataFileStructure("zwonk.dat") == 0 ? load_datafile("zwonk.dat") : NULL;
    if (assets.data == NULL) {
        FILE *f = fopen("zwonk.dat", "rb");
        if (f == NULL) {
            platformMessage("file not found: zwonk.dat");
            return 1;
        }
        fclose(f);
        platformTextMode();
        platformMessage("zwonk.dat is damaged: it cannot be read as the game's data file");
        return 1;
    }
    if (validateDataFile(assets.data) != 0) {
        unload_datafile(assets.data);
        assets.data = NULL;
        platformTextMode();
        platformMessage("zwonk.dat is damaged: it does not hold the game's pictures, fonts, sounds and music");
        return 1;
    }
    assets.SpriteSheet = (BITMAP *)assets.data[OBJ_SPRITE_SHEET].dat;
    if (createSurfaces() != 0) {
        destroySurfaces();
        return fail("Cannot create the off-screen surfaces");
    }
    installTimers();
    assets.TextFont = (FONT *)assets.data[OBJ_TEXT_FONT].dat;
    assets.NumberFont = (FONT *)assets.data[OBJ_NUMBER_FONT].dat;
    assets.TitleFont = (FONT *)assets.data[OBJ_TITLE_FONT].dat;
    assets.ScoreFont = (FONT *)assets.data[OBJ_SCORE_FONT].dat;
    return 0;
}

void prepareBeforeIntro()
{
    setDefaultKeys();
    loadingScreen();
    buildSidePanel();
    setUpPalette(0);
    computeBinCells();
}

void prepareAfterIntro()
{
    setUpPalette(1);
    clear_to_color(assets.OverlaySurface, 0);
    applyBorderColours();
    resetScore();
    setMission(0);
    loadHighScores();
    renderPanel(PanelType::ScoringLine, 10);
}

int runMainSequence()
{
    prepareBeforeIntro();
    introSequence();
    prepareAfterIntro();
    runGameFlow();
    writeConfig();
    closingSequence();
    unload_datafile(assets.data);
    assets.data = NULL;
    assets.SpriteSheet = NULL;
    destroySurfaces();
    return 0;
}
