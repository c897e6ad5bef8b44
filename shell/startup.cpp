// Start-up, the main sequence and shut-down; the surfaces and the palette.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "flow/game_flow.h"
#include "flow/settings.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/missions.h"
#include "screens/menus.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/platform.h"
#include "shell/sequences.h"
#include "shell/sheet_regions.h"
#include "shell/timers.h"

Assets assets;

// The sprite sheet must hold every region the game copies from.
static constexpr int sheetExtent(bool height)
{
    int extent = 0;
    for (const SheetRegion &r : SheetRegions) {
        int end = height ? r.y + r.h : r.x + r.w;
        extent = end > extent ? end : extent;
    }
    return extent;
}
static const int SheetMinWidth = sheetExtent(false);
static const int SheetMinHeight = sheetExtent(true);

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
    {&Assets::TileSurface, TileSurfaceWidth, TileColumnHeight, "TileSurface"},
};

// The captions of each language over the banner, the score and the zwonker
// total, and their places on BackgroundSurface.
struct SidePanelCaption {
    SheetRegionId region;
    int x, y;
};
static const SidePanelCaption SidePanelCaptions[2][3] = {
    {{SHEET_CAPTION_EN_MISSION, 660, 335}, {SHEET_CAPTION_EN_SCORE, 680, 427}, {SHEET_CAPTION_EN_ZWONKER, 663, 517}},
    {{SHEET_CAPTION_DE_MISSION, 665, 339}, {SHEET_CAPTION_DE_SCORE, 674, 427}, {SHEET_CAPTION_DE_ZWONKER, 667, 521}},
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

void bindDataObjects()
{
    assets.SpriteSheet = (BITMAP *)assets.data[OBJ_SPRITE_SHEET].dat;
    assets.TextFont = (FONT *)assets.data[OBJ_TEXT_FONT].dat;
    assets.NumberFont = (FONT *)assets.data[OBJ_NUMBER_FONT].dat;
    assets.TitleFont = (FONT *)assets.data[OBJ_TITLE_FONT].dat;
    assets.ScoreFont = (FONT *)assets.data[OBJ_SCORE_FONT].dat;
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

void setUpPalette(bool paletteOnly)
{
    for (int i = 0; i < TILE_SHADES_COUNT; i++)
        set_color(TILE_SHADES_FIRST + i, &TileColourTable[i]);
    if (!paletteOnly)
        buildTileSurface();
}

// One column of TileSurface: tile colour k at x, the template's first frame
// row at the top; where the symbol column (if any) holds a pixel, the
// symbol's pixel stands on the tile instead.
static void recolourColumn(int k, int x, const SheetRegion *symbol)
{
    const SheetRegion &t = sheetRegion(SHEET_TILE_TEMPLATE);
    for (int tx = 0; tx < t.w; tx++) {
        for (int ty = TileTemplateFirstRow; ty < t.h; ty++) {
            int c = tileTemplateColour(getpixel(assets.SpriteSheet, t.x + tx, t.y + ty), k);
            if (c < 0)
                continue;
            if (symbol != NULL) {
                int s = getpixel(assets.SpriteSheet, symbol->x + tx, symbol->y + ty - TileTemplateFirstRow);
                c = s != COLOUR_TRANSPARENT ? s : c;
            }
            putpixel(assets.TileSurface, x + tx, ty - TileTemplateFirstRow, c);
        }
    }
}

void buildTileSurface()
{
    const bool symbols = settings.tile_symbols != 0;
    clear_to_color(assets.TileSurface, COLOUR_TRANSPARENT);
    for (int k = 0; k < TILE_COLOUR_COUNT; k++) {
        const SheetRegion &own = sheetRegion(SheetRegionId(SHEET_SYMBOL_FIRST + k));
        const SheetRegion &joker = sheetRegion(SHEET_SYMBOL_JOKER);
        recolourColumn(k, tileColumnX(k + 1, false), symbols ? &own : NULL);
        recolourColumn(k, tileColumnX(k + 1, true), symbols ? &joker : NULL);
    }
}

void buildSidePanel()
{
    const SheetRegion &p = sheetRegion(SHEET_SIDE_PANEL);
    blit(assets.SpriteSheet, assets.BackgroundSurface, p.x, p.y, SidePanelRegion.x, SidePanelRegion.y, p.w, p.h);
    for (const SidePanelCaption &c : SidePanelCaptions[languageRow()]) {
        const SheetRegion &r = sheetRegion(c.region);
        masked_blit(assets.SpriteSheet, assets.BackgroundSurface, r.x, r.y, c.x, c.y, r.w, r.h);
    }
}

static int fail(const char *what)
{
    char text[512];
    snprintf(text, sizeof text, "%s\n%s\n", what, allegro_error);
    platformTextMode();
    platformMessage(text);
    return 1;
}

// The folder of the data files: the working directory, or the one named by
// ZWONK_DATA_DIR (an installed game runs in the player's own folder and reads
// its data from the shared one). The library looks for allegro.cfg and the
// MIDI patch set beside the executable and then in the folder named by
// ALLEGRO, so that is pointed there too, before the library starts. Returns
// the path of zwonk.dat; an empty path (never found) when the name is too long.
static const char *useDataFolder()
{
    static char path[4096];
    const char *dir = getenv("ZWONK_DATA_DIR");
    if (dir == NULL || *dir == '\0')
        return "zwonk.dat";
    setenv("ALLEGRO", dir, 1);
    int n = snprintf(path, sizeof path, "%s/zwonk.dat", dir);
    if (n < 0 || n >= (int)sizeof path)
        path[0] = '\0';
    return path;
}

static PaddleReading readPaddle()
{
    return PaddleReading{paddle.lane, paddle.count};
}

int initialise(int windowed)
{
    platformSetPaddleProbe(readPaddle);
    const char *dataFile = useDataFolder();
    if (platformInitLibrary() != 0) {
        // Without the library there is no message box; say it on stderr.
        fprintf(stderr, "zwonk: cannot initialise Allegro: %s\n", allegro_error[0] ? allegro_error : "no display?");
        return 1;
    }
    if (platformSetGraphics(windowed) != 0)
        return fail("Cannot set the 1024 x 768 graphics mode in 256 colours");
    // The player's choice of music player is needed before the sound
    // system starts; the rest of zwonk.cfg is read by the loading screen.
    readMidiChoice();
    if (platformInstallSound(settings.midi) != 0) {
        char text[512];
        snprintf(text, sizeof text, "Error initialising sound system\n%s\n", allegro_error);
        platformTextMode();
        platformMessage(text);
        return 1;
    }
    // A file whose structure is broken would crash the library's loader.
    assets.data = checkDataFileStructure(dataFile) == 0 ? load_datafile(dataFile) : NULL;
    if (assets.data == NULL) {
        FILE *f = fopen(dataFile, "rb");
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
    bindDataObjects();
    if (createSurfaces() != 0) {
        destroySurfaces();
        return fail("Cannot create the off-screen surfaces");
    }
    installTimers();
    return 0;
}

// What an orderly exit keeps: the settings and key bindings (the ones held
// before a redefinition that was not finished). The intro creates the file
// with its header; a program ended before it does the same.
static void saveAtExit()
{
    if (redefiningKeys)
        keyBindings = keysBeforeRedefinition;
    createConfigIfMissing();
    writeConfig();
}

void prepareBeforeIntro()
{
    setDefaultKeys();
    loadingScreen();
    // From here on the settings in memory are the player's: leaving keeps them.
    platformSetExitSave(saveAtExit);
    buildSidePanel();
    setUpPalette(false);
    computeBinCells();
}

void prepareAfterIntro()
{
    setUpPalette(true);
    clear_to_color(assets.OverlaySurface, 0);
    applyBorderColours();
    resetScore();
    setMission(0);
    loadHighScores();
    renderPanel(PanelType::ScoringLine, SCORING_SHEET);
}

int runMainSequence()
{
    prepareBeforeIntro();
    introSequence();
    prepareAfterIntro();
    runGameFlow();
    platformExitSave();
    closingSequence();
    unload_datafile(assets.data);
    assets.data = NULL;
    assets.SpriteSheet = NULL;
    destroySurfaces();
    return 0;
}
