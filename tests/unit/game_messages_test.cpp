// The game-message panels: each type rendered into its box, in English and
// German, against a picture the test draws itself from the texts the player
// must read; the tally rows and the countdown the renderer keeps; the
// scoring sheet; the panel pattern; the German letters of the fonts.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/palette.h"
#include "shell/panel.h"
#include "support/panel_reference.h"
#include "support/test_support.h"

namespace {

using namespace panelref;

// Drives the panel renderer with one table row per panel and language and compares the result with
// a reference picture built from that row's lines. A row carries the renderer's arguments, the box
// size, the game state the text depends on and the lines that must appear; an empty list of lines
// means the interior must stay empty. The same table feeds the comparison test and the test for
// pixels outside the box. The remaining tests cover state that lasts between renderings, the other
// drawing surfaces and the fonts. They share the global surfaces, settings and game state, so a
// test sets what it relies on before rendering.
struct PanelCase {
    const char *name;
    PanelType type;
    int value, value2, value3, line;
    Lang language;
    int width, height;
    GameMode mode;
    int mission, tiles, colours;   // the game the banner describes
    bool bonusFinished;
    std::vector<Line> lines;
};

// Reference bitmaps start at x 0 while the box on BackgroundSurface starts here, so a column x of
// a reference corresponds to column Area + x of the surface. Rows need no such shift, because the
// box begins at row 0.
const int Area = PanelPictureX;   // left edge of the panel box on BackgroundSurface

// Gives the tests a common start: state reset and a patterned interior. A test or helper that
// wants a plain interior sets plainPanel itself, and TearDown puts it back even when an
// expectation has failed.
class GameMessages : public ::testing::Test {
protected:
    // plainPanel is cleared explicitly after the reset, so a test that never touches it renders
    // with the pattern.
    void SetUp() override
    {
        zwonkTestInit();
        zwonkTestResetState();
        plainPanel = false;
    }
    void TearDown() override { plainPanel = false; }
};

// Renders the case into its box with a plain interior and compares the box
// with its frame, a colour-0 interior and the expected lines.
void checkPanel(const PanelCase &c)
{
    // Language, mode and mission figures are read from globals rather than passed to renderPanel,
    // so they have to be in place before the call. Mission 10, for instance, must give the banner
    // line "bonus mission 10" in the alert colour, mission 11 a plain "mission 11".
    settings.language = c.language;
    gameMode = c.mode;
    game.missionNumber = c.mission;
    game.missionTiles = c.tiles;
    game.missionColours = c.colours;
    game.bonusMissionFinished = c.bonusFinished;
    // A plain interior is colour 0, which is what the reference is filled with; with the pattern
    // on, the background would differ from it. The flag stays set when this function returns.
    plainPanel = true;
    // renderPanel is given no size, so the box is drawn first with the size of this case.
    drawPanelBox(c.width, c.height, 0);
    BITMAP *ref = create_bitmap_ex(8, c.width, c.height);
    // The frame is copied before renderPanel runs. The comparison therefore does not judge how the
    // frame looks, only that rendering the content leaves it as it was apart from the expected
    // lines.
    blit(assets.BackgroundSurface, ref, Area, 0, 0, 0, c.width, c.height);
    // rectfill includes both corners. In a 220 by 125 box the interior is columns 26 to 194 and
    // rows 26 to 98, which leaves 26 columns on the left, 25 on the right and 26 rows at top and
    // bottom.
    rectfill(ref, 26, 26, c.width - 26, c.height - 27, 0);
    // The lines go on after the fill, or it would wipe them out. The reference is exactly as large
    // as the box, so a line that is too wide is clipped at the same edges the renderer has to
    // respect.
    drawLines(ref, c.lines);
    renderPanel(c.type, c.value, c.value2, c.value3, c.line);
    int fx = 0, fy = 0;
    // The count decides the result; fx and fy only tell the reader of a failure where to start
    // looking, in box coordinates.
    int n = differences(ref, &fx, &fy);
    // An EXPECT rather than an ASSERT, so that after a mismatch the pictures are still saved, the
    // bitmaps freed and the remaining cases checked.
    EXPECT_EQ(n, 0) << c.name << ": first difference at box (" << fx << ", " << fy << ")";
    if (n != 0) {
        // The name is made of the type number and the language, as in "panel-7-0-expected" for
        // type 7 and language 0. Cases that agree in both, such as the ordinary and the bonus form
        // of MissionAccomplished, share their file names.
        std::string name = std::string("panel-") + std::to_string((int)c.type) + "-" + std::to_string(c.language);
        zwonkSaveBitmap((name + "-expected").c_str(), ref);
        // The rendered box is cut out at the size of the reference, so the two saved pictures can
        // be laid over each other.
        BITMAP *got = create_bitmap_ex(8, c.width, c.height);
        blit(assets.BackgroundSurface, got, Area, 0, 0, 0, c.width, c.height);
        zwonkSaveBitmap((name + "-rendered").c_str(), got);
        destroy_bitmap(got);
    }
    destroy_bitmap(ref);
}

// The boxes the panels are shown in.
#define FAILURE_BOX 220, 125
// These macros stand for several initialisers at once: a box macro fills width and height, so
// their place in a row must match the order of the PanelCase fields.
#define BANNER_BOX 200, 200
// Fills the five fields from mode to bonusFinished. A row that needs one of them different, such
// as the finished bonus mission, spells all five out.
#define NO_GAME GameMode::NoGame, 0, 0, 0, false

// Texts are written as the game stores them, so in the German rows a "%" stands where the text
// font draws ü and "(" where it draws ä. For ScoringLine the value picks direction by value / 3
// and length by value % 3 + 3: value 4 gives direction 1, vertical, and length 4; value 8 gives
// diagonal and length 5; value 9 lies past the table and draws nothing. The last row uses a type
// number without content, which must leave an empty interior.
const PanelCase Cases[] = {
    {"tally, first row counted", PanelType::TileBonusTally, 120, 45, 3, 1, EN, 220, 340, NO_GAME,
     {{TEXT, "missions bonus", CENTRED, 30, COLOUR_FONT_OWN}, {TITLE, "120", CENTRED, 50, COLOUR_FONT_OWN},
      {TEXT, "tile bonus", CENTRED, 105, COLOUR_FONT_OWN},
      {TEXT, "tiles left", 40, 135, COLOUR_MESSAGE_NOTE}, {TEXT, "3 x 10 = 30", 40, 155, COLOUR_MESSAGE_ALERT},
      {TEXT, "tiles on paddle", 40, 175, COLOUR_MESSAGE_NOTE}, {TEXT, "0 x 10 = 0", 40, 195, COLOUR_MESSAGE_CHOICE},
      {TEXT, "tiles in bin", 40, 215, COLOUR_MESSAGE_NOTE}, {TEXT, "0 x 5 = 0", 40, 235, COLOUR_MESSAGE_CHOICE},
      {TITLE, "45", CENTRED, 260, COLOUR_FONT_OWN}}},
    {"tally, German", PanelType::TileBonusTally, 80, 0, 7, 1, DE, 220, 340, NO_GAME,
     {{TEXT, "Missionsbonus", CENTRED, 30, COLOUR_FONT_OWN}, {TITLE, "80", CENTRED, 50, COLOUR_FONT_OWN},
      {TEXT, "Teilebonus", CENTRED, 105, COLOUR_FONT_OWN},
      {TEXT, "Quader %brig", 35, 135, COLOUR_MESSAGE_NOTE}, {TEXT, "7 x 10 = 70", 40, 155, COLOUR_MESSAGE_ALERT},
      {TEXT, "Quader auf Tr(ger", 35, 175, COLOUR_MESSAGE_NOTE}, {TEXT, "0 x 10 = 0", 40, 195, COLOUR_MESSAGE_CHOICE},
      {TEXT, "Quader im Kasten", 35, 215, COLOUR_MESSAGE_NOTE}, {TEXT, "0 x 5 = 0", 40, 235, COLOUR_MESSAGE_CHOICE},
      {TITLE, "0", CENTRED, 260, COLOUR_FONT_OWN}}},
    {"mission accomplished", PanelType::MissionAccomplished, 0, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "mission terminated", CENTRED, 35, COLOUR_FONT_OWN}, {TEXT, "successful", CENTRED, 65, COLOUR_FONT_OWN}}},
    {"mission accomplished, German", PanelType::MissionAccomplished, 0, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "Mission erfolgreich", CENTRED, 35, COLOUR_FONT_OWN}, {TEXT, "beendet", CENTRED, 65, COLOUR_FONT_OWN}}},
    {"bonus mission finished", PanelType::MissionAccomplished, 0, 0, 0, 0, EN, FAILURE_BOX, GameMode::NoGame, 0, 0, 0, true,
     {{TEXT, "mission", CENTRED, 35, COLOUR_FONT_OWN}, {TEXT, "finished", CENTRED, 65, COLOUR_FONT_OWN}}},
    {"bonus mission finished, German", PanelType::MissionAccomplished, 0, 0, 0, 0, DE, FAILURE_BOX, GameMode::NoGame, 0, 0, 0,
     true, {{TEXT, "Mission", CENTRED, 35, COLOUR_FONT_OWN}, {TEXT, "beendet", CENTRED, 65, COLOUR_FONT_OWN}}},
    {"missions bonus", PanelType::MissionsBonus, 350, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "missions bonus", CENTRED, 30, COLOUR_FONT_OWN}, {TITLE, "350", CENTRED, 50, COLOUR_FONT_OWN}}},
    {"missions bonus, German", PanelType::MissionsBonus, 350, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "Missionsbonus", CENTRED, 30, COLOUR_FONT_OWN}, {TITLE, "350", CENTRED, 50, COLOUR_FONT_OWN}}},
    {"banner, mission 11", PanelType::ModeBanner, 0, 0, 0, 0, EN, BANNER_BOX, GameMode::Mission, 11, 42, 5, false,
     {{TEXT, "get ready for", CENTRED, 30, COLOUR_FONT_OWN}, {TEXT, "mission 11", CENTRED, 60, COLOUR_FONT_OWN},
      {LIB, "number of tiles", CENTRED, 100, COLOUR_MESSAGE_NOTE}, {LIB, "42", CENTRED, 120, COLOUR_MESSAGE_NOTE},
      {LIB, "number of colours", CENTRED, 140, COLOUR_MESSAGE_NOTE}, {LIB, "5", CENTRED, 160, COLOUR_MESSAGE_NOTE}}},
    {"banner, bonus mission 10, German", PanelType::ModeBanner, 0, 0, 0, 0, DE, BANNER_BOX, GameMode::Mission, 10, 60, 4,
     false,
     {{TEXT, "auf geht's zu", CENTRED, 30, COLOUR_FONT_OWN},
      {TEXT, "Bonusmission 10", CENTRED, 60, COLOUR_MESSAGE_ALERT},
      {LIB, "Anzahl an Quadern", CENTRED, 100, COLOUR_MESSAGE_NOTE}, {LIB, "60", CENTRED, 120, COLOUR_MESSAGE_NOTE},
      {LIB, "Anzahl an Farben", CENTRED, 140, COLOUR_MESSAGE_NOTE}, {LIB, "4", CENTRED, 160, COLOUR_MESSAGE_NOTE}}},
    {"banner, bonus mission 10", PanelType::ModeBanner, 0, 0, 0, 0, EN, BANNER_BOX, GameMode::Mission, 10, 60, 4, false,
     {{TEXT, "get ready for", CENTRED, 30, COLOUR_FONT_OWN},
      {TEXT, "bonus mission 10", CENTRED, 60, COLOUR_MESSAGE_ALERT},
      {LIB, "number of tiles", CENTRED, 100, COLOUR_MESSAGE_NOTE}, {LIB, "60", CENTRED, 120, COLOUR_MESSAGE_NOTE},
      {LIB, "number of colours", CENTRED, 140, COLOUR_MESSAGE_NOTE}, {LIB, "4", CENTRED, 160, COLOUR_MESSAGE_NOTE}}},
    {"banner, zwonker mode", PanelType::ModeBanner, 0, 0, 0, 0, EN, BANNER_BOX, GameMode::Zwonker, 0, 0, 0, false,
     {{TEXT, "get ready for", CENTRED, 30, COLOUR_FONT_OWN}, {TEXT, "zwonker mode!", CENTRED, 60, COLOUR_FONT_OWN},
      {TEXT, "zwonker", CENTRED, 90, COLOUR_MESSAGE_NOTE}, {TEXT, "rule", CENTRED, 115, COLOUR_MESSAGE_NOTE},
      {TEXT, "the galaxy!", CENTRED, 140, COLOUR_MESSAGE_NOTE}}},
    {"banner, zwonker mode, German", PanelType::ModeBanner, 0, 0, 0, 0, DE, BANNER_BOX, GameMode::Zwonker, 0, 0, 0, false,
     {{TEXT, "auf geht's zum", CENTRED, 30, COLOUR_FONT_OWN}, {TEXT, "Zwonker Modus!", CENTRED, 60, COLOUR_FONT_OWN},
      {TEXT, "Zwonker", CENTRED, 90, COLOUR_MESSAGE_NOTE}, {TEXT, "regieren", CENTRED, 115, COLOUR_MESSAGE_NOTE},
      {TEXT, "die Galaxis!", CENTRED, 140, COLOUR_MESSAGE_NOTE}}},
    {"banner, maniac mode", PanelType::ModeBanner, 0, 0, 0, 0, EN, BANNER_BOX, GameMode::Maniac, 0, 0, 0, false,
     {{TEXT, "get ready for", CENTRED, 30, COLOUR_FONT_OWN}, {TEXT, "maniac mode!", CENTRED, 60, COLOUR_FONT_OWN},
      {TEXT, "The 'P'-key will", CENTRED, 90, COLOUR_MESSAGE_NOTE},
      {TEXT, "be your only", CENTRED, 115, COLOUR_MESSAGE_NOTE},
      {TEXT, "friend!", CENTRED, 140, COLOUR_MESSAGE_NOTE}}},
    {"banner, maniac mode, German", PanelType::ModeBanner, 0, 0, 0, 0, DE, BANNER_BOX, GameMode::Maniac, 0, 0, 0, false,
     {{TEXT, "auf geht's zum", CENTRED, 30, COLOUR_FONT_OWN}, {TEXT, "maniac Modus!", CENTRED, 60, COLOUR_FONT_OWN},
      {TEXT, "Die 'P'-Taste ist", CENTRED, 90, COLOUR_MESSAGE_NOTE},
      {TEXT, "Dein einziger", CENTRED, 115, COLOUR_MESSAGE_NOTE},
      {TEXT, "Freund!", CENTRED, 140, COLOUR_MESSAGE_NOTE}}},
    {"banner without a game", PanelType::ModeBanner, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME, {}},
    {"tiles missed", PanelType::FailedTilesMissed, 0, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "mission failed", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "tiles miss error", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"tiles missed, German", PanelType::FailedTilesMissed, 0, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "Mission gescheitert", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "zu viele gefallen", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"no more tiles", PanelType::FailedNoMoreTiles, 0, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "mission failed", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "no more tiles error", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"no more tiles, German", PanelType::FailedNoMoreTiles, 0, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "Mission gescheitert", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "keine Quader mehr!", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"bin overload", PanelType::FailedBinOverload, 0, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "mission failed", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "bin overload error", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"bin overload, German", PanelType::FailedBinOverload, 0, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "Mission gescheitert", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "Kasten %berladen!", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"game over", PanelType::GameOver, 0, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "G A M E", CENTRED, 35, COLOUR_MESSAGE_FAILURE}, {TEXT, "O V E R", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"game over, German", PanelType::GameOver, 0, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "S P I E L", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "B E E N D E T", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"bankrupt", PanelType::Bankrupt, 0, 0, 0, 0, EN, FAILURE_BOX, NO_GAME,
     {{TEXT, "you are", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "bankrupt!", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"bankrupt, German", PanelType::Bankrupt, 0, 0, 0, 0, DE, FAILURE_BOX, NO_GAME,
     {{TEXT, "Du bist", CENTRED, 35, COLOUR_MESSAGE_FAILURE},
      {TEXT, "bankrott!", CENTRED, 65, COLOUR_MESSAGE_FAILURE}}},
    {"let's go", PanelType::LetsGo, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "Let's", CENTRED, 70, COLOUR_FONT_OWN}, {TEXT, "GO", CENTRED, 100, COLOUR_FONT_OWN}}},
    {"let's go, German: three lines from 50", PanelType::LetsGo, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "Auf die", CENTRED, 50, COLOUR_FONT_OWN}, {TEXT, "Pl(tze, ...", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "fertig ...", CENTRED, 110, COLOUR_FONT_OWN}}},
    {"waiting for you", PanelType::WaitingForYou, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "what are you", CENTRED, 70, COLOUR_FONT_OWN}, {TEXT, "waiting for?", CENTRED, 100, COLOUR_FONT_OWN}}},
    {"waiting for you, German", PanelType::WaitingForYou, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "Auf was", CENTRED, 70, COLOUR_FONT_OWN}, {TEXT, "wartest Du?", CENTRED, 100, COLOUR_FONT_OWN}}},
    {"press a key", PanelType::PressAKey, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "press a key to", CENTRED, 70, COLOUR_FONT_OWN},
      {TEXT, "start the mission", CENTRED, 100, COLOUR_FONT_OWN}}},
    {"press a key, German: three lines from 50", PanelType::PressAKey, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "dr%cke eine Taste", CENTRED, 50, COLOUR_FONT_OWN}, {TEXT, "um die Mission", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "zu starten", CENTRED, 110, COLOUR_FONT_OWN}}},
    {"mission control", PanelType::MissionControl, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "mission control", CENTRED, 50, COLOUR_FONT_OWN}, {TEXT, "to player...", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "are you there?", CENTRED, 110, COLOUR_FONT_OWN}}},
    {"mission control, German", PanelType::MissionControl, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "Missionsleitung", CENTRED, 50, COLOUR_FONT_OWN}, {TEXT, "an Spieler...", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "bist Du da?", CENTRED, 110, COLOUR_FONT_OWN}}},
    {"anybody there", PanelType::AnybodyThere, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "anybody", CENTRED, 50, COLOUR_FONT_OWN}, {TEXT, "there", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "?", CENTRED, 110, COLOUR_FONT_OWN}}},
    {"anybody there, German", PanelType::AnybodyThere, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "ist irgend", CENTRED, 50, COLOUR_FONT_OWN}, {TEXT, "jemand da", CENTRED, 80, COLOUR_FONT_OWN},
      {TEXT, "?", CENTRED, 110, COLOUR_FONT_OWN}}},
    {"hello", PanelType::Hello, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "H E L L O", CENTRED, 70, COLOUR_FONT_OWN}, {TEXT, " ! ? ! ? ! ? ", CENTRED, 100, COLOUR_FONT_OWN}}},
    {"hello, German", PanelType::Hello, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "H A L L O", CENTRED, 70, COLOUR_FONT_OWN}, {TEXT, " ! ? ! ? ! ? ", CENTRED, 100, COLOUR_FONT_OWN}}},
    {"emergency shutdown", PanelType::EmergencyShutdown, 0, 0, 0, 0, EN, BANNER_BOX, NO_GAME,
     {{TEXT, "Emergency", CENTRED, 30, COLOUR_MESSAGE_FAILURE}, {TEXT, "shutdown", CENTRED, 55, COLOUR_MESSAGE_FAILURE},
      {TEXT, "initialisized", CENTRED, 80, COLOUR_MESSAGE_FAILURE},
      {TEXT, "Countdown runs:", CENTRED, 125, COLOUR_MESSAGE_FAILURE},
      {LIB, "99:99:99:10", CENTRED, 155, COLOUR_MESSAGE_NOTE}}},
    {"emergency shutdown, German", PanelType::EmergencyShutdown, 0, 0, 0, 0, DE, BANNER_BOX, NO_GAME,
     {{TEXT, "Notabschaltung", CENTRED, 50, COLOUR_MESSAGE_FAILURE},
      {TEXT, "gestartet", CENTRED, 75, COLOUR_MESSAGE_FAILURE},
      {TEXT, "Countdown l(uft:", CENTRED, 125, COLOUR_MESSAGE_FAILURE},
      {LIB, "99:99:99:10", CENTRED, 155, COLOUR_MESSAGE_NOTE}}},
    {"pause", PanelType::GamePaused, 0, 0, 0, 0, EN, 210, 280, NO_GAME,
     {{TEXT, "game paused", CENTRED, 35, COLOUR_MESSAGE_NOTE},
      {LIB, "(use cursor keys)", CENTRED, 75, COLOUR_MESSAGE_NOTE},
      {TEXT, "-> resume play", CENTRED, 95, COLOUR_MESSAGE_CHOICE},
      {TEXT, "<- setting options", CENTRED, 135, COLOUR_MESSAGE_CHOICE},
      {TEXT, "ESC", CENTRED, 195, COLOUR_MESSAGE_ALERT},
      {TEXT, "- abort mission -", CENTRED, 220, COLOUR_MESSAGE_ALERT}}},
    {"pause, German", PanelType::GamePaused, 0, 0, 0, 0, DE, 210, 280, NO_GAME,
     {{TEXT, "Spiel angehalten", CENTRED, 35, COLOUR_MESSAGE_NOTE},
      {LIB, "(nutze Pfeiltasten)", CENTRED, 75, COLOUR_MESSAGE_NOTE},
      {TEXT, "-> weiterspielen", CENTRED, 95, COLOUR_MESSAGE_CHOICE},
      {TEXT, "<- Einstellungen", CENTRED, 135, COLOUR_MESSAGE_CHOICE},
      {TEXT, "ESC", CENTRED, 195, COLOUR_MESSAGE_ALERT},
      {TEXT, "-Mission abbrechen-", CENTRED, 220, COLOUR_MESSAGE_ALERT}}},
    {"scoring title", PanelType::ScoringTitle, 0, 0, 0, 0, EN, 390, 130, NO_GAME,
     {{TITLE, "scoring", CENTRED, 40, COLOUR_FONT_OWN}}},
    {"scoring title, German", PanelType::ScoringTitle, 0, 0, 0, 0, DE, 390, 130, NO_GAME,
     {{TITLE, "Punktwerte", CENTRED, 40, COLOUR_FONT_OWN}}},
    {"scoring line, horizontal 3", PanelType::ScoringLine, 0, 0, 0, 0, EN, 390, 130, NO_GAME,
     {{TEXT, "horizontal zwonk - 3 width", CENTRED, 35, COLOUR_FONT_OWN},
      {TEXT, "score: 100  zwonker: 20  zwonks: 1", CENTRED, 70, COLOUR_MESSAGE_NOTE}}},
    {"scoring line, vertical 4", PanelType::ScoringLine, 4, 0, 0, 0, EN, 390, 130, NO_GAME,
     {{TEXT, "vertical zwonk - 4 high", CENTRED, 35, COLOUR_FONT_OWN},
      {TEXT, "score: 100  zwonker: 20  zwonks: 2", CENTRED, 70, COLOUR_MESSAGE_NOTE}}},
    {"scoring line, diagonal 5, German", PanelType::ScoringLine, 8, 0, 0, 0, DE, 390, 130, NO_GAME,
     {{TEXT, "diagonal Zwonk - 5 lang", CENTRED, 35, COLOUR_FONT_OWN},
      {TEXT, "Punkte: 800  Zwonker: 160  Zwonks: 3", CENTRED, 70, COLOUR_MESSAGE_NOTE}}},
    {"a line too wide for its box is cut at the box edge", PanelType::ScoringLine, 8, 0, 0, 0, EN, 150, 130,
     NO_GAME,
     {{TEXT, "diagonal zwonk - 5 width", CENTRED, 35, COLOUR_FONT_OWN},
      {TEXT, "score: 800  zwonker: 160  zwonks: 3", CENTRED, 70, COLOUR_MESSAGE_NOTE}}},
    {"scoring line outside the table draws nothing", PanelType::ScoringLine, 9, 0, 0, 0, EN, 390, 130, NO_GAME,
     {}},
    {"credit plate", PanelType::CreditPlate, 0, 0, 0, 0, EN, 350, 370, NO_GAME,
     {{TITLE, "ZWONK", CENTRED, 45, COLOUR_FONT_OWN}, {TEXT, "programmed by", CENTRED, 110, COLOUR_MESSAGE_NOTE},
      {TEXT, "Ottilie Brennwasser", CENTRED, 145, COLOUR_MESSAGE_NOTE},
      {TEXT, "with the", CENTRED, 200, COLOUR_MESSAGE_NOTE},
      {TEXT, "Allegro Game Library", CENTRED, 255, COLOUR_MESSAGE_NOTE},
      {TEXT, "more tiles at zwonk.example.org", CENTRED, 305, COLOUR_MESSAGE_SIGN_OFF}}},
    {"credit plate, German: the same", PanelType::CreditPlate, 0, 0, 0, 0, DE, 350, 370, NO_GAME,
     {{TITLE, "ZWONK", CENTRED, 45, COLOUR_FONT_OWN}, {TEXT, "programmed by", CENTRED, 110, COLOUR_MESSAGE_NOTE},
      {TEXT, "Ottilie Brennwasser", CENTRED, 145, COLOUR_MESSAGE_NOTE},
      {TEXT, "with the", CENTRED, 200, COLOUR_MESSAGE_NOTE},
      {TEXT, "Allegro Game Library", CENTRED, 255, COLOUR_MESSAGE_NOTE},
      {TEXT, "more tiles at zwonk.example.org", CENTRED, 305, COLOUR_MESSAGE_SIGN_OFF}}},
    {"all missions done", PanelType::AllMissionsDone, 0, 0, 0, 0, EN, 400, 330, NO_GAME,
     {{TITLE, "Gratulations!", CENTRED, 80, COLOUR_FONT_OWN}, {TITLE, "You have done", CENTRED, 130, COLOUR_FONT_OWN},
      {TITLE, "all missions!", CENTRED, 180, COLOUR_FONT_OWN}}},
    {"all missions done, German", PanelType::AllMissionsDone, 0, 0, 0, 0, DE, 400, 330, NO_GAME,
     {{TITLE, "Gratulation!", CENTRED, 50, COLOUR_FONT_OWN}, {TITLE, "Du hast alle", CENTRED, 100, COLOUR_FONT_OWN},
      {TITLE, "Missionen", CENTRED, 150, COLOUR_FONT_OWN}, {TITLE, "gemeistert!", CENTRED, 200, COLOUR_FONT_OWN}}},
    {"a type without content", static_cast<PanelType>(25), 0, 0, 0, 0, EN, 200, 200, NO_GAME, {}},
};

// The cases run in one test on the same surfaces; checkPanel redraws box and reference for each,
// so a case does not depend on what the previous one drew.
TEST_F(GameMessages, EveryPanelShowsItsLinesInBothLanguages)
{
    for (const PanelCase &c : Cases) {
        // Rendering the shutdown panel moves the countdown on. Without this reset the German
        // shutdown case, which comes second, would show 99:99:99: 8 instead of the expected
        // 99:99:99:10.
        shutdownCountdown[0] = shutdownCountdown[1] = shutdownCountdown[2] = 99;
        shutdownCountdown[3] = 10;
        checkPanel(c);
    }
}

// Nothing a panel draws lands outside its box, however wide its lines.
TEST_F(GameMessages, NothingOutsideTheBoxChanges)
{
    // The surface is flooded with this colour, and a pixel outside the box that no longer has it
    // was drawn on. A stray pixel drawn in the same colour would not be noticed.
    const int marker = 77;
    for (const PanelCase &c : Cases) {
        if (c.type == PanelType::ScoringLine && c.value == SCORING_SHEET)
            continue;
        // Flooding comes before drawPanelBox, so the frame is held to the box limits as well as
        // the content. The interior is patterned here, since SetUp leaves plainPanel false, so the
        // pattern fill is covered too.
        clear_to_color(assets.BackgroundSurface, marker);
        settings.language = c.language;
        gameMode = c.mode;
        // Tiles and colours of the case are not set, because only where the panel draws counts
        // here and not what it says.
        game.missionNumber = c.mission;
        drawPanelBox(c.width, c.height, 0);
        renderPanel(c.type, c.value, c.value2, c.value3, c.line);
        BITMAP *bg = assets.BackgroundSurface;
        int outside = 0;
        // The scan covers the whole surface, not just the surroundings of the box, so text that
        // lands far away is found as well.
        for (int y = 0; y < bg->h; y++)
            for (int x = 0; x < bg->w; x++) {
                // The box takes width columns from Area and height rows from 0; the far limits are
                // exclusive. For a 200 by 200 box, column Area + 199 is still inside and Area +
                // 200 is not.
                bool inBox = x >= Area && x < Area + c.width && y < c.height;
                if (!inBox && getpixel(bg, x, y) != marker)
                    outside++;
            }
        EXPECT_EQ(outside, 0) << c.name;
    }
}

// The interior holds the panel pattern, laid from the surface's origin, or
// stays colour 0 with plainPanel; the frame around it is untouched.
TEST_F(GameMessages, InteriorIsPatternedUnlessPlain)
{
    // Both halves of the test depend on the data file: the expected pixels are read from its
    // pattern, and the bands are expected to be other than colour 0.
    if (!zwonkRealData())
        GTEST_SKIP() << "needs the frame and the pattern of zwonk.dat";
    BITMAP *pat = (BITMAP *)assets.data[15].dat;
    // The plain and the patterned interior are checked on the same box, starting from a cleared
    // surface, so the second round cannot pass on pixels left by the first.
    for (bool plain : {false, true}) {
        const int W = 220, H = 125;
        clear_to_color(assets.BackgroundSurface, 0);
        drawPanelBox(W, H, 0);
        // Leftovers of an earlier panel inside the box.
        rectfill(assets.BackgroundSurface, Area + 30, 30, Area + 150, 90, 9);
        plainPanel = plain;
        // This type has no content of its own, so whatever is in the interior afterwards comes
        // from the background fill alone, and the leftover rectangle must be gone.
        renderPanel(static_cast<PanelType>(25), 0);
        int wrong = 0;
        // The same interior limits as in checkPanel: rows 26 to 98 and columns 26 to 194 for this
        // box.
        for (int y = 26; y <= H - 27; y++)
            for (int x = 26; x <= W - 26; x++) {
                // The pattern repeats from the corner of the surface, not of the box, so the
                // column is taken from Area + x before the modulo. Using x alone would shift the
                // expected pattern sideways unless Area happened to be a multiple of its width.
                int expected = plain ? 0 : getpixel(pat, (Area + x) % pat->w, y % pat->h);
                if (getpixel(assets.BackgroundSurface, Area + x, y) != expected)
                    wrong++;
            }
        EXPECT_EQ(wrong, 0) << (plain ? "plain" : "patterned");
        // The frame's outer band all round, between the rounded corners.
        for (int x = 12; x < W - 12; x += 7) {
            // Row 4 and row H - 5 = 120 are equally far from their edges in a box with rows 0 to
            // 124. The samples run from x 12 in steps of 7 up to 201, which keeps them out of the
            // corners.
            EXPECT_NE(getpixel(assets.BackgroundSurface, Area + x, 4), 0) << "top band at x " << x;
            EXPECT_NE(getpixel(assets.BackgroundSurface, Area + x, H - 5), 0) << "bottom band at x " << x;
        }
        for (int y = 12; y < H - 12; y += 7) {
            // Columns 4 and W - 5 = 215 mirror each other in the same way.
            EXPECT_NE(getpixel(assets.BackgroundSurface, Area + 4, y), 0) << "left band at y " << y;
            EXPECT_NE(getpixel(assets.BackgroundSurface, Area + W - 5, y), 0) << "right band at y " << y;
        }
    }
}

// Type 20 with value 10 draws the scoring sheet into the overlay, at the
// overlay's own coordinates, and leaves the panel box alone.
TEST_F(GameMessages, ScoringSheetGoesToTheOverlay)
{
    // Holds the two language versions of a name; the figures below it use abbreviations common to
    // both languages, so one string is enough.
    struct Kind { const char *en, *de, *values; };
    // The order is the one ScoringLine uses for its values: three lengths of horizontal, then
    // vertical, then diagonal. Entry 8 has the same 800, 160 and 3 as the single scoring line for
    // value 8, so a change to the scoring shows up in both tests.
    const Kind kinds[9] = {
        {"horizontal zwonk - 3 width", "horizontal Zwonk - 3 lang", "SC: 100  ZWR: 20  ZW: 1"},
        {"horizontal zwonk - 4 width", "horizontal Zwonk - 4 lang", "SC: 200  ZWR: 40  ZW: 2"},
        {"horizontal zwonk - 5 width", "horizontal Zwonk - 5 lang", "SC: 400  ZWR: 80  ZW: 3"},
        {"vertical zwonk - 3 high", "vertikal Zwonk - 3 hoch", "SC: 50  ZWR: 10  ZW: 1"},
        {"vertical zwonk - 4 high", "vertikal Zwonk - 4 hoch", "SC: 100  ZWR: 20  ZW: 2"},
        {"vertical zwonk - 5 high", "vertikal Zwonk - 5 hoch", "SC: 200  ZWR: 40  ZW: 3"},
        {"diagonal zwonk - 3 width", "diagonal Zwonk - 3 lang", "SC: 200  ZWR: 40  ZW: 1"},
        {"diagonal zwonk - 4 width", "diagonal Zwonk - 4 lang", "SC: 400  ZWR: 80  ZW: 2"},
        {"diagonal zwonk - 5 width", "diagonal Zwonk - 5 lang", "SC: 800  ZWR: 160  ZW: 3"},
    };
    for (Lang lang : {EN, DE}) {
        settings.language = lang;
        const int marker = 66;
        // Here the overlay is the target, so it gets the marker, and everything beyond the sheet
        // must still have it after rendering.
        clear_to_color(assets.OverlaySurface, marker);
        clear_to_color(assets.BackgroundSurface, 0);
        drawPanelBox(220, 125, 0);
        // Gives the box interior a colour of its own. If the sheet rendering cleared the interior
        // as an ordinary panel does, the comparison with the copy taken next would catch it.
        rectfill(assets.BackgroundSurface, Area + 26, 26, Area + 194, 98, 5);
        // The copy has to be taken before renderPanel, since it is the state the box must still be
        // in afterwards.
        BITMAP *box = create_bitmap_ex(8, 220, 125);
        blit(assets.BackgroundSurface, box, Area, 0, 0, 0, 220, 125);

        renderPanel(PanelType::ScoringLine, SCORING_SHEET);

        int fx = 0, fy = 0;
        EXPECT_EQ(differences(box, &fx, &fy), 0) << "the box changed at (" << fx << ", " << fy << ")";
        // Columns 0 to 219 and rows 1 to 500 belong to the sheet. The reference has 501 rows so
        // that its coordinates equal the overlay's; its row 0 is not compared.
        BITMAP *ref = create_bitmap_ex(8, 220, 501);
        clear_to_color(ref, 0);
        // A kind takes 40 rows, its figures 15 below its name, and k / 3 gives each direction its
        // own colour. For k = 4 the name is at y 220, the figures at 235, and both have colour 42.
        for (int k = 0; k < 9; k++) {
            textout_ex(ref, font, lang == EN ? kinds[k].en : kinds[k].de, 0, 60 + 40 * k, 41 + k / 3, -1);
            textout_ex(ref, font, kinds[k].values, 0, 75 + 40 * k, 41 + k / 3, -1);
        }
        // The rules separate the three directions: 170 lies between the figures of k = 2 at 155
        // and the name of k = 3 at 180, and 290 between 275 and 300 in the same way.
        hline(ref, 0, 170, 200, 31);
        hline(ref, 0, 290, 200, 31);
        int wrong = 0, outside = 0;
        // The overlay must be at least 1000 by 1000 for this scan, because getpixel returns -1
        // beyond a bitmap and that would count as a change outside the sheet.
        for (int y = 0; y < 1000; y++)
            for (int x = 0; x < 1000; x++) {
                int got = getpixel(assets.OverlaySurface, x, y);
                // Inside the sheet the pixels must equal the reference, with colour 0 where there
                // is no text; outside it they must still be the marker. Row 0 counts as outside.
                if (x < 220 && y >= 1 && y <= 500)
                    wrong += got != getpixel(ref, x, y);
                else
                    outside += got != marker;
            }
        EXPECT_EQ(wrong, 0) << "language " << lang;
        EXPECT_EQ(outside, 0) << "language " << lang;
        if (wrong != 0)
            zwonkSaveBitmap(lang == EN ? "sheet-en" : "sheet-de", assets.OverlaySurface);
        destroy_bitmap(ref);
        destroy_bitmap(box);
    }
}

// The tally rows: a first row restarts the counts and rates, later rows set
// their own count; the rows are kept for every type.
TEST_F(GameMessages, TallyRowsAreKeptBetweenRenderings)
{
    // A step holds the arguments of one rendering and the full contents of both arrays expected
    // after it, so rows that should not change are checked too.
    struct Step { PanelType type; int value3, line; int counts[3]; int rates[3]; };
    const Step steps[] = {
        {PanelType::TileBonusTally, 4, 1, {4, 0, 0}, {10, 10, 5}},
        {PanelType::TileBonusTally, 3, 2, {4, 3, 0}, {10, 10, 5}},
        {PanelType::GameOver, 9, 0, {4, 3, 0}, {10, 10, 5}},
        {PanelType::ModeBanner, 2, 3, {4, 3, 2}, {10, 10, 5}},
        {PanelType::TileBonusTally, 1, 1, {1, 0, 0}, {10, 10, 5}},
        {PanelType::TileBonusTally, 6, 4, {1, 0, 0}, {10, 10, 5}},
    };
    drawPanelBox(220, 340, 0);
    // The rates start with wrong values, so the 10, 10 and 5 expected after the first step can
    // only come from that rendering.
    tallyRates[0] = tallyRates[1] = tallyRates[2] = 7;
    for (const Step &s : steps) {
        // The steps build on each other and must run in this order, with no reset in between.
        renderPanel(s.type, 0, 0, s.value3, s.line);
        for (int r = 0; r < 3; r++) {
            EXPECT_EQ(tallyCounts[r], s.counts[r]) << "line " << s.line << " row " << r + 1;
            EXPECT_EQ(tallyRates[r], s.rates[r]) << "line " << s.line << " row " << r + 1;
        }
    }
}

// Each rendering of the shutdown panel shows the countdown and advances it;
// the missions bonus and the main menu start it again.
TEST_F(GameMessages, ShutdownCountdownRunsAndRestarts)
{
    drawPanelBox(200, 200, 0);
    // Puts the countdown at its start, whatever earlier renderings made of it. The expected
    // sequence below depends on that.
    renderPanel(PanelType::MissionsBonus, 0);
    // The last part falls by 2 with each rendering; after 0 it returns to 10 and the part before
    // it drops by one, from 99 to 98. A one-digit number is padded with a space, so the text keeps
    // its width and does not jump when centred.
    const char *const shown[] = {"99:99:99:10", "99:99:99: 8", "99:99:99: 6", "99:99:99: 4",
                                 "99:99:99: 2", "99:99:99: 0", "99:99:98:10", "99:99:98: 8"};
    for (const char *text : shown) {
        // Holds only the countdown line: row 0 of this strip is compared with row 155 of the box,
        // and x 100 is the middle of a box 200 wide.
        BITMAP *line = create_bitmap_ex(8, 200, 10);
        clear_to_color(line, 0);
        textout_centre_ex(line, font, text, 100, 0, 14, -1);
        plainPanel = true;
        // The panel shows the current value and then advances it, so exactly one rendering belongs
        // to each expected text; an extra call here would put all later texts out of step.
        renderPanel(PanelType::EmergencyShutdown, 0);
        int wrong = 0;
        for (int y = 0; y < 10; y++)
            for (int x = 26; x < 174; x++)
                wrong += getpixel(assets.BackgroundSurface, Area + x, 155 + y) != getpixel(line, x, y);
        // Only columns 26 to 173 were compared, which leaves the frame out, as the strip has
        // nothing but colour 0 there.
        EXPECT_EQ(wrong, 0) << "expected " << text;
        destroy_bitmap(line);
    }
    // Both types are tried from a countdown that is under way, since a reset from the start value
    // would prove nothing.
    for (PanelType reset : {PanelType::MissionsBonus, PanelType::MainMenu}) {
        shutdownCountdown[2] = -40;
        shutdownCountdown[3] = 4;
        renderPanel(reset, 0);
        // Comparing whole vectors makes a failure print all four parts at once.
        EXPECT_EQ(std::vector<int>(shutdownCountdown, shutdownCountdown + 4), (std::vector<int>{99, 99, 99, 10}));
    }
}

// drawTextLines draws the run that starts at the given line, centred on
// each line's x, onto the chosen surface; a run length of 0 draws nothing.
TEST_F(GameMessages, TextLinesAreDrawnInRuns)
{
    const TextLine lines[5] = {
        {LineFont::Text, "first", 300, 20, -1, 2},
        {LineFont::Library, "second", 300, 60, 14, 0},
        {LineFont::Title, "third", 500, 100, -1, 0},
        {LineFont::Title, "alone", 200, 140, -1, 1},
        {LineFont::Text, "never", 200, 180, 12, 0},
    };
    struct Case { int first; TextSurface surface; std::vector<Line> expected; };
    // Starting at 0 must stop before "third", starting at 3 draws one line, and starting at 4 or 1
    // meets a length of 0. The target surface varies as well, so the choice of surface is checked
    // along with the run.
    const Case cases[] = {
        {0, TextSurface::Overlay, {{TEXT, "first", 300, 20, COLOUR_FONT_OWN},
        {LIB, "second", 300, 60, COLOUR_MESSAGE_NOTE}}},
        {3, TextSurface::Compose, {{TITLE, "alone", 200, 140, COLOUR_FONT_OWN}}},
        {4, TextSurface::Overlay, {}},
        {1, TextSurface::Background, {}},
    };
    for (const Case &c : cases) {
        BITMAP *target = c.surface == TextSurface::Compose   ? assets.ComposeBuffer
                         : c.surface == TextSurface::Overlay ? assets.OverlaySurface
                                                             : assets.BackgroundSurface;
        // All three surfaces are cleared, so text left by the previous case cannot be mistaken for
        // output of this one.
        for (BITMAP *b : {assets.ComposeBuffer, assets.OverlaySurface, assets.BackgroundSurface})
            clear_to_color(b, 0);
        BITMAP *ref = create_bitmap_ex(8, target->w, target->h);
        clear_to_color(ref, 0);
        // The expected lines are centred on their x, so "first" at 300 extends equally to both
        // sides. For an empty list the reference stays blank and the target must be blank too.
        for (const Line &l : c.expected)
            textout_centre_ex(ref, fontOf(l.font), l.text, l.x, l.y, l.colour, -1);
        drawTextLines(c.surface, c.first, lines);
        int wrong = 0;
        // A window of 700 by 300 is enough, as the lines are centred at x 500 or less and start at
        // y 180 or above.
        for (int y = 0; y < 300; y++)
            for (int x = 0; x < 700; x++)
                wrong += getpixel(target, x, y) != getpixel(ref, x, y);
        EXPECT_EQ(wrong, 0) << "run from line " << c.first;
        destroy_bitmap(ref);
    }
}

// The German letters are stored as punctuation that the data-file fonts draw
// as the letter: the glyph is the base letter's, with the dots above it.
TEST_F(GameMessages, FontsDrawTheGermanLetters)
{
    if (!zwonkRealData())
        GTEST_SKIP() << "needs the fonts of zwonk.dat";
    struct Sub { Font font; const char *stored; const char *base; };
    // The same character can mean different letters in different fonts: "(" is ä in the text font
    // but ö in the number font, and ä in the title font is "$". A German text therefore has to be
    // stored for the font it is drawn in.
    const Sub subs[] = {
        {TEXT, "%", "u"}, {TEXT, "(", "a"}, {TITLE, "%", "u"}, {TITLE, "$", "a"},
        {NUM, "(", "o"}, {NUM, ")", "a"}, {NUM, "*", "u"},
    };
    for (const Sub &s : subs) {
        FONT *f = fontOf(s.font);
        // The four extra columns leave room for a substitute glyph that is a little wider than its
        // base letter.
        const int w = text_length(f, s.base) + 4, h = text_height(f);
        BITMAP *letter = create_bitmap_ex(8, w, h);
        BITMAP *base = create_bitmap_ex(8, w, h);
        clear_to_color(letter, 0);
        clear_to_color(base, 0);
        // Both glyphs are drawn at the same origin on colour 0, so they can be compared pixel by
        // pixel and any other value counts as ink.
        textout_ex(letter, f, s.stored, 0, 0, -1, -1);
        textout_ex(base, f, s.base, 0, 0, -1, -1);
        // Where the base letter has ink, the substitute is the same; above
        // it the substitute has ink of its own (the dots).
        int baseTop = h, same = 0, inked = 0, dots = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (getpixel(base, x, y) != 0 && y < baseTop)
                    baseTop = y;
        // Needs baseTop, so it can only start once the first pass has found the topmost inked row
        // of the base letter.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int b = getpixel(base, x, y), l = getpixel(letter, x, y);
                // The first three rows of the base letter are left out, so the two glyphs may
                // differ near the top. Below that, only the presence of ink is compared, not its
                // colour.
                if (y >= baseTop + 3 && b != 0) {
                    inked++;
                    same += (l != 0);
                }
                // Ink above the top of the base letter can only belong to the dots.
                if (y < baseTop && l != 0)
                    dots++;
            }
        // Nine tenths of the base ink must be covered, rounded down: with 45 inked pixels, 40 are
        // enough.
        EXPECT_GE(same, inked * 9 / 10) << s.stored << " is not drawn as " << s.base << " with dots";
        // At least five pixels are required, so a stray dot or two does not pass for an umlaut.
        EXPECT_GT(dots, 4) << s.stored << " has nothing above its " << s.base;
        destroy_bitmap(letter);
        destroy_bitmap(base);
    }
}

}  // namespace

// Not a check: writes every panel on a play-field frame, for looking at them
// (run with --gtest_also_run_disabled_tests; the pictures land in the run
// folder's test-output).
#include "shell/compositor.h"
#include "shell/timers.h"

// Holds no expectations; it goes through the real openPanel and composeFrame instead of calling
// renderPanel on a bare box, so the pictures show the panel placed on the composed frame.
TEST_F(GameMessages, DISABLED_Pictures)
{
    // Here x and y are the panel's position on the frame, which the tests above have no use for,
    // as they look at the box on BackgroundSurface.
    struct Shot { const char *name; PanelType type; int value, value2, value3, line; int w, h, x, y; bool plain; GameMode mode; };
    const Shot shots[] = {
        {"banner", PanelType::ModeBanner, 0, 0, 0, 0, 200, 200, 375, 420, false, GameMode::Mission},
        {"banner-zwonker", PanelType::ModeBanner, 0, 0, 0, 0, 200, 200, 375, 420, false, GameMode::Zwonker},
        {"tally", PanelType::TileBonusTally, 130, 60, 6, 1, 220, 340, 365, 150, true, GameMode::Mission},
        {"failed-overload", PanelType::FailedBinOverload, 0, 0, 0, 0, 220, 125, 365, 250, false, GameMode::Mission},
        {"game-over", PanelType::GameOver, 0, 0, 0, 0, 220, 125, 365, 250, false, GameMode::Mission},
        {"pause", PanelType::GamePaused, 0, 0, 0, 0, 210, 280, 370, 200, false, GameMode::Mission},
        {"press-a-key", PanelType::PressAKey, 0, 0, 0, 0, 200, 200, 375, 420, false, GameMode::Mission},
        {"shutdown", PanelType::EmergencyShutdown, 0, 0, 0, 0, 200, 200, 375, 420, false, GameMode::Mission},
        {"scoring-line", PanelType::ScoringLine, 8, 0, 0, 0, 390, 130, 280, 260, false, GameMode::Mission},
        {"credits", PanelType::CreditPlate, 0, 0, 0, 0, 350, 370, 300, 140, true, GameMode::Mission},
        {"all-done", PanelType::AllMissionsDone, 0, 0, 0, 0, 400, 330, 280, 150, false, GameMode::Mission},
    };
    for (Lang lang : {EN, DE}) {
        for (const Shot &s : shots) {
            // The reset comes first in each round, because the settings and game figures of this
            // picture are filled in after it.
            zwonkTestResetState();
            settings.language = lang;
            settings.show_stats = 1;
            gameMode = s.mode;
            // Mission 10 makes the mission banner appear in its bonus form.
            game.missionNumber = 10;
            game.missionTiles = 60;
            game.missionColours = 4;
            // Draws the sheet into the overlay before the frame is composed, and after the
            // language is set, since its names depend on it.
            renderPanel(PanelType::ScoringLine, SCORING_SHEET);
            helpVisible = s.type == PanelType::GamePaused;
            // Has to be set before openPanel for the tally and the credit plate to be rendered
            // with a plain interior.
            plainPanel = s.plain;
            openPanel(s.w, s.h, s.x, s.y, s.type, s.value);
            // openPanel is passed only the first value. The tally also needs its second total, the
            // count and the row number, so it is rendered once more with all of them before the
            // frame is composed.
            if (s.type == PanelType::TileBonusTally)
                renderPanel(s.type, s.value, s.value2, s.value3, s.line);
            // Marks a frame as due with the timer at zero, so that composeFrame has one to compose
            // without the game's timing running.
            frameDue = true;
            frameTimer = 0;
            composeFrame(FrameKind::GameWithPanel);
            BITMAP *shot = create_bitmap_ex(8, 1024, 768);
            // The picture is the 1024 by 768 part of the compose buffer that starts 50 pixels in
            // from the left and top.
            blit(assets.ComposeBuffer, shot, 50, 50, 0, 0, 1024, 768);
            std::string name = std::string(s.name) + (lang == EN ? "-en" : "-de");
            zwonkSaveBitmap(name.c_str(), shot);
            destroy_bitmap(shot);
            plainPanel = false;
        }
    }
}
