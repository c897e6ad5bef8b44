// zwonk.hgh and the tables: the default file of a first start, foreign and
// short files, negative second values, where a finished game enters, and a
// crash in the middle of a write. Each test runs in a directory of its own.
#include <gtest/gtest.h>

#include <allegro.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "highscores/highscores.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "support/test_support.h"

typedef std::vector<unsigned char> Bytes;

// In a forked child that is to die between the temporary file and the
// rename, every rename of the process ends it with this status.
static bool dieAtRename = false;
enum { DIED_AT_RENAME = 42 };

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (dieAtRename)
        _exit(DIED_AT_RENAME);
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

// One row as the test describes it.
struct Row {
    const char *name;
    int32_t score;
    int32_t second;
};

void putLong(Bytes &b, int32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((unsigned char)((uint32_t)v >> (8 * i)));
}

// The file for 30 rows (mission places 1-10, zwonker, maniac): the version
// byte, the names, the scores, the second values.
Bytes fileOf(const Row rows[30], unsigned char version = 5)
{
    Bytes b{version};
    for (int i = 0; i < 30; i++)
        b.insert(b.end(), rows[i].name, rows[i].name + 10);
    for (int i = 0; i < 30; i++)
        putLong(b, rows[i].score);
    for (int i = 0; i < 30; i++)
        putLong(b, rows[i].second);
    return b;
}

// What a first start must write: ten full stops, 5000 down to 500, no
// second values, in all three tables.
Bytes defaultFile()
{
    Row rows[30];
    for (int i = 0; i < 30; i++)
        rows[i] = Row{"..........", 5000 - 500 * (i % 10), 0};
    return fileOf(rows);
}

// Thirty rows nobody would take for the defaults.
void playedRows(Row rows[30])
{
    static char names[30][11];
    for (int i = 0; i < 30; i++) {
        snprintf(names[i], sizeof names[i], "PLAYER %02d ", i + 1);
        rows[i] = Row{names[i], 9000 - 100 * i, i + 1};
    }
}

Bytes readFile(const char *name)
{
    const std::string text = readWholeFile(name);
    return Bytes(text.begin(), text.end());
}

void writeFile(const char *name, const Bytes &b)
{
    FILE *f = fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty())
        fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

bool fileExists(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

const HighScoreEntry &at(int table, int place)
{
    return highScoreTables[table - 1].place[place - 1];
}

void expectRow(int table, int place, const Row &want)
{
    const HighScoreEntry &e = at(table, place);
    EXPECT_EQ(std::string(e.name), want.name) << "table " << table << " place " << place;
    EXPECT_EQ(e.score, want.score) << "table " << table << " place " << place;
    EXPECT_EQ(e.second, want.second) << "table " << table << " place " << place;
}

// Field by field: the padding of a record is nobody's business.
bool same(const HighScoreEntry &a, const HighScoreEntry &b)
{
    return memcmp(a.name, b.name, sizeof a.name) == 0 && a.score == b.score && a.second == b.second;
}

bool same(const HighScoreTable &a, const HighScoreTable &b)
{
    for (int r = 0; r < 10; r++)
        if (!same(a.place[r], b.place[r]))
            return false;
    return true;
}

bool sameTables(const HighScoreTable a[3], const HighScoreTable b[3])
{
    return same(a[0], b[0]) && same(a[1], b[1]) && same(a[2], b[2]);
}

void expectDefaultsInMemory()
{
    for (int t = 1; t <= 3; t++)
        for (int r = 1; r <= 10; r++)
            expectRow(t, r, Row{"..........", 5500 - 500 * r, 0});
}

}  // namespace

class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        work.emplace();
    }
    void TearDown() override
    {
        ASSERT_TRUE(work->leave());
        work.reset();
    }
    std::optional<TempWorkDir> work;
};

TEST_F(HighScoreFile, FirstStartWritesTheDefaultTables)
{
    loadHighScores();
    EXPECT_EQ(readFile("zwonk.hgh"), defaultFile());
    EXPECT_FALSE(fileExists("zwonk.hgh.tmp"));
    expectDefaultsInMemory();
}

TEST_F(HighScoreFile, AWholeFileIsReadAsStored)
{
    Row rows[30];
    playedRows(rows);
    writeFile("zwonk.hgh", fileOf(rows));
    loadHighScores();
    for (int i = 0; i < 30; i++)
        expectRow(i / 10 + 1, i % 10 + 1, rows[i]);
    EXPECT_EQ(readFile("zwonk.hgh"), fileOf(rows));   // read, not rewritten
}

// Another version, or a file cut anywhere short of its end: the defaults,
// in memory and in the file.
TEST_F(HighScoreFile, ForeignOrShortFilesGiveTheDefaults)
{
    Row rows[30];
    playedRows(rows);
    const Bytes played = fileOf(rows);
    std::vector<Bytes> cases{fileOf(rows, 4)};
    for (size_t length = 0; length < played.size(); length++)
        cases.push_back(Bytes(played.begin(), played.begin() + length));
    for (const Bytes &file : cases) {
        SCOPED_TRACE(testing::Message() << file.size() << " bytes, first " << (file.empty() ? -1 : file[0]));
        writeFile("zwonk.hgh", file);
        closeHighScoreTables();
        loadHighScores();
        expectDefaultsInMemory();
        ASSERT_EQ(readFile("zwonk.hgh"), defaultFile());
        if (HasFailure())
            break;
    }
}

// A stored -3 reads as none, and none is not shown: the row of the -3 has
// nothing in the column of the second values, the row of the 7 has.
TEST_F(HighScoreFile, NegativeSecondValueReadsAsNoneAndIsNotShown)
{
    Row rows[30];
    for (int i = 0; i < 30; i++)
        rows[i] = Row{"ANNA      ", 5000 - 500 * (i % 10), 0};
    rows[1].second = -3;
    rows[2].second = 7;
    writeFile("zwonk.hgh", fileOf(rows));
    loadHighScores();
    EXPECT_EQ(at(1, 2).second, 0);
    EXPECT_EQ(at(1, 3).second, 7);

    drawHighScoreTable(1, false);
    BITMAP *o = assets.OverlaySurface;
    auto drawnInSecondColumn = [o](int place) {
        int y = 650 + 30 * place, n = 0;
        for (int yy = y; yy < y + text_height(assets.TextFont); yy++)
            for (int x = 650; x < 780; x++)
                n += getpixel(o, x, yy) != 0;
        return n;
    };
    EXPECT_EQ(drawnInSecondColumn(2), 0);
    EXPECT_GT(drawnInSecondColumn(3), 0);
}

// Where a finished game enters: mode, score and second value of the game,
// the row that stands in the way, and the place expected.
struct InsertCase {
    const char *what;
    GameMode mode;
    int32_t score;
    int32_t second;   // mission reached, tiles taxed or tiles saved
    int changedPlace;  // 0: the default table as it is
    Row changedRow;
    int place;        // HIGH_SCORE_NOT_ENTERED: not in the table
};

static const InsertCase InsertCases[] = {
    {"500 ties place 10, whose 0 does not hold it back", GameMode::Mission, 500, 3, 0, {}, 10},
    {"499 is below every score", GameMode::Mission, 499, 3, 0, {}, HIGH_SCORE_NOT_ENTERED},
    {"equal score, passes mission 9", GameMode::Mission, 3000, 12, 4, {"EARLIER   ", 3000, 9}, 5},
    {"equal score, stops at mission 15", GameMode::Mission, 3000, 12, 4, {"FURTHER   ", 3000, 15}, 4},
    {"equal score, stops at one without a mission", GameMode::Mission, 3000, 12, 4, {"NOTHING   ", 3000, 0}, 4},
    {"equal score, stops at the same mission", GameMode::Mission, 3000, 12, 4, {"SAME      ", 3000, 12}, 4},
    {"zwonker: its own table, tiles taxed", GameMode::Zwonker, 4600, 40, 0, {}, 2},
    {"maniac: its own table, tiles saved", GameMode::Maniac, 6000, 77, 0, {}, 1},
    {"no game: no table", GameMode::NoGame, 6000, 1, 0, {}, HIGH_SCORE_NOT_ENTERED},
    {"a restored game not begun: no table", GameMode::RestoredMission, 6000, 1, 0, {}, HIGH_SCORE_NOT_ENTERED},
};

TEST_F(HighScoreFile, AFinishedGameEntersAtItsPlace)
{
    for (const InsertCase &c : InsertCases) {
        SCOPED_TRACE(c.what);
        unlink("zwonk.hgh");
        setDefaultHighScores();
        const int t = static_cast<int>(c.mode);
        if (c.changedPlace != 0) {
            HighScoreEntry &e = highScoreTables[t - 1].place[c.changedPlace - 1];
            memcpy(e.name, c.changedRow.name, 11);
            e.score = c.changedRow.score;
            e.second = c.changedRow.second;
        }
        HighScoreTable before[3];
        memcpy(before, highScoreTables, sizeof before);

        memset(&game, 0, sizeof game);
        gameMode = c.mode;
        game.score = c.score;
        if (c.mode == GameMode::Zwonker)
            taxedTiles() = c.second;
        else if (c.mode == GameMode::Maniac)
            tilesSaved() = c.second;
        else
            game.missionNumber = c.second;

        ASSERT_EQ(insertScore(), c.place);
        if (c.place == HIGH_SCORE_NOT_ENTERED) {
            EXPECT_TRUE(sameTables(before, highScoreTables));
            EXPECT_FALSE(fileExists("zwonk.hgh"));
            continue;
        }
        // The rows above stay, the new one is the placeholder, the rows
        // below move down one place and the last falls out.
        for (int r = 1; r < c.place; r++)
            EXPECT_TRUE(same(at(t, r), before[t - 1].place[r - 1])) << r;
        expectRow(t, c.place, Row{"?         ", c.score, c.second});
        for (int r = c.place + 1; r <= 10; r++)
            EXPECT_TRUE(same(at(t, r), before[t - 1].place[r - 2])) << r;
        for (int other = 1; other <= 3; other++) {
            if (other != t) {
                EXPECT_TRUE(same(highScoreTables[other - 1], before[other - 1])) << other;
            }
        }
        // What is in memory is in the file.
        HighScoreTable inMemory[3];
        memcpy(inMemory, highScoreTables, sizeof inMemory);
        closeHighScoreTables();
        loadHighScores();
        EXPECT_TRUE(sameTables(inMemory, highScoreTables));
    }
}

TEST_F(HighScoreFile, AnEntryAtPlaceOneDropsTheOldTenth)
{
    Row rows[30];
    playedRows(rows);
    writeFile("zwonk.hgh", fileOf(rows));
    loadHighScores();
    gameMode = GameMode::Mission;
    game.score = 9999;
    game.missionNumber = 51;
    ASSERT_EQ(insertScore(), 1);

    Row want[30];
    memcpy(want, rows, sizeof want);
    want[0] = Row{"?         ", 9999, 51};
    for (int r = 2; r <= 10; r++)
        want[r - 1] = rows[r - 2];
    for (int r = 1; r <= 10; r++)
        expectRow(1, r, want[r - 1]);
    const Bytes file = readFile("zwonk.hgh");
    EXPECT_EQ(file, fileOf(want));
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.find(rows[9].name), std::string::npos) << "the old tenth is still in the file";
}

// A save killed on its way: between the complete temporary file and the
// rename, or while the temporary file is being written (the file-size limit
// stops the writing process); and a write that fails without killing it.
// The old file stays readable and whole every time.
enum Interruption { DIE_AT_RENAME, DIE_AT_FIRST_BYTE, DIE_AFTER_100_BYTES, WRITE_FAILS };

TEST_F(HighScoreFile, AnInterruptedSaveLeavesTheOldFileWhole)
{
    static const struct {
        const char *what;
        Interruption how;
    } cases[] = {
        {"killed before the rename", DIE_AT_RENAME},
        {"killed at the first byte", DIE_AT_FIRST_BYTE},
        {"killed after 100 bytes", DIE_AFTER_100_BYTES},
        {"the write fails", WRITE_FAILS},
    };
    Row rows[30];
    playedRows(rows);
    const Bytes old = fileOf(rows);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("zwonk.hgh", old);
        unlink("zwonk.hgh.tmp");
        const bool dies = c.how == DIE_AT_RENAME;
        const int status = writeInChild(
            [dies] {
                setDefaultHighScores();   // the new tables, to be saved
                dieAtRename = dies;
                saveHighScores();
            },
            dies ? -1 : c.how == DIE_AFTER_100_BYTES ? 100 : 0, c.how == WRITE_FAILS);
        ASSERT_NE(status, -1);
        if (c.how == DIE_AT_RENAME) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == DIED_AT_RENAME) << status;
            EXPECT_EQ(readFile("zwonk.hgh.tmp"), defaultFile());   // it died with the new file whole
        } else if (c.how == WRITE_FAILS) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_FALSE(fileExists("zwonk.hgh.tmp"));
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        EXPECT_EQ(readFile("zwonk.hgh"), old);
        closeHighScoreTables();
        loadHighScores();
        for (int i = 0; i < 30; i++)
            expectRow(i / 10 + 1, i % 10 + 1, rows[i]);
    }
    // The next save puts the new tables in place over a left-over temporary file.
    setDefaultHighScores();
    saveHighScores();
    EXPECT_EQ(readFile("zwonk.hgh"), defaultFile());
    EXPECT_FALSE(fileExists("zwonk.hgh.tmp"));
}
