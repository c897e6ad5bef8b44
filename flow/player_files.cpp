// Writing and reading the player's files: temporary file, write all, sync,
// rename, sync the folder; any failure removes the temporary file and is
// reported once on stderr.
#include "flow/player_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// sizeof counts the closing zero, so writePlayerFile's 512 + 5 bytes hold a path of 511
// characters, the suffix and the terminator.
static const char TemporarySuffix[] = ".tmp";

static PlayerFileStep faultStep = PlayerFileStep::None;
static int faultErrno = 0;

void injectPlayerFileFault(PlayerFileStep step, int err)
{
    faultStep = step;
    faultErrno = err;
}

// True (errno set) when a test asked this step to fail; the fault is used up.
static bool faulted(PlayerFileStep step)
{
    if (faultStep != step || step == PlayerFileStep::None)
        return false;
    faultStep = PlayerFileStep::None;
    errno = faultErrno;
    return true;
}

void reportWriteFailure(const char *path, int err)
{
    fprintf(stderr, "zwonk: cannot write %s: %s\n", path, strerror(err));
}

const char *temporaryFileOf(const char *path, char *out, size_t size)
{
    snprintf(out, size, "%s%s", path, TemporarySuffix);
    return out;
}

int openTemporaryFile(const char *temporary, unsigned mode)
{
    if (faulted(PlayerFileStep::Open))
        return -1;
    return open(temporary, O_WRONLY | O_CREAT | O_TRUNC, (mode_t)mode);
}

bool writeWhole(int fd, const void *bytes, size_t size)
{
    const unsigned char *data = (const unsigned char *)bytes;
    if (faulted(PlayerFileStep::Write))
        return false;
    // write may take less than asked: of 64 bytes it may accept 40, and the next round offers the
    // other 24. A size of 0 succeeds without a call.
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write of nothing sets no errno and could repeat forever, so it is reported as a full
        // disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= (size_t)n;
    }
    return true;
}

// The folder that holds path, for its sync after the rename.
static void syncFolderOf(const char *path)
{
    char folder[PLAYER_FILE_PATH_CAPACITY];
    snprintf(folder, sizeof folder, "%s", path);
    char *slash = strrchr(folder, '/');
    // Without a slash the folder is the working directory; "/zwonk.sav" keeps its slash and gives
    // "/"; "a/zwonk.sav" is cut to "a".
    if (slash == nullptr)
        snprintf(folder, sizeof folder, ".");
    else if (slash == folder)
        folder[1] = '\0';
    else
        *slash = '\0';
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);   // the rename is done; a folder that cannot sync loses nothing of ours
        close(fd);
    }
}

static bool syncFile(const char *file)
{
    if (faulted(PlayerFileStep::Sync))
        return false;
    int fd = open(file, O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    int err = errno;
    close(fd);
    errno = err;
    return ok;
}

// Removes the temporary file and reports; keeps errno for the report.
static bool failed(const char *path, const char *temporary)
{
    // Taken before unlink can change it. An errno still 0 becomes EIO, so the report never gives
    // success as the reason.
    int err = errno != 0 ? errno : EIO;
    unlink(temporary);
    reportWriteFailure(path, err);
    return false;
}

bool commitPlayerFile(const char *path, const char *temporary)
{
    errno = 0;
    // The data must reach the disk before the rename, or a power cut could leave the real name on
    // an empty or partial file.
    if (!syncFile(temporary))
        return failed(path, temporary);
    // rename replaces path in one step, which needs both names on one file system, as
    // temporaryFileOf provides. An injected fault skips the call and leaves the old file.
    if (faulted(PlayerFileStep::Rename) || rename(temporary, path) != 0)
        return failed(path, temporary);
    syncFolderOf(path);
    return true;
}

bool writePlayerFile(const char *path, const void *data, size_t size)
{
    char temporary[PLAYER_FILE_PATH_CAPACITY + sizeof TemporarySuffix];
    temporaryFileOf(path, temporary, sizeof temporary);
    errno = 0;
    int fd = openTemporaryFile(temporary, 0644);
    if (fd < 0) {
        int err = errno;
        // Nothing of ours to remove unless the name is a file we made before.
        struct stat st;
        if (lstat(temporary, &st) == 0 && S_ISREG(st.st_mode))
            unlink(temporary);
        reportWriteFailure(path, err != 0 ? err : EIO);
        return false;
    }
    bool written = writeWhole(fd, data, size);
    int err = errno;
    // close can bring a write error that was held back. It counts only if the writing had
    // succeeded; otherwise the earlier errno is the one to report.
    if (close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        errno = err;
        return failed(path, temporary);
    }
    return commitPlayerFile(path, temporary);
}

long readPlayerFile(const char *path, void *buffer, size_t capacity, bool *more)
{
    if (more != nullptr)
        *more = false;
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return -1;
    struct stat st;
    // A folder can be opened for reading too, so whatever is not a regular file also gives -1.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    unsigned char *at = (unsigned char *)buffer;
    size_t got = 0;
    while (got < capacity) {
        ssize_t n = read(fd, at + got, capacity - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    if (more != nullptr && got == capacity) {
        // A full buffer means an exact fit or a longer file, and one more byte decides: with
        // capacity 64, a file of 64 bytes leaves *more false, one of 65 sets it.
        unsigned char extra;
        ssize_t n;
        while ((n = read(fd, &extra, 1)) < 0 && errno == EINTR) {
        }
        *more = n > 0;
    }
    close(fd);
    return (long)got;
}

void putLittleEndian32(unsigned char *at, int32_t value)
{
    // 300 is stored as 2C 01 00 00, and -2 as FE FF FF FF.
    uint32_t v = (uint32_t)value;
    for (int i = 0; i < 4; i++)
        at[i] = (unsigned char)(v >> (8 * i));
}

int32_t getLittleEndian32(const unsigned char *at)
{
    uint32_t v = 0;
    // Widened before the shift: a top byte of 80 hex or more, moved up by 24, would not fit a
    // signed int.
    for (int i = 0; i < 4; i++)
        v |= (uint32_t)at[i] << (8 * i);
    return (int32_t)v;
}
