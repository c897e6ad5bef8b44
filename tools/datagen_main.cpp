// zwonk_datagen: draws, synthesises and composes everything in zwonk.dat,
// packs it with the library's dat tool in the fixed object order, builds the
// MIDI patch set and writes allegro.cfg and the contact sheets.
//
//   zwonk_datagen WORKDIR RUNDIR DAT PAT2DAT SOUNDFONT ICONDIR
//
// The desktop icons go to ICONDIR, for installing.
#include "datagen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string quote(const std::string &s) { return "'" + s + "'"; }

bool run(const std::string &cmd) {
    int rc = std::system((cmd + " >/dev/null").c_str());
    if (rc != 0) std::fprintf(stderr, "zwonk_datagen: command failed: %s\n", cmd.c_str());
    return rc == 0;
}

bool saveIndexed(BITMAP *bmp, const std::string &path) {
    return save_bitmap(path.c_str(), bmp, gamePalette) == 0;
}

// pat2dat writes the time of the run into the patch index; overwrite it with
// a fixed date of the same length so that every build gives the same bytes.
bool blankPatchDate(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "r+b");
    if (!f) return false;
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    size_t at = bytes.find("# Date: ");
    if (at != std::string::npos) {
        size_t end = bytes.find('\n', at);
        std::string fixed = "# Date: Thu Jan  1 00:00:00 1970";
        fixed.resize(end - at, ' ');
        std::fseek(f, (long)at, SEEK_SET);
        std::fwrite(fixed.data(), 1, fixed.size(), f);
    }
    std::fclose(f);
    return true;
}

// allegro.cfg, read by the library beside the program and in the folder
// named by ALLEGRO. It names no patch set: the library then looks for
// patches.dat in those same two places and reads its index object. A
// "patches" entry with a relative name would be taken as the file alone,
// without that object, and the software synthesizer would play every note
// as silence.
const char AllegroConfig[] =
    "# Allegro's settings for Zwonk. The MIDI patch set patches.dat is found\n"
    "# beside the program or in the folder named by ALLEGRO; do not name it\n"
    "# here with a relative path (the music would be silent).\n"
    "[sound]\n";

}  // namespace

int main(int argc, char **argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: zwonk_datagen WORKDIR RUNDIR DAT PAT2DAT SOUNDFONT ICONDIR\n");
        return 2;
    }
    const std::string work = argv[1], runDir = argv[2], dat = argv[3], pat2dat = argv[4], sf2 = argv[5];
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);
    buildGamePalette();
    set_palette(gamePalette);  // palette used when colour fonts are grabbed

    BITMAP *sheet = buildSpriteSheet();
    BITMAP *fonts[4];
    for (int i = 0; i < 4; i++) fonts[i] = buildFontSheet(i);
    BITMAP *patterns[9];
    for (int i = 0; i < 9; i++) patterns[i] = buildPattern(i);
    if (!sheet) return 1;

    // Object names sort in index order too, so the order survives even a
    // sorting dat.
    static const char *FontNames[4] = {"o01_textfont", "o02_numberfont", "o03_titlefont", "o04_scorefont"};
    bool ok = saveIndexed(sheet, work + "/o00_sprites.pcx");
    for (int i = 0; i < 4; i++) ok = ok && saveIndexed(fonts[i], work + "/" + FontNames[i] + ".pcx");
    for (int i = 0; i < 9; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "/o%02d_pattern.pcx", 13 + i);
        ok = ok && saveIndexed(patterns[i], work + name);
    }
    writeSamples(work);
    writeMusic(work);
    if (!ok) {
        std::fprintf(stderr, "zwonk_datagen: cannot write into %s\n", work.c_str());
        return 1;
    }

    const std::string out = runDir + "/zwonk.dat";
    std::remove(out.c_str());
    const std::string base = quote(dat) + " -n0 -s1 -c0 -bpp 8 " + quote(out);
    std::string fontArgs, patternArgs;
    for (int i = 0; i < 4; i++) fontArgs += " " + quote(work + "/" + FontNames[i] + ".pcx");
    for (int i = 0; i < 9; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "/o%02d_pattern.pcx", 13 + i);
        patternArgs += " " + quote(work + name);
    }
    std::string sampleArgs;
    static const char *SampleNames[6] = {"o05_vanish", "o06_menuclick", "o07_rampclick",
                                         "o08_tallytick", "o09_landing", "o10_fallpast"};
    for (auto n : SampleNames) sampleArgs += " " + quote(work + "/" + n + ".wav");
    ok = run(base + " -t BMP -a " + quote(work + "/o00_sprites.pcx")) &&
         run(base + " -t FONT -a" + fontArgs) && run(base + " -t SAMP -a" + sampleArgs) &&
         run(base + " -t MIDI -a " + quote(work + "/o11_theme.mid") + " " + quote(work + "/o12_fanfare.mid")) &&
         run(base + " -t BMP -a" + patternArgs);
    if (!ok) return 1;

    // The patch set for the software MIDI synth: only the instruments of
    // the two pieces.
    const std::string patches = runDir + "/patches.dat";
    std::remove(patches.c_str());
    ok = run(quote(pat2dat) + " -o " + quote(patches) + " " + quote(sf2) + " " +
             quote(work + "/o11_theme.mid") + " " + quote(work + "/o12_fanfare.mid"));
    if (!ok || !blankPatchDate(patches)) return 1;
    FILE *cfg = std::fopen((runDir + "/allegro.cfg").c_str(), "w");
    if (!cfg) return 1;
    std::fputs(AllegroConfig, cfg);
    std::fclose(cfg);

    if (!writeIcons(sheet, argv[6])) return 1;
    writeContactSheets(sheet, fonts, patterns, runDir + "/contact");
    writeFontContactSheet(out, runDir + "/contact");
    return 0;
}
