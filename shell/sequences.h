// Intro at start and closing screen at exit.
#pragma once

void introSequence();
void closingSequence();

// Every text the intro and the closing screen draw, with the data-file
// object of its font (-1 for the library's font) and its language row (0
// English, 1 German, -1 both), for the tests of the texts.
struct ShownText {
    int dataObject;
    const char *text;
    int languageRow;
};
typedef void (*ShownTextVisitor)(const ShownText &);
void visitIntroTexts(ShownTextVisitor visit);
void visitClosingTexts(ShownTextVisitor visit);
