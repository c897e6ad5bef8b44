// Panel contents (not built yet).
#include "screens/panels.h"

void renderPanel(int, int) {}
void plainPanel() {}
