// Shared declarations of the data-file generator: palette helpers, the
// true-colour canvas that pictures are painted on before they are reduced
// to the game palette, and the entry points of each generator module.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/palette.h"
#include "shell/sheet_regions.h"

// Palette ------------------------------------------------------------------

// The game palette: the library's default palette with 210-245 holding the
// twelve tile colours in three shades each.
extern PALETTE gamePalette;
void buildGamePalette();

// Nearest palette index to an 8-bit RGB colour among the art colours
// (1-209: never transparent, never a tile colour, never the font border).
int nearestColour(int r, int g, int b);

// RGB canvas -----------------------------------------------------------------

struct Rgba {
    float r, g, b, a;  // 0-255, a 0-1
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgba> px;
};

Canvas makeCanvas(int w, int h);
Rgba rgb(int r, int g, int b, float a = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float f);  // f > 1 brightens, < 1 darkens
void plot(Canvas &c, int x, int y, Rgba col);  // alpha-blends
void fillRect(Canvas &c, int x0, int y0, int x1, int y1, Rgba col);
void fillGradientV(Canvas &c, int x0, int y0, int x1, int y1, Rgba top, Rgba bottom);
void fillRoundRect(Canvas &c, int x0, int y0, int x1, int y1, int radius, Rgba col);
void fillEllipse(Canvas &c, float cx, float cy, float rx, float ry, Rgba col);
void bevelRect(Canvas &c, int x0, int y0, int x1, int y1, int width, Rgba light, Rgba dark);
void fillPolygon(Canvas &c, const float *xy, int n, Rgba col);
void addNoise(Canvas &c, int x0, int y0, int x1, int y1, float amount, uint32_t seed);

// Reduces the canvas to palette indices and writes it onto bmp at (dx, dy)
// with a 4x4 ordered dither of the given strength; pixels with alpha below
// one half stay as they are on bmp (transparent canvas parts).
void quantiseTo(const Canvas &c, BITMAP *bmp, int dx, int dy, float dither);

// Deterministic pseudo-random numbers (the generator must give the same
// bytes on every run).
uint32_t hashNoise(uint32_t x, uint32_t y, uint32_t seed);
float noise01(uint32_t x, uint32_t y, uint32_t seed);
float valueNoise(float x, float y, int period, uint32_t seed);  // tileable, 0-1

// Text -----------------------------------------------------------------------

// One FreeType face loaded from a file, with a pixel size and an optional
// horizontal squeeze.
struct GlyphImage {
    int w = 0, h = 0;        // coverage bitmap size
    int left = 0, top = 0;   // offset from pen position / baseline
    int advance = 0;
    std::vector<uint8_t> cover;  // 0-255
};

bool loadFace(int slot, const char *path, int pixelSize, float squeeze);
bool faceHasChar(int slot, unsigned codepoint);
GlyphImage renderGlyph(int slot, unsigned codepoint, bool mono);
int faceAscender(int slot);
int faceDescender(int slot);

// Paints text straight onto a bitmap with a vertical palette gradient and an
// outline colour (-1 for none); returns the width drawn.
int textWidthFace(int slot, const std::string &utf8, int spacing);
void drawFaceText(BITMAP *bmp, int slot, const std::string &utf8, int x, int baselineY,
                  const std::vector<int> &gradient, int outline, int shadow, int spacing);

// Modules --------------------------------------------------------------------


BITMAP *buildSpriteSheet();
// Font glyph sheets in Allegro's bitmap-font layout (border colour 255).
BITMAP *buildFontSheet(int which);  // 0 Text, 1 Number, 2 Title, 3 Score
BITMAP *buildPattern(int which);    // 0-8 for objects 13-21
void writeSamples(const std::string &dir);          // s5.wav .. s10.wav
void writeMusic(const std::string &dir);            // m11.mid, m12.mid
void writeContactSheets(BITMAP *sheet, BITMAP *const *fontSheets, BITMAP *const *patterns,
                        const std::string &dir);
bool savePng(BITMAP *bmp, const std::string &path);
// The desktop icons, DIR/zwonk-N.png for each size N.
bool writeIcons(BITMAP *sheet, const std::string &dir);
void writeFontContactSheet(const std::string &datPath, const std::string &dir);
