// Pictures of the key redefinition and the three settings screens as the
// screen shows them, in English and German, written to the run folder's
// test-output directory for looking at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*SettingsPictures*'.
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>

#include "flow/settings.h"
#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/sheet_regions.h"
#include "support/sim.h"
#include "support/test_support.h"

namespace {

struct Moment {
    long at;
    const char *name;
};
enum { MAX_MOMENTS = 8 };
Moment moments[MAX_MOMENTS];
int momentCount;
const char *suffix;

void saveDueMoments()
{
    for (int i = 0; i < momentCount; i++)
        if (moments[i].at == simNow)
            zwonkSaveBitmap((std::string(moments[i].name) + suffix).c_str(), simScreen);
}

void tap(long at, int scancode, long holdMs = 50)
{
    simPressAt(at, scancode);
    simReleaseAt(at + holdMs, scancode);
}

}  // namespace

class SettingsPictures : public ::testing::Test {
protected:
    void start(int language, std::initializer_list<Moment> shots)
    {
        zwonkTestResetState();
        settings.language = (int8_t)language;
        suffix = language == 0 ? "-en" : "-de";
        momentCount = 0;
        for (const Moment &m : shots)
            moments[momentCount++] = m;
        simSetTimeLimit(60000);
        simSetTickHook(saveDueMoments);
    }
    void TearDown() override
    {
        simSetTickHook(nullptr);
        zwonkTestResetState();
    }
};

TEST_F(SettingsPictures, DISABLED_Screens)
{
    zwonkTestInit();
    // The frame artwork of a fresh run, put back at the end.
    const SheetRegion &frame = sheetRegion(SHEET_PANEL_FRAME);
    BITMAP *sheetFrame = create_bitmap_ex(8, frame.w, frame.h);
    blit(assets.SpriteSheet, sheetFrame, frame.x, frame.y, 0, 0, frame.w, frame.h);
    for (int language : {0, 1}) {
        blit(sheetFrame, assets.SpriteSheet, 0, 0, frame.x, frame.y, frame.w, frame.h);
        // The key redefinition: the current keys, a refused key, the new keys.
        start(language, {{550, "keys-current"}, {2400, "keys-refused"}, {3300, "keys-prompt"}, {9400, "keys-done"}});
        tap(600, KEY_Y);
        tap(2050, KEY_P);
        static const int newKeys[5] = {KEY_A, KEY_S, KEY_SPACE, KEY_ENTER, KEY_1_PAD};
        for (int i = 0; i < 5; i++)
            tap(3400 + 1000 * i, newKeys[i]);
        tap(9500, KEY_Y);
        redefineKeys();

        // The sound screen with "tile dropped" selected, the display screen
        // with the scoring line previewed, the colour screen on the outer
        // colour and on the ramp colour.
        start(language, {{1200, "sound"}, {2900, "display"}, {5900, "colours"}, {6300, "colours-applied"},
                         {6900, "colours-ramp"}});
        settings.drop = 7;
        // Frame colours not yet applied to the sprite sheet: the preview
        // shows them, the frames keep theirs until A.
        settings.Bordercolor1 = 40;
        settings.Bordercolor2 = 55;
        for (long at : {500, 700, 900})
            tap(at, KEY_UP);
        tap(1300, KEY_DOWN);
        tap(1500, KEY_DOWN);
        tap(1700, KEY_DOWN);   // back on the navigation line
        tap(1900, KEY_RIGHT);
        tap(2700, KEY_UP);      // the scoring-line switch
        tap(3000, KEY_DOWN);
        tap(3200, KEY_LEFT);   // back to the sound screen
        tap(4200, KEY_LEFT);   // on to the colours
        tap(5200, KEY_UP);
        tap(5400, KEY_UP);     // the outer colour
        tap(5450, KEY_RIGHT, 50);
        tap(6000, KEY_A);
        tap(6400, KEY_UP);     // the ramp colour
        tap(6500, KEY_RIGHT, 200);
        tap(7000, KEY_ESC);
        soundSettings(false);
    }
    blit(sheetFrame, assets.SpriteSheet, 0, 0, frame.x, frame.y, frame.w, frame.h);
    destroy_bitmap(sheetFrame);
}
