#pragma once
// The table's sounds, made from a few parameters each when sound is first wanted: no recorded
// files to ship. Pure code (no SDL), so the waveforms can be checked in tests.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/platform.hpp"

namespace pelvaro {

inline constexpr int kSoundRate = 48000;  // samples a second, mono
inline constexpr size_t kSoundCount = 7;  // the values of Sound

using Samples = std::vector<float>;  // -1..1

// One partial of a tone: its frequency as a multiple of the note's, and its level.
struct Partial {
    float ratio = 1, level = 1;
};

// A pitched tone with a soft attack and an exponential decay; higher partials die sooner,
// as a struck or plucked string's do.
struct Note {
    float start = 0, length = 0.2f;  // seconds
    float freq = 440, level = 1;
    float attack = 0.005f, decay = 0.2f;  // seconds: rise time, decay time constant
    std::vector<Partial> partials = {{1, 1}};
};

// A burst of band-limited noise: the paper of a card snapping or flicking.
struct Burst {
    float start = 0, length = 0.05f;
    float level = 1;
    float attack = 0.001f, decay = 0.01f;
    float low = 1000, high = 6000;  // the band kept, Hz
};

struct SoundRecipe {
    float peak = 0.4f;  // the loudest sample, after mixing its parts
    std::vector<Note> notes;
    std::vector<Burst> bursts;
};

SoundRecipe recipeFor(Sound sound);
// Renders a recipe: its parts summed, scaled to its peak, faded at the very end so it never clicks.
Samples render(const SoundRecipe& recipe, int rate = kSoundRate);
inline Samples synthesize(Sound sound, int rate = kSoundRate) { return render(recipeFor(sound), rate); }

// Every sound of the table, ready to mix.
struct SoundBank {
    int rate = kSoundRate;
    std::array<Samples, kSoundCount> sounds;
    const Samples& operator[](Sound s) const { return sounds[size_t(s)]; }
};
SoundBank makeSoundBank(int rate = kSoundRate);

// A short file-friendly name: "card-played", "countdown-tick".
std::string_view soundName(Sound sound);

// 16-bit PCM mono; false when the file cannot be written.
bool writeWav(const std::string& path, const Samples& samples, int rate);

// Writes every sound as DIR/<name>.wav and prints a line of figures for each; the exit status.
int runSoundCheck(const std::string& directory);

}  // namespace pelvaro
