// The two pieces of music, composed here note by note and written as
// General MIDI files: the theme of the intro and the high-score screens (a
// 32-bar loop of about a minute in A minor) and the congratulation fanfare.
#include "datagen.h"

#include <algorithm>
#include <cstdio>

namespace {

// Composes two songs as lists of timed MIDI messages and saves each as a single-track file.
// theme() and fanfare() fill a Song, partly through melodyBars(), layer by layer and so not in
// time order. writeMidi() then sorts the messages, turns absolute ticks into the gaps the format
// stores, and builds the whole track in memory before writing it. Bars count from 0, and positions
// are multiples of Bar and Ppq.
constexpr int Ppq = 96;  // ticks per quarter note
constexpr int Bar = 4 * Ppq;

struct Event {
    int tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<unsigned char> bytes;
};

struct Song {
    std::vector<Event> events;
    void add(int tick, int order, std::vector<unsigned char> b) { events.push_back({tick, order, std::move(b)}); }
    // A key of 0 is a rest and adds nothing. len must be above 0: at equal ticks the note-off
    // sorts first, so a zero-length note would never be released.
    void note(int ch, int tick, int len, int key, int vel) {
        if (key <= 0) return;
        add(tick, 1, {(unsigned char)(0x90 | ch), (unsigned char)key, (unsigned char)vel});
        add(tick + len, 0, {(unsigned char)(0x80 | ch), (unsigned char)key, 0});
    }
    // Order -1 puts instrument and controller setup ahead of the notes that also start at tick 0.
    void program(int ch, int prog) { add(0, -1, {(unsigned char)(0xc0 | ch), (unsigned char)prog}); }
    void control(int ch, int ctl, int val) {
        add(0, -1, {(unsigned char)(0xb0 | ch), (unsigned char)ctl, (unsigned char)val});
    }
};

// Splits v into 7-bit groups, lowest first, then emits them in reverse with the top bit set on all
// but the last byte. 200 becomes 0x81 0x48; 0 still gives one byte. Five bytes hold any 32-bit
// value.
void writeVarLen(std::vector<unsigned char> &out, unsigned v) {
    unsigned char buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7) buf[n++] = 0x80 | (v & 0x7f);
    while (n) out.push_back(buf[--n]);
}

void writeMidi(const std::string &path, Song song, int bpm, int endTick) {
    // Back-to-back notes on one key, as in the timpani roll, need the release before the next
    // strike. Stability keeps setup messages in the order they were added.
    std::stable_sort(song.events.begin(), song.events.end(), [](const Event &a, const Event &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<unsigned char> track;
    // Microseconds per quarter note: 126 bpm gives 476190. The field has three bytes, so bpm must
    // be at least 4.
    unsigned tempo = 60000000u / bpm;
    track.insert(track.end(), {0, 0xff, 0x51, 3, (unsigned char)(tempo >> 16), (unsigned char)(tempo >> 8),
                               (unsigned char)tempo});
    // Time signature 4/4; the denominator is stored as a power of two, hence the 2.
    track.insert(track.end(), {0, 0xff, 0x58, 4, 4, 2, 24, 8});
    int now = 0;
    for (const Event &e : song.events) {
        // Sorting keeps this difference from going negative, which as unsigned would become a huge
        // delay.
        writeVarLen(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end marker carries the remaining silence, so the file lasts until endTick: the fanfare's
    // last release is at 1912, leaving 8 ticks to 1920.
    writeVarLen(track, std::max(0, endTick - now));
    track.insert(track.end(), {0xff, 0x2f, 0});
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    // Format 0 with one track; multi-byte numbers are big-endian.
    const unsigned char header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, Ppq >> 8, Ppq & 255};
    std::fwrite(header, 1, sizeof header, f);
    unsigned len = track.size();
    const unsigned char th[] = {'M', 'T', 'r', 'k', (unsigned char)(len >> 24), (unsigned char)(len >> 16),
                                (unsigned char)(len >> 8), (unsigned char)len};
    std::fwrite(th, 1, sizeof th, f);
    std::fwrite(track.data(), 1, track.size(), f);
    std::fclose(f);
}

// Chord of each bar of the theme: root key and whether it is minor.
struct Chord {
    int root;
    bool minor;
};
// E is major although the theme is in A minor: its third, 52 + 4 = 56, is the G sharp that leads
// back to A.
const Chord Am{57, true}, F{53, false}, C{48, false}, G{55, false}, E{52, false};
// theme() hard-codes the section starts as bars 4, 12, 20 and 28, so changing a row's length means
// changing those numbers too.
const Chord ThemeChords[32] = {
    Am, F, C, G,                   // intro
    Am, Am, F, F, C, C, G, E,      // A
    F, G, Am, Am, F, G, C, E,      // B
    Am, Am, F, F, C, C, G, G,      // A again
    F, G, E, E,                    // turnaround back to the top
};

// Melody notes: key (0 rest) and length in eighths, bar by bar.
struct Note {
    // The lengths in each bar must add up to 8, because melodyBars() restarts at the bar line
    // without checking.
    int key, eighths;
};
const std::vector<std::vector<Note>> MelodyA = {
    {{76, 2}, {72, 1}, {74, 1}, {76, 2}, {81, 2}}, {{79, 6}, {76, 2}},
    {{77, 2}, {76, 1}, {74, 1}, {72, 2}, {69, 2}}, {{72, 4}, {0, 2}, {69, 1}, {72, 1}},
    {{76, 2}, {79, 2}, {84, 2}, {79, 2}},          {{76, 6}, {72, 2}},
    {{74, 2}, {71, 2}, {74, 2}, {79, 2}},          {{80, 4}, {76, 4}},
};
const std::vector<std::vector<Note>> MelodyB = {
    {{81, 3}, {79, 1}, {77, 2}, {76, 2}}, {{74, 3}, {76, 1}, {79, 4}},
    {{76, 2}, {81, 2}, {84, 2}, {83, 2}}, {{81, 8}},
    {{77, 2}, {81, 2}, {84, 2}, {81, 2}}, {{83, 3}, {81, 1}, {79, 4}},
    {{79, 2}, {76, 2}, {72, 2}, {76, 2}}, {{80, 2}, {83, 2}, {83, 4}},
};
const std::vector<std::vector<Note>> MelodyTurn = {
    {{0, 8}}, {{0, 4}, {74, 2}, {76, 2}}, {{76, 2}, {80, 2}, {83, 2}, {88, 2}}, {{86, 4}, {83, 4}},
};

void melodyBars(Song &s, int ch, int firstBar, const std::vector<std::vector<Note>> &bars, int vel) {
    for (size_t b = 0; b < bars.size(); b++) {
        int t = (firstBar + (int)b) * Bar;
        for (const Note &n : bars[b]) {
            // An eighth is 48 ticks but sounds for 42; the gap separates repeated keys.
            s.note(ch, t, n.eighths * Ppq / 2 - 6, n.key, vel);
            t += n.eighths * Ppq / 2;
        }
    }
}

Song theme() {
    Song s;
    // Channel 9 is General MIDI percussion, where the key selects the drum instead of a pitch.
    enum { Lead = 0, Bass = 1, Pad = 2, Arp = 3, Drums = 9 };
    s.program(Lead, 80);  // square lead
    s.program(Bass, 38);  // synth bass
    s.program(Pad, 89);   // warm pad
    s.program(Arp, 11);   // vibraphone
    // Controller 7 is channel volume, 91 the reverb send.
    s.control(Lead, 7, 100);
    s.control(Bass, 7, 110);
    s.control(Pad, 7, 70);
    s.control(Arp, 7, 80);
    s.control(Lead, 91, 50);
    s.control(Pad, 91, 80);
    for (int bar = 0; bar < 32; bar++) {
        const Chord &c = ThemeChords[bar];
        int t = bar * Bar;
        // Semitones above the root: Am gives 57, 60, 64.
        int third = c.root + (c.minor ? 3 : 4), fifth = c.root + 7;
        // Pad: the chord held for the bar.
        for (int k : {c.root, third, fifth}) s.note(Pad, t, Bar - 4, k, 58);
        // Bass: driving eighths with octave jumps.
        static const int BassShape[8] = {0, 0, 12, 0, 0, 12, 0, 12};
        for (int i = 0; i < 8; i++) s.note(Bass, t + i * Ppq / 2, Ppq / 2 - 8, c.root - 12 + BassShape[i], i % 2 ? 84 : 100);
        // Arpeggio in sixteenths, up and down the chord.
        static const int ArpShape[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        int tones[4] = {c.root + 12, third + 12, fifth + 12, c.root + 24};
        // These notes touch without a gap, which works because neighbouring ArpShape steps differ,
        // even from the last back to the first.
        for (int i = 0; i < 16; i++) s.note(Arp, t + i * Ppq / 4, Ppq / 4, tones[ArpShape[i % 8]], i % 4 ? 50 : 66);
        // Drums: kick, snare, hats; a crash at each section start.
        for (int beat = 0; beat < 4; beat++) {
            int bt = t + beat * Ppq;
            // Kick and snare stay out of the first half of bars 0 and 1, while the hats play
            // throughout.
            if (bar >= 2 || beat >= 2) s.note(Drums, bt, Ppq / 4, beat % 2 ? 38 : 36, beat % 2 ? 92 : 110);
            s.note(Drums, bt, Ppq / 4, 42, 60);
            s.note(Drums, bt + Ppq / 2, Ppq / 4, 42, 44);
        }
        if (bar == 4 || bar == 12 || bar == 20) s.note(Drums, t, Ppq, 49, 100);
        // A four-hit tom fill on the last beat leads into bars 12 and 20 and back to the loop's
        // start.
        if (bar == 11 || bar == 19 || bar == 31) {
            for (int i = 0; i < 4; i++) s.note(Drums, t + 3 * Ppq + i * Ppq / 4, Ppq / 4, i < 2 ? 45 : 41, 96);
        }
    }
    melodyBars(s, Lead, 4, MelodyA, 104);
    melodyBars(s, Lead, 12, MelodyB, 108);
    std::vector<std::vector<Note>> again = MelodyA;
    // This repeat ends on G, not E, so the G sharp (80) of the original last bar gives way to G
    // and D.
    again[7] = {{79, 4}, {74, 4}};
    melodyBars(s, Lead, 20, again, 104);
    melodyBars(s, Lead, 28, MelodyTurn, 100);
    return s;
}

Song fanfare() {
    Song s;
    enum { Trumpet = 0, Brass = 1, Timpani = 2, Drums = 9 };
    s.program(Trumpet, 56);
    s.program(Brass, 61);
    s.program(Timpani, 47);
    s.control(Trumpet, 7, 115);
    s.control(Brass, 7, 96);
    s.control(Timpani, 7, 110);
    s.control(Trumpet, 91, 60);
    s.control(Brass, 91, 60);
    const std::vector<std::vector<Note>> tune = {
        {{67, 1}, {72, 1}, {76, 1}, {79, 3}, {76, 1}, {79, 1}},
        {{81, 2}, {77, 2}, {81, 2}, {84, 2}},
        {{83, 3}, {79, 1}, {86, 2}, {83, 2}},
        {{84, 8}},
    };
    melodyBars(s, Trumpet, 0, tune, 118);
    const Chord chords[4] = {C, {53, false}, G, C};
    for (int bar = 0; bar < 4; bar++) {
        const Chord &c = chords[bar];
        // The last chord rings through a fifth bar, which is why writeMusic() ends the file at 5 *
        // Bar.
        int t = bar * Bar, len = bar == 3 ? 2 * Bar - 8 : Bar - 8;
        // The major third is fixed (12 + 4) and c.minor is not consulted, so the table above may
        // hold only major chords.
        for (int k : {c.root + 12, c.root + 16, c.root + 19}) s.note(Brass, t, len, k, bar == 3 ? 112 : 96);
        for (int beat = 0; beat < (bar == 3 ? 1 : 4); beat++)
            s.note(Timpani, t + beat * Ppq, Ppq / 2, (beat % 2 ? c.root + 7 : c.root) - 12, beat ? 90 : 112);
    }
    // A timpani roll into the last chord and a crash on it.
    for (int i = 0; i < 8; i++) s.note(Timpani, 3 * Bar - Ppq + i * Ppq / 8, Ppq / 8, 43, 70 + 5 * i);
    s.note(Drums, 3 * Bar, 2 * Ppq, 49, 118);
    s.note(Drums, 3 * Bar, Ppq, 36, 110);
    return s;
}

}  // namespace

// dir must already exist; if a file cannot be opened, writeMidi() returns without reporting it.
void writeMusic(const std::string &dir) {
    writeMidi(dir + "/o11_theme.mid", theme(), 126, 32 * Bar);
    writeMidi(dir + "/o12_fanfare.mid", fanfare(), 112, 5 * Bar);
}
