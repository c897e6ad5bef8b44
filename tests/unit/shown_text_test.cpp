// The texts of the intro, the credits and the closing screen as the fonts
// draw them: each data-file font draws a few punctuation characters as German
// letters, so such a character in an English text, or in a text shown in both
// languages, would show as an umlaut ("(c)" in TextFont reads "äc)").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/font_letters.h"
#include "shell/sequences.h"

namespace {

std::vector<ShownText> shown;

void collect(const ShownText &t)
{
    shown.push_back(t);
}

}  // namespace

TEST(ShownTexts, EnglishAndSharedTextsHoldNoCharacterTheFontDrawsAsALetter)
{
    shown.clear();
    visitIntroTexts(collect);
    visitClosingTexts(collect);
    ASSERT_GT(shown.size(), 140u);
    int german = 0;
    for (const ShownText &t : shown) {
        ASSERT_NE(t.text, nullptr);
        if (t.languageRow == 1) {
            german++;
            continue;
        }
        for (const char *c = t.text; *c != '\0'; c++)
            EXPECT_FALSE(drawnAsLetter(t.dataObject, *c))
                << "'" << t.text << "' (font object " << t.dataObject << "): '" << *c << "' is drawn as a German letter";
    }
    EXPECT_GT(german, 50) << "the German texts are listed too";
}
