// Entry point: command-line options, then initialise and the main sequence.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "shell/assets.h"
#include "shell/platform.h"
#include "shell/startup.h"

// parseScale reads a single digit, so this cannot go above 9. The usage text spells out the range
// and has to be changed along with it.
enum { MaxScale = 4 };

static const char Usage[] =
    "Usage: zwonk [--windowed] [--scale N] [--fullscreen-mode] [--seed N] [--help] [--version]\n"
    "  --windowed  play in a 1024 x 768 window instead of full screen\n"
    "  --scale N   play in a window N times as large (N from 1 to 4), every\n"
    "              pixel drawn as N x N, for large screens\n"
    "  --fullscreen-mode\n"
    "              full screen by switching the monitor to 1024 x 768\n"
    "  --seed N    seed the random generator with N for a reproducible run\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

// Parses a whole decimal number that fits an unsigned int.
static int parseSeed(const char *text, unsigned *seed)
{
    if (text == NULL || *text == '\0')
        return 1;
    // The wide type makes numbers just above the limit, such as 4294967296, visible to the range
    // test; still larger ones saturate and fail it too. The minus sign needs its own test because
    // strtoull accepts it and wraps the value.
    char *end = NULL;
    unsigned long long v = strtoull(text, &end, 10);
    if (*end != '\0' || text[0] == '-' || v > 0xffffffffULL)
        return 1;
    *seed = (unsigned)v;
    return 0;
}

// Parses the window's scale: a whole number from 1 to MaxScale.
static int parseScale(const char *text, int *scale)
{
    // One digit and nothing after it: "10" fails on its second character.
    if (text == NULL || text[0] < '1' || text[0] > '0' + MaxScale || text[1] != '\0')
        return 1;
    *scale = text[0] - '0';
    return 0;
}

int main(int argc, char **argv)
{
    int windowed = 0;
    int seeded = 0;
    unsigned seed = 0;
    int scale = 0;
    // Options take effect in order, so --help or --version ends the run before later arguments are
    // looked at. Wrong usage returns 2, a failed start 1.
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--windowed") == 0) {
            windowed = 1;
        } else if (strcmp(argv[i], "--scale") == 0) {
            if (i + 1 >= argc || parseScale(argv[i + 1], &scale) != 0) {
                fprintf(stderr, "zwonk: --scale needs a whole number from 1 to %d\n%s", MaxScale, Usage);
                return 2;
            }
            // Steps over the number, which would otherwise be taken for an unknown option.
            i++;
        } else if (strcmp(argv[i], "--fullscreen-mode") == 0) {
            platformUseModeSwitch();
        } else if (strcmp(argv[i], "--seed") == 0) {
            if (i + 1 >= argc || parseSeed(argv[i + 1], &seed) != 0) {
                fprintf(stderr, "zwonk: --seed needs a whole number from 0 to 4294967295\n%s", Usage);
                return 2;
            }
            seeded = 1;
            i++;
        } else if (strcmp(argv[i], "--help") == 0) {
            fputs(Usage, stdout);
            return 0;
        } else if (strcmp(argv[i], "--version") == 0) {
            printf("zwonk %s\n", ZWONK_VERSION);
            return 0;
        } else {
            fprintf(stderr, "zwonk: unknown option '%s'\n%s", argv[i], Usage);
            return 2;
        }
    }

    // The separate flag lets --seed 0 count as a real seed.
    srand(seeded ? seed : (unsigned)time(0));
    // A scaled picture is shown in a window: no screen mode has that size.
    if (scale > 0) {
        // A scale of 0 means the option was not given, since parseScale accepts nothing below 1.
        windowed = 1;
        platformSetScale(scale);
    }
    if (initialise(windowed) != 0)
        return 1;
    return runMainSequence();
}
// Allegro's macro, which some platforms need after main for their own entry point.
END_OF_MAIN()
