#include "sdl/sound.hpp"

#include <SDL.h>

#include <chrono>

namespace pelvaro {

namespace {
uint32_t nowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void SoundOutput::play(Sound sound, int volume) {
    switch (state()) {
        case State::Closed:
            state_.store(State::Opening, std::memory_order_release);
#ifdef __EMSCRIPTEN__
            open();  // no threads in the browser; opening there does not wait on a server
#else
            opener_ = SDL_CreateThread(&SoundOutput::runOpener, "sound-open", this);
            if (!opener_) {
                why_ = std::string("no thread to open it: ") + SDL_GetError();
                state_.store(State::Silent, std::memory_order_release);
                return;
            }
#endif
            break;
        case State::Silent:
            return;
        case State::Opening:
        case State::Playing:
            break;
    }
    mixer_.request(sound, volume, nowMs());  // a full queue drops the sound: never wait for audio
}

void SoundOutput::open() {
    const auto silent = [this](std::string why) {
        why_ = std::move(why);
        state_.store(State::Silent, std::memory_order_release);
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    audioUp_ = true;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    // The dummy driver opens fine and plays into nothing; call it what it is.
    if (driver_ == "dummy") return silent("SDL's dummy audio driver");

    bank_ = makeSoundBank(kSoundRate);
    SDL_AudioSpec want{}, have{};
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 11 ms: short enough that a card's snap lands with the card
    want.callback = &SoundOutput::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device's format
    if (device_ == 0) return silent(SDL_GetError());
    SDL_PauseAudioDevice(device_, 0);
    state_.store(State::Playing, std::memory_order_release);
}

int SoundOutput::runOpener(void* self) {
    static_cast<SoundOutput*>(self)->open();
    return 0;
}

void SoundOutput::fill(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    out->mixer_.mix(out->bank_, reinterpret_cast<int16_t*>(stream), bytes / 2, nowMs());
}

std::string SoundOutput::takeReport() {
    if (reported_ || state() != State::Silent) return {};
    reported_ = true;
    return "sound: no audio device (" + why_ + "); playing silently";
}

void SoundOutput::close() {
    if (opener_) SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
    reported_ = true;
    state_.store(State::Silent, std::memory_order_release);
}

}  // namespace pelvaro
