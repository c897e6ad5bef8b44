// The structure walk that keeps a broken zwonk.dat away from the library's
// loader: small data files written here, whole and cut short at every byte.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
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
