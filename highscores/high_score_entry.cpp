// After a finished game: the game offered to its table and, when it
// qualifies, the congratulation, the name typed under the table and the
// table shown again with the name in place.
#include "highscores/highscores.h"

#include <allegro.h>
#include <cstring>

#include "playfield/playfield.h"
#include "rules/game_state.h"
#include "shell/assets.h"
#include "shell/platform.h"

// The character each key types, by its scancode: the letter keys (1-26) and
// the digit keys (27-36) their own, keypad 0 (37) a "0", keypad 1 (38) a
// space. The last two entries are never reached: nothing above 38 types.
static const int32_t NameAlphabet[41] = {
    ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    '0', ' ', '.', ' ',
};
enum { LAST_TYPING_SCANCODE = KEY_1_PAD };
// The space bar types what keypad 1 types.
enum { SPACE_BAR_TYPES_AS = KEY_1_PAD };

static const char EmptyField[] = "__________";
static const char EmptyMark = '_';

// The field under the ring, on OverlaySurface.
enum { FIELD_LEFT = 0, FIELD_TOP = 950, FIELD_RIGHT = 400, FIELD_BOTTOM = 1000, FIELD_CENTRE = 200 };

// The scancode of the next typed key, 0 when none is waiting.
static int nextScancode()
{
    return keyPressed() ? (readKey() >> 8) & 0xff : 0;
}

void nameEntry(int place)
{
    char field[HIGH_SCORE_NAME_LENGTH + 1];
    memcpy(field, EmptyField, sizeof field);
    int p = 0;
    clearKeyBuffer();
    int scancode;
    do {
        scancode = nextScancode();
        if (scancode == KEY_BACKSPACE) {
            if (p >= 1) {
                p--;
                field[p] = EmptyMark;
            }
            scancode = 0;
        }
        if (scancode == KEY_SPACE)
            scancode = SPACE_BAR_TYPES_AS;
        if (scancode != 0 && p < HIGH_SCORE_NAME_LENGTH && scancode <= LAST_TYPING_SCANCODE)
            field[p++] = (char)NameAlphabet[scancode];

        rectfill(assets.OverlaySurface, FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_BOTTOM, 0);
        textout_centre_ex(assets.OverlaySurface, assets.NumberFont, field, FIELD_CENTRE, FIELD_TOP, -1, -1);
        highScoreFrame();
    } while (scancode != KEY_ENTER);

    // Untouched underscores never reach the table.
    for (int i = p; i < HIGH_SCORE_NAME_LENGTH; i++)
        field[i] = ' ';
    const int t = highScoreTableOf(gameMode);
    if (t != 0 && place >= 1 && place <= HIGH_SCORE_PLACES) {
        memcpy(highScoreTables[t - 1].place[place - 1].name, field, sizeof field);
        saveHighScores();   // when it fails, the table shown next says so
    }
    showHighScores(HighScoreDisplay::AfterNameEntered);
    clearKeyBuffer();
}

void enterHighScore()
{
    int place = insertScore();
    if (place == HIGH_SCORE_NOT_ENTERED)
        return;
    showHighScores(HighScoreDisplay::AfterNewEntry);
    resetPlayField();
    nameEntry(place);
}
