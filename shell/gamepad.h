// The gamepad as a part of the keyboard: its first stick (or pad) and its
// first two buttons stand for keys, so that the game reads it through
// keyDown and the key buffer like the keys themselves. Both platform layers
// use this mapping: the real one with Allegro's joystick, the simulated one
// with a scripted pad.
#pragma once

enum PadInput { PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN, PAD_BUTTON1, PAD_BUTTON2, PAD_INPUT_COUNT };

// The held inputs, bit (1 << PadInput) each.
typedef unsigned PadState;

// 1 when a held input stands for the key (the cursor keys, Enter, P and
// the keys bound to the five controls).
int padHoldsKey(PadState pad, int scancode);

// The keys typed by the inputs held in now but not in before, as key-buffer
// codes ((scancode << 8) | ascii); returns how many were written (at most max).
int padTypedKeys(PadState before, PadState now, int *codes, int max);
