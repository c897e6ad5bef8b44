// zwonk.hgh as a player may have left it: the three tables read back and
// drawn as the game shows them. Every name must come out as its ten bytes
// and an end, every second value usable, whatever bytes the name holds.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "highscores/highscores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(HighScoreFileName, data, size);
    memset(highScoreTables, 0x55, sizeof highScoreTables);
    loadHighScores();
    for (const HighScoreTable &table : highScoreTables)
        for (const HighScoreEntry &e : table.place) {
            if (e.name[HIGH_SCORE_NAME_LENGTH] != '\0')
                fuzzFail("a name read from zwonk.hgh has no end");
            if (e.second < 0)
                fuzzFail("a second value read from zwonk.hgh is negative");
        }
    for (int t = 1; t <= HIGH_SCORE_TABLES; t++)
        drawHighScoreTable(t, false);
    return 0;
}
