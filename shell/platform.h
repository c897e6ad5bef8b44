// The platform layer: the only code that installs the timers, reads the
// keyboard, fades the palette, plays sound and presents frames. The game links
// either the Allegro implementation (shell/platform_allegro.cpp) or the
// simulated one used by the tests (tests/support/platform_sim.cpp).
#pragma once

#include <allegro.h>

#include "flow/settings.h"

// Start-up steps of initialise, each returning 0 on success. On failure the
// text describing the cause is in allegro_error (or a platform message).
int platformInitLibrary();                 // allegro_init, install_timer, install_keyboard
// The screen: full screen (a window covering the desktop, the picture scaled
// to fit) or a window; Alt+Enter switches between them from then on.
int platformSetGraphics(int windowed);
// Before platformSetGraphics: the window is 1024 * scale x 768 * scale and
// every presented frame is scaled by whole pixels (1, the default, as is);
// a scale too large for the screen comes down to the largest that fits.
void platformSetScale(int scale);
// Before platformSetGraphics: full screen changes the video mode to
// 1024 x 768 instead of covering the desktop.
void platformUseModeSwitch();
// Digital samples and MIDI, the music played as the player chose; when that
// cannot start, the game goes on without music.
int platformInstallSound(MidiPlayer player);
void platformTextMode();                   // back to text mode before a message
void platformMessage(const char *text);    // allegro_message or its stand-in
void installTimers();                      // the counters start following the clock

// Leaving. save is the game's own saving at an orderly exit (zwonk.cfg),
// named once the settings have been read. platformExitSave runs it once
// only: at the orderly exit, or when a signal (SIGTERM, SIGINT, SIGHUP) or
// the loss of the display ends the program. On such a signal the next idle
// call saves, restores the screen and ends the process with status 0, as
// if the player had left the game and the menu (a game in progress is
// abandoned without a high-score entry); a lost display saves and ends it
// with status 1.
void platformSetExitSave(void (*save)());
void platformExitSave();

// The window. Its close button leaves as SIGTERM does (status 0); a window
// destroyed under the game is a lost display (the settings saved, status 1).
// platformFocusLost is true once the window has lost the keyboard focus
// (another window clicked, a desktop switch) and has not got it back: the
// play loop pauses on it. platformForgetFocusLoss drops such a loss, once
// the pause has seen it.
bool platformFocusLost();
void platformForgetFocusLoss();

// The paddle log (ZWONK_PADDLE_LOG, read by the end-to-end test of the
// controls) records every change of the paddle's lane and stack; the game
// names once, before the first idle call, where they are read.
struct PaddleReading {
    int lane;
    int count;   // tiles on the paddle
};
void platformSetPaddleProbe(PaddleReading (*probe)());

// Called once per pass by every polling loop. The real one brings the
// counters up to date and sleeps until something a pass looks at is due (a
// frame, the end of a wait, the tile stream's pass, a tenth, the next
// millisecond while a key is held) or a key event; the simulated one
// advances time by a millisecond.
void platformIdle();

// Keyboard.
int keyDown(int scancode);     // held state of a key (Allegro's key[])
int keyPressed();              // a typed key is waiting in the buffer
int readKey();                 // next typed key: (scancode << 8) | ascii
void clearKeyBuffer();

// Palette fades (speed as Allegro's fade_in/fade_out: 1-64).
void fadeIn(const PALETTE pal, int speed);
void fadeOut(int speed);

// Sound. index is the data-file object index of the sample or tune.
void playSample(int index, int volume, int pan, int frequency, int loop);
void playMidi(int index, int loop);
void stopMidi();
void setVolume(int digital, int midi);

// Copies ComposeBuffer (50, 50)-(1073, 817) to the screen.
void presentFrame();

// The visible screen in frame pixels (1024 x 768), for the few lines drawn
// straight onto it between two presentations (the next presented frame
// covers them again). Ask for it before each drawing: in a scaled window it
// is a copy of the last frame, put on the screen at the next idle call.
BITMAP *platformScreen();
