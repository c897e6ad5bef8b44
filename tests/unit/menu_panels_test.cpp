// The menu and settings panels: each rendered into its box, in English and
// German, against a picture the test draws from the texts and colours the
// player must see; the panels' side effects (the transparent panel of the
// ramp colour, the scoring-line preview).
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>
#include <vector>

#include "flow/settings.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"
#include "shell/panel.h"
#include "shell/timers.h"
#include "support/panel_reference.h"
#include "support/test_support.h"

namespace {

using namespace panelref;

// One rendering and the picture it must give. The name only labels failure messages; type and the
// three values go to renderPanel as they stand, while language reaches it through the global
// settings. The table fills the fields by position, so a new field has to be added to each entry
// in the same place.
struct MenuCase {
    const char *name;
    PanelType type;
    // The meaning depends on the type. In the menus and settings value is the selected item,
    // counted from 1; in the key prompt it is the action, counted from 0; in the key summary 1 is
    // the question before the change and 0 the one after. value2 is the saved-game flag of the
    // mode choice, the current key of the prompt or the outside colour; value3 is the prompt's
    // complaint (0 none, 1 double, 2 pause key) or the inside colour.
    int value, value2, value3;
    Lang language;
    int width, height;
    // Font, text, x or CENTRED, y and colour, with positions counted from the corner of the box.
    // The list must be complete: a line the panel draws but the list lacks counts as a difference,
    // just as a missing one does.
    std::vector<Line> lines;
};

const int Area = PanelPictureX;   // left edge of the panel box on BackgroundSurface
// The selected row follows from value. Main menu rows start at 110 and lie 35 apart, so item 4 is
// at 110 + 3 * 35 = 215, and that line carries SEL. An item that cannot be chosen stays grey even
// when selected, as the restore line does without a saved game.
const int SEL = -1;      // the selected item: the font's own colours

// Each of these macros expands to two initialisers, width and then height, and so fills two fields
// of a MenuCase. Parentheses around the pair would turn it into a comma expression with a single
// value.
#define MENU_BOX 350, 370
#define MODE_BOX 350, 360
#define SUMMARY_BOX 350, 460
#define SETTINGS_BOX 350, 350

// The texts are written in the character codes of the game's fonts, so the signs inside German
// words belong there: % stands where the word has a u umlaut, and the a umlaut is ( in TEXT but $
// in TITLE. Volume rows lie 23 apart from y 90, which puts the fifth at 90 + 4 * 23 = 182. With
// the ramp colour selected, just the exit line and the colour number remain.
const MenuCase Cases[] = {
    {"main menu, item 4", PanelType::MainMenu, 4, 0, 0, EN, MENU_BOX,
     {{TITLE, "main menu", CENTRED, 35, COLOUR_FONT_OWN},
      {TEXT, "let the tiles come", CENTRED, 110, COLOUR_MENU_ITEM},
      {TEXT, "what's the profit?", CENTRED, 145, COLOUR_MENU_ITEM},
      {TEXT, "best zwonkers", CENTRED, 180, COLOUR_MENU_ITEM},
      {TEXT, "redefine keys", CENTRED, 215, SEL},
      {TEXT, "gfx & sfx settings", CENTRED, 250, COLOUR_MENU_ITEM},
      {TEXT, "back to reality", CENTRED, 285, COLOUR_MENU_ITEM}}},
    {"main menu, item 1, German", PanelType::MainMenu, 1, 0, 0, DE, MENU_BOX,
     {{TITLE, "Hauptmen%", CENTRED, 35, COLOUR_FONT_OWN},
      {TEXT, "lass die Quader kommen", CENTRED, 110, SEL},
      {TEXT, "was gibt's zu gewinnen?", CENTRED, 145, COLOUR_MENU_ITEM},
      {TEXT, "die besten Zwonker", CENTRED, 180, COLOUR_MENU_ITEM},
      {TEXT, "Tastenbelegung (ndern", CENTRED, 215, COLOUR_MENU_ITEM},
      {TEXT, "Grafik- und Soundeinstellungen", CENTRED, 250, COLOUR_MENU_ITEM},
      {TEXT, "zur%ck in die Wirklichkeit", CENTRED, 285, COLOUR_MENU_ITEM}}},
    {"mode choice, restore selected without a saved game", PanelType::ModeChoice, 4, 0, 0, EN, MODE_BOX,
     {{TITLE, "select", CENTRED, 40, COLOUR_FONT_OWN},
      {TITLE, "game mode", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "mission", CENTRED, 140, COLOUR_MENU_ITEM},
      {TEXT, "zwonker", CENTRED, 180, COLOUR_MENU_ITEM},
      {TEXT, "maniac", CENTRED, 220, COLOUR_MENU_ITEM},
      {TEXT, "restore mission game", CENTRED, 260, COLOUR_MENU_GREYED},
      {TEXT, "back to main menu", CENTRED, 300, COLOUR_MENU_ITEM}}},
    {"mode choice, restore selected with a saved game, German", PanelType::ModeChoice, 4, 1, 0, DE, MODE_BOX,
     {{TITLE, "w$hle", CENTRED, 40, COLOUR_FONT_OWN},
      {TITLE, "Spielmodus", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "Mission", CENTRED, 140, COLOUR_MENU_ITEM},
      {TEXT, "Zwonker", CENTRED, 180, COLOUR_MENU_ITEM},
      {TEXT, "Maniac", CENTRED, 220, COLOUR_MENU_ITEM},
      {TEXT, "lade gespeichertes Missionsspiel", CENTRED, 260, SEL},
      {TEXT, "zur%ck zum Hauptmen%", CENTRED, 300, COLOUR_MENU_ITEM}}},
    {"mode choice, maniac, no saved game", PanelType::ModeChoice, 3, 0, 0, EN, MODE_BOX,
     {{TITLE, "select", CENTRED, 40, COLOUR_FONT_OWN},
      {TITLE, "game mode", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "mission", CENTRED, 140, COLOUR_MENU_ITEM},
      {TEXT, "zwonker", CENTRED, 180, COLOUR_MENU_ITEM},
      {TEXT, "maniac", CENTRED, 220, SEL},
      {TEXT, "restore mission game", CENTRED, 260, COLOUR_MENU_GREYED},
      {TEXT, "back to main menu", CENTRED, 300, COLOUR_MENU_ITEM}}},
    {"key prompt, pause key refused", PanelType::KeyPrompt, 0, KEY_LEFT, 2, EN, MODE_BOX,
     {{TITLE, "redefine keys", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "please press your", CENTRED, 110, COLOUR_MENU_PROMPT},
      {TEXT, "desired key for", CENTRED, 140, COLOUR_MENU_PROMPT},
      {TEXT, "F1 -> set default keys", CENTRED, 290, COLOUR_MENU_QUESTION},
      {TEXT, "not allowed, pause-key!", CENTRED, 260, COLOUR_MENU_COMPLAINT},
      {TEXT, "paddel left", CENTRED, 180, COLOUR_FONT_OWN},
      {LIB, "current key:", CENTRED, 220, COLOUR_MENU_PROMPT},
      {LIB, "KEY_LEFT", CENTRED, 240, COLOUR_MENU_KEY_NAME}}},
    {"key prompt, double definition, German", PanelType::KeyPrompt, 3, KEY_LEFT, 1, DE, MODE_BOX,
     {{TITLE, "Tasten $ndern", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "bitte dr%cke die", CENTRED, 110, COLOUR_MENU_PROMPT},
      {TEXT, "gew%nschte Taste f%r", CENTRED, 140, COLOUR_MENU_PROMPT},
      {TEXT, "F1 -> Standardeinstellung", CENTRED, 290, COLOUR_MENU_QUESTION},
      {TEXT, "Doppelbelegung!", CENTRED, 260, COLOUR_MENU_COMPLAINT},
      {TEXT, "Quader beschleunigen", CENTRED, 180, COLOUR_FONT_OWN},
      {LIB, "aktuelle Taste:", CENTRED, 220, COLOUR_MENU_PROMPT},
      {LIB, "Cursor Links", CENTRED, 240, COLOUR_MENU_KEY_NAME}}},
    {"key prompt, no complaint", PanelType::KeyPrompt, 4, KEY_ESC, 0, EN, MODE_BOX,
     {{TITLE, "redefine keys", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "please press your", CENTRED, 110, COLOUR_MENU_PROMPT},
      {TEXT, "desired key for", CENTRED, 140, COLOUR_MENU_PROMPT},
      {TEXT, "F1 -> set default keys", CENTRED, 290, COLOUR_MENU_QUESTION},
      {TEXT, "throw back", CENTRED, 180, COLOUR_FONT_OWN},
      {LIB, "current key:", CENTRED, 220, COLOUR_MENU_PROMPT},
      {LIB, "KEY_ESC", CENTRED, 240, COLOUR_MENU_KEY_NAME}}},
    {"key summary before, default keys", PanelType::KeySummary, 1, 0, 0, EN, SUMMARY_BOX,
     {{TEXT, "current settings", CENTRED, 40, COLOUR_MENU_QUESTION},
      {TEXT, "paddle left", CENTRED, 90, COLOUR_FONT_OWN},
      {LIB, "KEY_LEFT", CENTRED, 120, COLOUR_MENU_KEY_NAME},
      {TEXT, "paddle right", CENTRED, 150, COLOUR_FONT_OWN},
      {LIB, "KEY_RIGHT", CENTRED, 180, COLOUR_MENU_KEY_NAME},
      {TEXT, "drop tile", CENTRED, 210, COLOUR_FONT_OWN},
      {LIB, "KEY_UP", CENTRED, 240, COLOUR_MENU_KEY_NAME},
      {TEXT, "accelarate tiles", CENTRED, 270, COLOUR_FONT_OWN},
      {LIB, "KEY_DOWN", CENTRED, 300, COLOUR_MENU_KEY_NAME},
      {TEXT, "throw back tile", CENTRED, 330, COLOUR_FONT_OWN},
      {LIB, "KEY_END", CENTRED, 360, COLOUR_MENU_KEY_NAME},
      {TEXT, "change [ y / n ]", CENTRED, 400, COLOUR_MENU_QUESTION}}},
    {"key summary after, German", PanelType::KeySummary, 0, 0, 0, DE, SUMMARY_BOX,
     {{TEXT, "fertig!", CENTRED, 40, COLOUR_MENU_QUESTION},
      {TEXT, "Tr(ger nach links", CENTRED, 90, COLOUR_FONT_OWN},
      {LIB, "Cursor Links", CENTRED, 120, COLOUR_MENU_KEY_NAME},
      {TEXT, "Tr(ger nach rechts", CENTRED, 150, COLOUR_FONT_OWN},
      {LIB, "Cursor Rechts", CENTRED, 180, COLOUR_MENU_KEY_NAME},
      {TEXT, "Quader abwerfen", CENTRED, 210, COLOUR_FONT_OWN},
      {LIB, "Cursor Auf", CENTRED, 240, COLOUR_MENU_KEY_NAME},
      {TEXT, "Quader beschleunigen", CENTRED, 270, COLOUR_FONT_OWN},
      {LIB, "Cursor Ab", CENTRED, 300, COLOUR_MENU_KEY_NAME},
      {TEXT, "Quader zur%ckwerfen", CENTRED, 330, COLOUR_FONT_OWN},
      {LIB, "Ende", CENTRED, 360, COLOUR_MENU_KEY_NAME},
      {TEXT, "best(tigen [ j / n ]", CENTRED, 400, COLOUR_MENU_QUESTION}}},
    // The volumes are those the fixture sets: 1, 2, 3, 4 and 10.
    {"sound settings, navigation selected", PanelType::SoundSettings, 6, 0, 0, EN, SETTINGS_BOX,
     {{TITLE, "sound effects", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "ECS - save settings & quit", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "music", 100, 90, COLOUR_MENU_ITEM},
      {TEXT, "1", 220, 90, COLOUR_MENU_ITEM},
      {TEXT, "tile on ramp", 100, 113, COLOUR_MENU_ITEM},
      {TEXT, "2", 220, 113, COLOUR_MENU_ITEM},
      {TEXT, "tile dropped", 100, 136, COLOUR_MENU_ITEM},
      {TEXT, "3", 220, 136, COLOUR_MENU_ITEM},
      {TEXT, "tiles disappear", 100, 159, COLOUR_MENU_ITEM},
      {TEXT, "4", 220, 159, COLOUR_MENU_ITEM},
      {TEXT, "tile falling", 100, 182, COLOUR_MENU_ITEM},
      {TEXT, "10", 220, 182, COLOUR_MENU_ITEM},
      {TEXT, "-> display settings", 100, 225, COLOUR_MENU_NAVIGATION_ON},
      {TEXT, "<- colour settings", 100, 252, COLOUR_MENU_NAVIGATION_ON}}},
    {"sound settings, fifth volume, German", PanelType::SoundSettings, 5, 0, 0, DE, SETTINGS_BOX,
     {{TITLE, "Soundeffekte", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "ECS - speichern und zur%ck", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "Musik", 50, 90, COLOUR_MENU_ITEM},
      {TEXT, "1", 240, 90, COLOUR_MENU_ITEM},
      {TEXT, "Quader auf Rampe", 50, 113, COLOUR_MENU_ITEM},
      {TEXT, "2", 240, 113, COLOUR_MENU_ITEM},
      {TEXT, "Quader abgeworfen", 50, 136, COLOUR_MENU_ITEM},
      {TEXT, "3", 240, 136, COLOUR_MENU_ITEM},
      {TEXT, "verschwindende Quader", 50, 159, COLOUR_MENU_ITEM},
      {TEXT, "4", 240, 159, COLOUR_MENU_ITEM},
      {TEXT, "fallende Quader", 50, 182, SEL},
      {TEXT, "10", 240, 182, SEL},
      {TEXT, "     -> Anzeigeeinstellungen", 50, 225, COLOUR_MENU_NAVIGATION},
      {TEXT, "     <- Farbeinstellungen", 50, 252, COLOUR_MENU_NAVIGATION}}},
    {"colour settings, inner colour", PanelType::ColourSettings, 3, 20, 40, EN, SETTINGS_BOX,
     {{TEXT, "ECS - save settings & quit", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "modify rampcolour", CENTRED, 60, COLOUR_MENU_ITEM},
      {TEXT, "[a]pply bordercolours", 155, 190, COLOUR_MENU_APPLY},
      {TEXT, "-> sound effects", CENTRED, 250, COLOUR_MENU_NAVIGATION},
      {TEXT, "colour outside", 155, 140, COLOUR_MENU_ITEM},
      {TEXT, "20", 280, 140, COLOUR_MENU_ITEM},
      {TEXT, "colour inside", 155, 160, SEL},
      {TEXT, "40", 280, 160, SEL},
      {TEXT, "tile symbols", 155, 220, COLOUR_MENU_ITEM},
      {TEXT, "yes", 280, 220, COLOUR_MENU_YES}}},
    {"colour settings, on to the sound, German", PanelType::ColourSettings, 5, 7, 255, DE, SETTINGS_BOX,
     {{TEXT, "ECS - speichern und zur%ck", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "Farbe der Rampe (ndern", CENTRED, 60, COLOUR_MENU_ITEM},
      {TEXT, "[s]etze Rahmenfarbe", 155, 190, COLOUR_MENU_APPLY},
      {TEXT, "-> Soundeinstellungen", CENTRED, 250, COLOUR_MENU_NAVIGATION_ON},
      {TEXT, "Farbe 1", 155, 140, COLOUR_MENU_ITEM},
      {TEXT, "7", 280, 140, COLOUR_MENU_ITEM},
      {TEXT, "Farbe 2", 155, 160, COLOUR_MENU_ITEM},
      {TEXT, "255", 280, 160, COLOUR_MENU_ITEM},
      {TEXT, "Quadersymbole", 155, 220, COLOUR_MENU_ITEM},
      {TEXT, "ja", 280, 220, COLOUR_MENU_YES}}},
    {"colour settings, the tile symbols", PanelType::ColourSettings, 4, 20, 40, EN, SETTINGS_BOX,
     {{TEXT, "ECS - save settings & quit", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "modify rampcolour", CENTRED, 60, COLOUR_MENU_ITEM},
      {TEXT, "[a]pply bordercolours", 155, 190, COLOUR_MENU_APPLY},
      {TEXT, "-> sound effects", CENTRED, 250, COLOUR_MENU_NAVIGATION},
      {TEXT, "colour outside", 155, 140, COLOUR_MENU_ITEM},
      {TEXT, "20", 280, 140, COLOUR_MENU_ITEM},
      {TEXT, "colour inside", 155, 160, COLOUR_MENU_ITEM},
      {TEXT, "40", 280, 160, COLOUR_MENU_ITEM},
      {TEXT, "tile symbols", 155, 220, SEL},
      {TEXT, "yes", 280, 220, COLOUR_MENU_YES}}},
    {"colour settings, the ramp colour", PanelType::ColourSettings, 1, 20, 40, EN, SETTINGS_BOX,
     {{TEXT, "ECS - save settings & quit", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "123", 280, 240, COLOUR_MENU_RAMP_NUMBER}}},
    {"display settings, statistics on, scoring line off", PanelType::DisplaySettings, 1, 0, 0, EN, SETTINGS_BOX,
     {{TITLE, "display", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "ECS - save settings & quit", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "display the statistics", CENTRED, 100, SEL},
      {TEXT, "show scorevalues in lower display", CENTRED, 175, COLOUR_MENU_ITEM},
      {TEXT, "<- sound effects", CENTRED, 250, COLOUR_MENU_NAVIGATION},
      {NUM, "yes", CENTRED, 115, COLOUR_MENU_YES},
      {TITLE, "no", CENTRED, 190, COLOUR_MENU_NO}}},
    {"display settings, navigation, German", PanelType::DisplaySettings, 3, 0, 0, DE, SETTINGS_BOX,
     {{TITLE, "Anzeigen", CENTRED, 40, COLOUR_FONT_OWN},
      {TEXT, "ECS - speichern und zur%ck", CENTRED, 290, COLOUR_MENU_EXIT},
      {TEXT, "Statistik anzeigen", CENTRED, 100, COLOUR_MENU_ITEM},
      {TEXT, "Punktwerte im unteren Feld anzeigen", CENTRED, 175, COLOUR_MENU_ITEM},
      {TEXT, "<- Soundeinstellungen", CENTRED, 250, COLOUR_MENU_NAVIGATION_ON},
      {NUM, "ja", CENTRED, 115, COLOUR_MENU_YES},
      {TITLE, "nein", CENTRED, 190, COLOUR_MENU_NO}}},
};

// The panels read their contents from globals, so the fixture gives settings the values that the
// lines in Cases spell out. Changing a value here means changing the matching texts there.
class MenuPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        zwonkTestInit();
        // Has to come before the assignments below, which set only part of the settings. No keys
        // are assigned here, so the key summary cases count on the default keys being in place
        // after these calls.
        zwonkTestResetState();
        // Five different volumes, so that two rows showing each other's value would fail the
        // comparison; the 10 also covers a number of two digits.
        settings.music = 1;
        settings.zwonk = 2;
        settings.drop = 3;
        settings.away = 4;
        settings.fall = 10;
        // Appears as the text "123" in the case with the ramp colour selected.
        settings.Rampcolor = 123;
        // The two switches differ on purpose of the comparison: the display panel must show yes
        // for the statistics and no for the scoring line, and mixing them up changes the picture.
        settings.show_stats = 1;
        settings.show_scoring = 0;
        settings.tile_symbols = 1;
    }
    // The tests write to globals such as settings, plainPanel and scoringCountdown, which outlive
    // the fixture object, so the state is reset after each test as well as before it.
    void TearDown() override { zwonkTestResetState(); }
};

}  // namespace

// Rendered with a plain interior, each panel is its frame, a colour-0
// interior and exactly the expected lines.
TEST_F(MenuPanels, EveryPanelShowsItsLinesInBothLanguages)
{
    // A mismatch is reported with EXPECT, so the loop goes on and one run shows every case that
    // differs.
    for (const MenuCase &c : Cases) {
        settings.language = c.language;
        // Set anew in each round because rendering the colour settings can change the flag. Such a
        // change takes effect only at the next rendering, so the call below still draws on a plain
        // interior.
        plainPanel = true;
        // renderPanel is given no size, so the box of this case has to stand on BackgroundSurface
        // before it is called.
        drawPanelBox(c.width, c.height, 0);
        BITMAP *ref = create_bitmap_ex(8, c.width, c.height);
        // Copied before renderPanel runs, so the reference holds the frame but none of the
        // rendered lines. The box begins at x = Area, y = 0 on the surface and at 0, 0 in the
        // reference, which lets the line positions be used unchanged.
        blit(assets.BackgroundSurface, ref, Area, 0, 0, 0, c.width, c.height);
        // rectfill includes both corners. For the main menu box of 350 by 370 this clears x 26 to
        // 324 and y 26 to 343. It must precede drawLines, or it would wipe out the expected texts.
        rectfill(ref, 26, 26, c.width - 26, c.height - 27, 0);
        drawLines(ref, c.lines);
        renderPanel(c.type, c.value, c.value2, c.value3);
        int fx = 0, fy = 0;
        const int n = differences(ref, &fx, &fy);
        EXPECT_EQ(n, 0) << c.name << ": first difference at box (" << fx << ", " << fy << ")";
        // Both pictures are saved only on a mismatch, under a name made from the panel type's
        // number and the value. The rendered one is first cut out of BackgroundSurface, so that
        // the two files have the same size and can be laid over each other.
        if (n != 0) {
            const std::string name = std::string("menu-") + std::to_string((int)c.type) + "-" + std::to_string(c.value);
            zwonkSaveBitmap((name + "-expected").c_str(), ref);
            BITMAP *got = create_bitmap_ex(8, c.width, c.height);
            blit(assets.BackgroundSurface, got, Area, 0, 0, 0, c.width, c.height);
            zwonkSaveBitmap((name + "-rendered").c_str(), got);
            destroy_bitmap(got);
        }
        // Allegro bitmaps are not freed by themselves. Nothing above leaves the round early, so
        // the reference is released whether the pictures match or not.
        destroy_bitmap(ref);
    }
}

// While the ramp colour is chosen the panel turns transparent from the next
// rendering on; the other items bring the pattern back.
TEST_F(MenuPanels, RampColourMakesThePanelTransparent)
{
    drawPanelBox(350, 350, 0);
    // Starts from the opposite value, so the true expected below can only come from renderPanel.
    plainPanel = false;
    renderPanel(PanelType::ColourSettings, 1, 20, 40);
    EXPECT_TRUE(plainPanel);
    // The first call only switched the flag; this second one draws with it. That is why each item
    // is rendered twice before its pixel is read.
    renderPanel(PanelType::ColourSettings, 1, 20, 40);
    // The point 45, 35 lies inside the interior, which starts at 26, 26, and above the texts these
    // two items show, so its colour is that of the interior itself.
    EXPECT_EQ(getpixel(assets.BackgroundSurface, Area + 45, 35), 0) << "the interior is left in colour 0";
    renderPanel(PanelType::ColourSettings, 2, 20, 40);
    EXPECT_FALSE(plainPanel);
    renderPanel(PanelType::ColourSettings, 2, 20, 40);
    EXPECT_NE(getpixel(assets.BackgroundSurface, Area + 45, 35), 0) << "the pattern is back";
}

// With the scoring-line switch selected, the lower display shows a preview
// that stays up half a second after the last rendering.
TEST_F(MenuPanels, ScoringLinePreviewWhileItsSwitchIsSelected)
{
    drawPanelBox(350, 350, 0);
    // The countdown and the overlay both start empty, so whatever is found in them later was put
    // there by renderPanel.
    scoringCountdown = 0;
    clear_to_color(assets.OverlaySurface, 0);
    // Item 1 is the statistics switch. Selecting it must not start the preview, which shows that
    // the countdown depends on the item and not merely on the panel being open.
    renderPanel(PanelType::DisplaySettings, 1);
    EXPECT_EQ(scoringCountdown, 0);
    // The fixture has show_scoring at 0, so the preview appears because its switch is selected,
    // even though the scoring line is turned off.
    renderPanel(PanelType::DisplaySettings, 2);
    // With 5 standing for half a second, one step of the countdown is a tenth of a second.
    EXPECT_EQ(scoringCountdown, 5);
    int drawn = 0;
    // Counts the pixels that are no longer 0 in an area of 351 by 46, which is 16146 in all. The
    // bound of 100 asks only that something substantial is drawn; it does not pin down the
    // picture.
    for (int y = 160; y <= 205; y++)
        for (int x = 400; x <= 750; x++)
            drawn += getpixel(assets.OverlaySurface, x, y) != 0;
    EXPECT_GT(drawn, 100) << "the zwonk pictures and the score";
    // Stands for three of the five steps having passed. Rendering again must lift the 2 back to 5;
    // a countdown started only from 0 would fail here.
    scoringCountdown = 2;
    renderPanel(PanelType::DisplaySettings, 2);
    EXPECT_EQ(scoringCountdown, 5) << "kept up while the item stays selected";
}
