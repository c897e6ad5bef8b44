// zwonk.cfg: settings and key bindings between runs.
#include "flow/settings.h"

void readConfig()
{
}

void writeConfig()
{
}

void configKeys(int)
{
}

void createConfigIfMissing()
{
}
