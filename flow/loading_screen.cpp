// Loading screen. For now it only reads the configuration and sets the
// music volume; the mock loading screen and the language prompt come later.
#include "flow/game_flow.h"
#include "flow/settings.h"
#include "shell/platform.h"

void loadingScreen()
{
    readConfig();
    setVolume(255, settings.music * 255 / 10);
}
