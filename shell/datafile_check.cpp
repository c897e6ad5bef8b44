// Walks the object structure of a data file before the library loads it.
// Allegro's load_datafile trusts the file: a truncated one makes it call
// through a null pointer, a bitmap of a colour depth it does not know makes
// it free a block twice, and a bitmap header of 32767 x 32767 makes it take
// a gigabyte. The walk reads the file as the loader will, with the
// packed-file routines (which undo the file's compression) and a copy of the
// library's decompressor for an object packed on its own, and reads each
// object's header: a file that ends early, holds impossible sizes, or holds
// an object the game cannot use is reported as damaged instead. A packed
// file is first decoded whole with that copy, which refuses a stream the
// library's own decompressor would read differently each time (Unpacker).
#include "shell/assets.h"

#include <cstdio>
#include <cstring>

static const long MaxObjects = 4096;
static const long MaxChunkBytes = 256L * 1024 * 1024;

// What the game's objects can be. Bitmaps are drawn in 256 colours; the
// largest is the sprite sheet (1454 x 950), the fill patterns are 64 x 64.
static const int BitmapDepth = 8;
static const long MaxBitmapSide = 2048;
// Fonts: the library's format of ranges of glyphs, each range monochrome (1)
// or in 256 colours (0); the game's glyphs are at most 48 x 44.
static const int FontColourRange = 0;
static const int FontMonoRange = 1;
static const long MaxFontRanges = 256;
static const long MaxGlyphSide = 256;
static const long LastCharacter = 0x10FFFF;
// Samples: 8 or 16 bits, mono or stereo (a negative bit count); the longest
// the game plays lasts under a second.
static const long MaxSampleLength = 16L * 1024 * 1024;
// MIDI pieces: the library keeps 32 tracks.
static const int MidiTracks = 32;

// The library's decompressor (LZSS: a ring of 4096 bytes, a flag byte before
// every eight items, each item a byte or a match of 3 to 18 bytes copied from
// the ring) starts with its ring cleared except for the last 18 bytes, which
// keep whatever the heap held there. The library's packer never refers to a
// byte before it has written it; a damaged file can, and then this walk and
// the loader each read bytes of their own. So the walk decodes with this
// copy, which knows which ring bytes are set, and refuses a file where a
// match would read one that is not: for every other file it reads exactly
// the bytes the loader will.
enum { RING_SIZE = 4096, LONGEST_MATCH = 18, SHORTEST_MATCH = 3 };
enum { UNPACK_END = -1, UNPACK_UNSET = -2 };

struct Unpacker {
    unsigned char ring[RING_SIZE];
    bool set[RING_SIZE];
    int at;       // where the next byte goes in the ring
    int flags;    // the flag byte, shifted once per item; bit 8 clear when used up
    int from;     // the match being copied: its next ring position
    int left;     // and the bytes of it still to come
};

static void startUnpacker(Unpacker &u)
{
    memset(u.ring, 0, sizeof u.ring);
    for (int i = 0; i < RING_SIZE; i++)
        u.set[i] = i < RING_SIZE - LONGEST_MATCH;
    u.at = RING_SIZE - LONGEST_MATCH;
    u.flags = 0;
    u.from = u.left = 0;
}

static int keepUnpacked(Unpacker &u, int c)
{
    u.ring[u.at] = (unsigned char)c;
    u.set[u.at] = true;
    u.at = (u.at + 1) & (RING_SIZE - 1);
    return c;
}

// The next unpacked byte, with next() giving the packed ones (negative at
// their end); UNPACK_END when they ran out, UNPACK_UNSET for a match that
// reads a byte the ring was never given.
template <class Next> static int unpackByte(Unpacker &u, Next next)
{
    if (u.left == 0) {
        if (((u.flags >>= 1) & 0x100) == 0) {
            int c = next();
            if (c < 0)
                return UNPACK_END;
            u.flags = c | 0xFF00;
        }
        if (u.flags & 1) {
            int c = next();
            return c < 0 ? UNPACK_END : keepUnpacked(u, c);
        }
        int low = next();
        int high = low < 0 ? -1 : next();
        if (high < 0)
            return UNPACK_END;
        u.from = low | ((high & 0xF0) << 4);
        u.left = (high & 0x0F) + SHORTEST_MATCH;
    }
    int from = u.from & (RING_SIZE - 1);
    u.from++;
    u.left--;
    return u.set[from] ? keepUnpacked(u, u.ring[from]) : UNPACK_UNSET;
}

// A file packed as a whole is one stream after its magic number. Returns 0
// when it is plain, or packed without a match into unset ring bytes.
static int wholeFilePackingIsSound(const char *path)
{
    static Unpacker u;
    FILE *f = fopen(path, "rb");
    if (f == NULL)
        return 1;
    unsigned char magic[4];
    int result = 0;
    if (fread(magic, 1, 4, f) == 4 && ((long)magic[0] << 24 | magic[1] << 16 | magic[2] << 8 | magic[3]) == F_PACK_MAGIC) {
        startUnpacker(u);
        int c;
        while ((c = unpackByte(u, [f] { return getc(f); })) >= 0) {
        }
        result = c == UNPACK_UNSET;
    }
    fclose(f);
    return result;
}

// One object's data, read as the loader reads it: straight from the file, or
// through the decompressor when the object was packed on its own. No read
// goes past the object's unpacked size.
struct ObjectData {
    PACKFILE *file;
    Unpacker *unpack;
    long left;
};

// Reads a big-endian 32-bit value; returns 0 when all four bytes were there.
static int readLong(PACKFILE *f, long *value)
{
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4)
        return 1;
    *value = (long)(int32_t)(((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3]);
    return 0;
}

// Skips n bytes; returns 0 when all of them were there.
static int skipBytes(PACKFILE *f, long n)
{
    static char buffer[4096];
    while (n > 0) {
        long step = n < (long)sizeof buffer ? n : (long)sizeof buffer;
        if (pack_fread(buffer, step, f) != step)
            return 1;
        n -= step;
    }
    return 0;
}

static int sizeIsSane(long size)
{
    return size >= 0 && size <= MaxChunkBytes;
}

// Reads n bytes of the object; returns 0 when they were all there.
static int readData(ObjectData &d, unsigned char *to, long n)
{
    if (n < 0 || n > d.left)
        return 1;
    d.left -= n;
    if (d.unpack != NULL) {
        for (long i = 0; i < n; i++) {
            int c = unpackByte(*d.unpack, [&d] { return pack_getc(d.file); });
            if (c < 0)
                return 1;
            to[i] = (unsigned char)c;
        }
        return 0;
    }
    return pack_fread(to, n, d.file) != n;
}

static int skipData(ObjectData &d, long n)
{
    static unsigned char buffer[4096];
    if (n < 0 || n > d.left)
        return 1;
    while (n > 0) {
        long step = n < (long)sizeof buffer ? n : (long)sizeof buffer;
        if (readData(d, buffer, step) != 0)
            return 1;
        n -= step;
    }
    return 0;
}

// Big-endian values of the object's data, as the loader reads them: a word
// unsigned (0-65535), a long signed.
static int readWord(ObjectData &d, long *value)
{
    unsigned char b[2];
    if (readData(d, b, 2) != 0)
        return 1;
    *value = (long)((b[0] << 8) | b[1]);
    return 0;
}

static int readDataLong(ObjectData &d, long *value)
{
    unsigned char b[4];
    if (readData(d, b, 4) != 0)
        return 1;
    *value = (long)(int32_t)(((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3]);
    return 0;
}

static int sideIsSane(long side, long most)
{
    return side >= 1 && side <= most;
}

// Depth, width, height, then the pixels a byte each.
static int checkBitmap(ObjectData &d)
{
    long depth, w, h;
    if (readWord(d, &depth) != 0 || readWord(d, &w) != 0 || readWord(d, &h) != 0)
        return 1;
    if (depth != BitmapDepth || !sideIsSane(w, MaxBitmapSide) || !sideIsSane(h, MaxBitmapSide))
        return 1;
    return skipData(d, w * h);
}

// A zero word (the format of ranges), the number of ranges, then each range:
// its kind (a byte), first and last character, and for each glyph its width,
// height and pixels (a bit each in a monochrome range, a byte each else).
static int checkFont(ObjectData &d)
{
    long format, ranges;
    if (readWord(d, &format) != 0 || format != 0 || readWord(d, &ranges) != 0 || !sideIsSane(ranges, MaxFontRanges))
        return 1;
    for (long r = 0; r < ranges; r++) {
        unsigned char kind;
        long first, last;
        if (readData(d, &kind, 1) != 0 || (kind != FontColourRange && kind != FontMonoRange))
            return 1;
        if (readDataLong(d, &first) != 0 || readDataLong(d, &last) != 0)
            return 1;
        if (first < 0 || last < first || last > LastCharacter)
            return 1;
        for (long c = first; c <= last; c++) {
            long w, h;
            if (readWord(d, &w) != 0 || readWord(d, &h) != 0)
                return 1;
            if (!sideIsSane(w, MaxGlyphSide) || !sideIsSane(h, MaxGlyphSide))
                return 1;
            if (skipData(d, kind == FontMonoRange ? (w + 7) / 8 * h : w * h) != 0)
                return 1;
        }
    }
    return 0;
}

// Bits (negative for stereo), frequency, length in sample frames, then the
// samples.
static int checkSample(ObjectData &d)
{
    long bits, frequency, length;
    if (readWord(d, &bits) != 0 || readWord(d, &frequency) != 0 || readDataLong(d, &length) != 0)
        return 1;
    int channels = 1;
    if (bits >= 0x8000) {
        bits = 0x10000 - bits;
        channels = 2;
    }
    if ((bits != 8 && bits != 16) || length < 0 || length > MaxSampleLength)
        return 1;
    return skipData(d, length * channels * (bits / 8));
}

// Divisions per beat, then each track's length and its bytes.
static int checkMidi(ObjectData &d)
{
    long divisions;
    if (readWord(d, &divisions) != 0 || divisions == 0)
        return 1;
    for (int t = 0; t < MidiTracks; t++) {
        long length;
        if (readDataLong(d, &length) != 0 || skipData(d, length) != 0)
            return 1;
    }
    return 0;
}

static int checkRawData(ObjectData &d)
{
    return skipData(d, d.left);
}

// The kinds of object the game can use, each with the walk of its data. Any
// other kind is refused: the loader would interpret its bytes, and the game
// has no use for it.
struct KindCheck {
    long kind;
    int (*check)(ObjectData &);
};
static const KindCheck KindChecks[] = {
    {DAT_BITMAP, checkBitmap},
    {DAT_FONT, checkFont},
    {DAT_SAMPLE, checkSample},
    {DAT_MIDI, checkMidi},
    {DAT_DATA, checkRawData},
};

// Reads the object's chunk header (stored size, then the unpacked size,
// negative when the object is compressed on its own) and its data. The
// loader follows the unpacked size: of a plain object the two must agree.
static int checkObject(PACKFILE *f, long type)
{
    const KindCheck *kind = NULL;
    for (const KindCheck &k : KindChecks)
        if (k.kind == type)
            kind = &k;
    long stored, unpacked;
    if (kind == NULL || readLong(f, &stored) != 0 || readLong(f, &unpacked) != 0)
        return 1;
    bool packed = unpacked < 0;
    long size = packed ? -unpacked : unpacked;
    if (!sizeIsSane(stored) || !sizeIsSane(size) || (!packed && stored != size))
        return 1;
    static Unpacker unpacker;
    if (packed)
        startUnpacker(unpacker);
    ObjectData d = {f, packed ? &unpacker : NULL, size};
    // Every byte of the object belongs to its structure.
    return kind->check(d) != 0 || d.left != 0;
}

static int walkObjects(PACKFILE *f)
{
    long count;
    if (readLong(f, &count) != 0 || count < 0 || count > MaxObjects)
        return 1;
    for (long i = 0; i < count; i++) {
        long type;
        if (readLong(f, &type) != 0)
            return 1;
        while (type == DAT_PROPERTY) {
            long kind, size;
            if (readLong(f, &kind) != 0 || readLong(f, &size) != 0 || !sizeIsSane(size) || skipBytes(f, size) != 0)
                return 1;
            if (readLong(f, &type) != 0)
                return 1;
        }
        if (checkObject(f, type) != 0)
            return 1;
    }
    return 0;
}

int checkDataFileStructure(const char *path)
{
    if (wholeFilePackingIsSound(path) != 0)
        return 1;
    PACKFILE *f = pack_fopen(path, F_READ_PACKED);
    if (f == NULL)
        return 1;
    long magic;
    int result = 1;
    if (readLong(f, &magic) == 0 && magic == DAT_MAGIC)
        result = walkObjects(f);
    pack_fclose(f);
    return result;
}
