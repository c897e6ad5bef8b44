// The plain driver: every file named, or found in a folder named, is one
// input to the target's entry point, in name order. A fault aborts the run;
// a run that found no input fails too.
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "fuzz/fuzz_support.h"

static bool readFile(const std::string &path, std::vector<uint8_t> &bytes)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    bytes.clear();
    int c;
    while ((c = fgetc(f)) != EOF)
        bytes.push_back((uint8_t)c);
    fclose(f);
    return true;
}

static void collect(const std::string &path, std::vector<std::string> &files)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return;
    }
    std::vector<std::string> found;
    if (DIR *d = opendir(path.c_str())) {
        while (struct dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                found.push_back(path + "/" + e->d_name);
        closedir(d);
    }
    std::sort(found.begin(), found.end());
    for (const std::string &f : found)
        collect(f, files);
}

int main(int argc, char **argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++)
        collect(argv[i], files);
    std::vector<uint8_t> bytes;
    int replayed = 0;
    for (const std::string &file : files) {
        if (!readFile(file, bytes)) {
            fprintf(stderr, "replay: cannot read %s\n", file.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        replayed++;
    }
    printf("replay: %d inputs without a fault\n", replayed);
    return replayed > 0 ? 0 : 1;
}
