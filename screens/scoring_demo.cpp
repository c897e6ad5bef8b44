// The scoring demonstration (not built yet: it shows nothing).
#include "screens/menus.h"

void scoringDemo() {}
