// The sanitizers' settings for a checked build (-DZWONK_SANITIZE=ON), built
// into every program that links the simulated platform, so a test run by hand
// reports just as under ctest. Allegro is built without frame pointers: the
// fast unwinder would stop inside the library and show a leak of ours made
// through create_bitmap as Allegro's own, so stacks are walked in full.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0:detect_leaks=1:abort_on_error=0";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
