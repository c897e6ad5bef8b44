// Main menu (not built yet): asks to quit at once.
#include "screens/panels.h"

int mainMenu()
{
    return 1;
}
