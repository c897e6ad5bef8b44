// The desktop icons: a pile of tiles in the bin with a red zwonk across it
// and one more tile tumbling in, drawn from the tile art of the sprite sheet
// in the game's tile colours on a dark rounded plate. Painted once at the
// largest size and reduced by area averaging to the others, each written as
// a PNG with an alpha channel (DIR/zwonk-N.png, N x N pixels).
#include "datagen.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The sizes, from the build (which installs each); the largest is painted.
constexpr int IconSizes[] = {ZWONK_ICON_SIZES};
constexpr int largest() {
    int m = 0;
    for (int n : IconSizes) m = n > m ? n : m;
    return m;
}
const int IconMaster = largest();

// The pile, top row first: the tile colour (0-11) of each cell. The red
// diagonal from the bottom left is a zwonk of three.
const int PileColours[3][3] = {{3, 5, 0}, {1, 0, 3}, {0, 5, 1}};
const int PileLeft = 20, PileBottom = 226, PileGap = 3;
// The tile coming down: its colour, tumbling frame and place.
const int FallingColour = 3, FallingFrame = 2, FallingX = 96, FallingY = 26;

// The plate behind the pile.
const int PlateInset = 6, PlateRadius = 44, PlateRim = 4;
const Rgba PlateTop = {58, 64, 120, 1}, PlateBottom = {18, 20, 46, 1}, PlateRimColour = {150, 160, 220, 1};

Rgba paletteColour(int index) {
    const RGB &p = gamePalette[index];
    return rgb(p.r * 255 / 63, p.g * 255 / 63, p.b * 255 / 63);
}

// Copies the template picture at sheet row `row` (h rows high) in tile colour
// k onto the canvas; template-transparent pixels leave the canvas as it is.
void paintTile(Canvas &c, BITMAP *sheet, int row, int h, int k, int ox, int oy) {
    const SheetRegion &t = sheetRegion(SHEET_TILE_TEMPLATE);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < t.w; x++) {
            int v = tileTemplateColour(getpixel(sheet, t.x + x, t.y + row + y), k);
            if (v >= 0) plot(c, ox + x, oy + y, paletteColour(v));
        }
}

Canvas paintMaster(BITMAP *sheet) {
    Canvas c = makeCanvas(IconMaster, IconMaster);
    const int a = PlateInset, b = IconMaster - 1 - PlateInset;
    fillRoundRect(c, a, a, b, b, PlateRadius, PlateRimColour);
    Canvas inner = makeCanvas(IconMaster, IconMaster);
    fillGradientV(inner, 0, 0, IconMaster - 1, IconMaster - 1, PlateTop, PlateBottom);
    // The gradient through a rounded mask one rim narrower.
    Canvas mask = makeCanvas(IconMaster, IconMaster);
    fillRoundRect(mask, a + PlateRim, a + PlateRim, b - PlateRim, b - PlateRim, PlateRadius - PlateRim, rgb(0, 0, 0));
    for (int i = 0; i < IconMaster * IconMaster; i++) {
        Rgba p = inner.px[i];
        p.a = mask.px[i].a;
        plot(c, i % IconMaster, i / IconMaster, p);
    }

    const int tileW = TileFrameSize, tileH = BinTileHeight;
    for (int r = 0; r < 3; r++)
        for (int col = 0; col < 3; col++) {
            int x = PileLeft + col * (tileW + PileGap);
            int y = PileBottom - (3 - r) * (tileH + PileGap) + PileGap;
            paintTile(c, sheet, BinTileSheetRow, tileH, PileColours[r][col], x, y);
        }
    paintTile(c, sheet, TileTemplateFirstRow + FallingFrame * TileFrameSize, TileFrameSize, FallingColour, FallingX,
              FallingY);
    return c;
}

// Area-averaged reduction to n x n, in premultiplied alpha so that the
// transparent corners do not darken the plate's edge.
Canvas reduce(const Canvas &src, int n) {
    Canvas out = makeCanvas(n, n);
    const float s = float(src.w) / n;
    for (int ty = 0; ty < n; ty++)
        for (int tx = 0; tx < n; tx++) {
            float y0 = ty * s, y1 = y0 + s, x0 = tx * s, x1 = x0 + s;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int y = (int)y0; y < std::min(src.h, (int)std::ceil(y1)); y++) {
                float wy = std::min(y1, y + 1.0f) - std::max(y0, (float)y);
                for (int x = (int)x0; x < std::min(src.w, (int)std::ceil(x1)); x++) {
                    float w = wy * (std::min(x1, x + 1.0f) - std::max(x0, (float)x));
                    const Rgba &p = src.px[y * src.w + x];
                    r += p.r * p.a * w;
                    g += p.g * p.a * w;
                    b += p.b * p.a * w;
                    a += p.a * w;
                    area += w;
                }
            }
            Rgba &d = out.px[ty * n + tx];
            if (a > 0) d = Rgba{r / a, g / a, b / a, a / area};
        }
    return out;
}

bool writeRgbaPng(const Canvas &c, const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(c.w * 4);
    auto byte = [](float v) { return (png_byte)std::clamp((int)(v + 0.5f), 0, 255); };
    for (int y = 0; y < c.h; y++) {
        for (int x = 0; x < c.w; x++) {
            const Rgba &p = c.px[y * c.w + x];
            row[x * 4 + 0] = byte(p.r);
            row[x * 4 + 1] = byte(p.g);
            row[x * 4 + 2] = byte(p.b);
            row[x * 4 + 3] = byte(p.a * 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

bool writeIcons(BITMAP *sheet, const std::string &dir) {
    const Canvas master = paintMaster(sheet);
    for (int n : IconSizes) {
        const std::string path = dir + "/zwonk-" + std::to_string(n) + ".png";
        if (!writeRgbaPng(n == IconMaster ? master : reduce(master, n), path)) {
            std::fprintf(stderr, "zwonk_datagen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
