// Panel contents (not built yet).
#include "screens/panels.h"

void renderPanel(PanelType, int, int, int, int) {}
void plainPanel() {}
