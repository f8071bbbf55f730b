// The generated sounds and the mixer, without SDL: what the waveforms look like, and what the
// mixer makes of volumes, loud sums, many sounds at once and late requests.
#include "sdl/sound_synth.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "sdl/sound_mixer.hpp"

using namespace pelvaro;

namespace {

const SoundBank& bank() {
    static const SoundBank b = makeSoundBank();
    return b;
}

double rms(const Samples& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(s[i]) * double(s[i]);
    return to > from ? std::sqrt(e / double(to - from)) : 0;
}

// Zero crossings a second over part of a sound: a rough pitch, enough to tell up from down.
double crossingRate(const Samples& s, double from, double to) {
    const size_t a = size_t(from * double(s.size())), b = size_t(to * double(s.size()));
    int n = 0;
    for (size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return double(n) * kSoundRate / 2.0 / double(b - a);
}

std::vector<int16_t> mixed(SoundMixer& m, const SoundBank& b, int frames, uint32_t now = 0) {
    std::vector<int16_t> out(size_t(frames), 12345);
    m.mix(b, out.data(), frames, now);
    return out;
}

// A bank of flat test tones, so the mixer's arithmetic can be read off its output.
SoundBank flatBank(float level, size_t length) {
    SoundBank b;
    for (Samples& s : b.sounds) s.assign(length, level);
    return b;
}

}  // namespace

TEST(SoundSynth, EverySoundIsShortAudibleBoundedAndClickFree) {
    for (size_t k = 0; k < kSoundCount; ++k) {
        const Samples& s = bank().sounds[k];
        SCOPED_TRACE(std::string(soundName(Sound(k))));
        const double seconds = double(s.size()) / kSoundRate;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, 1.2);
        float peak = 0;
        double sum = 0;
        float jump = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_TRUE(std::isfinite(s[i]));
            peak = std::max(peak, std::abs(s[i]));
            sum += s[i];
            if (i) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
        }
        // Headroom for a few sounds at once, yet loud enough to hear.
        EXPECT_LE(peak, 0.5f);
        EXPECT_GE(peak, 0.2f);
        EXPECT_GT(rms(s, 0, s.size()), 0.02);
        EXPECT_LT(std::abs(sum / double(s.size())), 0.01) << "no offset to thump the speaker";
        // Starts and ends at rest, and never leaps: a leap is heard as a click.
        EXPECT_LT(std::abs(s.front()), 0.02f);
        EXPECT_LT(std::abs(s.back()), 0.001f);
        EXPECT_LT(jump, 0.35f);
        // Most of its energy early: these are cues, not music.
        EXPECT_GT(rms(s, 0, s.size() / 2), rms(s, s.size() / 2, s.size()));
    }
}

TEST(SoundSynth, SoundsDifferFromEachOther) {
    for (size_t a = 0; a < kSoundCount; ++a)
        for (size_t b = a + 1; b < kSoundCount; ++b) {
            const Samples &x = bank().sounds[a], &y = bank().sounds[b];
            double dot = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                const double u = i < x.size() ? x[i] : 0, v = i < y.size() ? y[i] : 0;
                dot += u * v;
                xx += u * u;
                yy += v * v;
            }
            EXPECT_LT(std::abs(dot) / std::sqrt(xx * yy), 0.3)
                << soundName(Sound(a)) << " sounds like " << soundName(Sound(b));
        }
}

TEST(SoundSynth, TheFiguresRiseAndFallAsTheyShould) {
    struct Case {
        Sound sound;
        bool rises;
    };
    for (const Case c : {Case{Sound::PileCollected, true}, {Sound::Win, true}, {Sound::Loss, false}}) {
        const Samples& s = bank()[c.sound];
        const double early = crossingRate(s, 0.02, 0.12), late = crossingRate(s, 0.7, 0.9);
        SCOPED_TRACE(std::string(soundName(c.sound)));
        // At least a major third's step either way.
        if (c.rises)
            EXPECT_GT(late, early * 1.25);
        else
            EXPECT_LT(late, early / 1.25);
    }
    // The chime is the brightest of the tones.
    for (Sound tone : {Sound::PileCollected, Sound::Win, Sound::Loss})
        EXPECT_GT(crossingRate(bank()[Sound::HandWon], 0, 0.3), crossingRate(bank()[tone], 0, 1));
}

TEST(SoundSynth, TheSameAtAnotherRate) {
    // A device that insists on 44.1 kHz gets the same sounds, not faster or lower ones.
    const Samples a = synthesize(Sound::Win, 44100), b = bank()[Sound::Win];
    EXPECT_NEAR(double(a.size()) / 44100, double(b.size()) / kSoundRate, 0.001);
}

TEST(SoundSynth, AWavFileHoldsTheSamples) {
    const auto dir = std::filesystem::temp_directory_path() / ("pelvaro-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "t.wav").string();
    const Samples s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    ASSERT_TRUE(writeWav(path, s, 22050));
    std::ifstream f(path, std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(d.size(), 44 + 2 * s.size());
    const auto u32 = [&](size_t at) {
        return uint32_t(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24);
    };
    const auto i16 = [&](size_t at) { return int16_t(uint16_t(d[at] | d[at + 1] << 8)); };
    EXPECT_EQ(std::memcmp(d.data(), "RIFF", 4), 0);
    EXPECT_EQ(u32(4), d.size() - 8);
    EXPECT_EQ(std::memcmp(d.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(i16(20), 1);  // PCM
    EXPECT_EQ(i16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 44100u);
    EXPECT_EQ(i16(34), 16);
    EXPECT_EQ(std::memcmp(d.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 2 * s.size());
    const std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767};  // clamped, not wrapped
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(i16(44 + 2 * i), expected[i], 1) << i;
}

TEST(SoundMixer, VolumeScalesEvenlyAndZeroIsSilence) {
    const SoundBank b = flatBank(0.5f, 64);
    std::vector<double> levels;
    for (int volume : {0, 1, 25, 50, 75, 100}) {
        SoundMixer m;
        ASSERT_TRUE(m.request(Sound::Win, volume, 0));
        levels.push_back(mixed(m, b, 8)[4] / 32767.0);
    }
    EXPECT_EQ(levels[0], 0);
    EXPECT_GT(levels[1], 0);
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i], levels[i - 1]);
    EXPECT_NEAR(levels[5], 0.5, 1e-3);  // full volume is the sound as made
    // Half the setting sounds about half as loud: between -6 and -16 dB.
    EXPECT_LT(levels[3], 0.5 * 0.5);
    EXPECT_GT(levels[3], 0.5 * 0.16);
}

TEST(SoundMixer, LoudSumsBendBelowFullScaleAndQuietOnesAdd) {
    {
        const SoundBank b = flatBank(0.2f, 64);
        SoundMixer m;
        m.request(Sound::Win, 100, 0);
        m.request(Sound::Loss, 100, 0);
        EXPECT_NEAR(mixed(m, b, 4)[2], 0.4 * 32767, 2);
    }
    for (float level : {0.9f, -0.9f}) {
        const SoundBank b = flatBank(level, 64);
        SoundMixer m;
        for (int k = 0; k < SoundMixer::kVoices; ++k) m.request(Sound(k % kSoundCount), 100, 0);
        const int16_t out = mixed(m, b, 4)[2];
        // Six voices at 0.9 would wrap round a 16-bit sample to the other sign.
        EXPECT_EQ(out > 0, level > 0);
        EXPECT_GT(std::abs(int(out)), int(0.95 * 32767));
        EXPECT_LE(std::abs(int(out)), 32767);
    }
    // The bend is smooth and keeps order: a louder sum never comes out quieter.
    float last = -2;
    for (float x = -4; x <= 4; x += 0.01f) {
        const float y = softLimit(x);
        EXPECT_GE(y, last);
        EXPECT_LE(std::abs(y), 1.0f);
        last = y;
    }
}

TEST(SoundMixer, VoicesEndWithTheirSoundAndTheOldestGivesWay) {
    SoundBank b = flatBank(0.1f, 10);
    b.sounds[size_t(Sound::Win)].assign(100, 0.3f);
    SoundMixer m;
    m.request(Sound::Deal, 100, 0);
    auto out = mixed(m, b, 16);
    EXPECT_NEAR(out[9], 0.1 * 32767, 2);
    for (size_t i = 10; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << i;  // rest, not the last sample held
    EXPECT_EQ(m.voicesPlaying(), 0);

    // Every voice busy with a long sound, started 5 samples apart: one more still starts, in
    // place of the one that started first.
    for (int k = 0; k < SoundMixer::kVoices; ++k) {
        m.request(Sound::Win, 100, 0);
        mixed(m, b, 5);
    }
    m.request(Sound::Deal, 100, 0);
    out = mixed(m, b, 12);
    EXPECT_NEAR(out[0], softLimit(5 * 0.3f + 0.1f) * 32767, 2);
    EXPECT_NEAR(out[11], softLimit(5 * 0.3f) * 32767, 2);
    // Had a later one given way, the first would end at sample 100 and leave four.
    out = mixed(m, b, 100 - 30 - 12 + 2);
    EXPECT_NEAR(out.back(), softLimit(5 * 0.3f) * 32767, 2);
    EXPECT_EQ(m.voicesPlaying(), SoundMixer::kVoices - 1);
}

TEST(SoundMixer, LateRequestsAreDroppedAndAFullQueueRefuses) {
    const SoundBank b = flatBank(0.25f, 4);
    SoundMixer m;
    m.request(Sound::Win, 100, 1000);
    m.request(Sound::Loss, 100, 1000 + SoundMixer::kMaxWaitMs + 1);
    // The first waited too long (a device slow to open); only the second plays.
    EXPECT_NEAR(mixed(m, b, 2, 1000 + 2 * SoundMixer::kMaxWaitMs)[0], 0.25 * 32767, 2);
    // The clock wrapping round its 32 bits is not a long wait.
    SoundMixer wrap;
    wrap.request(Sound::Win, 100, 0xfffffff0u);
    EXPECT_NEAR(mixed(wrap, b, 2, 5)[0], 0.25 * 32767, 2);

    SoundMixer full;
    int taken = 0;
    while (full.request(Sound::Deal, 50, 0) && taken < 1000) ++taken;
    EXPECT_EQ(taken, SoundMixer::kQueue);
    mixed(full, b, 1);  // the audio thread drains it
    EXPECT_TRUE(full.request(Sound::Deal, 50, 0));
}
