// The sanitizers' settings for a checked build (-DZWONK_SANITIZE=ON), built
// into every program that links the simulated platform and into the game
// itself, so a test or the game run by hand reports just as under ctest. Allegro is built without frame pointers: the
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

// The sound system keeps a few bytes of its own from install_sound to the
// end of the process, which would turn every orderly exit of the checked
// game into a leak report and status 1: ALSA's stdio output, attached and
// never closed (snd_output_stdio_attach), and 8 bytes of Allegro's ALSA
// driver, a module of the library that is unloaded by the time leaks are
// reported, so its frame has no name and the leak shows under
// install_sound. The library's software synthesizer, too, keeps the
// packfile of the patch set it opens at the first play_midi to the end.
// The suppressions name those library functions only, which call nothing of
// ours: a leak anywhere else still reports.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:snd_output_stdio_attach\n"
           "leak:install_sound\n"
           "leak:play_midi\n";
}
