// Palette and true-colour canvas: pictures are painted in RGB with soft
// shapes and gradients, then reduced to the game palette with an ordered
// dither, the way the artwork of 8-bit games was prepared.
#include "datagen.h"

#include <algorithm>
#include <cmath>

namespace {

// Each value from 0 to 15 occurs once, with large and small values alternating between neighbours,
// so the offsets cancel out over a block of 4 x 4 pixels and a flat area keeps its average colour.
const int Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Palette index for each colour reduced to 5 bits per channel. It depends on gamePalette and is
// filled by buildGamePalette().
unsigned char NearestTable[32][32][32];
bool tableReady = false;

// Searches the palette for the entry with the smallest weighted squared distance. Index 0, which
// Allegro treats as transparent in 8-bit sprites, and the entries from TILE_SHADES_FIRST upwards
// are left out, so painted pictures never use them. On a tie the lower index wins.
int nearestSlow(int r, int g, int b) {
    int best = 1;
    long bestD = 1L << 40;
    for (int i = 1; i < TILE_SHADES_FIRST; i++) {
        // Allegro palette components run from 0 to 63 and are stretched to 0 to 255 before
        // comparing, so 63 becomes 255.
        const RGB &p = gamePalette[i];
        // Perceptual weights: green matters most, blue least.
        long dr = r - p.r * 255 / 63, dg = g - p.g * 255 / 63, db = b - p.b * 255 / 63;
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

float clamp255(float v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

PALETTE gamePalette;

// Must run before nearestColour() or quantiseTo(). The palette has to be complete before the table
// is filled, because nearestSlow() reads it.
void buildGamePalette() {
    for (int i = 0; i < 256; i++) gamePalette[i] = default_palette[i];
    for (int i = 0; i < TILE_SHADES_COUNT; i++) {
        gamePalette[TILE_SHADES_FIRST + i].r = TileColourTable[i].r;
        gamePalette[TILE_SHADES_FIRST + i].g = TileColourTable[i].g;
        gamePalette[TILE_SHADES_FIRST + i].b = TileColourTable[i].b;
    }
    for (int r = 0; r < 32; r++)
        for (int g = 0; g < 32; g++)
            for (int b = 0; b < 32; b++)
                NearestTable[r][g][b] = nearestSlow(r * 255 / 31, g * 255 / 31, b * 255 / 31);
    tableReady = true;
}

// Clamps first, since dithering can push a channel outside 0 to 255, then rounds to the nearest of
// 32 levels. For example, 128 gives (128 * 31 + 127) / 255 = 16, and 255 gives 31.
int nearestColour(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return NearestTable[(r * 31 + 127) / 255][(g * 31 + 127) / 255][(b * 31 + 127) / 255];
}

// Starts fully transparent, so pixels that are never painted are skipped by quantiseTo(). Pixels
// are stored row by row, at y * w + x.
Canvas makeCanvas(int w, int h) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.px.assign(w * h, Rgba{0, 0, 0, 0});
    return c;
}

Rgba rgb(int r, int g, int b, float a) { return Rgba{(float)r, (float)g, (float)b, a}; }

Rgba mix(Rgba a, Rgba b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

// Factors below 1 darken by scaling; from 1 to 2 they move towards white. A channel of 100 with
// factor 1.25 becomes 100 + 155 * 0.25 = 138.75. Factors above 2 stay at white, and alpha is kept.
Rgba shade(Rgba c, float f) {
    if (f >= 1) {
        float t = std::min(1.0f, f - 1);
        return Rgba{c.r + (255 - c.r) * t, c.g + (255 - c.g) * t, c.b + (255 - c.b) * t, c.a};
    }
    return Rgba{c.r * f, c.g * f, c.b * f, c.a};
}

// Blends a colour over the pixel and ignores positions outside the canvas, so the shape functions
// may reach over the edge. Colours are not premultiplied, hence the division by the resulting
// alpha: half-opaque white on an empty pixel stays 255 with alpha 0.5, and on opaque black it
// becomes 127.5.
void plot(Canvas &c, int x, int y, Rgba col) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h || col.a <= 0) return;
    Rgba &d = c.px[y * c.w + x];
    float a = std::min(1.0f, col.a);
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    d.r = (col.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (col.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (col.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void fillRect(Canvas &c, int x0, int y0, int x1, int y1, Rgba col) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) plot(c, x, y, col);
}

void fillGradientV(Canvas &c, int x0, int y0, int x1, int y1, Rgba top, Rgba bottom) {
    for (int y = y0; y <= y1; y++) {
        // A gradient of a single row would divide by zero, so it takes the top colour.
        float t = y1 == y0 ? 0 : float(y - y0) / float(y1 - y0);
        Rgba col = mix(top, bottom, t);
        for (int x = x0; x <= x1; x++) plot(c, x, y, col);
    }
}

void fillRoundRect(Canvas &c, int x0, int y0, int x1, int y1, int radius, Rgba col) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            // The nearest point of the rectangle inset by the radius. Inside that rectangle the
            // distance is 0; near a corner it is measured from the corner's centre. The radius
            // must not exceed half of either side, because std::clamp needs its lower bound not to
            // be above the upper one.
            float cx = std::clamp((float)x, (float)(x0 + radius), (float)(x1 - radius));
            float cy = std::clamp((float)y, (float)(y0 + radius), (float)(y1 - radius));
            float d = std::hypot(x - cx, y - cy);
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) plot(c, x, y, Rgba{col.r, col.g, col.b, col.a * cover});
        }
}

void fillEllipse(Canvas &c, float cx, float cy, float rx, float ry, Rgba col) {
    for (int y = (int)(cy - ry - 1); y <= (int)(cy + ry + 1); y++)
        for (int x = (int)(cx - rx - 1); x <= (int)(cx + rx + 1); x++) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            // Turns the relative distance into roughly one pixel of soft edge: a point on the
            // outline has d = 1 and gets coverage 0.5. Both radii must be non-zero.
            float cover = std::clamp((1 - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
            if (cover > 0) plot(c, x, y, Rgba{col.r, col.g, col.b, col.a * cover});
        }
}

void bevelRect(Canvas &c, int x0, int y0, int x1, int y1, int width, Rgba light, Rgba dark) {
    for (int i = 0; i < width; i++) {
        for (int x = x0 + i; x <= x1 - i; x++) {
            plot(c, x, y0 + i, light);
            plot(c, x, y1 - i, dark);
        }
        // The side columns leave out the first and last row of the ring, which the loop above has
        // painted. Otherwise a translucent colour would be blended twice at the corners.
        for (int y = y0 + i + 1; y < y1 - i; y++) {
            plot(c, x0 + i, y, light);
            plot(c, x1 - i, y, dark);
        }
    }
}

// Scanline fill with the even-odd rule. The points are x, y pairs, and the last one is joined to
// the first.
void fillPolygon(Canvas &c, const float *xy, int n, Rgba col) {
    float minY = 1e9, maxY = -1e9;
    for (int i = 0; i < n; i++) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // Four vertical samples per row give soft edges along slopes.
    for (int y = (int)std::floor(minY); y <= (int)std::ceil(maxY); y++) {
        std::vector<float> cover(c.w + 2, 0.0f);
        for (int s = 0; s < 4; s++) {
            float sy = y + (s + 0.5f) / 4;
            std::vector<float> xs;
            for (int i = 0; i < n; i++) {
                float ax = xy[2 * i], ay = xy[2 * i + 1];
                float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
                // Each edge includes one end and excludes the other, so a vertex lying on the
                // sample line is counted once and crossings come in pairs. Horizontal edges never
                // match, which also keeps the division from meeting zero.
                if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                    xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int x = std::max(0, (int)std::floor(xs[k])); x <= std::min(c.w - 1, (int)xs[k + 1]); x++) {
                    // Adds the part of the pixel that the span covers, a quarter per sample line.
                    // A span from 2.25 to 4.5 gives 0.75, 1 and 0.5 quarters to pixels 2, 3 and 4.
                    float l = std::max((float)x, xs[k]), r = std::min((float)x + 1, xs[k + 1]);
                    if (r > l) cover[x] += (r - l) / 4;
                }
        }
        for (int x = 0; x < c.w; x++)
            if (cover[x] > 0) plot(c, x, y, Rgba{col.r, col.g, col.b, col.a * std::min(1.0f, cover[x])});
    }
}

// Depends on its arguments alone, so a picture comes out the same on each run. The unsigned
// multiplications are meant to wrap around.
uint32_t hashNoise(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float noise01(uint32_t x, uint32_t y, uint32_t seed) { return (hashNoise(x, y, seed) & 0xffff) / 65535.0f; }

float valueNoise(float x, float y, int period, uint32_t seed) {
    int xi = (int)std::floor(x), yi = (int)std::floor(y);
    float fx = x - xi, fy = y - yi;
    // Wraps lattice points into 0 to period - 1, also for negative input: with period 8, -1
    // becomes 7. This makes the noise repeat without a seam. The period must be positive.
    auto at = [&](int a, int b) {
        a = ((a % period) + period) % period;
        b = ((b % period) + period) % period;
        return noise01(a, b, seed);
    };
    // Smoothed weights with zero slope at the lattice points, so that the grid does not show as
    // creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    float bot = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return top + (bot - top) * sy;
}

void addNoise(Canvas &c, int x0, int y0, int x1, int y1, float amount, uint32_t seed) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
            Rgba &p = c.px[y * c.w + x];
            // One offset of at most half the amount, up or down, is shared by all three channels,
            // so the grain changes brightness rather than tint.
            float n = (noise01(x, y, seed) - 0.5f) * amount;
            p.r = clamp255(p.r + n);
            p.g = clamp255(p.g + n);
            p.b = clamp255(p.b + n);
        }
}

void quantiseTo(const Canvas &c, BITMAP *bmp, int dx, int dy, float dither) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const Rgba &p = c.px[y * c.w + x];
            // The target has no partial transparency: pixels below half alpha leave the bitmap
            // untouched, the others are written as opaque.
            if (p.a < 0.5f) continue;
            // Offsets range from -dither / 2 to +dither / 2, so 16 shifts the channels by -8 to 8,
            // and 0 turns dithering off. The pattern follows canvas coordinates, not the position
            // in the bitmap.
            float d = (Bayer4[y & 3][x & 3] / 15.0f - 0.5f) * dither;
            putpixel(bmp, dx + x, dy + y,
                     nearestColour((int)(p.r + d), (int)(p.g + d), (int)(p.b + d)));
        }
}
