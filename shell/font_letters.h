// The German letters of the data-file fonts. The game's German texts are
// plain ASCII: each font draws a few punctuation characters as umlauts or
// the sharp s instead. The data-file generator draws the glyphs from this
// table, and the tests check every text against it: a character of the
// table in a text drawn with that font shows as the letter, never as itself.
#pragma once

#include "shell/assets.h"

struct FontLetter {
    char stored;
    unsigned letter;   // the Unicode code point drawn in its place
};

enum { FONT_LETTERS_MOST = 4 };
struct FontLetters {
    int dataObject;    // the font's DataObject
    FontLetter letters[FONT_LETTERS_MOST];
};

constexpr FontLetters GermanFontLetters[] = {
    {OBJ_TEXT_FONT, {{'%', 0xfc}, {'(', 0xe4}}},                              // TextFont: u-umlaut, a-umlaut
    {OBJ_NUMBER_FONT, {{'(', 0xf6}, {')', 0xe4}, {'*', 0xfc}, {'#', 0xdf}}},    // NumberFont: o, a, u umlauts, sharp s
    {OBJ_TITLE_FONT, {{'%', 0xfc}, {'$', 0xe4}}},                            // TitleFont: u-umlaut, a-umlaut
};

// True when the font of the data-file object draws c as a German letter.
constexpr bool drawnAsLetter(int dataObject, char c)
{
    for (const FontLetters &f : GermanFontLetters)
        if (f.dataObject == dataObject)
            for (const FontLetter &l : f.letters)
                if (l.stored != 0 && l.stored == c)
                    return true;
    return false;
}
