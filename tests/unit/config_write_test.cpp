// zwonk.cfg is rewritten through a temporary file beside it: a run killed
// while the temporary file is written, or between it and the rename, and a
// write that fails, all leave the old file readable and whole; whatever the
// old file held, a write that succeeds replaces it. Each test runs in a
// temporary directory of its own.
#include <gtest/gtest.h>

#include <allegro.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "flow/settings.h"
#include "support/test_support.h"

// In a forked child that is to die once the temporary file is complete and
// on disk, before it is renamed, the first fsync of the process ends it.
static bool dieAfterSync = false;
enum { DIED_AFTER_SYNC = 43 };

extern "C" int fsync(int fd)
{
    int result = (int)syscall(SYS_fsync, fd);
    if (dieAfterSync)
        _exit(DIED_AFTER_SYNC);
    return result;
}

namespace {

std::string readFile(const char *name)
{
    return readWholeFile(name);
}

void writeFile(const char *name, const std::string &text)
{
    FILE *f = fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

bool fileExists(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

// An earlier run's file: the header, a note of the player's, a few values.
const std::string OldFile =
    "#edit_of_this_file_on_own_risk!\n\n# my own note\n[misc]\nFPS = 30\nlanguage = 1\n[keys]\nleft = 30\n";

}  // namespace

class ConfigWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        work.emplace();
        settings = DefaultSettings;
        setDefaultKeys();
    }
    void TearDown() override
    {
        ASSERT_TRUE(work->leave());
        work.reset();
        settings = DefaultSettings;
        setDefaultKeys();
    }
    // The old file's values, read through the game's own reader.
    void expectOldValues()
    {
        settings = DefaultSettings;
        setDefaultKeys();
        readConfig();
        EXPECT_EQ(settings.FPS, 30);
        EXPECT_EQ(settings.language, 1);
        EXPECT_EQ(keyBindings.keys[KEY_ACTION_LEFT], 30);
        EXPECT_EQ(settings.music, 10);
    }
    std::optional<TempWorkDir> work;
};

// The new settings of the dying run differ from the old file in every
// section. The writing process is killed after the complete temporary file
// reached the disk and before the rename, or by the file-size limit at the
// first byte of the temporary file and in the middle of the library's
// write; or the write fails (the limit's signal ignored) and the run goes on.
TEST_F(ConfigWrite, AnInterruptedWriteLeavesTheOldFileWhole)
{
    enum Interruption { DIE_BEFORE_RENAME, DIE_AT_FIRST_BYTE, DIE_IN_THE_WRITE, WRITE_FAILS };
    static const struct {
        const char *what;
        Interruption how;
        rlim_t sizeLimit;
    } cases[] = {
        {"killed before the rename", DIE_BEFORE_RENAME, 0},
        {"killed at the first byte", DIE_AT_FIRST_BYTE, 0},
        {"killed in the middle of the write", DIE_IN_THE_WRITE, 150},
        {"the write fails", WRITE_FAILS, 150},
    };
    ASSERT_LT(OldFile.size(), 150u);   // the copy of the old file is done when the limit strikes
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("zwonk.cfg", OldFile);
        unlink("zwonk.cfg.tmp");
        const bool dies = c.how == DIE_BEFORE_RENAME;
        const int status = writeInChild(
            [dies] {
                settings.FPS = 50;
                settings.music = 3;
                keyBindings.keys[KEY_ACTION_LEFT] = 31;
                dieAfterSync = dies;
                writeConfig();
            },
            dies ? -1 : (long)c.sizeLimit, c.how == WRITE_FAILS);
        ASSERT_NE(status, -1);
        if (c.how == DIE_BEFORE_RENAME) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == DIED_AFTER_SYNC) << status;
            const std::string tmp = readFile("zwonk.cfg.tmp");   // it died with the new file whole
            EXPECT_NE(tmp.find("FPS = 50"), std::string::npos) << tmp;
            EXPECT_NE(tmp.find("left = 31"), std::string::npos) << tmp;
        } else if (c.how == WRITE_FAILS) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_FALSE(fileExists("zwonk.cfg.tmp"));
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        EXPECT_EQ(readFile("zwonk.cfg"), OldFile);
        expectOldValues();
    }
    // The next write puts the new values in place over a left-over temporary file.
    settings.FPS = 50;
    writeConfig();
    EXPECT_FALSE(fileExists("zwonk.cfg.tmp"));
    const std::string text = readFile("zwonk.cfg");
    EXPECT_EQ(text.rfind("#edit_of_this_file_on_own_risk!\n", 0), 0u) << text;
    EXPECT_NE(text.find("# my own note"), std::string::npos) << text;
    EXPECT_NE(text.find("FPS = 50"), std::string::npos) << text;
}

// Whatever an old file holds, also bytes of every value, a successful write
// replaces it with one that reads back the values written.
TEST_F(ConfigWrite, AnyOldFileIsReplaced)
{
    unsigned state = 2024;
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        std::string text;
        for (int i = 0; i < 1 + round * 131; i++) {
            state = state * 1103515245u + 12345u;
            int r = (state >> 16) & 0xff;
            static const char *const pieces[] = {"[misc]\n", "[keys]\n", "FPS=", "=", "\n", "\r\n", "#"};
            text += r < 14 ? std::string(pieces[r % 7]) : std::string(1, (char)r);
        }
        writeFile("zwonk.cfg", text);
        settings = DefaultSettings;
        setDefaultKeys();
        settings.FPS = (int8_t)(1 + round);
        keyBindings.keys[KEY_ACTION_THROW] = 20 + round;   // bindable keys: 59 would be ESC
        writeConfig();
        EXPECT_FALSE(fileExists("zwonk.cfg.tmp"));
        settings = DefaultSettings;
        setDefaultKeys();
        readConfig();
        EXPECT_EQ(settings.FPS, 1 + round);
        EXPECT_EQ(keyBindings.keys[KEY_ACTION_THROW], 20 + round);
    }
}

// The game's values land in their own sections, also where the player's
// file runs one section straight into the next (where the library would
// add a new entry after the following section), and everything of the
// player's stays.
TEST_F(ConfigWrite, NewEntriesLandInTheirOwnSections)
{
    static const char *const files[] = {
        "# my own note\n[misc]\nFPS = 30\nmy_key = 5\n[other]\nx = 1\n",
        "[misc]\r\nFPS = 30\r\n  [other]\r\nx = 1\r\n[sound]\r\nmusic = 4\r\n[more]\r\ny = 2\r\n",
        "[keys]\nleft = 30\n[misc]\nFPS = 30\n\n\n[other]\nx = 1",
    };
    for (const char *file : files) {
        SCOPED_TRACE(file);
        writeFile("zwonk.cfg", file);
        settings = DefaultSettings;
        setDefaultKeys();
        readConfig();
        settings.language = 1;
        settings.zwonk = 6;
        keyBindings.keys[KEY_ACTION_THROW] = 44;
        writeConfig();
        settings = DefaultSettings;
        setDefaultKeys();
        readConfig();
        EXPECT_EQ(settings.language, 1);
        EXPECT_EQ(settings.zwonk, 6);
        EXPECT_EQ(settings.FPS, 30);
        EXPECT_EQ(keyBindings.keys[KEY_ACTION_THROW], 44);
        push_config_state();
        set_config_file("zwonk.cfg");
        EXPECT_EQ(get_config_int("other", "language", -1), -1);
        EXPECT_EQ(get_config_int("other", "x", -1), 1);
        pop_config_state();
        if (strstr(file, "# my own note") != NULL) {
            EXPECT_NE(readFile("zwonk.cfg").find("# my own note"), std::string::npos);
        }
    }
}
