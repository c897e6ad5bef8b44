// Intro at start and closing screen at exit.
#pragma once

void introSequence();
void closingSequence();
