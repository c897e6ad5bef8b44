// The structure walk that keeps a broken zwonk.dat away from the library's
// loader: small data files written here, whole and cut short at every byte.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/assets.h"
#include "support/test_support.h"

// One file per test process: ctest runs the tests in parallel.
static const std::string PathText = "/tmp/zwonk-datafile-check-" + std::to_string(getpid()) + ".dat";
static const char *const Path = PathText.c_str();

static std::vector<unsigned char> readAll(const char *path)
{
    std::vector<unsigned char> bytes;
    FILE *f = fopen(path, "rb");
    if (f == NULL)
        return bytes;
    int c;
    while ((c = fgetc(f)) != EOF)
        bytes.push_back((unsigned char)c);
    fclose(f);
    return bytes;
}

static void writeAll(const char *path, const std::vector<unsigned char> &bytes, size_t length)
{
    FILE *f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, length, f);
    fclose(f);
}

// Three raw data objects, the first with a name property, written in the
// library's data-file layout; mode "w!" stores it plain, "wp" compresses the
// whole file.
static void writeDataFile(const char *path, const char *mode)
{
    PACKFILE *f = pack_fopen(path, mode);
    ASSERT_NE(f, nullptr);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(3, f);
    for (int i = 0; i < 3; i++) {
        if (i == 0) {
            pack_mputl(DAT_PROPERTY, f);
            pack_mputl(DAT_ID('N', 'A', 'M', 'E'), f);
            pack_mputl(4, f);
            pack_fwrite("ONE_", 4, f);
        }
        std::string body(100 + 37 * i, (char)('a' + i));
        pack_mputl(DAT_DATA, f);
        pack_mputl((long)body.size(), f);
        pack_mputl((long)body.size(), f);
        pack_fwrite(body.data(), (long)body.size(), f);
    }
    pack_fclose(f);
}

TEST(DataFileStructure, WholeFilesPassAndLoad)
{
    zwonkTestInit();
    for (const char *mode : {F_WRITE_NOPACK, F_WRITE_PACKED}) {
        writeDataFile(Path, mode);
        EXPECT_EQ(checkDataFileStructure(Path), 0) << mode;
        DATAFILE *d = load_datafile(Path);
        ASSERT_NE(d, nullptr) << mode;
        EXPECT_EQ(d[0].type, DAT_DATA);
        EXPECT_EQ(d[2].size, 174);
        EXPECT_EQ(((const char *)d[2].dat)[0], 'c');
        EXPECT_EQ(d[3].type, DAT_END);
        unload_datafile(d);
    }
    remove(Path);
}

TEST(DataFileStructure, EveryTruncationIsRejected)
{
    zwonkTestInit();
    for (const char *mode : {F_WRITE_NOPACK, F_WRITE_PACKED}) {
        writeDataFile(Path, mode);
        std::vector<unsigned char> whole = readAll(Path);
        ASSERT_GT(whole.size(), 20u);
        for (size_t length = 0; length < whole.size(); length++) {
            writeAll(Path, whole, length);
            EXPECT_EQ(checkDataFileStructure(Path), 1) << mode << " cut at " << length << " of " << whole.size();
        }
    }
    remove(Path);
}

TEST(DataFileStructure, ForeignAndImpossibleFilesAreRejected)
{
    zwonkTestInit();
    struct Case {
        const char *label;
        std::string bytes;
    };
    const std::string plainHeader("slh.ALL.", 8);
    const Case cases[] = {
        {"text", "this is not a data file\n"},
        {"magic only", "slh."},
        {"no objects header", plainHeader},
        {"negative count", plainHeader + std::string("\xff\xff\xff\xff", 4)},
        {"count beyond the objects", plainHeader + std::string("\0\0\0\5DATA\0\0\0\1\0\0\0\1x", 17)},
        {"huge chunk", plainHeader + std::string("\0\0\0\1DATA\x7f\xff\xff\xff\0\0\0\1x", 17)},
        {"negative chunk", plainHeader + std::string("\0\0\0\1DATA\xff\xff\xff\xf0\0\0\0\1x", 17)},
        {"end marker as object", plainHeader + std::string("\0\0\0\1\xff\xff\xff\xff", 8)},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        writeAll(Path, bytes, bytes.size());
        EXPECT_EQ(checkDataFileStructure(Path), 1) << c.label;
    }
    EXPECT_EQ(checkDataFileStructure("/nonexistent/zwonk.dat"), 1);
    remove(Path);
}

// Objects of the kinds the game loads, written in the library's layouts: the
// header fields the check reads, then the data they announce.
typedef std::vector<unsigned char> Bytes;

static void putWord(Bytes &b, long v)
{
    b.push_back((unsigned char)(v >> 8));
    b.push_back((unsigned char)v);
}

static void putLong(Bytes &b, long v)
{
    putWord(b, (v >> 16) & 0xffff);
    putWord(b, v & 0xffff);
}

static Bytes bitmapObject(long depth, long w, long h)
{
    Bytes b;
    putWord(b, depth);
    putWord(b, w);
    putWord(b, h);
    b.insert(b.end(), (size_t)(w * h), 7);
    return b;
}

// One range of characters from '0', the glyphs w x h, colour (0) or mono (1).
static Bytes fontObject(int kind, long glyphs, long w, long h)
{
    Bytes b;
    putWord(b, 0);
    putWord(b, 1);
    b.push_back((unsigned char)kind);
    putLong(b, '0');
    putLong(b, '0' + glyphs - 1);
    for (long g = 0; g < glyphs; g++) {
        putWord(b, w);
        putWord(b, h);
        b.insert(b.end(), (size_t)(kind == 1 ? (w + 7) / 8 * h : w * h), 1);
    }
    return b;
}

// bits negative for stereo.
static Bytes sampleObject(long bits, long length)
{
    Bytes b;
    putWord(b, bits & 0xffff);
    putWord(b, 22050);
    putLong(b, length);
    long bytes = length * (bits < 0 ? 2 : 1) * ((bits < 0 ? -bits : bits) / 8);
    b.insert(b.end(), (size_t)(bytes > 0 ? bytes : 0), 0x80);
    return b;
}

// 32 tracks, the first holding a tempo event and the end of the track.
static Bytes midiObject(long divisions)
{
    Bytes b;
    putWord(b, divisions);
    const unsigned char track[] = {0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x00, 0xff, 0x2f, 0x00};
    putLong(b, sizeof track);
    b.insert(b.end(), track, track + sizeof track);
    for (int t = 1; t < 32; t++)
        putLong(b, 0);
    return b;
}

static Bytes withByte(Bytes b, size_t at, unsigned char value)
{
    b[at] = value;
    return b;
}

static Bytes withTail(Bytes b, size_t extra)
{
    b.insert(b.end(), extra, 0);
    return b;
}

static Bytes withoutTail(Bytes b, size_t fewer)
{
    b.resize(b.size() - fewer);
    return b;
}

struct ObjectCase {
    const char *label;
    long type;
    Bytes body;
};

// A data file of one object: "plain" gives its chunk the stored and unpacked
// sizes of its body, "packed" compresses the object on its own as the dat
// tool's -c1 does.
enum Storage { Plain, Packed };

static void writeObjectFile(const char *path, const ObjectCase &c, Storage storage)
{
    PACKFILE *f = pack_fopen(path, F_WRITE_NOPACK);
    ASSERT_NE(f, nullptr);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(1, f);
    pack_mputl(c.type, f);
    PACKFILE *chunk = pack_fopen_chunk(f, storage == Packed);
    ASSERT_NE(chunk, nullptr);
    pack_fwrite(c.body.data(), (long)c.body.size(), chunk);
    pack_fclose_chunk(chunk);
    pack_fclose(f);
}

TEST(DataFileStructure, ObjectsTheGameCanUsePassAndLoad)
{
    zwonkTestInit();
    const ObjectCase cases[] = {
        {"bitmap 64 x 64", DAT_BITMAP, bitmapObject(8, 64, 64)},
        {"bitmap 2048 x 3", DAT_BITMAP, bitmapObject(8, 2048, 3)},
        {"colour font", DAT_FONT, fontObject(0, 10, 12, 20)},
        {"mono font", DAT_FONT, fontObject(1, 3, 9, 8)},
        {"8-bit sample", DAT_SAMPLE, sampleObject(8, 500)},
        {"16-bit stereo sample", DAT_SAMPLE, sampleObject(-16, 300)},
        {"MIDI piece", DAT_MIDI, midiObject(96)},
    };
    for (const ObjectCase &c : cases) {
        for (Storage storage : {Plain, Packed}) {
            SCOPED_TRACE(testing::Message() << c.label << (storage == Packed ? ", packed" : ", plain"));
            writeObjectFile(Path, c, storage);
            ASSERT_EQ(checkDataFileStructure(Path), 0);
            DATAFILE *d = load_datafile(Path);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d[0].type, c.type);
            EXPECT_NE(d[0].dat, nullptr);
            unload_datafile(d);
        }
    }
    remove(Path);
}

TEST(DataFileStructure, ObjectsTheGameCannotUseAreRejected)
{
    zwonkTestInit();
    const Bytes bitmap = bitmapObject(8, 16, 4);
    const ObjectCase cases[] = {
        // The loader freed a block twice on a depth it does not know.
        {"bitmap of depth 9", DAT_BITMAP, bitmapObject(9, 16, 4)},
        {"bitmap of depth 0", DAT_BITMAP, bitmapObject(0, 16, 4)},
        {"bitmap of 15-bit colour", DAT_BITMAP, bitmapObject(15, 16, 4)},
        {"bitmap of 32-bit colour", DAT_BITMAP, bitmapObject(32, 16, 4)},
        {"bitmap of no width", DAT_BITMAP, bitmapObject(8, 0, 4)},
        {"bitmap wider than any of the game's", DAT_BITMAP, bitmapObject(8, 4096, 1)},
        {"bitmap taller than any of the game's", DAT_BITMAP, bitmapObject(8, 1, 2049)},
        {"bitmap header of 32767 x 32767", DAT_BITMAP, withoutTail(bitmap, bitmap.size() - 6)},
        {"bitmap with pixels missing", DAT_BITMAP, withoutTail(bitmap, 1)},
        {"bitmap with bytes to spare", DAT_BITMAP, withTail(bitmap, 1)},
        {"bitmap header only", DAT_BITMAP, withoutTail(bitmap, 64)},
        {"font in an old format", DAT_FONT, withByte(fontObject(0, 2, 8, 8), 1, 8)},
        {"font of no ranges", DAT_FONT, withByte(fontObject(0, 2, 8, 8), 3, 0)},
        {"font range of 32-bit colour", DAT_FONT, withByte(fontObject(0, 2, 8, 8), 4, 32)},
        {"font range ending before it starts", DAT_FONT, withByte(fontObject(0, 2, 8, 8), 12, 0)},
        {"glyph of no width", DAT_FONT, fontObject(0, 2, 0, 8)},
        {"glyph taller than any of the game's", DAT_FONT, fontObject(0, 1, 8, 300)},
        {"font with a glyph missing", DAT_FONT, withoutTail(fontObject(0, 3, 8, 8), 68)},
        {"font with bytes to spare", DAT_FONT, withTail(fontObject(0, 2, 8, 8), 2)},
        {"12-bit sample", DAT_SAMPLE, withByte(sampleObject(8, 10), 1, 12)},
        {"sample shorter than its length", DAT_SAMPLE, withoutTail(sampleObject(16, 100), 2)},
        {"sample of a negative length", DAT_SAMPLE, withByte(sampleObject(8, 0), 4, 0x80)},
        {"MIDI of no divisions", DAT_MIDI, midiObject(0)},
        {"MIDI track of a negative length", DAT_MIDI, withByte(midiObject(96), 2, 0xff)},
        {"MIDI with tracks missing", DAT_MIDI, withoutTail(midiObject(96), 4)},
        {"palette (the game loads none)", DAT_PALETTE, Bytes(1024, 0)},
        {"nested data file", DAT_FILE, Bytes(16, 0)},
    };
    for (const ObjectCase &c : cases) {
        for (Storage storage : {Plain, Packed}) {
            writeObjectFile(Path, c, storage);
            EXPECT_EQ(checkDataFileStructure(Path), 1) << c.label << (storage == Packed ? ", packed" : ", plain");
        }
    }
    remove(Path);
}

// The loader reads a plain object by its unpacked size and ignores the
// stored one: a file where they differ would be read out of step.
TEST(DataFileStructure, PlainObjectWhoseSizesDisagreeIsRejected)
{
    zwonkTestInit();
    const Bytes body = bitmapObject(8, 8, 8);
    const long sizes[][2] = {{(long)body.size(), (long)body.size() + 4}, {(long)body.size() + 4, (long)body.size()}};
    for (const long *s : sizes) {
        Bytes file;
        const char head[] = "slh.ALL.";
        file.insert(file.end(), head, head + 8);
        putLong(file, 1);
        putLong(file, DAT_BITMAP);
        putLong(file, s[0]);
        putLong(file, s[1]);
        file.insert(file.end(), body.begin(), body.end());
        file.insert(file.end(), 8, 0);
        writeAll(Path, file, file.size());
        EXPECT_EQ(checkDataFileStructure(Path), 1) << "stored " << s[0] << ", unpacked " << s[1];
    }
    remove(Path);
}

// Random bytes over the header of the real data file's first object (the
// sprite sheet) or of a fill pattern: each one is refused.
TEST(DataFileStructure, RandomBytesOverAnObjectHeaderAreRejected)
{
    zwonkTestInit();
    const Bytes real = readAll(ZWONK_RUN_DIR "/zwonk.dat");
    if (real.empty())
        GTEST_FAIL() << "no zwonk.dat in " << ZWONK_RUN_DIR;
    writeAll(Path, real, real.size());
    ASSERT_EQ(checkDataFileStructure(Path), 0) << "the game's own data file passes";
    // Where each bitmap's header starts: after "BMP " and the two sizes.
    std::vector<size_t> headers;
    for (size_t i = 0; i + 16 < real.size() && headers.size() < 2; i++)
        if (real[i] == 'B' && real[i + 1] == 'M' && real[i + 2] == 'P' && real[i + 3] == ' ' && real[i + 12] == 0 &&
            real[i + 13] == 8)
            headers.push_back(i + 12);
    ASSERT_EQ(headers.size(), 2u);
    unsigned seed = 12345;
    for (size_t at : headers) {
        for (int trial = 0; trial < 200; trial++) {
            Bytes damaged = real;
            for (size_t k = 0; k < 6; k++) {
                seed = seed * 1103515245u + 12345u;
                damaged[at + k] = (unsigned char)(seed >> 16);
            }
            writeAll(Path, damaged, damaged.size());
            EXPECT_EQ(checkDataFileStructure(Path), 1) << "header at " << at << ", trial " << trial;
        }
    }
    remove(Path);
}

// The library's decompressor starts with the last 18 bytes of its 4096-byte
// ring unset (they hold what the heap held): a damaged packed stream whose
// match reads them decodes differently in the check and in the loader, and
// such a file once made the loader call through a null pointer. A match into
// the cleared part of the ring reads zeros and is sound.
struct PackedItem {
    int literal;        // the byte, or -1 for a match
    int from, length;   // the match's ring position and length (3-18)
};

static Bytes packedStream(const std::vector<PackedItem> &items)
{
    Bytes out;
    for (size_t first = 0; first < items.size(); first += 8) {
        size_t flagAt = out.size();
        out.push_back(0);
        for (size_t i = first; i < items.size() && i < first + 8; i++) {
            const PackedItem &item = items[i];
            if (item.literal >= 0) {
                out[flagAt] |= (unsigned char)(1 << (i - first));
                out.push_back((unsigned char)item.literal);
            } else {
                out.push_back((unsigned char)item.from);
                out.push_back((unsigned char)(((item.from >> 4) & 0xF0) | (item.length - 3)));
            }
        }
    }
    return out;
}

TEST(DataFileStructure, PackedMatchIntoTheUnsetRingIsRejected)
{
    zwonkTestInit();
    struct Case {
        int from;       // the match's ring position; the ring's first byte goes at 4078
        int expected;
    };
    const Case cases[] = {{0, 0}, {4074, 0}, {4090, 1}, {4095, 1}};
    for (const Case &c : cases) {
        // The whole file packed: the data-file magic, then the object count
        // (0 from a cleared ring) as a match.
        std::vector<PackedItem> items;
        for (unsigned char b : {'A', 'L', 'L', '.'})
            items.push_back({b, 0, 0});
        items.push_back({-1, c.from, 4});
        Bytes whole;
        putLong(whole, F_PACK_MAGIC);
        const Bytes stream = packedStream(items);
        whole.insert(whole.end(), stream.begin(), stream.end());
        writeAll(Path, whole, whole.size());
        EXPECT_EQ(checkDataFileStructure(Path), c.expected) << "whole file, match from " << c.from;
        if (c.expected == 0) {
            DATAFILE *d = load_datafile(Path);
            ASSERT_NE(d, nullptr) << c.from;
            EXPECT_EQ(d[0].type, DAT_END);
            unload_datafile(d);
        }

        // A plain file with a raw object of four bytes packed on its own, all
        // of them a match.
        const Bytes object = packedStream({{-1, c.from, 4}});
        Bytes file;
        putLong(file, F_NOPACK_MAGIC);
        putLong(file, DAT_MAGIC);
        putLong(file, 1);
        putLong(file, DAT_DATA);
        putLong(file, (long)object.size());
        putLong(file, -4);
        file.insert(file.end(), object.begin(), object.end());
        writeAll(Path, file, file.size());
        EXPECT_EQ(checkDataFileStructure(Path), c.expected) << "packed object, match from " << c.from;
        if (c.expected == 0) {
            DATAFILE *d = load_datafile(Path);
            ASSERT_NE(d, nullptr) << c.from;
            EXPECT_EQ(d[0].size, 4);
            EXPECT_EQ(memcmp(d[0].dat, "\0\0\0\0", 4), 0);
            unload_datafile(d);
        }
    }
    remove(Path);
}
