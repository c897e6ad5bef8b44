// Key redefinition (not built yet: the bindings stay as they are).
#include "screens/menus.h"

void redefineKeys() {}
