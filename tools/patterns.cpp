// The nine fill patterns (objects 13-21) for the library's copy-pattern
// drawing mode: 64 x 64 textures that tile seamlessly, none of them using
// colour 0, which would punch holes into masked pictures.
#include "datagen.h"

#include <cmath>

namespace {

constexpr int Size = 64;
constexpr float TwoPi = 6.2831853f;

// Every pattern is a function of the pixel position that repeats every
// 64 pixels in both directions.
Rgba treadPlate(int x, int y) {
    // Dark steel with raised diagonal studs: the ramp's surroundings.
    float n = valueNoise(x / 8.0f, y / 8.0f, 8, 13) * 0.5f + valueNoise(x / 4.0f, y / 4.0f, 16, 14) * 0.5f;
    Rgba c = mix(rgb(58, 66, 84), rgb(84, 94, 112), n);
    int cx = x % 16, cy = y % 16;
    bool odd = ((x / 16) + (y / 16)) & 1;
    float u = cx - 7.5f, v = cy - 7.5f;
    float a = odd ? (u + v) : (u - v), b = odd ? (u - v) : (u + v);
    if (std::fabs(a) < 7 && std::fabs(b) < 2.2f) {
        c = b < 0 ? rgb(150, 160, 180) : rgb(36, 40, 54);
        if (std::fabs(b) < 1.0f) c = rgb(108, 118, 138);
    }
    return c;
}

Rgba introBand(int x, int y) {
    // Deep violet with diagonal rows of faint tile shapes.
    float d = std::sin((x + y) * TwoPi / 32.0f) * 0.5f + 0.5f;
    Rgba c = mix(rgb(34, 8, 60), rgb(70, 20, 110), d * 0.7f);
    int tx = (x + (y / 16) * 8) % 16, ty = y % 16;
    if (tx >= 2 && tx <= 13 && ty >= 5 && ty <= 10) c = mix(c, rgb(130, 60, 200), 0.45f);
    if (tx >= 2 && tx <= 13 && ty == 5) c = mix(c, rgb(200, 150, 255), 0.5f);
    return c;
}

Rgba panelInterior(int x, int y) {
    // Quiet dark navy weave: text of any colour stays readable on it.
    float w = ((x + y) % 8 < 4) ? 1.0f : 0.0f;
    float n = valueNoise(x / 8.0f, y / 8.0f, 8, 31);
    return mix(rgb(10, 14, 40), rgb(22, 28, 64), 0.35f * w + 0.4f * n);
}

Rgba marble(int x, int y) {
    float n = valueNoise(x / 16.0f, y / 16.0f, 4, 41) * 2 + valueNoise(x / 8.0f, y / 8.0f, 8, 42);
    float v = std::sin((x / 64.0f + n * 0.5f) * TwoPi * 2) * 0.5f + 0.5f;
    return mix(rgb(20, 120, 140), rgb(200, 250, 250), v * v);
}

Rgba checker(int x, int y) {
    bool on = ((x / 8) + (y / 8)) & 1;
    Rgba c = on ? rgb(250, 200, 40) : rgb(200, 40, 40);
    if (x % 8 == 0 || y % 8 == 0) c = shade(c, 1.35f);
    if (x % 8 == 7 || y % 8 == 7) c = shade(c, 0.6f);
    return c;
}

Rgba lightOn(int x, int y) {
    // Glowing green with bright streaks: a drop still allowed.
    float n = valueNoise(x / 4.0f, y / 4.0f, 16, 51);
    float streak = std::sin(x * TwoPi / 16.0f) * 0.5f + 0.5f;
    return mix(rgb(40, 200, 60), rgb(210, 255, 200), 0.55f * n + 0.35f * streak * (y % 4 < 2));
}

Rgba lightUsed(int x, int y) {
    // Burnt-out dark red and grey: a drop used up.
    float n = valueNoise(x / 4.0f, y / 4.0f, 16, 61);
    Rgba c = mix(rgb(60, 8, 8), rgb(110, 30, 24), n);
    if ((x + y) % 8 == 0) c = rgb(40, 40, 44);
    return c;
}

Rgba rings(int x, int y) {
    float d = std::sin(x * TwoPi / 32.0f) + std::sin(y * TwoPi / 32.0f);
    float v = std::sin(d * 3.0f) * 0.5f + 0.5f;
    return mix(rgb(120, 20, 160), rgb(255, 140, 220), v);
}

Rgba plasma(int x, int y) {
    float v = std::sin(x * TwoPi / 64.0f) + std::sin(y * TwoPi / 32.0f) + std::sin((x + y) * TwoPi / 64.0f);
    float t = v / 6.0f + 0.5f;
    if (t < 0.5f) return mix(rgb(0, 40, 180), rgb(0, 200, 255), t * 2);
    return mix(rgb(0, 200, 255), rgb(255, 255, 140), (t - 0.5f) * 2);
}

typedef Rgba (*PatternFn)(int, int);
// Objects 13 to 21 in order.
const PatternFn Patterns[9] = {treadPlate, introBand, panelInterior, marble, checker,
                               lightOn,    lightUsed, rings,         plasma};
const float Dither[9] = {10, 14, 6, 20, 0, 18, 12, 18, 22};

}  // namespace

BITMAP *buildPattern(int which) {
    Canvas c = makeCanvas(Size, Size);
    for (int y = 0; y < Size; y++)
        for (int x = 0; x < Size; x++) c.px[y * Size + x] = Patterns[which](x, y);
    BITMAP *bmp = create_bitmap(Size, Size);
    clear_to_color(bmp, 0);
    quantiseTo(c, bmp, 0, 0, Dither[which]);
    return bmp;
}
