// High-score tables (not built yet).
#include "highscores/highscores.h"

void loadHighScores() {}
void enterHighScore() {}
