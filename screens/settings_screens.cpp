// Settings screens (not built yet).
#include "screens/panels.h"

void applyBorderColours() {}
void soundSettings(int) {}
