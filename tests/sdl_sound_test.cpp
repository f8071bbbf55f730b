// Sound at the table: which cues a game asks for and when, and the window's audio output:
// untouched until a sound is wanted, silent with one line when there is no device, and what
// it sends to a device when there is one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "headless_table.hpp"
#include "sdl/session.hpp"
#include "sim/autoplay.hpp"

using namespace pelvaro;

namespace {

std::unique_ptr<Session> openSession(int screen) {
    SessionOptions o;
    o.software = true;
    o.hidden = true;
    o.seed = 3;
    o.startScreen = screen;
    std::string error;
    auto s = Session::open(o, error);
    EXPECT_TRUE(s) << error;
    if (s) s->platform().keepRecords = true;
    return s;
}

// Plays seat 0 on autoplay until `stop` holds, jumping from step to step.
bool playUntil(Runtime& rt, const std::function<bool()>& stop) {
    auto* match = rt.find<MatchController>();
    Autoplay autoplay(*match);
    HeadlessDriver driver(rt);
    return driver.runUntil(
        [&] {
            if (stop()) return true;
            autoplay.act();
            return false;
        },
        400);
}

bool waitWhileOpening(SoundOutput& out) {
    for (int i = 0; i < 500 && out.state() == SoundOutput::State::Opening; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return out.state() != SoundOutput::State::Opening;
}

// An environment variable for the length of a test; SDL reads it when audio starts.
struct ScopedEnv {
    const char* name;
    ScopedEnv(const char* n, const std::string& value) : name(n) { setenv(n, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(name); }
};

size_t count(const std::vector<Sound>& v, Sound s) { return size_t(std::count(v.begin(), v.end(), s)); }

}  // namespace

TEST(TableSounds, AGameAsksForEachCueAtItsMoment) {
    for (int screen : {1, 2, 3}) {
        pelvaro::testing::Table t(screen, 20 + uint64_t(screen));
        t.rt.settings.sound = true;
        Autoplay autoplay(*t.match);
        ASSERT_TRUE(t.runUntil([&] {
            autoplay.act();
            return !t.recorder.result.empty();
        }));
        const std::vector<Sound>& got = t.platform.soundsPlayed;
        SCOPED_TRACE(t.state());
        EXPECT_EQ(count(got, Sound::CardPlayed), 52u);
        EXPECT_EQ(count(got, Sound::HandWon), 13u);
        // Held modes sound each pile taken; Single Sir has no pile.
        EXPECT_EQ(count(got, Sound::PileCollected), screen == 1 ? 0 : t.recorder.credits.size());

        // The countdown ticks (Single Sir's is long enough to tick), then the deal, then the
        // first card.
        const auto firstDeal = std::find(got.begin(), got.end(), Sound::Deal);
        const auto firstCard = std::find(got.begin(), got.end(), Sound::CardPlayed);
        if (screen == 1) {
            EXPECT_GE(std::count(got.begin(), firstDeal, Sound::CountdownTick), 1);
        }
        EXPECT_EQ(std::count(got.begin(), firstDeal, Sound::CountdownTick),
                  std::distance(got.begin(), firstDeal));
        EXPECT_LT(firstDeal, firstCard);
        EXPECT_EQ(std::find(firstCard, got.end(), Sound::Deal), got.end());
        EXPECT_EQ(std::find(firstCard, got.end(), Sound::CountdownTick), got.end());
        // Each hand is won after its four cards.
        int cards = 0;
        for (Sound s : got) {
            if (s == Sound::CardPlayed) ++cards;
            if (s == Sound::HandWon) {
                EXPECT_EQ(cards, 4);
                cards = 0;
            }
        }
        // The game ends on its result's sound; a drawn game has none.
        const int own = t.match->ownSideHands(), opp = t.match->opponentHands();
        if (own != opp) {
            EXPECT_EQ(got.back(), own > opp ? Sound::Win : Sound::Loss);
        } else {
            EXPECT_EQ(count(got, Sound::Win) + count(got, Sound::Loss), 0u);
        }
    }
}

TEST(TableSounds, NoneWhenSoundIsOffOrMuted) {
    for (const auto& [on, volume] : {std::pair{false, 70}, {true, 0}}) {
        pelvaro::testing::Table t(2, 5);
        t.rt.settings.sound = on;
        t.rt.settings.volume = volume;
        Autoplay autoplay(*t.match);
        ASSERT_TRUE(t.runUntil([&] {
            autoplay.act();
            return !t.recorder.result.empty();
        }));
        EXPECT_TRUE(t.platform.soundsPlayed.empty());
    }
}

TEST(WindowSound, AudioIsLeftAloneUntilASoundIsWanted) {
    auto s = openSession(1);
    ASSERT_TRUE(s);
    pelvaro::testing::GameRecorder recorder;
    auto* match = s->runtime().find<MatchController>();
    recorder.match = match;
    match->observer = &recorder;
    ASSERT_TRUE(playUntil(s->runtime(), [&] { return recorder.hands.size() >= 2; }));
    EXPECT_EQ(s->platform().sound.state(), SoundOutput::State::Closed);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(WindowSound, WithNoAudioDeviceTheGamePlaysOnSilentlyAndSaysSoOnce) {
    // SDL's do-nothing driver, and a driver that does not exist (as on a machine with no sound).
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        const ScopedEnv env("SDL_AUDIODRIVER", driver);
        auto s = openSession(2);
        ASSERT_TRUE(s);
        Runtime& rt = s->runtime();
        rt.settings.sound = true;
        pelvaro::testing::GameRecorder recorder;
        auto* match = rt.find<MatchController>();
        recorder.match = match;
        match->observer = &recorder;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(playUntil(rt, [&] { return !s->platform().soundsPlayed.empty(); }));
        EXPECT_TRUE(waitWhileOpening(s->platform().sound));
        const bool finished = playUntil(rt, [&] { return !recorder.result.empty(); });
        s->advance(0.1f);
        s.reset();
        std::istringstream err(::testing::internal::GetCapturedStderr());
        ASSERT_TRUE(finished);
        int lines = 0;
        for (std::string line; std::getline(err, line);)
            if (line.rfind("sound:", 0) == 0) {
                ++lines;
                EXPECT_NE(line.find("no audio device"), std::string::npos) << line;
            }
        EXPECT_EQ(lines, 1);
    }
}

TEST(WindowSound, ADeviceGetsTheSoundAtItsVolume) {
    // SDL's disk driver writes what the device would play into a file.
    const auto dir = std::filesystem::temp_directory_path() / ("pelvaro-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string raw = (dir / "out.raw").string();
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw);
    auto s = openSession(0);
    ASSERT_TRUE(s);
    SoundOutput& out = s->platform().sound;
    s->platform().playSound(Sound::CountdownTick, 100);  // opens the device; heard or not
    ASSERT_TRUE(waitWhileOpening(out));
    if (out.state() != SoundOutput::State::Playing) GTEST_SKIP() << "SDL has no disk audio driver here";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s->platform().playSound(Sound::CardPlayed, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the snap is over
    s->platform().playSound(Sound::HandWon, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    s.reset();

    std::ifstream f(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove_all(dir);
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    // Where each sound begins: the first sample off rest after a stretch of silence.
    const SoundBank bank = makeSoundBank();
    std::vector<std::pair<size_t, size_t>> sounding;  // [from, to) runs of sound
    for (size_t i = 0; i < pcm.size();) {
        if (pcm[i] == 0) {
            ++i;
            continue;
        }
        size_t j = i, quiet = 0;
        for (; j < pcm.size() && quiet < 2400; ++j) quiet = pcm[j] == 0 ? quiet + 1 : 0;
        sounding.push_back({i, j - quiet});
        i = j;
    }
    // Perhaps the tick, then a snap, then a chime, each heard once.
    ASSERT_GE(sounding.size(), 2u);
    ASSERT_LE(sounding.size(), 3u);
    sounding.erase(sounding.begin(), sounding.end() - 2);
    const auto peakOf = [&](std::pair<size_t, size_t> r) {
        int p = 0;
        for (size_t i = r.first; i < r.second; ++i) p = std::max(p, std::abs(int(pcm[i])));
        return p / 32767.0;
    };
    const auto peakIn = [](const Samples& x) {
        float p = 0;
        for (float v : x) p = std::max(p, std::abs(v));
        return double(p);
    };
    EXPECT_NEAR(peakOf(sounding[0]), peakIn(bank[Sound::CardPlayed]), 0.01);
    EXPECT_NEAR(peakOf(sounding[1]), peakIn(bank[Sound::HandWon]) * volumeGain(50), 0.01);
    EXPECT_NEAR(double(sounding[1].second - sounding[1].first), double(bank[Sound::HandWon].size()), 480);
}
