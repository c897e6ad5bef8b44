// FreeType glyph rendering for the font sheets and for captions painted
// straight onto the sprite sheet.
#include "datagen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

// One library handle, created by the first loadFace call, serves all eight slots. The other
// functions use faces[slot] without checking it, so loadFace must have succeeded for a slot before
// it is measured or drawn.
FT_Library library = nullptr;
FT_Face faces[8] = {};

// Joins the payload bits of one- to three-byte sequences: the bytes C3 BC give (3 << 6) | 3C = FC,
// the letter ü.
std::vector<unsigned> decodeUtf8(const std::string &s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            i++;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < s.size()) {
            out.push_back(((c & 0x1f) << 6) | (s[i + 1] & 0x3f));
            i += 2;
        } else if ((c & 0xf0) == 0xe0 && i + 2 < s.size()) {
            out.push_back(((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f));
            i += 3;
        } else {
            // Stray continuation bytes, truncated sequences and four-byte leads are dropped one
            // byte at a time, so the loop always advances and nothing is emitted for them.
            i++;
        }
    }
    return out;
}

}  // namespace

bool loadFace(int slot, const char *path, int pixelSize, float squeeze) {
    if (!library && FT_Init_FreeType(&library)) return false;
    if (FT_New_Face(library, path, 0, &faces[slot])) return false;
    FT_Set_Pixel_Sizes(faces[slot], 0, pixelSize);
    // The matrix is 16.16 fixed point: a squeeze of 0.86 becomes 56360. It scales x only, and
    // FreeType applies it to outlines and advances at each later load.
    FT_Matrix m = {(FT_Fixed)(squeeze * 65536), 0, 0, 0x10000};
    FT_Set_Transform(faces[slot], &m, nullptr);
    return true;
}

bool faceHasChar(int slot, unsigned cp) { return FT_Get_Char_Index(faces[slot], cp) != 0; }

int faceAscender(int slot) { return (int)(faces[slot]->size->metrics.ascender >> 6); }
// FreeType stores the descender as a negative 26.6 value; the sign is flipped to give a positive
// depth in pixels.
int faceDescender(int slot) { return (int)(-(faces[slot]->size->metrics.descender >> 6)); }

GlyphImage renderGlyph(int slot, unsigned cp, bool mono) {
    GlyphImage g;
    FT_Face f = faces[slot];
    FT_UInt idx = FT_Get_Char_Index(f, cp);
    // A failed load returns the empty image with advance 0, which draws nothing.
    if (FT_Load_Glyph(f, idx, mono ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) : FT_LOAD_DEFAULT)) return g;
    FT_Render_Glyph(f->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
    FT_Bitmap &b = f->glyph->bitmap;
    g.w = b.width;
    g.h = b.rows;
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    g.advance = (int)std::lround(f->glyph->advance.x / 64.0);
    g.cover.assign(g.w * g.h, 0);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++) {
            // One-bit rows pack eight pixels per byte, leftmost in the high bit: x = 10 tests mask
            // 0x20 of byte 1.
            if (mono)
                g.cover[y * g.w + x] = (b.buffer[y * b.pitch + (x >> 3)] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                g.cover[y * g.w + x] = b.buffer[y * b.pitch + x];
        }
    return g;
}

int textWidthFace(int slot, const std::string &utf8, int spacing) {
    int w = 0;
    for (unsigned cp : decodeUtf8(utf8)) w += renderGlyph(slot, cp, false).advance + spacing;
    return w - spacing;
}

void drawFaceText(BITMAP *bmp, int slot, const std::string &utf8, int x, int baselineY,
                  const std::vector<int> &gradient, int outline, int shadow, int spacing) {
    int asc = faceAscender(slot);
    int capTop = baselineY - asc * 3 / 4;
    int span = baselineY - capTop;
    auto paint = [&](int pass) {
        int pen = x;
        for (unsigned cp : decodeUtf8(utf8)) {
            GlyphImage g = renderGlyph(slot, cp, false);
            for (int gy = 0; gy < g.h; gy++)
                for (int gx = 0; gx < g.w; gx++) {
                    // Palette pixels cannot blend, so coverage is cut to on or off here.
                    if (g.cover[gy * g.w + gx] < 110) continue;
                    int px = pen + g.left + gx, py = baselineY - g.top + gy;
                    if (pass == 0 && shadow >= 0) {
                        putpixel(bmp, px + 2, py + 2, shadow);
                    } else if (pass == 1 && outline >= 0) {
                        for (int oy = -1; oy <= 1; oy++)
                            for (int ox = -1; ox <= 1; ox++) putpixel(bmp, px + ox, py + oy, outline);
                    } else if (pass == 2) {
                        // With capTop 70, span 30 and three colours, row 85 takes entry 1; rows
                        // above capTop or from the baseline down clamp to the first or last entry.
                        int t = std::clamp((py - capTop) * (int)gradient.size() / std::max(1, span), 0,
                                           (int)gradient.size() - 1);
                        putpixel(bmp, px, py, gradient[t]);
                    }
                }
            pen += g.advance + spacing;
        }
    };
    // Each pass covers the whole string, so a glyph's shadow or outline cannot overwrite its
    // neighbour's fill.
    paint(0);
    paint(1);
    paint(2);
}
