// Contact sheets: PNG pictures of the sprite sheet with every named region
// outlined and labelled, of each font's character set, and of the patterns,
// so that the art can be reviewed at a glance.
#include "datagen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

bool savePng(BITMAP *bmp, const std::string &path) {
    std::string bmpPath = path + ".bmp";
    if (save_bitmap(bmpPath.c_str(), bmp, gamePalette) != 0) return false;
    // The real ImageMagick, not a wrapper earlier on the PATH.
    const char *convert = exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
    std::string cmd = std::string(convert) + " '" + bmpPath + "' '" + path + "' 2>/dev/null";
    bool ok = std::system(cmd.c_str()) == 0;
    std::remove(bmpPath.c_str());
    return ok;
}

void writeContactSheets(BITMAP *sheet, BITMAP *const *fontSheets, BITMAP *const *patterns, const std::string &dir) {
    (void)fontSheets;
    // The sprite sheet at double size on a mid grey, regions outlined.
    const int k = 2;
    BITMAP *big = create_bitmap(sheet->w * k + 300, sheet->h * k);
    clear_to_color(big, 22);
    masked_stretch_blit(sheet, big, 0, 0, sheet->w, sheet->h, 0, 0, sheet->w * k, sheet->h * k);
    for (int i = 0; i < SHEET_REGION_COUNT; i++) {
        const SheetRegion &r = SheetRegions[i];
        int col = (i % 2) ? 10 : 13;
        rect(big, r.x * k, r.y * k, (r.x + r.w) * k - 1, (r.y + r.h) * k - 1, col);
        textout_ex(big, font, r.name, r.x * k + 2, r.y * k + 2, col, 16);
        textprintf_ex(big, font, sheet->w * k + 8, 8 + i * 12, col, -1, "%-20s %3d,%3d %3dx%3d", r.name, r.x, r.y,
                      r.w, r.h);
    }
    savePng(big, dir + "/sprite_sheet.png");
    destroy_bitmap(big);

    // The tile pictures recoloured as the game does, in three colours, at
    // double size: tumbling frames 0-6, flat frame, resting and marked tile.
    BITMAP *tiles = create_bitmap(3 * 2 * 70 * 10 / 10 + 40, 2 * 700);
    clear_to_color(tiles, 19);
    static const int Colours[3] = {0, 3, 5};
    for (int k = 0; k < 3; k++) {
        int c = Colours[k];
        BITMAP *col = create_bitmap(70, 700);
        clear_to_color(col, 0);
        for (int y = 70; y < 700; y++)
            for (int x = 0; x < 70; x++) {
                int v = getpixel(sheet, x, y);
                int m = v == 15 ? 255 : v == 3 ? 210 + 3 * c : v == 2 ? 211 + 3 * c : v == 1 ? 212 + 3 * c : -1;
                if (m >= 0) putpixel(col, x, y, m);
            }
        masked_stretch_blit(col, tiles, 0, 70, 70, 630, 10 + k * 150, 0, 140, 1260);
        destroy_bitmap(col);
    }
    savePng(tiles, dir + "/tiles.png");
    destroy_bitmap(tiles);

    // Patterns: each tiled 2 x 2 so seams would show.
    BITMAP *pat = create_bitmap(9 * 140, 160);
    clear_to_color(pat, 22);
    for (int i = 0; i < 9; i++) {
        for (int ty = 0; ty < 2; ty++)
            for (int tx = 0; tx < 2; tx++) blit(patterns[i], pat, 0, 0, 6 + i * 140 + tx * 64, 6 + ty * 64, 64, 64);
        textprintf_ex(pat, font, 6 + i * 140, 140, 15, -1, "object %d", 13 + i);
    }
    savePng(pat, dir + "/patterns.png");
    destroy_bitmap(pat);
}

// Fonts are shown from the packed data file, so the picture shows exactly
// what the game will draw.
void writeFontContactSheet(const std::string &datPath, const std::string &dir) {
    DATAFILE *d = load_datafile(datPath.c_str());
    if (!d) return;
    static const char *Names[4] = {"TextFont", "NumberFont", "TitleFont", "ScoreFont"};
    static const char *Samples[4] = {"Kasten %berladen!  dr%cke  w(hlen  (ndern  Tr(ger",
                                     "gr(#te  Z)hler  F*SSE  STRA#E  0123456789",
                                     "Hauptmen%  Tasten $ndern  w$hle (a) (b)",
                                     "ABC DEF GHI  3 # 400"};
    for (int f = 0; f < 4; f++) {
        FONT *fn = (FONT *)d[1 + f].dat;
        int lh = text_height(fn) + 6;
        BITMAP *b = create_bitmap(1100, 40 + lh * 5 + 60);
        clear_to_color(b, 19);
        textprintf_ex(b, font, 8, 8, 15, -1, "%s (object %d), height %d", Names[f], 1 + f, text_height(fn));
        char line[40];
        for (int row = 0; row < 3; row++) {
            int n = 0;
            for (int c = 32 + row * 32; c < 32 + (row + 1) * 32 && c < 127; c++) line[n++] = (char)c;
            line[n] = 0;
            textout_ex(b, fn, line, 8, 26 + row * lh, -1, -1);
        }
        textout_ex(b, fn, Samples[f], 8, 26 + 3 * lh, -1, -1);
        textout_ex(b, fn, Samples[f], 8, 26 + 4 * lh, 3, -1);
        savePng(b, dir + "/font_" + std::string(Names[f]) + ".png");
        destroy_bitmap(b);
    }
    unload_datafile(d);
}
