// The four colour fonts, as glyph sheets in the library's bitmap-font layout:
// a grid of cells framed by colour 255, printable ASCII from space to tilde.
// Glyphs carry their own palette colours (a vertical gradient with a bright
// top edge, an outline and a shadow), so colour -1 draws them as designed.
// The German letters sit on the punctuation characters the texts store.
#include "datagen.h"
#include "shell/font_letters.h"

#include <algorithm>
#include <cmath>

namespace {

struct FontStyle {
    const char *name;
    const char *face;
    int pixelSize;
    float squeeze;
    bool mono;           // hinted one-bit rendering, crisp at small sizes
    int cellHeight;
    int baseline;        // cell row of the baseline
    int capHeight;       // rows the gradient runs over, above the baseline
    Rgba top, middle, bottom, highlight;
    int outline;         // outline thickness, 0 for none
    Rgba outlineColour;
    int shadow;          // shadow offset, 0 for none
    int spacing;         // extra advance per glyph
    int dataObject;      // the font's object in zwonk.dat: its German letters
};

const char *DejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char *DejaVuCondensedBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

const FontStyle Styles[4] = {
    // TextFont: messages and menus. No outline: text drawn in one palette
    // colour would otherwise look smeared.
    {"TextFont", DejaVuCondensedBold, 17, 0.86f, true, 26, 20, 13,
     {255, 255, 220, 1}, {255, 226, 120, 1}, {250, 160, 40, 1}, {255, 255, 255, 1},
     0, {0, 0, 0, 1}, 0, 0, OBJ_TEXT_FONT},
    // NumberFont: score figures, banner, intro and credits.
    {"NumberFont", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf", 42, 1.0f, false, 44, 39, 29,
     {255, 255, 200, 1}, {255, 210, 40, 1}, {210, 90, 0, 1}, {255, 255, 255, 1},
     1, {40, 16, 0, 1}, 2, 2, OBJ_NUMBER_FONT},
    // TitleFont: panel titles and large figures.
    {"TitleFont", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", 32, 0.96f, false, 40, 31, 23,
     {235, 250, 255, 1}, {110, 200, 255, 1}, {40, 70, 210, 1}, {255, 255, 255, 1},
     1, {0, 0, 40, 1}, 2, 1, OBJ_TITLE_FONT},
    // ScoreFont: the scoring line; letters A-I are the zwonk-kind icons.
    {"ScoreFont", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", 34, 0.9f, false, 42, 34, 25,
     {255, 255, 230, 1}, {255, 220, 60, 1}, {230, 60, 20, 1}, {255, 255, 255, 1},
     1, {50, 0, 0, 1}, 2, 1, OBJ_SCORE_FONT},
};

constexpr int Border = 255;

struct Cell {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // palette indices, 0 transparent
};

int gradientIndex(const FontStyle &s, float t) {
    Rgba c = t < 0.5f ? mix(s.top, s.middle, t * 2) : mix(s.middle, s.bottom, (t - 0.5f) * 2);
    return nearestColour((int)c.r, (int)c.g, (int)c.b);
}

Cell glyphCell(const FontStyle &s, int slot, unsigned cp) {
    GlyphImage g = renderGlyph(slot, cp, s.mono);
    if (!g.advance && !faceHasChar(slot, cp)) g = renderGlyph(7, cp, s.mono);
    const int pad = s.outline;
    Cell c;
    int inkLeft = std::max(0, g.left);
    c.w = std::max(g.advance, inkLeft + g.w) + 2 * pad + s.shadow + s.spacing;
    c.h = s.cellHeight;
    c.px.assign(c.w * c.h, 0);
    std::vector<unsigned char> ink(c.w * c.h, 0);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++) {
            if (g.cover[y * g.w + x] < 128) continue;
            int cx = pad + inkLeft + x, cy = s.baseline - g.top + y;
            if (cx >= 0 && cy >= 0 && cx < c.w && cy < c.h) ink[cy * c.w + cx] = 1;
        }
    auto inkAt = [&](int x, int y) { return x >= 0 && y >= 0 && x < c.w && y < c.h && ink[y * c.w + x]; };
    const int shadowIdx = nearestColour(10, 10, 16);
    const int outlineIdx = nearestColour((int)s.outlineColour.r, (int)s.outlineColour.g, (int)s.outlineColour.b);
    const int highlightIdx = nearestColour((int)s.highlight.r, (int)s.highlight.g, (int)s.highlight.b);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            int v = 0;
            if (s.shadow) {
                for (int oy = -pad; oy <= pad && !v; oy++)
                    for (int ox = -pad; ox <= pad && !v; ox++)
                        if (inkAt(x - s.shadow + ox, y - s.shadow + oy)) v = shadowIdx;
            }
            if (s.outline)
                for (int oy = -pad; oy <= pad; oy++)
                    for (int ox = -pad; ox <= pad; ox++)
                        if (inkAt(x + ox, y + oy)) v = outlineIdx;
            if (inkAt(x, y)) {
                float t = float(y - (s.baseline - s.capHeight)) / float(s.capHeight);
                v = gradientIndex(s, std::clamp(t, 0.0f, 1.0f));
                if (!inkAt(x, y - 1) && !s.mono) v = highlightIdx;
            }
            c.px[y * c.w + x] = v;
        }
    return c;
}

// One icon of the scoring line: a zwonk of `length` tiles, horizontal (0),
// vertical (1) or diagonal (2), drawn as small bevelled tiles.
Cell zwonkIcon(const FontStyle &s, int line, int length) {
    Cell c;
    c.w = 48;
    c.h = s.cellHeight;
    Canvas cv = makeCanvas(c.w, c.h);
    static const Rgba Colours[3] = {{255, 70, 60, 1}, {70, 230, 90, 1}, {90, 150, 255, 1}};
    const Rgba base = Colours[line];
    const int area = 40, top = 1, left = 3;
    int cellSize = line == 0 ? area / 5 : (line == 1 ? area / 5 : area / 5);
    // The icons of one line share the tile size so that longer rows look longer.
    cellSize = 8;
    // A dark rounded plate behind the tiles.
    fillRoundRect(cv, left - 2, top, left + area + 1, top + area, 6, rgb(20, 24, 48));
    bevelRect(cv, left - 2, top, left + area + 1, top + area, 1, rgb(120, 130, 190), rgb(6, 6, 16));
    for (int i = 0; i < length; i++) {
        int gx, gy;
        int offset = (5 - length) * cellSize / 2;
        if (line == 0) {
            gx = left + 1 + offset + i * cellSize;
            gy = top + area / 2 - cellSize / 2;
        } else if (line == 1) {
            gx = left + area / 2 - cellSize / 2;
            gy = top + offset + 1 + i * cellSize;
        } else {
            gx = left + 1 + offset + i * cellSize;
            gy = top + area - 1 - offset - (i + 1) * cellSize;
        }
        fillRect(cv, gx, gy, gx + cellSize - 1, gy + cellSize - 1, base);
        bevelRect(cv, gx, gy, gx + cellSize - 1, gy + cellSize - 1, 1, shade(base, 1.6f), shade(base, 0.45f));
    }
    // Length pips under the plate: 3, 4 or 5 dots.
    BITMAP *tmp = create_bitmap(c.w, c.h);
    clear_to_color(tmp, 0);
    quantiseTo(cv, tmp, 0, 0, 0);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) c.px.push_back(getpixel(tmp, x, y));
    destroy_bitmap(tmp);
    return c;
}

// The multiplication sign of the scoring line, in the font's gradient.
Cell timesSign(const FontStyle &s) {
    Cell c;
    c.w = 26;
    c.h = s.cellHeight;
    c.px.assign(c.w * c.h, 0);
    const int cx = 12, cy = s.baseline - s.capHeight / 2, r = 8;
    const int outlineIdx = nearestColour((int)s.outlineColour.r, (int)s.outlineColour.g, (int)s.outlineColour.b);
    auto onCross = [&](int x, int y, int grow) {
        int dx = x - cx, dy = y - cy;
        if (std::abs(dx) > r + grow || std::abs(dy) > r + grow) return false;
        return std::abs(dx - dy) <= 2 + grow || std::abs(dx + dy) <= 2 + grow;
    };
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (onCross(x, y, 0)) {
                float t = float(y - (cy - r)) / float(2 * r);
                c.px[y * c.w + x] = gradientIndex(s, std::clamp(t, 0.0f, 1.0f));
            } else if (onCross(x, y, 1)) {
                c.px[y * c.w + x] = outlineIdx;
            }
        }
    return c;
}

}  // namespace

BITMAP *buildFontSheet(int which) {
    const FontStyle &s = Styles[which];
    loadFace(which, s.face, s.pixelSize, s.squeeze);
    loadFace(7, DejaVuBold, s.pixelSize, s.squeeze);  // fallback for missing letters
    std::vector<Cell> cells;
    for (int ch = 32; ch <= 126; ch++) {
        unsigned cp = ch;
        for (const FontLetters &f : GermanFontLetters)
            for (const FontLetter &l : f.letters)
                if (f.dataObject == s.dataObject && l.stored != 0 && l.stored == ch) cp = l.letter;
        if (which == 3 && ch >= 'A' && ch <= 'I') {
            int kind = ch - 'A';
            cells.push_back(zwonkIcon(s, kind / 3, 3 + kind % 3));
        } else if (which == 3 && ch == '#') {
            cells.push_back(timesSign(s));
        } else {
            cells.push_back(glyphCell(s, which, cp));
        }
    }
    // Rows of 16 cells, each framed by a one-pixel border of colour 255.
    const int perRow = 16, rows = (int)(cells.size() + perRow - 1) / perRow;
    int width = 0;
    for (int r = 0; r < rows; r++) {
        int w = 1;
        for (int i = r * perRow; i < std::min((int)cells.size(), (r + 1) * perRow); i++) w += cells[i].w + 1;
        width = std::max(width, w);
    }
    BITMAP *bmp = create_bitmap(width, rows * (s.cellHeight + 1) + 1);
    clear_to_color(bmp, Border);
    for (int i = 0; i < (int)cells.size(); i++) {
        int r = i / perRow;
        int x = 1;
        for (int j = r * perRow; j < i; j++) x += cells[j].w + 1;
        int y = 1 + r * (s.cellHeight + 1);
        for (int cy = 0; cy < cells[i].h; cy++)
            for (int cx = 0; cx < cells[i].w; cx++) putpixel(bmp, x + cx, y + cy, cells[i].px[cy * cells[i].w + cx]);
    }
    return bmp;
}
