// The three high-score tables, their file, name entry and display.
#pragma once

void loadHighScores();
void enterHighScore();
