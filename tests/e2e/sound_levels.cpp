// sound_levels FILE.wav FROM TO: the level of the captured sound in
// quarter-second windows, one line each in dBFS (-120 for exact silence),
// for the bytes FROM to TO of the file (TO 0: to its end; offsets are
// counted from the start of the file, as its size grew while the game ran,
// and are rounded to whole sample frames).
//
// The level is the RMS of the window with its mean taken away, over all
// channels. The ALSA file device writes the samples in the game's format and
// a WAV header that always says signed: unsigned 16-bit samples read as
// signed (or the other way round) jump between the ends of the range, so the
// level is taken both ways and the quieter reading is the true one.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const double WindowSeconds = 0.25;
const double SilenceDb = -120.0;

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    long dataStart = 0;
};

uint32_t le32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t le16(const unsigned char *p) { return (uint16_t)(p[0] | p[1] << 8); }

// The fmt chunk and where the samples begin (the data chunk's size is not
// believed: a capture cut short never had it written).
bool readFormat(FILE *f, Format &fmt) {
    unsigned char head[12];
    if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, f) != 8) return false;
        uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char body[16];
            if (size < 16 || std::fread(body, 1, 16, f) != 16) return false;
            fmt.channels = le16(body + 2);
            fmt.rate = (int)le32(body + 4);
            fmt.bits = le16(body + 14);
            if (std::fseek(f, (long)size - 16, SEEK_CUR) != 0) return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            fmt.dataStart = std::ftell(f);
            return fmt.channels > 0 && fmt.rate > 0 && fmt.bits == 16;
        } else if (std::fseek(f, (long)size, SEEK_CUR) != 0) {
            return false;
        }
    }
}

double levelDb(const std::vector<int16_t> &w, uint16_t flip) {
    double sum = 0, sumSquares = 0;
    for (int16_t s : w) {
        double v = (int16_t)((uint16_t)s ^ flip);
        sum += v;
        sumSquares += v * v;
    }
    double n = (double)w.size(), mean = sum / n;
    double variance = sumSquares / n - mean * mean;
    if (variance <= 0.5) return SilenceDb;
    double db = 20.0 * std::log10(std::sqrt(variance) / 32768.0);
    return db < SilenceDb ? SilenceDb : db;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sound_levels FILE.wav FROM TO\n");
        return 2;
    }
    FILE *f = std::fopen(argv[1], "rb");
    Format fmt;
    if (f == nullptr || !readFormat(f, fmt)) {
        std::fprintf(stderr, "sound_levels: %s is no 16-bit WAV capture\n", argv[1]);
        return 1;
    }
    const long frameBytes = 2L * fmt.channels;
    long from = std::atol(argv[2]), to = std::atol(argv[3]);
    std::fseek(f, 0, SEEK_END);
    long end = std::ftell(f);
    if (to <= 0 || to > end) to = end;
    if (from < fmt.dataStart) from = fmt.dataStart;
    from = fmt.dataStart + (from - fmt.dataStart + frameBytes - 1) / frameBytes * frameBytes;
    const long windowFrames = (long)(fmt.rate * WindowSeconds);
    std::vector<int16_t> window((size_t)(windowFrames * fmt.channels));
    std::vector<unsigned char> bytes(window.size() * 2);
    std::fseek(f, from, SEEK_SET);
    for (long at = from; at + (long)bytes.size() <= to; at += (long)bytes.size()) {
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) break;
        for (size_t i = 0; i < window.size(); i++) window[i] = (int16_t)le16(&bytes[2 * i]);
        double db = std::fmin(levelDb(window, 0), levelDb(window, 0x8000));
        std::printf("%.1f\n", db);
    }
    std::fclose(f);
    return 0;
}
