// The intro: a tile tumbling towards the viewer with its clicks, four pages
// of opening titles on a patterned band (skippable, except at the very first
// start), then the title screen with its pulsing prompt, the rolling mock
// credits and the backdrop's celebrations, until a key brings the farewell
// line and the fade to the main menu. The music started here plays on.
#include "shell/sequences.h"

#include <allegro.h>
#include <cstdlib>
#include <initializer_list>

#include "flow/settings.h"
#include "playfield/playfield.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/compositor.h"
#include "shell/platform.h"
#include "shell/sheet_regions.h"
#include "shell/timers.h"

// --- Opening titles: 16 lines a language, English first. Pages start at
// lines 0, 2, 7 and 13 of a language's half.
enum { TITLE_LINES = 16, TITLE_PAGES = 4 };
static const int TitlePageStart[TITLE_PAGES] = {0, 2, 7, 13};
// The German texts hold punctuation where a word has an umlaut, and the character depends on the
// font: ü is '*' in LineFont::Number and '%' in LineFont::Text. A line that changes its font needs
// this character changed too.
static const TextLine OpeningTitles[2 * TITLE_LINES] = {
    {LineFont::Title, "", 500, 120, -1, 2},
    {LineFont::Number, "p r e s e n t s", 500, 220, -1, 0},
    {LineFont::Number, "a game,", 500, 25, -1, 5},
    {LineFont::Number, "programmed by", 500, 75, -1, 0},
    {LineFont::Title, "J O R I N   V E L T", 500, 155, -1, 0},
    {LineFont::Number, "with the", 500, 235, -1, 0},
    {LineFont::Title, "A L L E G R O - L I B R A R Y", 500, 315, -1, 0},
    {LineFont::Number, "based upon the", 500, 25, -1, 6},
    {LineFont::Number, "arcade game", 500, 75, -1, 0},
    {LineFont::Title, "T U M B L O T R O N", 500, 155, -1, 0},
    {LineFont::Number, "by", 500, 235, -1, 0},
    {LineFont::Title, "G L I M M E R D E C K", 500, 315, -1, 0},
    {LineFont::Text, "'catch them before they tumble'", 500, 460, 14, 0},
    {LineFont::Number, "now,", 500, 80, -1, 3},
    {LineFont::Number, "it's time", 500, 155, -1, 0},
    {LineFont::Number, "for ...", 500, 230, -1, 0},

    {LineFont::Title, "", 500, 120, -1, 2},
    {LineFont::Number, "p r ) s e n t i e r t", 500, 220, -1, 0},
    {LineFont::Number, "ein Spiel,", 500, 25, -1, 5},
    {LineFont::Number, "programmiert von", 500, 75, -1, 0},
    {LineFont::Title, "J O R I N   V E L T", 500, 155, -1, 0},
    {LineFont::Number, "mit der", 500, 235, -1, 0},
    {LineFont::Title, "A L L E G R O - L I B R A R Y", 500, 315, -1, 0},
    {LineFont::Number, "basierend auf dem", 500, 25, -1, 6},
    {LineFont::Number, "Arcadespiel ", 500, 75, -1, 0},
    {LineFont::Title, "T U M B L O T R O N", 500, 155, -1, 0},
    {LineFont::Number, "von", 500, 235, -1, 0},
    {LineFont::Title, "G L I M M E R D E C K", 500, 315, -1, 0},
    {LineFont::Text, "'fang sie, bevor sie purzeln'", 500, 460, 14, 0},
    {LineFont::Number, "jetzt", 500, 80, -1, 3},
    {LineFont::Number, "ist die Zeit gekommen", 500, 155, -1, 0},
    {LineFont::Number, "f*r ...", 500, 230, -1, 0},
};

// --- The credits of the title screen: 37 lines a language, English first,
// in runs (credit pages 0-16). In a two-line run the first line is TextFont
// at y 420 and the second NumberFont at y 470. Every name is made up.
enum { CREDIT_LINES = 37, CREDIT_PAGES = 17 };
// Inserting a credit line moves every later start, raises CREDIT_LINES and has to be done in both
// languages. Page 12, the first with three lines, begins at 23 because one single line and eleven
// pairs come before it: 1 + 22.
static const int CreditPageStart[CREDIT_PAGES] = {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 26, 29, 32, 35};
// Expands to two initialisers, so each use counts as two lines towards CREDIT_LINES and the page
// starts.
#define CREDIT_PAIR(first, second)                                                                                   \
    {LineFont::Text, first, 550, 420, -1, 2}, { LineFont::Number, second, 550, 470, -1, 0 }
static const TextLine Credits[2 * CREDIT_LINES] = {
    {LineFont::Text, "and many others", 550, 450, -1, 1},
    CREDIT_PAIR("indroducing", "the white zwonk"),
    CREDIT_PAIR("special appearance by", "the iridescent zwonk"),
    CREDIT_PAIR("music", "Orbit of the Glass Moths"),
    CREDIT_PAIR("game code and graphics by", "Jorin Velt"),
    CREDIT_PAIR("catering", "A Sandwich for the Seventh Moon"),
    CREDIT_PAIR("location managers", "Captain Brisbo and Nurse Quennel"),
    CREDIT_PAIR("zwonker sponsored by", "TGB - The Galactic Bank"),
    CREDIT_PAIR("equipment sponsored by the", "Starhopper Saga Foundation"),
    CREDIT_PAIR("developed with the", "Allegro library and Tinkerbench"),
    CREDIT_PAIR("game testers", "Mirla, Osko, Tjalda and Brunwin"),
    CREDIT_PAIR("made in the year 2026", "by Jorin Velt"),
    {LineFont::Text, "look out for", 550, 420, -1, 3},
    {LineFont::Title, "KETTLEQUAKE", 550, 470, -1, 0},
    {LineFont::Text, "at moonpuddle.example.org", 550, 540, -1, 0},
    {LineFont::Text, "rumble surround and tilescope", 550, 420, -1, 3},
    {LineFont::Text, "are", 550, 470, -1, 0},
    {LineFont::Text, "not available", 550, 520, -1, 0},
    {LineFont::Text, "soon in your favorite", 550, 420, -1, 3},
    {LineFont::Text, "music store:", 550, 460, -1, 0},
    {LineFont::Number, "the original ZWONK sound", 550, 510, -1, 0},
    {LineFont::Number, "Now, enjoy", 550, 420, -1, 3},
    {LineFont::Title, "the game", 550, 480, -1, 0},
    {LineFont::Number, "and have fun!", 550, 540, -1, 0},
    {LineFont::Number, "a", 550, 420, -1, 2},
    {LineFont::Number, "Moonpuddle production", 550, 470, -1, 0},

    {LineFont::Text, "und viele andere", 550, 450, -1, 1},
    CREDIT_PAIR("mit von der Partie", "das wei#e Zwonk"),
    CREDIT_PAIR("Gaststar", "das schillernde Zwonk"),
    CREDIT_PAIR("Musik", "Der Orbit der Glasmotten"),
    CREDIT_PAIR("Programmcode und Grafiken", "Jorin Velt"),
    CREDIT_PAIR("Verpflegung", "Ein Butterbrot f*r den siebten Mond"),
    CREDIT_PAIR("Ort des Geschehens wurde ausgekundschaftet von", "Captain Brisbo und Nurse Quennel"),
    CREDIT_PAIR("Zwonker wurden spendiert von", "DGB - Die Galaktische Bank"),
    CREDIT_PAIR("Ausr%stung wurde spendiert von der", "Sternenh*pfer-Saga-Stiftung"),
    CREDIT_PAIR("entwickelt wurde das Spiel mit der", "Allegro-Library und Tinkerbench"),
    CREDIT_PAIR("Spieletester", "Mirla, Osko, Tjalda und Brunwin"),
    CREDIT_PAIR("made in the year 2026", "by Jorin Velt"),
    {LineFont::Text, "schau nach", 550, 420, -1, 3},
    {LineFont::Title, "KETTLEQUAKE", 550, 470, -1, 0},
    {LineFont::Text, "auf moonpuddle.example.org", 550, 540, -1, 0},
    {LineFont::Text, "Rumble Surround und Tilescope", 550, 420, -1, 3},
    {LineFont::Text, "sind", 550, 470, -1, 0},
    {LineFont::Text, "nicht verf%gbar", 550, 520, -1, 0},
    {LineFont::Text, "demn(chst in Deinem", 550, 420, -1, 3},
    {LineFont::Text, "Plattenladen:", 550, 460, -1, 0},
    {LineFont::Number, "der original ZWONK Sound", 550, 510, -1, 0},
    {LineFont::Number, "Nun, genie#'", 550, 420, -1, 3},
    {LineFont::Title, "das Spiel", 550, 480, -1, 0},
    {LineFont::Number, "und hab' Spa#!", 550, 540, -1, 0},
    {LineFont::Number, "eine", 550, 420, -1, 2},
    {LineFont::Number, "Moonpuddle Produktion", 550, 470, -1, 0},
};
#undef CREDIT_PAIR

// The farewell after the key on the title screen, one run a language.
enum { FAREWELL_LINES = 3 };
static const TextLine Farewell[2 * FAREWELL_LINES] = {
    {LineFont::Number, "see you", 500, 100, -1, 3},
    {LineFont::Title, "ZWONKER", 500, 200, -1, 0},
    {LineFont::Number, "on the far side of the ramp", 500, 300, -1, 0},
    {LineFont::Number, "wir sehen uns", 500, 100, -1, 3},
    {LineFont::Title, "ZWONKER", 500, 200, -1, 0},
    {LineFont::Number, "auf der anderen Seite der Rampe", 500, 300, -1, 0},
};

// The cast, credit lines 1 to 6 (line 0 is never shown), each language in
// its alphabetical order.
enum { CAST_LINES = 7 };
// The credit line is the column index. Because each row is sorted in its own language, a column is
// not a translation: column 3 is the orange zwonk in English and the yellow one in German.
static const char *const Cast[2][CAST_LINES] = {
    {"", "", "brown zwonk", "orange zwonk", "pink zwonk", "red zwonk", "yellow zwonk"},
    {"", "", "braunes Zwonk", "gelbes Zwonk", "orangenes Zwonk", "rosa Zwonk", "rotes Zwonk"},
};
static const char *const CastHeading[2] = {"starring in alphabetical order", "in den Hauptrollen"};

static const char *const SkipHint[2] = {"press a key to skip intro", "dr%cke eine Taste um Intro abzubrechen"};
static const int SkipHintColour[2] = {22, 21};
static const char *const TitlePrompt[2] = {"press a key to play or wait",
                                           "dr%cke eine Taste um zu spielen oder warte noch etwas"};
static const char *const Subtitle[2] = {"'There will be time for ZWONK'", "'Jetzt ist Zeit f%r ZWONK'"};
static const char *const Challenge[2] = {"are you ready to meet the challenge?",
                                         "Bist Du bereit, Dich der Herausforderung zu stellen?"};
static const char Title[] = "Z W O N K";
static const char TitleUnderline[] = "~~~~~~";
static const char Version[] = "Version " ZWONK_VERSION;

// The tumbling tile: a row of the tile's picture every 97 ms, growing from
// nothing at (520, 420) to 1600 pixels square over 4.65 s, a click every
// seven rows, the music from the second second on.
enum {
    // The loops run while the timer is <= these values, so each lasts one millisecond longer than
    // its constant. TUMBLE_FADE leaves 149 ms before the end, more than the 97 ms of a row,
    // because the fade is looked at once per row.
    TUMBLE_END = 4649, TUMBLE_FADE = 4500, ROW_TIME = 96,
    TUMBLE_STEPS = 40, TUMBLE_STEP_TIME = 465,   // s = 40 inputTimer / 465, 0 to 400
    TUMBLE_LAST_ROW = 6, CLICK_PAN = 155, CLICK_FREQUENCY = 2000,
    MUSIC_FROM_SIZE = 85,
    TILE_X = 520, TILE_Y = 420,
};
// The height grows by 4 per step and the top rises by 2, so the tile stays centred on y 420. The
// left edge moves by 1.9 instead of 2, which lets the centre drift right by a tenth of a pixel per
// step, about 40 pixels in all.
static const float TileDriftX = 1.9f;
static const int TileDriftY = 2, TileGrowth = 4;

// The opening titles: the band, the picture in its middle, each page 3.5 s.
enum {
    BAND_TOP = 200, BAND_BOTTOM = 600, SCREEN_RIGHT = 1024, PAGE_CLEAR_RIGHT = 1000,
    PICTURE_X = 450, PICTURE_Y = 260,
    SKIP_HINT_X = 50, SKIP_HINT_Y = 50,
    TAGLINE_TOP = 650, TAGLINE_BOTTOM = 750,
    PAGE_LAYER_W = 1000, PAGE_LAYER_H = 500,
    PAGE_TIME = 3499, PAGE_FADE = 1450,
    BAND_PATTERN = OBJ_PATTERN_FIRST + 1,
};

// The title screen.
enum {
    // The title layer is copied from (150, 50) to (200, 200), so whatever is drawn on the overlay
    // appears 50 pixels further right and 150 lower on the frame: the subtitle at y 530 shows at
    // 680. The credits go straight onto the frame, hence their x of 550 under a title centred at
    // 500.
    TITLE_X = 500, TITLE_Y = 50, UNDERLINE_Y = 200, SUBTITLE_Y = 530, VERSION_Y = 190,
    COLOUR_SUBTITLE = 14,
    PROMPT_X = 50, PROMPT_Y = 80, COLOUR_PROMPT = 22,
    TITLE_LAYER_X = 150, TITLE_LAYER_Y = 50, TITLE_LAYER_W = 600, TITLE_LAYER_H = 520,
    TITLE_AT_X = 200, TITLE_AT_Y = 200,
    CHALLENGE_FROM = 7000, CHALLENGE_LEFT = 350, CHALLENGE_RIGHT = 650, CHALLENGE_BOTTOM = 550,
    CREDIT_STEP = 3000, FIRST_ATTRACT = 5000, ATTRACT_MOST = 10000, ATTRACT_LEAST = 3000,
    CAST_X = 550, CAST_HEADING_Y = 420, CAST_NAME_Y = 470,
    FAREWELL_TIME = 1199, FAREWELL_AT_X = 50, FAREWELL_AT_Y = 150, FAREWELL_W = 1000, FAREWELL_H = 600,
    SETTLE_WAIT = 100,
    FADE_SLOW = 1, FADE_INSTANT = 64,
};
// Credit lines: -1 nothing, 1-6 the cast, 7-23 credit pages 0-16.
enum { CREDIT_NONE = -1, CREDIT_CAST_FIRST = 1, CREDIT_CAST_LAST = 6, CREDIT_PAGE_FIRST = 7, CREDIT_LAST = 23 };
// The pulse is a palette index, moved by PulseStep per millisecond. It first reaches the upper
// limit after about 6.2 s; a full swing between the limits takes 70 / 0.008 = 8750 ms.
static const float PulseStart = 50.1f, PulseStep = 0.008f, PulseHigh = 100.0f, PulseLow = 30.0f;

// Composes a backdrop frame (or presents the last one). True when a fresh
// frame was composed: what the loop draws over the backdrop is then due
// again. Drawn once after each composition, it stays on the buffer until it
// is presented, as if drawn on every pass.
static bool composeBackdropFrame()
{
    // The flag has to be read before the call: a composition is recognised by frameDue being set
    // before composeFrame and clear after it.
    const bool due = frameDue;
    composeFrame(FrameKind::Backdrop);
    return due && !frameDue;
}

static void startMusic()
{
    playMidi(OBJ_MIDI_THEME, 1);
}

// Returns true when a key skipped the opening titles.
static bool introPages()
{
    // The tumble is drawn on ComposeBuffer between backdrop frames, while the title pages are
    // drawn directly on the screen bitmap and no frame is composed during them, so they stay until
    // they are painted over here.
    BITMAP *scr = platformScreen();
    stepTimer = 0;
    // Must come before createConfigIfMissing: asked afterwards, the very first start would look
    // like a later one and could be skipped.
    const bool canSkip = configFileExists();
    createConfigIfMissing();

    inputTimer = 0;
    int row = 1;
    bool musicOn = false;
    bool faded = false;
    while (inputTimer <= TUMBLE_END) {
        // The flag limits the fade to one call, as the condition stays true for the rest of the
        // loop.
        if (!faded && inputTimer > TUMBLE_FADE) {
            fadeOut(FADE_SLOW);
            faded = true;
        }
        // The key is only looked at here, not removed; introSequence empties the buffer before the
        // title screen. A skip within the first second comes before the music has begun, so it is
        // started here to play on behind the title.
        if (keyPressed() && canSkip) {
            if (!musicOn)
                startMusic();
            return true;
        }
        // s is fixed for a whole row, so the tile grows in jumps, one per picture row. At 930 ms s
        // is 40 * 930 / 465 = 80: the tile is 320 pixels square with its top at 420 - 160 = 260.
        const int s = TUMBLE_STEPS * inputTimer / TUMBLE_STEP_TIME;
        animTimer = 0;
        bool fresh = true;
        while (animTimer <= ROW_TIME) {
            // At s = 0 the tile would have no size, so nothing is drawn until it has started to
            // grow.
            if (fresh && s > 0)
                masked_stretch_blit(assets.TileSurface, assets.ComposeBuffer, 0, TileFrameSize * row, TileFrameSize,
                                    TileFrameSize, TILE_X - (int)(TileDriftX * s), TILE_Y - TileDriftY * s,
                                    TileGrowth * s, TileGrowth * s);
            fresh = composeBackdropFrame();
            platformIdle();
        }
        // The rows run from 0 to TUMBLE_LAST_ROW, but the first turn starts at row 1, so the first
        // click comes after six rows (about 0.6 s) and the later ones after seven.
        if (++row > TUMBLE_LAST_ROW) {
            playSample(OBJ_SAMPLE_RAMP_CLICK, volumeScale(settings.zwonk), CLICK_PAN, CLICK_FREQUENCY, 0);
            row = 0;
        }
        // s exceeds 85 from 1000 ms on, as 86 * 465 / 40 is just under 1000. The s tested is that
        // of the row just shown, so the music starts at the end of the first row begun after that
        // moment.
        if (!musicOn && s > MUSIC_FROM_SIZE) {
            startMusic();
            musicOn = true;
        }
    }

    const SheetRegion &picture = sheetRegion(SHEET_INTRO_PICTURE);
    // The tumble has ended in a fade-out, so the band and picture are put up while the screen is
    // dark; the fadeIn of the first page reveals them.
    clear_to_color(scr, COLOUR_TRANSPARENT);
    // The pattern mode stays in force after this fill: the refill at the end of each page relies
    // on it, and each way out of the page loop has to return to solid_mode.
    drawing_mode(DRAW_MODE_COPY_PATTERN, pattern(BAND_PATTERN), 0, 0);
    rectfill(scr, 0, BAND_TOP, SCREEN_RIGHT, BAND_BOTTOM, COLOUR_PATTERN_FILL);
    masked_blit(assets.SpriteSheet, scr, picture.x, picture.y, PICTURE_X, PICTURE_Y, picture.w, picture.h);
    const int lang = languageRow();
    for (int k = 0; k < TITLE_PAGES; k++) {
        faded = false;
        // The lines go to the overlay first, whose coordinates start at the top of the band: a
        // line at y 75 lands at 275 on the screen.
        drawTextLines(TextSurface::Overlay, TITLE_LINES * lang + TitlePageStart[k], OpeningTitles);
        if (canSkip)
            textout_ex(scr, assets.TextFont, SkipHint[lang], SKIP_HINT_X, SKIP_HINT_Y, SkipHintColour[lang], -1);
        if (k == TITLE_PAGES - 1) {
            // Below the band: the tagline of the page before goes.
            solid_mode();
            // The tagline at y 460 of page 2 lands at 200 + 460 = 660, below the band, where the
            // refill between pages does not reach. Solid mode comes first because a fill in
            // copy-pattern mode takes its pixels from the pattern and ignores the colour.
            rectfill(scr, 0, TAGLINE_TOP, SCREEN_RIGHT, TAGLINE_BOTTOM, COLOUR_TRANSPARENT);
        }
        masked_blit(assets.OverlaySurface, scr, 0, 0, 0, BAND_TOP, PAGE_LAYER_W, PAGE_LAYER_H);
        fadeIn(default_palette, FADE_SLOW);
        inputTimer = 0;
        // A page begins to fade out after 1.45 s, and the rest of its 3.5 s passes in the dark, so
        // the next page is drawn unseen.
        while (inputTimer <= PAGE_TIME) {
            if (!faded && inputTimer > PAGE_FADE) {
                fadeOut(FADE_SLOW);
                faded = true;
            }
            if (keyPressed() && canSkip) {
                solid_mode();
                return true;
            }
            platformIdle();
        }
        // Without this the masked copy of the next page would bring the old lines along. The
        // refill that follows also covers the part of the picture inside the band, so the picture
        // belongs to the first page.
        clear_to_color(assets.OverlaySurface, COLOUR_TRANSPARENT);
        // The band again for the next page (solid black after the last).
        rectfill(scr, 0, BAND_TOP, PAGE_CLEAR_RIGHT, BAND_BOTTOM, COLOUR_TRANSPARENT);
    }
    solid_mode();
    return false;
}

static void prepareTitle(int lang)
{
    BITMAP *overlay = assets.OverlaySurface;
    // A skip leaves the text of the interrupted page on the overlay, so it is wiped before the
    // title is drawn.
    clear_to_color(overlay, COLOUR_TRANSPARENT);
    textout_centre_ex(overlay, assets.TitleFont, Title, TITLE_X, TITLE_Y, COLOUR_FONT_OWN, -1);
    textout_centre_ex(overlay, assets.TitleFont, TitleUnderline, TITLE_X, UNDERLINE_Y, COLOUR_FONT_OWN, -1);
    textout_centre_ex(overlay, assets.TextFont, Subtitle[lang], TITLE_X, SUBTITLE_Y, COLOUR_SUBTITLE, -1);
}

// The cast (credit lines 1-6) or a credit page (lines 7-23) on the frame.
static void drawCredit(BITMAP *frame, int creditLine, int lang)
{
    // Values outside both ranges, such as CREDIT_NONE, draw nothing, which gives the roll its
    // empty step.
    if (creditLine >= CREDIT_CAST_FIRST && creditLine <= CREDIT_CAST_LAST) {
        textout_centre_ex(frame, assets.TextFont, CastHeading[lang], CAST_X, CAST_HEADING_Y, COLOUR_FONT_OWN, -1);
        textout_centre_ex(frame, assets.NumberFont, Cast[lang][creditLine], CAST_X, CAST_NAME_Y, COLOUR_FONT_OWN, -1);
    } else if (creditLine >= CREDIT_PAGE_FIRST && creditLine <= CREDIT_LAST) {
        drawTextLines(TextSurface::Compose, CREDIT_LINES * lang + CreditPageStart[creditLine - CREDIT_PAGE_FIRST],
                      Credits);
    }
}

// The title screen until a key; the key stays in the buffer.
static void titleScreen(int lang)
{
    BITMAP *frame = assets.ComposeBuffer;
    BITMAP *overlay = assets.OverlaySurface;
    int creditLine = CREDIT_NONE;
    animTimer = 0;
    panelTimer = 0;
    float pulse = PulseStart;
    int pulseDir = 1;
    int pulseAt = 0;   // animTimer of the last pulse step
    int attractPeriod = FIRST_ATTRACT;
    bool fresh = true;
    while (!keyPressed()) {
        // All of this has to be drawn anew on each composed frame. The overlay keeps its content
        // between frames, so changes to it below show from the next fresh frame on.
        if (fresh) {
            textout_ex(frame, assets.TextFont, TitlePrompt[lang], PROMPT_X, PROMPT_Y, COLOUR_PROMPT, -1);
            masked_blit(overlay, frame, TITLE_LAYER_X, TITLE_LAYER_Y, TITLE_AT_X, TITLE_AT_Y, TITLE_LAYER_W,
                        TITLE_LAYER_H);
            drawCredit(frame, creditLine, lang);
        }
        fresh = composeBackdropFrame();
        // One step of the pulse per millisecond, however often this loop
        // runs (the idle call sleeps between passes).
        int now = animTimer;
        // Should animTimer have been set back in the meantime, the pulse goes on from the new time
        // instead of standing still until the old one is reached again.
        if (pulseAt > now)
            pulseAt = now;
        for (; pulseAt < now; pulseAt++) {
            pulse += pulseDir * PulseStep;
            // The value may pass a limit by less than one step; the next step, already reversed,
            // brings it back inside, so the direction does not flip twice in a row.
            if (pulse > PulseHigh || pulse < PulseLow)
                pulseDir = -pulseDir;
        }
        if (animTimer > CHALLENGE_FROM) {
            // From seven seconds on the challenge takes the subtitle's place. It is redrawn on
            // each pass since the pulse is its colour; at 7000 ms the pulse has turned at 100 and
            // is back at about 94.
            rectfill(overlay, CHALLENGE_LEFT, SUBTITLE_Y, CHALLENGE_RIGHT, CHALLENGE_BOTTOM, COLOUR_TRANSPARENT);
            textout_centre_ex(overlay, assets.TextFont, Challenge[lang], TITLE_X, SUBTITLE_Y, (int)pulse, -1);
        }
        if (panelTimer > CREDIT_STEP) {
            // The version appears with the first credit step; later steps redraw it in the same
            // place.
            textout_centre_ex(overlay, assets.TextFont, Version, TITLE_X, VERSION_Y, COLOUR_SUBTITLE, -1);
            creditLine++;
            if (creditLine == CREDIT_LAST)
                creditLine = CREDIT_NONE;
            if (creditLine == CREDIT_LAST + 1)
                creditLine = CREDIT_CAST_FIRST;
            panelTimer = 0;
        }
        // Has to follow the wrap tests above: 23 set before them would be turned into CREDIT_NONE
        // at once.
        if (creditLine == 0)
            creditLine = CREDIT_LAST;
        if (inputTimer > attractPeriod) {
            // Styles count from 1, hence the + 1. The next wait is 3000 to 12999 ms: ATTRACT_MOST
            // is the width of the random range, not the longest wait.
            celebrateBackdrop(rand() % CELEBRATION_STYLES + 1);
            attractPeriod = rand() % ATTRACT_MOST + ATTRACT_LEAST;
            inputTimer = 0;
        }
        platformIdle();
    }
}

void introSequence()
{
    const bool skipped = introPages();
    const int lang = languageRow();
    solid_mode();
    waitMs(SETTLE_WAIT, FrameKind::Backdrop);
    fadeIn(default_palette, skipped ? FADE_INSTANT : FADE_SLOW);
    prepareTitle(lang);
    waitMs(SETTLE_WAIT, FrameKind::Backdrop);
    // titleScreen returns as soon as a key is waiting, so the key that skipped the intro, or one
    // pressed during the titles, would otherwise close it immediately.
    clearKeyBuffer();

    titleScreen(lang);

    // The title is still on the overlay and would show through around the farewell.
    clear_to_color(assets.OverlaySurface, COLOUR_TRANSPARENT);
    drawTextLines(TextSurface::Overlay, FAREWELL_LINES * lang, Farewell);
    animTimer = 0;
    bool fresh = true;
    while (animTimer <= FAREWELL_TIME) {
        if (fresh)
            masked_blit(assets.OverlaySurface, assets.ComposeBuffer, 0, 0, FAREWELL_AT_X, FAREWELL_AT_Y, FAREWELL_W,
                        FAREWELL_H);
        fresh = composeBackdropFrame();
        platformIdle();
    }
    fadeOut(FADE_SLOW);
    // Screen and ComposeBuffer are emptied between the two fades, so the last farewell frame does
    // not come back with the fade-in.
    clear_to_color(platformScreen(), COLOUR_TRANSPARENT);
    clear_to_color(assets.ComposeBuffer, COLOUR_TRANSPARENT);
    endBackdropCelebration();
    fadeIn(default_palette, FADE_SLOW);
}

static void visitLines(const TextLine *lines, int perLanguage, ShownTextVisitor visit)
{
    for (int i = 0; i < 2 * perLanguage; i++)
        visit(ShownText{lineFontObject(lines[i].font), lines[i].text, i / perLanguage});
}

void visitIntroTexts(ShownTextVisitor visit)
{
    // The tables carry a font per line, but the texts below name theirs by hand. These have to
    // match the fonts used in prepareTitle, drawCredit, titleScreen and introPages, and a new text
    // of the intro needs a visit here.
    visitLines(OpeningTitles, TITLE_LINES, visit);
    visitLines(Credits, CREDIT_LINES, visit);
    visitLines(Farewell, FAREWELL_LINES, visit);
    for (int row = 0; row < 2; row++) {
        for (const char *name : Cast[row])
            visit(ShownText{OBJ_NUMBER_FONT, name, row});
        for (const char *text : {CastHeading[row], SkipHint[row], TitlePrompt[row], Subtitle[row], Challenge[row]})
            visit(ShownText{OBJ_TEXT_FONT, text, row});
    }
    // These three are the same in both languages and pass -1 in place of a language row.
    visit(ShownText{OBJ_TITLE_FONT, Title, -1});
    visit(ShownText{OBJ_TITLE_FONT, TitleUnderline, -1});
    visit(ShownText{OBJ_TEXT_FONT, Version, -1});
}
