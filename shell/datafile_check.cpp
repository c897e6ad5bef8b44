// Walks the object structure of a data file before the library loads it.
// Allegro's load_datafile trusts the file: a truncated one makes it call
// through a null pointer. Walking the chunks with the packed-file routines
// (which undo the file's compression) finds a file that ends early or holds
// impossible sizes, so it can be reported as damaged instead.
#include "shell/assets.h"

static const long MaxObjects = 4096;
static const long MaxChunkBytes = 256L * 1024 * 1024;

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
        if (type == DAT_END)
            return 1;
        // Chunk header: stored size, then the unpacked size (negative when
        // the chunk is compressed on its own).
        long stored, unpacked;
        if (readLong(f, &stored) != 0 || readLong(f, &unpacked) != 0)
            return 1;
        if (!sizeIsSane(stored) || !sizeIsSane(unpacked < 0 ? -unpacked : unpacked) || skipBytes(f, stored) != 0)
            return 1;
    }
    return 0;
}

int checkDataFileStructure(const char *path)
{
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
