/*
 * Builds the game's sounds from arithmetic instead of loading recordings. A recipe lists notes
 * (sums of decaying sines) and bursts (filtered noise); render adds them all into one buffer,
 * scales that to the recipe's peak and fades its end. The bank keeps one finished buffer for each
 * sound, so playing one later is only a matter of copying samples out. The noise is seeded by a
 * burst's place in its recipe, with no clock or random device involved. The WAV writer and the
 * sound check at the end put the same bank on disk for listening and measuring.
 */
#include "sdl/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace pelvaro {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRelease = 0.008f;  // every part fades out over its last few milliseconds
// Applied once to the end of the whole rendered sound, whereas kRelease shapes each part within
// it.
constexpr float kEndFade = 0.003f;

// Equal-tempered pitches of the notes used below.
constexpr float C4 = 261.63f, Eb4 = 311.13f, G4 = 392.00f, Bb4 = 466.16f;
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.50f;
constexpr float E6 = 1318.51f, B6 = 1975.53f, A6 = 1760.00f;

// Soft, round partials for the melodic sounds; brassier ones for the fanfare.
const std::vector<Partial> kMellow = {{1, 1}, {2, 0.30f}, {3, 0.10f}};
// Each pair is a multiple of the note's frequency and a level relative to the note's own.
const std::vector<Partial> kBrass = {{1, 1}, {2, 0.55f}, {3, 0.35f}, {4, 0.18f}, {5, 0.08f}};
// A bell's partials are not whole multiples; that is what makes it ring rather than hum.
const std::vector<Partial> kBell = {{1, 1}, {2.76f, 0.32f}, {5.40f, 0.12f}};

// The envelope shared by notes and bursts: a raised-cosine rise, an exponential fall and a
// short linear release at the end of the part's length.
float envelope(float t, float length, float attack, float decay) {
    // The upper bound also keeps the release below from going negative. An attack of 0 is allowed:
    // no t is then below it, so the division by attack is never reached.
    if (t < 0 || t >= length) return 0;
    // Both branches give 1 at t == attack, so the rise meets the fall without a step that would
    // click. After one further `decay` the level is down to about 0.37.
    float e = t < attack ? 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / attack)
                         : std::exp(-(t - attack) / decay);
    const float left = length - t;
    if (left < kRelease) e *= left / kRelease;
    return e;
}

// Rounds to the nearest sample and treats negative times as zero: 0.05 s at 48000 Hz is 2400
// samples.
size_t samplesFor(float seconds, int rate) { return size_t(std::max(0.0f, seconds) * float(rate) + 0.5f); }

// Adds the note on top of what the buffer already holds, one partial at a time. Time counts from
// the note's own start, so each sine begins at phase zero.
void addNote(Samples& out, const Note& n, int rate) {
    const size_t first = samplesFor(n.start, rate);
    const size_t count = samplesFor(n.length, rate);
    const float dt = 1.0f / float(rate);
    for (const Partial& p : n.partials) {
        const float freq = n.freq * p.ratio;
        // The limit sits a little under half the rate. The bell's top partial on B6 is about 10668
        // Hz: kept at 48000 Hz, where the limit is 21600, but skipped at 22050 Hz, where it is
        // about 9922.
        if (freq >= 0.45f * float(rate)) continue;  // would fold back into an unrelated pitch
        // Higher partials die away sooner, as in struck or plucked things: a ratio of 4 halves the
        // decay time.
        const float decay = n.decay / std::sqrt(p.ratio);
        // Start and length are rounded separately, so together they can reach one sample past a
        // buffer sized from their rounded sum; the second test stops there.
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float t = float(i) * dt;
            out[first + i] +=
                n.level * p.level * envelope(t, n.length, n.attack, decay) * std::sin(kTwoPi * freq * t);
        }
    }
}

// Adds noise limited to roughly the band from b.low to b.high. b.low must be above zero: at zero
// hpRc is infinite and hpA becomes NaN, which would spread through the whole burst.
void addBurst(Samples& out, const Burst& b, int rate, uint32_t seed) {
    const size_t first = samplesFor(b.start, rate);
    const size_t count = samplesFor(b.length, rate);
    const float dt = 1.0f / float(rate);
    // One-pole high-pass, then two one-pole low-passes: a soft band of paper noise.
    const float hpRc = 1.0f / (kTwoPi * b.low), lpRc = 1.0f / (kTwoPi * b.high);
    const float hpA = hpRc / (hpRc + dt), lpB = dt / (lpRc + dt);
    float hp = 0, lastX = 0, lp1 = 0, lp2 = 0;
    // The multiplication spreads the small consecutive seeds far apart, so the flicks of one deal
    // don't repeat the same noise.
    uint32_t state = seed * 2654435761u + 12345u;  // fixed noise, so every run sounds the same
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits become a value from -1 up to just under 1; the low bits of such a
        // generator repeat too quickly to be useful as noise.
        const float x = float(state >> 8) / float(1u << 23) - 1.0f;
        // The high-pass responds to the change in input, so it has to run before lastX is
        // overwritten.
        hp = hpA * (hp + x - lastX);
        lastX = x;
        lp1 += lpB * (hp - lp1);
        lp2 += lpB * (lp1 - lp2);
        out[first + i] += b.level * envelope(float(i) * dt, b.length, b.attack, b.decay) * lp2;
    }
}

}  // namespace

// Levels inside a recipe only balance its parts against each other, since render rescales the sum;
// r.peak alone sets how loud the sound is next to the others.
SoundRecipe recipeFor(Sound sound) {
    SoundRecipe r;
    switch (sound) {
        case Sound::CardPlayed:
            // A card laid on the felt: a short snap of paper over a soft low thump. Kept quieter
            // than the rest: it comes 52 times a game, in the band the ear hears best.
            r.peak = 0.35f;
            r.bursts = {{.start = 0,
                         .length = 0.07f,
                         .level = 1,
                         .attack = 0.0008f,
                         .decay = 0.012f,
                         .low = 900,
                         .high = 5000}};
            r.notes = {{.start = 0,
                        .length = 0.06f,
                        .freq = 170,
                        .level = 0.25f,
                        .attack = 0.001f,
                        .decay = 0.016f}};
            break;
        case Sound::Deal:
            // Cards flicked out one after another: light, bright flicks, each a little softer.
            r.peak = 0.30f;
            // The last flick, k = 5, starts at 0.275 s with level 0.6, so the deal lasts 0.32 s.
            // The lower band edge cycles through 2000, 2150 and 2300 Hz to keep the flicks from
            // sounding identical.
            for (int k = 0; k < 6; ++k)
                r.bursts.push_back({.start = 0.055f * float(k),
                                    .length = 0.045f,
                                    .level = 1.0f - 0.08f * float(k),
                                    .attack = 0.0005f,
                                    .decay = 0.007f,
                                    .low = 2000.0f + 150.0f * float(k % 3),
                                    .high = 8000});
            break;
        case Sound::HandWon:
            // A small bell, a fifth and a bit above it: bright and brief.
            r.peak = 0.40f;
            // The second note starts 0.06 s later but is that much shorter, so both end together
            // at 0.65 s.
            r.notes = {{.start = 0,
                        .length = 0.65f,
                        .freq = E6,
                        .level = 1,
                        .attack = 0.002f,
                        .decay = 0.22f,
                        .partials = kBell},
                       {.start = 0.06f,
                        .length = 0.59f,
                        .freq = B6,
                        .level = 0.6f,
                        .attack = 0.002f,
                        .decay = 0.18f,
                        .partials = kBell}};
            break;
        case Sound::PileCollected:
            // A rising arpeggio of a major chord, plucked.
            r.peak = 0.40f;
            // Notes start 0.07 s apart but last 0.30 s, so they ring over one another; the last
            // starts at 0.21 s with level 0.7.
            for (int k = 0; const float f : {C5, E5, G5, C6}) {
                r.notes.push_back({.start = 0.07f * float(k),
                                   .length = 0.30f,
                                   .freq = f,
                                   .level = 1.0f - 0.1f * float(k),
                                   .attack = 0.004f,
                                   .decay = 0.11f,
                                   .partials = kMellow});
                ++k;
            }
            break;
        case Sound::Win:
            // A short fanfare: three quick notes up to a held chord.
            r.peak = 0.45f;
            // Each note outlasts the gap to the next by 0.01 s, so the line has no holes; the
            // third ends at 0.34 s, just after the chord enters at 0.33 s.
            for (int k = 0; const float f : {G4, C5, E5}) {
                r.notes.push_back({.start = 0.11f * float(k),
                                   .length = 0.12f,
                                   .freq = f,
                                   .level = 0.9f,
                                   .attack = 0.012f,
                                   .decay = 0.2f,
                                   .partials = kBrass});
                ++k;
            }
            // The first element names std::pair and so fixes the list's type; the bare braces
            // after it convert to that.
            for (const auto& [f, level] : {std::pair{G5, 1.0f}, {E5, 0.45f}, {C5, 0.4f}})
                r.notes.push_back({.start = 0.33f,
                                   .length = 0.62f,
                                   .freq = f,
                                   .level = level,
                                   .attack = 0.015f,
                                   .decay = 0.45f,
                                   .partials = kBrass});
            break;
        case Sound::Loss:
            // A gentle falling minor figure, the last note left to fade.
            r.peak = 0.40f;
            // Starts are 0.2 s apart and each note lasts 0.24 s; the third, begun at 0.4 s,
            // overlaps the closing C4 by 0.04 s.
            for (int k = 0; const float f : {Bb4, G4, Eb4}) {
                r.notes.push_back({.start = 0.2f * float(k),
                                   .length = 0.24f,
                                   .freq = f,
                                   .level = 0.9f,
                                   .attack = 0.02f,
                                   .decay = 0.25f,
                                   .partials = kMellow});
                ++k;
            }
            r.notes.push_back({.start = 0.6f,
                               .length = 0.55f,
                               .freq = C4,
                               .level = 1,
                               .attack = 0.025f,
                               .decay = 0.3f,
                               .partials = kMellow});
            break;
        case Sound::CountdownTick:
            // A soft woodblock-like tick: a high blip with a breath of click.
            r.peak = 0.25f;
            r.notes = {
                {.start = 0, .length = 0.05f, .freq = A6, .level = 1, .attack = 0.001f, .decay = 0.01f}};
            // The burst is barely longer than the release, which therefore shapes all but its
            // first 2 ms.
            r.bursts = {{.start = 0,
                         .length = 0.01f,
                         .level = 0.3f,
                         .attack = 0.0005f,
                         .decay = 0.003f,
                         .low = 3000,
                         .high = 9000}};
            break;
    }
    return r;
}

// The buffer runs to the latest end of any part. An empty recipe gives an empty buffer.
Samples render(const SoundRecipe& recipe, int rate) {
    float length = 0;
    for (const Note& n : recipe.notes) length = std::max(length, n.start + n.length);
    for (const Burst& b : recipe.bursts) length = std::max(length, b.start + b.length);
    Samples out(samplesFor(length, rate), 0.0f);
    for (const Note& n : recipe.notes) addNote(out, n, rate);
    // Seeds count from 1 in recipe order, so reordering the bursts changes their noise.
    for (uint32_t k = 0; const Burst& b : recipe.bursts) addBurst(out, b, rate, ++k);

    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A raw peak of 1.5 with a target of 0.3 scales by 0.2; a silent buffer gets 0 instead of a
    // division by zero.
    const float scale = peak > 0 ? recipe.peak / peak : 0;
    const size_t fade = std::min(out.size(), samplesFor(kEndFade, rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t left = out.size() - i;
        // The factor falls to exactly 0 on the last sample, so a voice that stops there leaves no
        // click. When fade is 0, left is still at least 1 and the division is never reached.
        out[i] *= scale * (left <= fade ? float(left - 1) / float(fade) : 1.0f);
    }
    return out;
}

SoundBank makeSoundBank(int rate) {
    SoundBank bank;
    bank.rate = rate;
    // The enum value is the index, which SoundMixer relies on too; Sound must therefore run from 0
    // without gaps up to kSoundCount.
    for (size_t k = 0; k < kSoundCount; ++k) bank.sounds[k] = synthesize(Sound(k), rate);
    return bank;
}

// These names become file names in runSoundCheck, so two equal ones would overwrite each other's
// WAV.
std::string_view soundName(Sound sound) {
    switch (sound) {
        case Sound::Deal:
            return "deal";
        case Sound::CardPlayed:
            return "card-played";
        case Sound::HandWon:
            return "hand-won";
        case Sound::PileCollected:
            return "pile-collected";
        case Sound::Win:
            return "win";
        case Sound::Loss:
            return "loss";
        case Sound::CountdownTick:
            return "countdown-tick";
    }
    return "unknown";
}

namespace {
// WAV fields are little-endian; writing byte by byte gives that order on any host.
void put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff));
    put16(f, uint16_t(v >> 16));
}
}  // namespace

// Writes a 44-byte header, then the samples as 16-bit mono. False means the file could not be
// opened or some write failed.
bool writeWav(const std::string& path, const Samples& samples, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t data = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    // The size that follows "RIFF" excludes the first 8 bytes: 4 for "WAVE", 24 for the format
    // block and 8 for the data header make 36. 2400 samples give 4800 bytes of data and 4836 here.
    put32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    put32(f, 16);  // the size of the format block
    put16(f, 1);   // PCM
    put16(f, 1);   // mono
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate) * 2);  // bytes a second
    put16(f, 2);                   // bytes a frame
    put16(f, 16);                  // bits a sample
    f.write("data", 4);
    put32(f, data);
    // Clamping comes first because a value past full scale would not fit in 16 bits and would flip
    // sign.
    for (float s : samples) put16(f, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // Writes are buffered, so a full disk may only show once they are flushed.
    return bool(f.flush());
}

// Writes each sound as a WAV and prints its length, peak and rms. Returns 0, or 1 at the first
// file that fails, leaving the earlier ones in place.
int runSoundCheck(const std::string& directory) {
    std::error_code ec;
    // The error code keeps this from throwing; if the directory can't be made, the first writeWav
    // reports it.
    std::filesystem::create_directories(directory, ec);
    const SoundBank bank = makeSoundBank();
    for (size_t k = 0; k < kSoundCount; ++k) {
        const Samples& s = bank.sounds[k];
        const std::string path =
            (std::filesystem::path(directory) / (std::string(soundName(Sound(k))) + ".wav")).string();
        if (!writeWav(path, s, bank.rate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        float peak = 0;
        double energy = 0;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
            energy += double(v) * double(v);
        }
        // printf needs a terminated string, which a string_view doesn't promise, hence the copy.
        std::printf("%-16s %.3f s  peak %.2f  rms %.3f  %s\n", std::string(soundName(Sound(k))).c_str(),
                    double(s.size()) / bank.rate, double(peak),
                    s.empty() ? 0.0 : std::sqrt(energy / double(s.size())), path.c_str());
    }
    return 0;
}

}  // namespace pelvaro
