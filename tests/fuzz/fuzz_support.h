// What every fuzz target shares: the library started without a display, and
// a private folder for the file under test. Each target's entry point
// (LLVMFuzzerTestOneInput) is linked either with libFuzzer (fuzz_NAME, in a
// clang build with -DZWONK_FUZZ=ON) or with the plain replay driver
// (replay_NAME, in every other build), which feeds it the corpus files.
#pragma once

#include <cstddef>
#include <cstdint>

// One input as the file the reader under test opens by its plain name. The
// first one starts the library with SYSTEM_NONE in 256 colours, with the
// surfaces and data objects the unit tests have (tests/support), and makes
// a private folder (in $TMPDIR, else /dev/shm, else /tmp; gone at exit). While the record lives, that folder is the
// working directory and holds the input under the given name; then the
// working directory is the one the program started in again, where the
// fuzzer reads its corpus. A crash found in a reader leaves the folder
// behind: give libFuzzer an absolute -artifact_prefix.
class FuzzInput {
public:
    FuzzInput(const char *name, const uint8_t *data, size_t size);
    ~FuzzInput();
    FuzzInput(const FuzzInput &) = delete;
    FuzzInput &operator=(const FuzzInput &) = delete;
};

// Reports a broken property of a reader and aborts, so the fuzzer keeps the
// input and the replay fails.
[[noreturn]] void fuzzFail(const char *what);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
