// The game in progress: one mode and one record for the whole run.
#include "rules/game_state.h"

GameMode gameMode = GameMode::NoGame;
GameState game;
