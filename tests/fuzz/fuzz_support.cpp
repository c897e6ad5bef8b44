#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_support.h"

static char folder[512];
static int folderFd = -1;
static int startFd = -1;   // the working directory the program started in

static void removeFolder()
{
    if (folder[0] == '\0')
        return;
    if (DIR *d = opendir(folder)) {
        while (struct dirent *e = readdir(d)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            char file[1024];
            snprintf(file, sizeof file, "%s/%s", folder, e->d_name);
            unlink(file);
        }
        closedir(d);
    }
    rmdir(folder);
}

static void start()
{
    startFd = open(".", O_RDONLY | O_DIRECTORY);
    if (startFd < 0)
        fuzzFail("cannot open the working directory");
    // The library, the surfaces and the real data file as the tests have
    // them: loading a saved game redraws the side panel. Stand-in assets
    // would fuzz other pictures and fonts than the game draws with.
    int init = zwonkTestInit();
    if (init > 1)
        fuzzFail("cannot start Allegro without a display");
    if (init != 0)
        fuzzFail("zwonk.dat missing or damaged in the run folder: build zwonk_data first");
    // Each input is written and read back several times: in memory where the
    // system has a folder there, as a disk would flush every rewritten file.
    const char *tmp = getenv("TMPDIR");
    struct stat st;
    if (tmp == nullptr || tmp[0] == '\0')
        tmp = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    snprintf(folder, sizeof folder, "%s/zwonk-fuzz-XXXXXX", tmp);
    if (mkdtemp(folder) == nullptr)
        fuzzFail("cannot make a private folder");
    folderFd = open(folder, O_RDONLY | O_DIRECTORY);
    if (folderFd < 0)
        fuzzFail("cannot open the private folder");
    atexit(removeFolder);
}

FuzzInput::FuzzInput(const char *name, const uint8_t *data, size_t size)
{
    if (startFd < 0)
        start();
    if (fchdir(folderFd) != 0)
        fuzzFail("cannot enter the private folder");
    FILE *f = fopen(name, "wb");
    if (f == nullptr)
        fuzzFail("cannot write the input file");
    bool written = size == 0 || fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written)
        fuzzFail("cannot write the input file");
}

FuzzInput::~FuzzInput()
{
    if (fchdir(startFd) != 0)
        fuzzFail("cannot go back to the working directory");
}

void fuzzFail(const char *what)
{
    fprintf(stderr, "fuzz: %s\n", what);
    if (startFd >= 0 && fchdir(startFd) != 0)
        fprintf(stderr, "fuzz: the input is in %s\n", folder);
    abort();
}
