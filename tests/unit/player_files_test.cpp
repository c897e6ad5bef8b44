// The one way the player's files are written: zwonk.cfg, zwonk.sav and
// zwonk.hgh each through a temporary file beside it. A step that fails (the
// temporary file cannot be made or written, the sync or the rename fails)
// leaves the old file as it was and no temporary file, and says so in one
// line on stderr with the file and the reason. Each test runs in a
// temporary directory of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "flow/player_files.h"
#include "flow/saved_game.h"
#include "flow/settings.h"
#include "highscores/highscores.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "support/test_support.h"

namespace {

bool present(const char *name)
{
    struct stat st;
    return lstat(name, &st) == 0;
}

// One of the three files: its name, how the game writes it, and what an
// earlier run left (a file the game could have written).
struct PlayerFile {
    const char *name;
    std::function<void()> write;
    std::string old;
};

std::string oldHighScores()
{
    setDefaultHighScores();
    unsigned char image[HIGH_SCORE_FILE_SIZE] = {5};
    for (int i = 0; i < 30; i++) {
        memcpy(image + 1 + 10 * i, "OLD       ", 10);
        putLittleEndian32(image + 301 + 4 * i, 1000 - i);
    }
    return std::string((const char *)image, sizeof image);
}

std::string oldSavedGame()
{
    unsigned char image[SAVED_GAME_BYTES] = {};
    const int32_t values[SAVED_GAME_VALUES] = {7, 100, 10, 3, 0};
    for (int i = 0; i < SAVED_GAME_VALUES; i++)
        putLittleEndian32(image + 4 * i, values[i]);
    return std::string((const char *)image, sizeof image);
}

const PlayerFile Files[] = {
    {"zwonk.cfg", [] { settings.FPS = 55; writeConfig(); },
     "#edit_of_this_file_on_own_risk!\n\n# mine\n[misc]\nFPS = 30\n"},
    {"zwonk.sav",
     [] {
         gameMode = GameMode::Mission;
         setMission(20);
         EXPECT_FALSE(saveGame());
     },
     oldSavedGame()},
    {"zwonk.hgh",
     [] {
         setDefaultHighScores();
         EXPECT_FALSE(saveHighScores());
     },
     oldHighScores()},
};

}  // namespace

class PlayerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        strcpy(dir, "/tmp/zwonk-files-XXXXXX");
        ASSERT_NE(mkdtemp(dir), nullptr);
        ASSERT_EQ(chdir(dir), 0);
        setSavedGamePath("zwonk.sav");
    }
    void TearDown() override
    {
        injectPlayerFileFault(PlayerFileStep::None, 0);
        ASSERT_EQ(chdir(home), 0);
        std::string cmd = std::string("rm -rf '") + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        zwonkTestResetState();
    }
    char home[4096];
    char dir[64];
};

TEST_F(PlayerFiles, AFailedStepKeepsTheOldFileAndSaysWhy)
{
    struct Failure { const char *what; PlayerFileStep step; int err; };
    const Failure failures[] = {
        {"the temporary file cannot be made", PlayerFileStep::Open, EACCES},
        {"the disk is full", PlayerFileStep::Write, ENOSPC},
        {"the sync fails", PlayerFileStep::Sync, EIO},
        {"the rename fails", PlayerFileStep::Rename, EROFS},
    };
    for (const PlayerFile &file : Files) {
        for (const Failure &f : failures) {
            SCOPED_TRACE(std::string(file.name) + ": " + f.what);
            zwonkWriteFile(file.name, file.old);
            injectPlayerFileFault(f.step, f.err);
            testing::internal::CaptureStderr();
            file.write();
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(said, std::string("zwonk: cannot write ") + file.name + ": " + strerror(f.err) + "\n");
            EXPECT_EQ(zwonkReadFile(file.name), file.old);
            EXPECT_FALSE(present((std::string(file.name) + ".tmp").c_str()));
            injectPlayerFileFault(PlayerFileStep::None, 0);
        }
    }
}

// Nothing in the way: the new file is in place, nothing left beside it, not
// a word on stderr.
TEST_F(PlayerFiles, AWriteThatWorksIsSilent)
{
    for (const PlayerFile &file : Files) {
        SCOPED_TRACE(file.name);
        zwonkWriteFile(file.name, file.old);
        testing::internal::CaptureStderr();
        if (std::string(file.name) == "zwonk.cfg") {
            file.write();
        } else if (std::string(file.name) == "zwonk.sav") {
            gameMode = GameMode::Mission;
            setMission(20);
            EXPECT_TRUE(saveGame());
        } else {
            setDefaultHighScores();
            EXPECT_TRUE(saveHighScores());
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(zwonkReadFile(file.name), file.old);
        EXPECT_FALSE(present((std::string(file.name) + ".tmp").c_str()));
    }
}

// A folder where the temporary file would go: the real failure of the
// open, for every file.
TEST_F(PlayerFiles, AFolderInTheWayIsAFailure)
{
    for (const PlayerFile &file : Files) {
        SCOPED_TRACE(file.name);
        zwonkWriteFile(file.name, file.old);
        const std::string temporary = std::string(file.name) + ".tmp";
        ASSERT_EQ(mkdir(temporary.c_str(), 0755), 0);
        testing::internal::CaptureStderr();
        file.write();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string("zwonk: cannot write ") + file.name + ": " + strerror(EISDIR) + "\n");
        EXPECT_EQ(zwonkReadFile(file.name), file.old);
        rmdir(temporary.c_str());
    }
}
