// zwonk.sav as a player may have left it: the check behind "resume" and the
// load. A file the check accepts must load into a game that can be played
// on; one it refuses must change nothing.
#include <cstring>

#include "flow/saved_game.h"
#include "fuzz/fuzz_support.h"
#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "rules/missions.h"
#include "rules/zwonks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input("zwonk.sav", data, size);
    setSavedGamePath("zwonk.sav");
    memset(&game, 0, sizeof game);
    resetDropAllowance();
    resetStatistics();

    const bool available = savedGameAvailable();
    const bool loaded = loadGame();
    if (available != loaded)
        fuzzFail("the saved game offered is not the one loaded");
    if (!loaded) {
        if (game.missionNumber != 0 || allowedMisses() != ALLOWANCE_START_LIGHTS)
            fuzzFail("a refused saved game changed the game");
        return 0;
    }
    if (game.missionNumber < 1 || game.missionNumber > MISSION_COUNT)
        fuzzFail("a loaded game has no mission to play");
    if (game.score < 0 || game.zwonkerTotal < 0)
        fuzzFail("a loaded game has a negative score");
    // Lights in their range, or none at all: a game saved with its
    // allowance spent resumes spent.
    if (allowedMisses() != 0 && (allowedMisses() < ALLOWANCE_START_LIGHTS || allowedMisses() > ALLOWANCE_MOST_LIGHTS))
        fuzzFail("a loaded game has an impossible drop allowance");
    for (int i = 1; i < STAT_COUNT; i++)
        if (game.statistics.counter[i] < 0)
            fuzzFail("a loaded game has a negative statistics counter");
    return 0;
}
