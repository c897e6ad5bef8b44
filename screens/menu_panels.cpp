// The menu and settings panels: the main menu, the choice of mode, the two
// panels of the key redefinition and the three settings panels. Each is a
// pure picture of its arguments, the language and the settings. Every table
// holds its English entries first, then the German ones in the same order.
#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "screens/panel_text.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"
#include "shell/timers.h"

namespace {

// ------------------------------------------------------------- the texts ---

enum { MAIN_ITEMS = 6, MODE_ITEMS = 5, ACTIONS = KEY_ACTION_COUNT, VOLUMES = 5 };

// In the German texts % stands where a ü belongs. For ä the lines drawn in the Title font have $
// ("w$hle") and those in the Text font have ( ("Tr(ger"), so a text moved to the other font needs
// its spelling changed too.
const char *const MainMenuTitle[2] = {"main menu", "Hauptmen%"};
// In the order of the menu's item numbers, which count from 1: item k is entry k - 1. The number
// handed back by the menu loop picks the action, so reordering the texts alone would make a line
// start the wrong screen.
const char *const MainMenuItems[2][MAIN_ITEMS] = {
    {"let the tiles come", "what's the profit?", "best zwonkers", "redefine keys", "gfx & sfx settings",
     "back to reality"},
    {"lass die Quader kommen", "was gibt's zu gewinnen?", "die besten Zwonker", "Tastenbelegung (ndern",
     "Grafik- und Soundeinstellungen", "zur%ck in die Wirklichkeit"},
};

const char *const ModeTitle[2][2] = {{"select", "game mode"}, {"w$hle", "Spielmodus"}};
const char *const ModeItems[2][MODE_ITEMS] = {
    {"mission", "zwonker", "maniac", "restore mission game", "back to main menu"},
    {"Mission", "Zwonker", "Maniac", "lade gespeichertes Missionsspiel", "zur%ck zum Hauptmen%"},
};
// An item number counted from 1, not an index: the restore text is entry 3 of ModeItems. It has to
// move along with that entry.
enum { MODE_ITEM_RESTORE = 4 };

// KeyPrompt: four fixed lines, the complaints (codes 1-3), the action names.
struct FixedLine {
    LineFont font;
    int y;
    int colour;
};
// Runs parallel to PromptTexts, entry by entry. The gap between y 140 and 290 is filled by
// drawKeyPrompt: action name at 180, current key at 220 and 240, complaint at 260.
const FixedLine PromptLines[4] = {{LineFont::Title, 40, COLOUR_FONT_OWN},
                                   {LineFont::Text, 110, COLOUR_MENU_PROMPT},
                                   {LineFont::Text, 140, COLOUR_MENU_PROMPT},
                                   {LineFont::Text, 290, COLOUR_MENU_QUESTION}};
const char *const PromptTexts[2][4] = {
    {"redefine keys", "please press your", "desired key for", "F1 -> set default keys"},
    {"Tasten $ndern", "bitte dr%cke die", "gew%nschte Taste f%r", "F1 -> Standardeinstellung"},
};
// Indexed by complaint code - 1, in the order of the codes the key redefinition passes: 1 double,
// 2 pause key, 3 any other refused key.
const char *const Complaints[2][3] = {
    {"double definition!", "not allowed, pause-key!", "not this key!"},
    {"Doppelbelegung!", "nicht erlaubt, Pause-Taste!", "nicht diese Taste!"},
};
// In the order of keyBindings.keys, as is SummaryActions below; the prompt loop uses one number
// for both the text and the binding it changes.
const char *const PromptActions[2][ACTIONS] = {
    {"paddel left", "paddle right", "drop tiles", "accelarate tiles", "throw back"},
    {"Tr(ger nach links", "Tr(ger nach rechts", "Quader abwerfen", "Quader beschleunigen", "Quader zur%ckwerfen"},
};
const char *const CurrentKey[2] = {"current key:", "aktuelle Taste:"};

// KeySummary: index 0 after a redefinition, 1 before it.
const char *const SummaryHeading[2][2] = {{"redefinition done", "current settings"},
                                          {"fertig!", "aktuelle Einstellungen"}};
// Second index as in SummaryHeading. The letters shown are only a hint: the answer loop takes Y, Z
// and J as yes whatever the language.
const char *const SummaryQuestion[2][2] = {{"confirm [ y / n ]", "change [ y / n ]"},
                                           {"best(tigen [ j / n ]", "(ndern [ j / n ]"}};
const char *const SummaryActions[2][ACTIONS] = {
    {"paddle left", "paddle right", "drop tile", "accelarate tiles", "throw back tile"},
    {"Tr(ger nach links", "Tr(ger nach rechts", "Quader abwerfen", "Quader beschleunigen", "Quader zur%ckwerfen"},
};

// How to leave the settings screens.
const char *const SettingsExit[2] = {"ECS - save settings & quit", "ECS - speichern und zur%ck"};

const char *const ColourTexts[2][3] = {
    {"modify rampcolour", "[a]pply bordercolours", "-> sound effects"},
    {"Farbe der Rampe (ndern", "[s]etze Rahmenfarbe", "-> Soundeinstellungen"},
};
const char *const ColourLabels[2][2] = {{"colour outside", "colour inside"}, {"Farbe 1", "Farbe 2"}};
const char *const SymbolsLabel[2] = {"tile symbols", "Quadersymbole"};

const char *const SoundTitle[2] = {"sound effects", "Soundeffekte"};
const char *const VolumeLabels[2][VOLUMES] = {
    {"music", "tile on ramp", "tile dropped", "tiles disappear", "tile falling"},
    {"Musik", "Quader auf Rampe", "Quader abgeworfen", "verschwindende Quader", "fallende Quader"},
};
// The German lines start at x 50 instead of 100; their leading blanks push the visible text back
// to the right.
const char *const SoundNavigation[2][2] = {
    {"-> display settings", "<- colour settings"},
    {"     -> Anzeigeeinstellungen", "     <- Farbeinstellungen"},
};
// The sound panel's columns, by language.
const int VolumeLabelX[2] = {100, 50};
// The German labels are longer, so their numbers stand 190 pixels right of the label column,
// against 120 in English.
const int VolumeValueX[2] = {220, 240};

const char *const DisplayTitle[2] = {"display", "Anzeigen"};
const char *const DisplayItems[2][3] = {
    {"display the statistics", "show scorevalues in lower display", "<- sound effects"},
    {"Statistik anzeigen", "Punktwerte im unteren Feld anzeigen", "<- Soundeinstellungen"},
};
// A yes/no setting: index 0 for no, 1 for yes.
const char *const YesNo[2][2] = {{"no", "yes"}, {"nein", "ja"}};
const int YesNoColour[2] = {COLOUR_MENU_NO, COLOUR_MENU_YES};

// ------------------------------------------------------------ the colours ---

// The selected item is drawn in the font's own colours.
int itemColour(bool selected) { return selected ? COLOUR_FONT_OWN : COLOUR_MENU_ITEM; }
int navigationColour(bool selected) { return selected ? COLOUR_MENU_NAVIGATION_ON : COLOUR_MENU_NAVIGATION; }

void boxNumber(int number, int x, int y, int colour)
{
    // Room for the longest 32-bit value: "-2147483648" is 11 characters, plus the terminating
    // zero.
    char text[12];
    snprintf(text, sizeof text, "%d", number);
    boxText(LineFont::Text, text, x, y, colour);
}

void drawYesNo(LineFont which, int setting, int y)
{
    // Reduced to 0 or 1 because it indexes two-entry tables; a setting of 5, say, counts as yes
    // instead of reading past their end.
    const int on = setting != 0 ? 1 : 0;
    boxTextCentre(which, YesNo[languageRow()][on], y, YesNoColour[on]);
}

// ------------------------------------------------------------- the panels ---

void drawMainMenu(int selected)
{
    const int L = languageRow();
    boxTextCentre(LineFont::Title, MainMenuTitle[L], 35, COLOUR_FONT_OWN);
    // Lines from y 110 (k = 1) to 285 (k = 6). A selection outside 1..6 simply highlights nothing.
    for (int k = 1; k <= MAIN_ITEMS; k++)
        boxTextCentre(LineFont::Text, MainMenuItems[L][k - 1], 75 + 35 * k, itemColour(k == selected));
}

void drawKeyPrompt(int action, int scancode, int complaint)
{
    const int L = languageRow();
    for (int i = 0; i < 4; i++)
        boxTextCentre(PromptLines[i].font, PromptTexts[L][i], PromptLines[i].y, PromptLines[i].colour);
    // Code 0 means no complaint and would index entry -1. Since askForKeys renders the prompt
    // again with code 0 after the pause, the complaint disappears without being erased here.
    if (complaint >= 1 && complaint <= 3)
        boxTextCentre(LineFont::Text, Complaints[L][complaint - 1], 260, COLOUR_MENU_COMPLAINT);
    if (action >= 0 && action < ACTIONS)
        boxTextCentre(LineFont::Text, PromptActions[L][action], 180, COLOUR_FONT_OWN);
    boxTextCentre(LineFont::Library, CurrentKey[L], 220, COLOUR_MENU_PROMPT);
    // The binding still in force, not the key just typed: after a refusal the caller passes the
    // unchanged entry of keyBindings again.
    boxTextCentre(LineFont::Library, keyName(scancode), 240, COLOUR_MENU_KEY_NAME);
}

void drawKeySummary(int before)
{
    const int L = languageRow();
    const int form = before != 0 ? 1 : 0;
    boxTextCentre(LineFont::Text, SummaryHeading[L][form], 40, COLOUR_MENU_QUESTION);
    // Pairs 60 pixels apart, the key name 30 below its action: the first at 90 and 120, the fifth
    // at 330 and 360, which leaves 400 free for the question. The names come from the live
    // bindings, so a key accepted or reset a moment ago already shows.
    for (int i = 0; i < ACTIONS; i++) {
        boxTextCentre(LineFont::Text, SummaryActions[L][i], 90 + 60 * i, COLOUR_FONT_OWN);
        boxTextCentre(LineFont::Library, keyName(keyBindings.keys[i]), 120 + 60 * i, COLOUR_MENU_KEY_NAME);
    }
    boxTextCentre(LineFont::Text, SummaryQuestion[L][form], 400, COLOUR_MENU_QUESTION);
}

// restorable: whether the choice of mode found a saved game it can resume;
// without one the restore is greyed, selected or not.
void drawModeChoice(int selected, int restorable)
{
    const int L = languageRow();
    boxTextCentre(LineFont::Title, ModeTitle[L][0], 40, COLOUR_FONT_OWN);
    boxTextCentre(LineFont::Title, ModeTitle[L][1], 80, COLOUR_FONT_OWN);
    for (int k = 1; k <= MODE_ITEMS; k++) {
        int colour = itemColour(k == selected);
        // Has to follow itemColour, since it overrides the highlight as well.
        if (k == MODE_ITEM_RESTORE && !restorable)
            colour = COLOUR_MENU_GREYED;
        boxTextCentre(LineFont::Text, ModeItems[L][k - 1], 100 + 40 * k, colour);
    }
}

// While the ramp colour is chosen the panel turns transparent, so that the
// ramp behind it shows; the other items bring the pattern back.
void drawColourSettings(int selected, int outer, int inner)
{
    const int L = languageRow();
    // Drawn ahead of the early return below, so the way out is shown for the ramp colour too.
    boxTextCentre(LineFont::Text, SettingsExit[L], 290, COLOUR_MENU_EXIT);
    if (selected <= 1) {
        // A flag shared with other screens, the main menu's credit plate among them; rendering
        // this panel therefore changes how the panel's background is drawn, not just its text.
        plainPanel = true;
        boxNumber(settings.Rampcolor, 280, 240, COLOUR_MENU_RAMP_NUMBER);
        return;
    }
    boxTextCentre(LineFont::Text, ColourTexts[L][0], 60, COLOUR_MENU_ITEM);
    boxText(LineFont::Text, ColourTexts[L][1], 155, 190, COLOUR_MENU_APPLY);
    boxTextCentre(LineFont::Text, ColourTexts[L][2], 250, navigationColour(selected == 5));
    plainPanel = false;
    // Items 2 and 3: j = 0 is the outer colour at y 140, j = 1 the inner one at y 160. The numbers
    // come from the arguments, not from settings.
    const int colours[2] = {outer, inner};
    for (int j = 0; j < 2; j++) {
        const int colour = itemColour(selected == j + 2);
        boxText(LineFont::Text, ColourLabels[L][j], 155, 140 + 20 * j, colour);
        boxNumber(colours[j], 280, 140 + 20 * j, colour);
    }
    const int on = settings.tile_symbols != 0 ? 1 : 0;
    // Item 4. The selection colours the label only; the value keeps its yes or no colour.
    // drawDisplaySettings does the same.
    boxText(LineFont::Text, SymbolsLabel[L], 155, 220, itemColour(selected == 4));
    boxText(LineFont::Text, YesNo[L][on], 280, 220, YesNoColour[on]);
}

void drawSoundSettings(int selected)
{
    const int L = languageRow();
    // Must keep the order of VolumeLabels, as label and number are paired by index alone: zwonk is
    // "tile on ramp", away is "tiles disappear".
    const int volumes[VOLUMES] = {settings.music, settings.zwonk, settings.drop, settings.away, settings.fall};
    boxTextCentre(LineFont::Title, SoundTitle[L], 40, COLOUR_FONT_OWN);
    boxTextCentre(LineFont::Text, SettingsExit[L], 290, COLOUR_MENU_EXIT);
    for (int i = 0; i < VOLUMES; i++) {
        const int colour = itemColour(i == selected - 1);
        boxText(LineFont::Text, VolumeLabels[L][i], VolumeLabelX[L], 90 + 23 * i, colour);
        boxNumber(volumes[i], VolumeValueX[L], 90 + 23 * i, colour);
    }
    // Both lines belong to item 6 and light up together. Starting i at 5 places them below the
    // volumes: the last volume is at y 182, these are at 225 and 252.
    for (int i = 5; i <= 6; i++)
        boxText(LineFont::Text, SoundNavigation[L][i - 5], VolumeLabelX[L], 90 + 27 * i, navigationColour(selected == 6));
}

// The preview of the scoring line while its switch is selected: two zwonk
// pictures (a horizontal and a diagonal three) and a score in the scoring
// line's region, kept up for half a second after the last rendering.
enum { PREVIEW_CENTRE = 600, PREVIEW_TENTHS = 5 };

void drawScoringPreview()
{
    BITMAP *overlay = assets.OverlaySurface;
    const SurfaceRegion &r = ScoringLineRegion;
    // Drawn on the overlay in frame coordinates, not in the panel's box. The region is cleared
    // first because the texts have no background (-1) and would otherwise pile up on what was
    // there.
    rectfill(overlay, r.x, r.y, r.x + r.w, r.y + r.h, COLOUR_TRANSPARENT);
    // Letters of ScoreFont that show as zwonk pictures. By zwonkKind the two are kinds 1 and 7 (1
    // + 3 x 2 + 0), and A and G are the first and seventh letters.
    textout_ex(overlay, assets.ScoreFont, "AG", r.x, r.y, COLOUR_FONT_OWN, -1);
    textout_centre_ex(overlay, assets.ScoreFont, "1 # 300", PREVIEW_CENTRE, r.y, COLOUR_FONT_OWN, -1);
    // Set anew by each rendering, so the preview stays while the panel keeps being rendered with
    // this item selected and runs out after the selection moves on.
    scoringCountdown = PREVIEW_TENTHS;
}

void drawDisplaySettings(int selected)
{
    const int L = languageRow();
    boxTextCentre(LineFont::Title, DisplayTitle[L], 40, COLOUR_FONT_OWN);
    boxTextCentre(LineFont::Text, SettingsExit[L], 290, COLOUR_MENU_EXIT);
    // Labels at y 100, 175 and 250; the two yes/no values go 15 below theirs, at 115 and 190. The
    // third line leads to another screen and has no value.
    for (int i = 0; i < 3; i++) {
        const bool on = i == selected - 1;
        boxTextCentre(LineFont::Text, DisplayItems[L][i], 100 + 75 * i, i == 2 ? navigationColour(on) : itemColour(on));
    }
    drawYesNo(LineFont::Number, settings.show_stats, 115);
    // Depends on the selection alone, so the preview also appears while the setting says no.
    if (selected == 2)
        drawScoringPreview();
    drawYesNo(LineFont::Title, settings.show_scoring, 190);
}

}  // namespace

// Picks the picture by panel type; what the values mean depends on that type. For most panels
// value is the selected item, for KeyPrompt the action and for KeySummary the form. Returns false,
// with nothing drawn, for a type that has no case here, so a new menu panel needs its own case.
bool drawMenuPanel(PanelType type, int value, int value2, int value3, int)
{
    switch (type) {
    case PanelType::MainMenu:
        drawMainMenu(value);
        return true;
    case PanelType::KeyPrompt:
        drawKeyPrompt(value, value2, value3);
        return true;
    case PanelType::KeySummary:
        drawKeySummary(value);
        return true;
    case PanelType::ModeChoice:
        drawModeChoice(value, value2);
        return true;
    case PanelType::ColourSettings:
        drawColourSettings(value, value2, value3);
        return true;
    case PanelType::SoundSettings:
        drawSoundSettings(value);
        return true;
    case PanelType::DisplaySettings:
        drawDisplaySettings(value);
        return true;
    default:
        return false;
    }
}
