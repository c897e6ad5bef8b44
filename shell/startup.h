// Start-up and the main sequence: from the library's initialisation to the
// release of everything.
#pragma once

// Start-up: library, graphics, sound, data file, surfaces, timers, fonts.
// Returns 0 on success, 1 after a message has been shown.
int initialise(int windowed);

// The main sequence after initialise; returns the exit status.
int runMainSequence();
// Its steps around the intro: settings, side panel, palette and tiles, bin
// cells before it; palette, overlays, score, mission and high scores after.
void prepareBeforeIntro();
void prepareAfterIntro();

// The tile colours into the palette and, unless paletteOnly, the recoloured
// tile pictures into TileSurface.
void setUpPalette(bool paletteOnly);
// Recolours the tile template into TileSurface, with the tile symbols when
// they are on; run again when the setting changes.
void buildTileSurface();
// The side panel's picture and captions, in the current language, into
// BackgroundSurface.
void buildSidePanel();
