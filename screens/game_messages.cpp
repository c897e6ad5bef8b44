// The game-message panels: the tally, the mode banner, success and failure,
// game over, the hints of the waiting sequence, the pause, the scoring line
// and sheet, the credit plate and the final congratulation. Every table holds
// its English entries first, then the German ones in the same order.
#include <allegro.h>
#include <cstdio>

#include "flow/settings.h"
#include "rules/game_state.h"
#include "rules/zwonks.h"
#include "screens/panel_text.h"
#include "shell/assets.h"
#include "shell/frame_layers.h"
#include "shell/palette.h"

namespace {

// ------------------------------------------------------------- the texts ---

// A three-line message: line i at top + 30 i, all in one colour.
struct MessageRecord {
    // Both numbers must fit an int8_t, -128 to 127. A larger constant does not compile inside the
    // table's braces, so a palette index of 128 or more needs a wider field first.
    int8_t top;
    int8_t colour;
    // A message of two lines keeps "" as its third text rather than leaving it out, because
    // drawMessage draws three lines without testing for null.
    const char *text[3];
};

// The length of one language's half, and so the distance from an English entry to its German one.
// Raising it without adding an entry to both halves shifts the German messages and leaves null
// texts at the end of the table.
enum { MESSAGE_COUNT = 13 };

// The position within a half is the message number less one, and MessagePanels and the MESSAGE_
// constants refer to it. An insertion in the middle renumbers what follows. The German words write
// a-umlaut as ( and u-umlaut as %, as in "Pl(tze" and "dr%cke".
const MessageRecord MessageTable[2 * MESSAGE_COUNT] = {
    {35, COLOUR_FONT_OWN, {"mission terminated", "successful", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"mission failed", "tiles miss error", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"mission failed", "no more tiles error", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"mission failed", "bin overload error", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"G A M E", "O V E R", ""}},
    {70, COLOUR_FONT_OWN, {"Let's", "GO", ""}},
    {70, COLOUR_FONT_OWN, {"what are you", "waiting for?", ""}},
    {70, COLOUR_FONT_OWN, {"press a key to", "start the mission", ""}},
    {50, COLOUR_FONT_OWN, {"mission control", "to player...", "are you there?"}},
    {50, COLOUR_FONT_OWN, {"anybody", "there", "?"}},
    {70, COLOUR_FONT_OWN, {"H E L L O", " ! ? ! ? ! ? ", ""}},
    {35, COLOUR_FONT_OWN, {"mission", "finished", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"you are", "bankrupt!", ""}},

    {35, COLOUR_FONT_OWN, {"Mission erfolgreich", "beendet", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"Mission gescheitert", "zu viele gefallen", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"Mission gescheitert", "keine Quader mehr!", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"Mission gescheitert", "Kasten %berladen!", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"S P I E L", "B E E N D E T", ""}},
    {50, COLOUR_FONT_OWN, {"Auf die", "Pl(tze, ...", "fertig ..."}},
    {70, COLOUR_FONT_OWN, {"Auf was", "wartest Du?", ""}},
    {50, COLOUR_FONT_OWN, {"dr%cke eine Taste", "um die Mission", "zu starten"}},
    {50, COLOUR_FONT_OWN, {"Missionsleitung", "an Spieler...", "bist Du da?"}},
    {50, COLOUR_FONT_OWN, {"ist irgend", "jemand da", "?"}},
    {70, COLOUR_FONT_OWN, {"H A L L O", " ! ? ! ? ! ? ", ""}},
    {35, COLOUR_FONT_OWN, {"Mission", "beendet", ""}},
    {35, COLOUR_MESSAGE_FAILURE, {"Du bist", "bankrott!", ""}},
};

// The panel types that show nothing but a message, with its number (1-13).
struct MessagePanel {
    PanelType type;
    int message;
};
// Searched by drawGameMessage once its switch has found no case. Messages 1 and 12 are absent
// because PanelType::MissionAccomplished chooses between them by the game state.
const MessagePanel MessagePanels[] = {
    {PanelType::FailedTilesMissed, 2}, {PanelType::FailedNoMoreTiles, 3}, {PanelType::FailedBinOverload, 4},
    {PanelType::GameOver, 5},          {PanelType::LetsGo, 6},            {PanelType::WaitingForYou, 7},
    {PanelType::PressAKey, 8},         {PanelType::MissionControl, 9},    {PanelType::AnybodyThere, 10},
    {PanelType::Hello, 11},            {PanelType::Bankrupt, 13},
};
enum { MESSAGE_SUCCESS = 1, MESSAGE_BONUS_FINISHED = 12 };

// Captions of the tally and the mode banner.
enum Caption {
    // The first three captions must stay together and in this order: drawTileBonusTally reaches
    // them as CAP_TILES_LEFT + r - 1, in step with tallyCounts and tallyRates.
    CAP_TILES_LEFT,
    CAP_TILES_ON_PADDLE,
    CAP_TILES_IN_BIN,
    CAP_MISSIONS_BONUS,
    CAP_TILE_BONUS,
    CAP_GET_READY,
    CAP_BONUS_MISSION,   // a format: the mission number
    CAP_MISSION,         // a format: the mission number
    CAP_TILES,
    CAP_COLOURS,
    CAPTION_COUNT
};
// Only the two mission entries may be passed to snprintf as a format. In others % is an umlaut,
// and "Quader %brig" would be read as holding a conversion.
const char *const Captions[2 * CAPTION_COUNT] = {
    "tiles left", "tiles on paddle", "tiles in bin", "missions bonus", "tile bonus",
    "get ready for", "bonus mission %d", "mission %d", "number of tiles", "number of colours",

    "Quader %brig", "Quader auf Tr(ger", "Quader im Kasten", "Missionsbonus", "Teilebonus",
    "auf geht's zu", "Bonusmission %d", "Mission %d", "Anzahl an Quadern", "Anzahl an Farben",
};
// By language. Only the labels move, 5 pixels to the left in German; the sums below them start at
// 40 in both languages.
const int TallyLabelX[2] = {40, 35};

// Names of the nine zwonk kinds, in the order of the scoring table.
enum { KIND_COUNT = 9 };
// Three widths or heights to a direction, directions in the order horizontal, vertical, diagonal.
// drawScoringSheet relies on these groups of three for its colours and its two rules.
const char *const ZwonkKindNames[2 * KIND_COUNT] = {
    "horizontal zwonk - 3 width", "horizontal zwonk - 4 width", "horizontal zwonk - 5 width",
    "vertical zwonk - 3 high",    "vertical zwonk - 4 high",    "vertical zwonk - 5 high",
    "diagonal zwonk - 3 width",   "diagonal zwonk - 4 width",   "diagonal zwonk - 5 width",

    "horizontal Zwonk - 3 lang",  "horizontal Zwonk - 4 lang",  "horizontal Zwonk - 5 lang",
    "vertikal Zwonk - 3 hoch",    "vertikal Zwonk - 4 hoch",    "vertikal Zwonk - 5 hoch",
    "diagonal Zwonk - 3 lang",    "diagonal Zwonk - 4 lang",    "diagonal Zwonk - 5 lang",
};
// Both languages take the same three numbers in the same order: points, zwonker, weight. The last
// one is what the line calls zwonks.
const char *const ScoringLineFormat[2] = {"score: %d  zwonker: %d  zwonks: %d",
                                          "Punkte: %d  Zwonker: %d  Zwonks: %d"};
const char *const ScoringTitle[2] = {"scoring", "Punktwerte"};

// Runs of lines, centred on the box each panel is shown in.
constexpr int16_t BannerCentre = boxCentreOnSurface(200);
constexpr int16_t PauseCentre = boxCentreOnSurface(210);
// showCreditPlate in screens/main_menu.cpp renders the plate into the menu's box without opening
// another, so this 350 has to agree with MENU_W there.
constexpr int16_t CreditCentre = boxCentreOnSurface(350);
constexpr int16_t CongratulationCentre = boxCentreOnSurface(400);

// The last number in the first entry of a run is its count of lines, and the following entries
// hold 0. The caller passes only the index where the run starts, so a line added here needs the
// count, the array size and the caller's step of 5 changed together.
const TextLine ZwonkerBanner[10] = {
    {LineFont::Text, "get ready for", BannerCentre, 30, COLOUR_FONT_OWN, 5},
    {LineFont::Text, "zwonker mode!", BannerCentre, 60, COLOUR_FONT_OWN, 0},
    {LineFont::Text, "zwonker", BannerCentre, 90, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "rule", BannerCentre, 115, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "the galaxy!", BannerCentre, 140, COLOUR_MESSAGE_NOTE, 0},

    {LineFont::Text, "auf geht's zum", BannerCentre, 30, COLOUR_FONT_OWN, 5},
    {LineFont::Text, "Zwonker Modus!", BannerCentre, 60, COLOUR_FONT_OWN, 0},
    {LineFont::Text, "Zwonker", BannerCentre, 90, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "regieren", BannerCentre, 115, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "die Galaxis!", BannerCentre, 140, COLOUR_MESSAGE_NOTE, 0},
};

const TextLine ManiacBanner[10] = {
    {LineFont::Text, "get ready for", BannerCentre, 30, COLOUR_FONT_OWN, 5},
    {LineFont::Text, "maniac mode!", BannerCentre, 60, COLOUR_FONT_OWN, 0},
    {LineFont::Text, "The 'P'-key will", BannerCentre, 90, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "be your only", BannerCentre, 115, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "friend!", BannerCentre, 140, COLOUR_MESSAGE_NOTE, 0},

    {LineFont::Text, "auf geht's zum", BannerCentre, 30, COLOUR_FONT_OWN, 5},
    {LineFont::Text, "maniac Modus!", BannerCentre, 60, COLOUR_FONT_OWN, 0},
    {LineFont::Text, "Die 'P'-Taste ist", BannerCentre, 90, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "Dein einziger", BannerCentre, 115, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "Freund!", BannerCentre, 140, COLOUR_MESSAGE_NOTE, 0},
};

// The German text needs only three lines. Its empty third entry keeps both runs at four, so that 4
// * languageRow() finds the start of either.
const TextLine ShutdownRun[8] = {
    {LineFont::Text, "Emergency", BannerCentre, 30, COLOUR_MESSAGE_FAILURE, 4},
    {LineFont::Text, "shutdown", BannerCentre, 55, COLOUR_MESSAGE_FAILURE, 0},
    {LineFont::Text, "initialisized", BannerCentre, 80, COLOUR_MESSAGE_FAILURE, 0},
    {LineFont::Text, "Countdown runs:", BannerCentre, 125, COLOUR_MESSAGE_FAILURE, 0},

    {LineFont::Text, "Notabschaltung", BannerCentre, 50, COLOUR_MESSAGE_FAILURE, 4},
    {LineFont::Text, "gestartet", BannerCentre, 75, COLOUR_MESSAGE_FAILURE, 0},
    {LineFont::Text, "", BannerCentre, 80, COLOUR_MESSAGE_FAILURE, 0},
    {LineFont::Text, "Countdown l(uft:", BannerCentre, 125, COLOUR_MESSAGE_FAILURE, 0},
};

// Six lines to a language, which is the step drawGameMessage uses. The hint about the cursor keys
// is set in the Library font, where its parentheses are meant as such.
const TextLine PauseRun[12] = {
    {LineFont::Text, "game paused", PauseCentre, 35, COLOUR_MESSAGE_NOTE, 6},
    {LineFont::Library, "(use cursor keys)", PauseCentre, 75, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "-> resume play", PauseCentre, 95, COLOUR_MESSAGE_CHOICE, 0},
    {LineFont::Text, "<- setting options", PauseCentre, 135, COLOUR_MESSAGE_CHOICE, 0},
    {LineFont::Text, "ESC", PauseCentre, 195, COLOUR_MESSAGE_ALERT, 0},
    {LineFont::Text, "- abort mission -", PauseCentre, 220, COLOUR_MESSAGE_ALERT, 0},

    {LineFont::Text, "Spiel angehalten", PauseCentre, 35, COLOUR_MESSAGE_NOTE, 6},
    {LineFont::Library, "(nutze Pfeiltasten)", PauseCentre, 75, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "-> weiterspielen", PauseCentre, 95, COLOUR_MESSAGE_CHOICE, 0},
    {LineFont::Text, "<- Einstellungen", PauseCentre, 135, COLOUR_MESSAGE_CHOICE, 0},
    {LineFont::Text, "ESC", PauseCentre, 195, COLOUR_MESSAGE_ALERT, 0},
    {LineFont::Text, "-Mission abbrechen-", PauseCentre, 220, COLOUR_MESSAGE_ALERT, 0},
};

// One run for both languages.
const TextLine CreditRun[6] = {
    {LineFont::Title, "ZWONK", CreditCentre, 45, COLOUR_FONT_OWN, 6},
    {LineFont::Text, "programmed by", CreditCentre, 110, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "Ottilie Brennwasser", CreditCentre, 145, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "with the", CreditCentre, 200, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "Allegro Game Library", CreditCentre, 255, COLOUR_MESSAGE_NOTE, 0},
    {LineFont::Text, "more tiles at zwonk.example.org", CreditCentre, 305, COLOUR_MESSAGE_SIGN_OFF, 0},
};

// Three English lines, four German ones.
const TextLine CongratulationRun[7] = {
    {LineFont::Title, "Gratulations!", CongratulationCentre, 80, COLOUR_FONT_OWN, 3},
    {LineFont::Title, "You have done", CongratulationCentre, 130, COLOUR_FONT_OWN, 0},
    {LineFont::Title, "all missions!", CongratulationCentre, 180, COLOUR_FONT_OWN, 0},

    {LineFont::Title, "Gratulation!", CongratulationCentre, 50, COLOUR_FONT_OWN, 4},
    {LineFont::Title, "Du hast alle", CongratulationCentre, 100, COLOUR_FONT_OWN, 0},
    {LineFont::Title, "Missionen", CongratulationCentre, 150, COLOUR_FONT_OWN, 0},
    {LineFont::Title, "gemeistert!", CongratulationCentre, 200, COLOUR_FONT_OWN, 0},
};
// The runs differ in length, so the start cannot be a fixed step times the language as with the
// other tables. A fourth English line would move the German start to 4.
const int CongratulationFirst[2] = {0, 3};

// Fields are padded to two places with spaces, not zeros: a 5 appears as " 5".
const char *const CountdownFormat = "%2d:%2d:%2d:%2d";
const char *const TallyRowFormat = "%d x %d = %d";
const char *const SheetValuesFormat = "SC: %d  ZWR: %d  ZW: %d";

// ------------------------------------------------------------- drawing ---

const char *caption(int entry)
{
    // German is row 1, so CAP_MISSION, which is 7, gives 10 + 7 = 17, "Mission %d". languageRow()
    // has to be 0 or 1 for this and the other tables.
    return Captions[CAPTION_COUNT * languageRow() + entry];
}

void drawNumberCentre(LineFont which, int number, int y, int colour)
{
    // Enough for any 32-bit int: at most eleven characters, as in -2147483648, and the terminator.
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    boxTextCentre(which, text, y, colour);
}

// n counts from 1 to MESSAGE_COUNT and is not checked; 0 would read the entry before the wanted
// half.
void drawMessage(int n)
{
    // For n = 5 in German the index is 13 + 5 - 1 = 17, "S P I E L", "B E E N D E T".
    const MessageRecord &m = MessageTable[MESSAGE_COUNT * languageRow() + n - 1];
    // The sum is worked out as int, so a top of 70 gives 70, 100 and 130 although 130 would not
    // fit the int8_t it starts from.
    for (int i = 0; i < 3; i++)
        boxTextCentre(LineFont::Text, m.text[i], m.top + 30 * i, m.colour);
}

// Serves both as a panel of its own and as the head of the tally, which continues at 105. Moving
// these lines down affects both.
void drawMissionsBonus(int bonus)
{
    boxTextCentre(LineFont::Text, caption(CAP_MISSIONS_BONUS), 30, COLOUR_FONT_OWN);
    drawNumberCentre(LineFont::Title, bonus, 50, COLOUR_FONT_OWN);
}

// The two bonuses come from the caller, but the counts and rates are read from the shared tally
// arrays at each drawing, so rendering the panel again shows their present state. line is the row
// to highlight, 1 to 3; another value such as 0 highlights none.
void drawTileBonusTally(int missionsBonus, int tileBonus, int line)
{
    drawMissionsBonus(missionsBonus);
    boxTextCentre(LineFont::Text, caption(CAP_TILE_BONUS), 105, COLOUR_FONT_OWN);
    const int labelX = TallyLabelX[languageRow()];
    for (int r = 1; r <= 3; r++) {
        // Labels stand at 135, 175 and 215 with their sums 20 below, which ends the rows at 235,
        // above the tile bonus at 260.
        const int y = 135 + 40 * (r - 1);
        boxText(LineFont::Text, caption(CAP_TILES_LEFT + r - 1), labelX, y, COLOUR_MESSAGE_NOTE);
        char text[48];
        // The casts match the %d conversions, since snprintf cannot check the types of its
        // arguments. Three full-length ints and the fixed characters take 39 places, so 48 is
        // enough.
        snprintf(text, sizeof text, TallyRowFormat, (int)tallyCounts[r - 1], (int)tallyRates[r - 1],
                 (int)(tallyCounts[r - 1] * tallyRates[r - 1]));
        boxText(LineFont::Text, text, 40, y + 20, r == line ? COLOUR_MESSAGE_ALERT : COLOUR_MESSAGE_CHOICE);
    }
    drawNumberCentre(LineFont::Title, tileBonus, 260, COLOUR_FONT_OWN);
}

// The two special modes have fixed runs, while a mission's banner is put together from the game
// state. In a mode other than these three nothing is drawn, though drawGameMessage still reports
// the panel as handled.
void drawModeBanner()
{
    const int L = languageRow();
    if (gameMode == GameMode::Zwonker) {
        drawTextLines(TextSurface::Background, 5 * L, ZwonkerBanner);
    } else if (gameMode == GameMode::Maniac) {
        drawTextLines(TextSurface::Background, 5 * L, ManiacBanner);
    } else if (gameMode == GameMode::Mission) {
        boxTextCentre(LineFont::Text, caption(CAP_GET_READY), 30, COLOUR_FONT_OWN);
        // Chooses both the format and the colour of the mission's line, so a bonus mission stands
        // out in the alert colour.
        const bool bonus = isBonusMission(game.missionNumber);
        char text[48];
        // caption() returns a format here, which is allowed for these two entries alone; both
        // expect exactly one int.
        snprintf(text, sizeof text, caption(bonus ? CAP_BONUS_MISSION : CAP_MISSION), (int)game.missionNumber);
        boxTextCentre(LineFont::Text, text, 60, bonus ? COLOUR_MESSAGE_ALERT : COLOUR_FONT_OWN);
        boxTextCentre(LineFont::Library, caption(CAP_TILES), 100, COLOUR_MESSAGE_NOTE);
        drawNumberCentre(LineFont::Library, game.missionTiles, 120, COLOUR_MESSAGE_NOTE);
        boxTextCentre(LineFont::Library, caption(CAP_COLOURS), 140, COLOUR_MESSAGE_NOTE);
        drawNumberCentre(LineFont::Library, game.missionColours, 160, COLOUR_MESSAGE_NOTE);
    }
}

// Drawing also moves the countdown on, so its speed follows the number of renderings. An
// additional rendering for some other reason would make it run faster.
void drawEmergencyShutdown()
{
    drawTextLines(TextSurface::Background, 4 * languageRow(), ShutdownRun);
    char text[48];
    // Four ints of up to eleven characters, three colons and the terminator come to exactly 48, so
    // a longer format needs a larger buffer.
    snprintf(text, sizeof text, CountdownFormat, (int)shutdownCountdown[0], (int)shutdownCountdown[1],
             (int)shutdownCountdown[2], (int)shutdownCountdown[3]);
    boxTextCentre(LineFont::Library, text, 155, COLOUR_MESSAGE_NOTE);
    // Done after the text is made, so the present rendering still shows the old value.
    shutdownCountdown[3] -= 2;
    // After 2 and 0 the field reaches -2, is set back to 10, and one is taken from the field to
    // its left. The next rendering shows 10.
    if (shutdownCountdown[3] < 0) {
        shutdownCountdown[3] = 10;
        shutdownCountdown[2]--;
    }
}

void drawScoringLine(int kind)
{
    // kind comes straight from the panel's value, so it is checked before it indexes two tables.
    // Outside 0 to 8 the panel stays without text.
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    const int L = languageRow();
    // Rows of ZwonkKinds for the nine kinds start at 1 while the names start at 0: kind 0 takes
    // row 1 and the name at index 0.
    const ZwonkKindRow &row = ZwonkKinds[kind + 1];
    boxTextCentre(LineFont::Text, ZwonkKindNames[KIND_COUNT * L + kind], 35, COLOUR_FONT_OWN);
    char text[96];
    snprintf(text, sizeof text, ScoringLineFormat[L], (int)row.points, (int)row.zwonker, (int)row.weight);
    boxTextCentre(LineFont::Text, text, 70, COLOUR_MESSAGE_NOTE);
}

// The scoring sheet shown beside the play field, in OverlaySurface's own
// coordinates: name and values of each kind, one colour per direction.
void drawScoringSheet()
{
    BITMAP *overlay = assets.OverlaySurface;
    const int L = languageRow();
    const SurfaceRegion &sheet = ScoringSheetRegion;
    // rectfill includes its far corner, hence the - 1. The old sheet has to be wiped first because
    // the texts are drawn with background -1, which leaves the pixels between the letters as they
    // were.
    rectfill(overlay, sheet.x, sheet.y, sheet.x + sheet.w - 1, sheet.y + sheet.h - 1, COLOUR_TRANSPARENT);
    for (int k = 0; k < KIND_COUNT; k++) {
        const ZwonkKindRow &row = ZwonkKinds[k + 1];
        // Integer division gives 0 for kinds 0-2, 1 for 3-5 and 2 for 6-8, so COLOUR_SHEET_FIRST
        // must be followed by two more sheet colours in the palette.
        const int colour = COLOUR_SHEET_FIRST + k / 3;
        textout_ex(overlay, font, ZwonkKindNames[KIND_COUNT * L + k], 0, 60 + 40 * k, colour, -1);
        char text[64];
        snprintf(text, sizeof text, SheetValuesFormat, (int)row.points, (int)row.zwonker, (int)row.weight);
        textout_ex(overlay, font, text, 0, 75 + 40 * k, colour, -1);
    }
    // The rules separate the directions: the values of kind 2 stand at 155 and the name of kind 3
    // at 180, with 170 between them. Likewise 290 lies between 275 and 300. A change of the row
    // step of 40 has to move them too.
    hline(overlay, 0, 170, 200, COLOUR_SHEET_RULE);
    hline(overlay, 0, 290, 200, COLOUR_SHEET_RULE);
}

}  // namespace

// Draws the panel if its type belongs here and returns whether it did. What value and value2 mean
// depends on the type: the two bonuses for the tally, the kind or SCORING_SHEET for the scoring
// line. line matters to the tally only.
bool drawGameMessage(PanelType type, int value, int value2, int, int line)
{
    const int L = languageRow();
    switch (type) {
    case PanelType::TileBonusTally:
        drawTileBonusTally(value, value2, line);
        return true;
    case PanelType::MissionAccomplished:
        // One panel type, two texts: a finished bonus mission is reported as finished, an ordinary
        // one as successful. The flag must therefore be set before the panel is rendered.
        drawMessage(game.bonusMissionFinished ? MESSAGE_BONUS_FINISHED : MESSAGE_SUCCESS);
        return true;
    case PanelType::MissionsBonus:
        drawMissionsBonus(value);
        return true;
    case PanelType::ModeBanner:
        drawModeBanner();
        return true;
    case PanelType::EmergencyShutdown:
        drawEmergencyShutdown();
        return true;
    case PanelType::GamePaused:
        drawTextLines(TextSurface::Background, 6 * L, PauseRun);
        return true;
    case PanelType::ScoringTitle:
        boxTextCentre(LineFont::Title, ScoringTitle[L], 40, COLOUR_FONT_OWN);
        return true;
    case PanelType::ScoringLine:
        // Tested first because SCORING_SHEET is a request for the whole sheet and not a kind. The
        // sheet goes to the overlay, the single line into the panel's box.
        if (value == SCORING_SHEET)
            drawScoringSheet();
        else
            drawScoringLine(value);
        return true;
    case PanelType::CreditPlate:
        drawTextLines(TextSurface::Background, 0, CreditRun);
        return true;
    case PanelType::AllMissionsDone:
        drawTextLines(TextSurface::Background, CongratulationFirst[L], CongratulationRun);
        return true;
    default:
        break;
    }
    // The remaining types need nothing but a message number, so a new panel of that sort takes a
    // row in MessagePanels and no case above.
    for (const MessagePanel &m : MessagePanels) {
        if (m.type == type) {
            drawMessage(m.message);
            return true;
        }
    }
    // Reached with nothing drawn, so the caller can tell that the type is not one of these panels.
    return false;
}
