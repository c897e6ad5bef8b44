// The saved mission game. Each owner writes and reads its own values on the
// open file: the game record here, the drop allowance and the statistics
// through their save and load operations, always in this order.
#include "flow/saved_game.h"

#include <allegro.h>
#include <cstdint>
#include <cstdio>

#include "flow/player_files.h"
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

static char path[PLAYER_FILE_PATH_CAPACITY] = "zwonk.sav";

const char *savedGamePath()
{
    return path;
}

void setSavedGamePath(const char *p)
{
    snprintf(path, sizeof path, "%s", p);
}

// The owners write and read their values through a packed file; here it
// is one on a buffer in memory, which the file is written from whole and
// which holds exactly the bytes that were checked before a restore.
struct MemoryFile {
    unsigned char bytes[SAVED_GAME_BYTES];
    long size;   // bytes written, or read
    long at;     // the next byte to read
};

static int memoryClose(void *) { return 0; }
static int memoryGetc(void *m)
{
    MemoryFile &f = *(MemoryFile *)m;
    return f.at < f.size ? f.bytes[f.at++] : EOF;
}
static int memoryUngetc(int c, void *m)
{
    MemoryFile &f = *(MemoryFile *)m;
    if (f.at == 0 || c == EOF)
        return EOF;
    f.bytes[--f.at] = (unsigned char)c;
    return c;
}
static long memoryRead(void *p, long n, void *m)
{
    long i = 0;
    for (int c; i < n && (c = memoryGetc(m)) != EOF; i++)
        ((unsigned char *)p)[i] = (unsigned char)c;
    return i;
}
static int memoryPutc(int c, void *m)
{
    MemoryFile &f = *(MemoryFile *)m;
    if (f.size >= SAVED_GAME_BYTES)
        return EOF;
    f.bytes[f.size++] = (unsigned char)c;
    return c;
}
static long memoryWrite(const void *p, long n, void *m)
{
    long i = 0;
    while (i < n && memoryPutc(((const unsigned char *)p)[i], m) != EOF)
        i++;
    return i;
}
static int memoryFseek(void *m, int offset)
{
    MemoryFile &f = *(MemoryFile *)m;
    f.at = f.at + offset <= f.size ? f.at + offset : f.size;
    return 0;
}
static int memoryFeof(void *m)
{
    MemoryFile &f = *(MemoryFile *)m;
    return f.at >= f.size;
}
static int memoryFerror(void *) { return 0; }

static PACKFILE_VTABLE MemoryVtable = {memoryClose, memoryGetc, memoryUngetc, memoryRead, memoryPutc,
                                       memoryWrite, memoryFseek, memoryFeof, memoryFerror};

static MemoryFile image;

bool saveGame()
{
    image.size = image.at = 0;
    savedGameFile = pack_fopen_vtable(&MemoryVtable, &image);
    if (savedGameFile == nullptr)
        return false;
    pack_iputl(game.missionNumber, savedGameFile);
    pack_iputl(game.score, savedGameFile);
    pack_iputl(game.zwonkerTotal, savedGameFile);
    saveDropAllowance();
    saveStatistics();
    pack_fclose(savedGameFile);
    savedGameFile = nullptr;
    if (image.size != SAVED_GAME_BYTES)
        return false;
    return writePlayerFile(path, image.bytes, (size_t)image.size);
}

// Reads the file as it is, without believing it yet. True when it holds
// exactly the sixteen values.
static bool readValues(int32_t values[SAVED_GAME_VALUES])
{
    bool more = false;
    long n = readPlayerFile(path, image.bytes, sizeof image.bytes, &more);
    image.size = n > 0 ? n : 0;
    image.at = 0;
    if (n != SAVED_GAME_BYTES || more)
        return false;
    for (int i = 0; i < SAVED_GAME_VALUES; i++)
        values[i] = getLittleEndian32(image.bytes + 4 * i);
    return true;
}

static bool plausible(const int32_t v[SAVED_GAME_VALUES])
{
    if (v[AT_MISSION] < 1 || v[AT_MISSION] > MISSION_COUNT)
        return false;
    if (v[AT_SCORE] < 0 || v[AT_ZWONKER] < 0)
        return false;
    // A mission can be accomplished while the allowance flashes its last
    // miss: it is saved spent (no lights, more misses than it ever had) and
    // resumed so, as the unsaved game would have gone on.
    const bool spent = spentAllowance(v[AT_LIGHTS], v[AT_MISSES]);
    if (!spent && (v[AT_LIGHTS] < ALLOWANCE_START_LIGHTS || v[AT_LIGHTS] > ALLOWANCE_MOST_LIGHTS))
        return false;
    if (!spent && (v[AT_MISSES] < 0 || v[AT_MISSES] > v[AT_LIGHTS]))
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
    // The bytes just checked, not the file read once more.
    savedGameFile = pack_fopen_vtable(&MemoryVtable, &image);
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
