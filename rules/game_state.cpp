// The game in progress: one mode and one record for the whole run.
#include "rules/game_state.h"

int32_t gameMode = None;
GameState game;
