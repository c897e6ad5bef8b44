// The six sound effects, synthesised sample by sample and written as 16-bit
// mono WAV files. Each one starts and ends at silence (no clicks) and is
// normalised to the same loudness, so one volume setting means the same for
// every effect; the ramp click and the tally tick are pitched down because
// the game plays them two and seven to nine times faster.
#include "datagen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

struct Lcg {
    uint32_t s;
    double next() {  // -1..1
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) & 0xffff) / 32767.5 - 1.0;
    }
};

using Wave = std::vector<double>;

double envelope(double t, double attack, double length, double decayPower) {
    if (t < attack) return std::sin(0.5 * Pi * t / attack);
    double u = (t - attack) / std::max(1e-6, length - attack);
    return u >= 1 ? 0 : std::pow(1 - u, decayPower);
}

// Tiles vanishing: a bright sweep upwards with a shimmer on top.
Wave vanish() {
    const double len = 0.62;
    Wave w(int(len * Rate));
    double p1 = 0, p2 = 0, p3 = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = double(i) / Rate, u = t / len;
        double f = 380 * std::pow(7.0, u);
        p1 += 2 * Pi * f / Rate;
        p2 += 2 * Pi * f * 1.5 / Rate;
        p3 += 2 * Pi * f * 2.01 / Rate;
        double shimmer = 0.5 + 0.5 * std::sin(2 * Pi * 28 * t);
        double v = 0.55 * std::sin(p1) + 0.25 * std::sin(p2) + 0.2 * shimmer * std::sin(p3);
        w[i] = v * envelope(t, 0.02, len, 1.3);
    }
    return w;
}

// Menu click: a short bright tick with a little body.
Wave menuClick() {
    const double len = 0.045;
    Wave w(int(len * Rate));
    Lcg rng{7};
    for (size_t i = 0; i < w.size(); i++) {
        double t = double(i) / Rate;
        double v = 0.7 * std::sin(2 * Pi * 1650 * t) + 0.3 * std::sin(2 * Pi * 3300 * t) + 0.15 * rng.next();
        w[i] = v * envelope(t, 0.0015, len, 3.0);
    }
    return w;
}

// Ramp click, designed an octave low for double-speed playback: a hollow,
// woody knock.
Wave rampClick() {
    const double len = 0.11;
    Wave w(int(len * Rate));
    Lcg rng{11};
    double noiseLp = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = double(i) / Rate;
        double f = 520 - 900 * t;
        noiseLp += 0.3 * (rng.next() - noiseLp);
        double v = 0.75 * std::sin(2 * Pi * f * t) + 0.25 * std::sin(2 * Pi * f * 2.7 * t) + 0.35 * noiseLp;
        w[i] = v * envelope(t, 0.002, len, 4.0);
    }
    return w;
}

// Tally tick, designed for playback at seven to nine times its rate: a low
// tone that becomes a crisp tick of about 2 kHz and 12 ms.
Wave tallyTick() {
    const double len = 0.10;
    Wave w(int(len * Rate));
    for (size_t i = 0; i < w.size(); i++) {
        double t = double(i) / Rate;
        double v = 0.8 * std::sin(2 * Pi * 250 * t) + 0.2 * std::sin(2 * Pi * 500 * t);
        w[i] = v * envelope(t, 0.004, len, 2.5);
    }
    return w;
}

// A tile landing in the bin: a soft low thud.
Wave landing() {
    const double len = 0.22;
    Wave w(int(len * Rate));
    Lcg rng{23};
    double lp = 0, phase = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = double(i) / Rate;
        double f = 70 + 110 * std::exp(-t * 30);
        phase += 2 * Pi * f / Rate;
        lp += 0.08 * (rng.next() - lp);
        double v = 0.85 * std::sin(phase) + 0.9 * lp * std::exp(-t * 40);
        w[i] = v * envelope(t, 0.003, len, 2.2);
    }
    return w;
}

// A tile falling past the paddle: a falling whistle with a slight wobble.
Wave fallPast() {
    const double len = 0.75;
    Wave w(int(len * Rate));
    double phase = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = double(i) / Rate, u = t / len;
        double f = 1900 * std::pow(0.22, u) * (1 + 0.02 * std::sin(2 * Pi * 9 * t));
        phase += 2 * Pi * f / Rate;
        double v = 0.85 * std::sin(phase) + 0.15 * std::sin(2 * phase);
        w[i] = v * envelope(t, 0.03, len, 1.0);
    }
    return w;
}

// Scales every effect to the same loudness over its louder part and keeps
// the peak below full scale.
void normalise(Wave &w) {
    double peak = 0;
    for (double v : w) peak = std::max(peak, std::fabs(v));
    double sum = 0;
    int n = 0;
    for (double v : w)
        if (std::fabs(v) > peak * 0.1) {
            sum += v * v;
            n++;
        }
    double rms = std::sqrt(sum / std::max(1, n));
    double gain = 0.30 / std::max(1e-9, rms);
    gain = std::min(gain, 0.89 / peak);
    for (double &v : w) v *= gain;
    // Fade the last two milliseconds so that no sample ends on a step.
    int tail = std::min<int>(w.size(), Rate / 500);
    for (int i = 0; i < tail; i++) w[w.size() - 1 - i] *= double(i) / tail;
    w.front() = 0;
}

void put16(FILE *f, int v) {
    std::fputc(v & 255, f);
    std::fputc((v >> 8) & 255, f);
}
void put32(FILE *f, long v) {
    put16(f, v & 0xffff);
    put16(f, (v >> 16) & 0xffff);
}

void writeWav(const std::string &path, Wave w) {
    normalise(w);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    long bytes = (long)w.size() * 2;
    std::fputs("RIFF", f);
    put32(f, 36 + bytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, Rate);
    put32(f, Rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, bytes);
    for (double v : w) put16(f, (int)std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    std::fclose(f);
}

}  // namespace

void writeSamples(const std::string &dir) {
    writeWav(dir + "/o05_vanish.wav", vanish());
    writeWav(dir + "/o06_menuclick.wav", menuClick());
    writeWav(dir + "/o07_rampclick.wav", rampClick());
    writeWav(dir + "/o08_tallytick.wav", tallyTick());
    writeWav(dir + "/o09_landing.wav", landing());
    writeWav(dir + "/o10_fallpast.wav", fallPast());
}
