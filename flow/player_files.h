// The player's files (zwonk.cfg, zwonk.sav, zwonk.hgh): each is written to a
// temporary file beside it, synced, renamed into place and the folder
// synced, so the old file or the new one is there whole, never half of
// each. A write that fails removes the temporary file and says so in one
// line on stderr, naming the file and the reason.
#pragma once

#include <cstddef>
#include <cstdint>

enum { PLAYER_FILE_PATH_CAPACITY = 512 };

// Writes size bytes as the whole new content of path. False when it failed
// (the old file is then as it was).
bool writePlayerFile(const char *path, const void *data, size_t size);

// For a writer that fills the temporary file itself (Allegro's
// configuration routines): the temporary file's name beside path ...
const char *temporaryFileOf(const char *path, char *out, size_t size);
// ... opened for writing (created or emptied, with the given mode) and
// written through the same steps as writePlayerFile's (-1 or false, errno
// set, when a step fails) ...
int openTemporaryFile(const char *temporary, unsigned mode);
bool writeWhole(int fd, const void *data, size_t size);
// ... and, once it is written and checked, the sync, the rename and the
// folder's sync. False (the temporary file removed, the failure reported)
// when a step failed.
bool commitPlayerFile(const char *path, const char *temporary);

// The one line on stderr for a file that could not be written: the reason
// is the text of the system error err.
void reportWriteFailure(const char *path, int err);

// Reads at most capacity bytes of path into buffer: the bytes read, or -1
// when the file cannot be opened. *more (when given) tells whether the file
// holds more than capacity bytes. Plain system calls: stdio would take a
// buffer from the heap each time.
long readPlayerFile(const char *path, void *buffer, size_t capacity, bool *more = nullptr);

// 32-bit integers as the files store them, least significant byte first.
void putLittleEndian32(unsigned char *at, int32_t value);
int32_t getLittleEndian32(const unsigned char *at);

// For the tests: the steps of a write, and a fault that makes the next run
// of one of them fail with the given errno (PlayerFileStep::None clears it).
enum class PlayerFileStep { None, Open, Write, Sync, Rename };
void injectPlayerFileFault(PlayerFileStep step, int err);
