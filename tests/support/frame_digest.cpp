// Hashes ComposeBuffer at every presentation of the simulated platform.
#include "support/frame_digest.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/assets.h"
#include "support/sim.h"

// Between start and stop, a present hook folds every frame into one running hash. Stopping hashes
// the recorded sounds separately and prints both results with the frame count. simReset drops the
// hook, so a scenario has to be reset before the digest starts.
static uint64_t digest;
static int frames;

// FNV-1a over 64-bit words: every byte of every row counts.
static uint64_t mix(uint64_t h, const unsigned char *p, size_t n)
{
    const uint64_t prime = 1099511628211ULL;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = (h ^ w) * prime;
    }
    // Up to seven left-over bytes get a round each: 13 bytes take one word and five single rounds.
    for (; i < n; i++)
        h = (h ^ p[i]) * prime;
    return h;
}

static void digestFrame()
{
    BITMAP *b = assets.ComposeBuffer;
    if (b == nullptr)
        return;
    for (int y = 0; y < b->h; y++)
        digest = mix(digest, b->line[y], (size_t)b->w);
    frames++;
}

void frameDigestStart()
{
    digest = 14695981039346656037ULL;
    frames = 0;
    simSetPresentHook(digestFrame);
}

std::string frameDigestStop()
{
    simSetPresentHook(nullptr);
    uint64_t sounds = 14695981039346656037ULL;
    int kept = simSoundCount < SIM_MAX_SOUNDS ? simSoundCount : SIM_MAX_SOUNDS;
    for (int i = 0; i < kept; i++) {
        const SimSound &s = simSounds[i];
        // Copied to an array of longs, the fields have no padding between them whose stray bytes
        // could alter the hash.
        const long fields[7] = {s.at, s.index, s.volume, s.pan, s.frequency, s.loop, s.midi};
        sounds = mix(sounds, reinterpret_cast<const unsigned char *>(fields), sizeof fields);
    }
    char text[128];
    // Calling rand() here advances its sequence.
    snprintf(text, sizeof text, "frames %d digest %016llx sounds %d/%016llx rand %d", frames,
             (unsigned long long)digest, simSoundCount, (unsigned long long)sounds, rand());
    return text;
}

int frameDigestFrames()
{
    return frames;
}
