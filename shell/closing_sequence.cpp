// Closing screen (not built yet).
#include "shell/sequences.h"

void closingSequence()
{
}
