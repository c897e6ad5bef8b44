// The saved mission game: "zwonk.sav", sixteen little-endian 32-bit integers
// (mission to play next, score, zwonker total, the drop allowance's lights
// and misses, the eleven statistics counters), written between missions.
#pragma once

enum { SAVED_GAME_VALUES = 16, SAVED_GAME_BYTES = 4 * SAVED_GAME_VALUES };

// Writes the game to a temporary file beside the saved game and renames it
// into place, so the old file or the new one is there whole. False when the
// file could not be written (the old one is then left as it was).
bool saveGame();

// True when the saved game is there and could be resumed: exactly 64 bytes
// and only values a game can have. A damaged file is no saved game; it is
// left on disk as it is.
bool savedGameAvailable();

// Reads a usable saved game back into its owners. False, with nothing
// changed, when there is none.
bool loadGame();

// The saved-game file that is open while the components' save (999) and
// load (998) operations run.
struct PACKFILE;
extern struct PACKFILE *savedGameFile;

// The file's name, "zwonk.sav" in the working directory unless set.
const char *savedGamePath();
void setSavedGamePath(const char *path);
