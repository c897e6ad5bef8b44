// The message panel and its transitions (not built yet: the calls do nothing).
#include "shell/panel.h"

PanelBoxRecord PanelBox;

void drawPanelBox(int, int, int) {}
void openPanel(int, int, int, int, PanelType, int) {}
void setPanelPosition(int x, int y)
{
    PanelBox.x = x;
    PanelBox.y = y;
}
void animatePanel(int, int) {}
void movePanel(int, int, int) {}
void dismissPanel() {}
void zoomPanelFrom(int, int, int, int, PanelType, int) {}
