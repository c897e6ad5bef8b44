// Intro. Until the intro itself exists only its first duty is done: the
// configuration file is created when it is missing.
#include "flow/settings.h"
#include "shell/sequences.h"

void introSequence()
{
    createConfigIfMissing();
}
