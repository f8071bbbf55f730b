#pragma once
// The table's sounds through SDL's audio device. Nothing touches audio until the first sound
// is asked for; the device is then opened on a thread of its own, so the frame loop never
// waits for it. Without a device the game stays silent and says so once.
#include <atomic>
#include <cstdint>
#include <string>

#include "sdl/sound_mixer.hpp"
#include "sdl/sound_synth.hpp"

struct SDL_Thread;

namespace pelvaro {

class SoundOutput {
  public:
    enum class State : uint8_t { Closed, Opening, Playing, Silent };

    SoundOutput() = default;
    ~SoundOutput() { close(); }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Game thread; never waits. The first call starts opening the device; sounds asked for
    // while it opens play as soon as it is up, if that is soon.
    void play(Sound sound, int volume);
    // The line telling the player there is no sound, once, after the device failed to open.
    std::string takeReport();
    // Waits for the opener, closes the device and SDL's audio; no sound plays after this.
    void close();

    State state() const { return state_.load(std::memory_order_acquire); }
    const char* driver() const { return driver_.c_str(); }  // once Playing

  private:
    void open();  // the opener thread
    static int runOpener(void* self);
    static void fill(void* self, uint8_t* stream, int bytes);

    std::atomic<State> state_{State::Closed};
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text)
    // only for threads it started.
    SDL_Thread* opener_ = nullptr;
    SoundMixer mixer_;
    // Written by the opener before it publishes its state, read-only after.
    SoundBank bank_;
    uint32_t device_ = 0;
    bool audioUp_ = false;
    std::string driver_, why_;
    bool reported_ = false;
};

}  // namespace pelvaro
