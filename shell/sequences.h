// Intro at start and closing screen at exit.
#pragma once

// Composes frames.
void introSequence();
// Composes frames.
void closingSequence();
