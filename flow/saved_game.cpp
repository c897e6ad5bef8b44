// The saved mission game. Each owner writes and reads its own values on the
// open file: the game record here, the drop allowance and the statistics
// through their save and load operations, always in this order.
#include "flow/saved_game.h"

#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"

// Positions of the values in the file, as the owners write them.
enum {
    AT_MISSION = 0,
    AT_SCORE = 1,
    AT_ZWONKER = 2,
    AT_LIGHTS = 3,
    AT_MISSES = 4,
    AT_FIRST_STATISTIC = 5,   // counters 1 to 11 of the statistics
};

PACKFILE *savedGameFile = nullptr;

enum { PATH_CAPACITY = 512 };
static char path[PATH_CAPACITY] = "zwonk.sav";

const char *savedGamePath()
{
    return path;
}

void setSavedGamePath(const char *p)
{
    snprintf(path, sizeof path, "%s", p);
}

static void temporaryPath(char *out, size_t size)
{
    snprintf(out, size, "%s.tmp", path);
}

// Puts the written bytes on the disk before the rename makes them the saved game.
static bool syncToDisk(const char *file)
{
    int fd = open(file, O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

static void syncFolder()
{
    char folder[PATH_CAPACITY];
    snprintf(folder, sizeof folder, "%s", path);
    char *slash = strrchr(folder, '/');
    if (slash == nullptr)
        snprintf(folder, sizeof folder, ".");
    else if (slash == folder)
        folder[1] = '\0';
    else
        *slash = '\0';
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

static bool hasSize(const char *file, long bytes)
{
    struct stat st;
    return stat(file, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes;
}

bool saveGame()
{
    char temporary[PATH_CAPACITY + 8];
    temporaryPath(temporary, sizeof temporary);
    savedGameFile = pack_fopen(temporary, F_WRITE);
    if (savedGameFile == nullptr)
        return false;
    pack_iputl(game.missionNumber, savedGameFile);
    pack_iputl(game.score, savedGameFile);
    pack_iputl(game.zwonkerTotal, savedGameFile);
    saveDropAllowance();
    saveStatistics();
    bool written = pack_ferror(savedGameFile) == 0;
    written = pack_fclose(savedGameFile) == 0 && written;
    savedGameFile = nullptr;
    written = written && hasSize(temporary, SAVED_GAME_BYTES) && syncToDisk(temporary);
    if (!written || rename(temporary, path) != 0) {
        unlink(temporary);
        return false;
    }
    syncFolder();
    return true;
}

// Reads the file as it is, without believing it yet. True when it holds
// exactly the sixteen values.
static bool readValues(int32_t values[SAVED_GAME_VALUES])
{
    // Plain system calls: the menu asks on every visit, and stdio would
    // take its buffer from the heap.
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    unsigned char bytes[SAVED_GAME_BYTES + 1];
    size_t n = 0;
    for (;;) {
        ssize_t got = read(fd, bytes + n, sizeof bytes - n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        n += (size_t)got;
        if (n == sizeof bytes)
            break;
    }
    close(fd);
    if (n != SAVED_GAME_BYTES)
        return false;
    for (int i = 0; i < SAVED_GAME_VALUES; i++) {
        const unsigned char *b = bytes + 4 * i;
        values[i] = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
    }
    return true;
}

static bool plausible(const int32_t v[SAVED_GAME_VALUES])
{
    if (v[AT_MISSION] < 1 || v[AT_MISSION] > MISSION_COUNT)
        return false;
    if (v[AT_SCORE] < 0 || v[AT_ZWONKER] < 0)
        return false;
    if (v[AT_LIGHTS] < ALLOWANCE_START_LIGHTS || v[AT_LIGHTS] > ALLOWANCE_MOST_LIGHTS)
        return false;
    if (v[AT_MISSES] < 0 || v[AT_MISSES] > v[AT_LIGHTS])
        return false;
    for (int i = AT_FIRST_STATISTIC; i < SAVED_GAME_VALUES; i++)
        if (v[i] < 0)
            return false;
    return true;
}

bool savedGameAvailable()
{
    int32_t values[SAVED_GAME_VALUES];
    return readValues(values) && plausible(values);
}

bool loadGame()
{
    if (!savedGameAvailable())
        return false;
    savedGameFile = pack_fopen(path, F_READ);
    if (savedGameFile == nullptr)
        return false;
    game.missionNumber = pack_igetl(savedGameFile);
    game.score = pack_igetl(savedGameFile);
    game.zwonkerTotal = pack_igetl(savedGameFile);
    loadDropAllowance();
    loadStatistics();
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;
    return true;
}
