// A digest of everything a run shows and plays: ComposeBuffer, whole, hashed
// at every presentation, and the sounds started, for comparing two runs of
// the same seeded scenario pixel for pixel.
#pragma once

#include <cstdint>
#include <string>

// From now on every presentation adds ComposeBuffer to the digest.
void frameDigestStart();
// Stops adding; returns the digest of the frames since the start, the
// sounds recorded since the last simReset and rand()'s next value (which
// stands for its state), as one printable line.
std::string frameDigestStop();
// Frames digested since the start.
int frameDigestFrames();
