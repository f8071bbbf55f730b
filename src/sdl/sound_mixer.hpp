#pragma once
// Mixes the table's sounds for the audio device. The game thread asks for sounds through a
// small lock-free queue, so asking never waits on the audio thread; the audio thread drains
// the queue and sums a few voices. Pure code (no SDL).
#include <array>
#include <atomic>
#include <cstdint>

#include "sdl/sound_synth.hpp"

namespace pelvaro {

// The gain of a volume setting (1..100): squared, so the steps sound even; 0 is silence.
float volumeGain(int volume);

// Leaves quiet sums alone and bends loud ones smoothly towards full scale, never past it.
float softLimit(float x);

class SoundMixer {
  public:
    static constexpr int kVoices = 6;
    static constexpr int kQueue = 32;
    // A request that waited longer than this (the device opening, a stalled device) is dropped:
    // a sound late is worse than none.
    static constexpr uint32_t kMaxWaitMs = 150;

    // Game thread (one producer): queues a sound; false when the queue is full.
    bool request(Sound sound, int volume, uint32_t nowMs);

    // Audio thread (one consumer): starts what was asked for, then writes `frames` mono samples.
    // A new sound beyond kVoices takes the voice that has played longest.
    void mix(const SoundBank& bank, int16_t* out, int frames, uint32_t nowMs);

    int voicesPlaying() const;

  private:
    struct Request {
        uint8_t sound = 0;
        uint8_t volume = 0;
        uint32_t at = 0;
    };
    struct Voice {
        int sound = -1;  // -1: free
        size_t pos = 0;
        float gain = 0;
        uint64_t order = 0;  // when it started, to find the oldest
    };
    void start(const Request& r);

    std::array<Request, kQueue> queue_{};
    std::atomic<uint32_t> head_{0}, tail_{0};  // written by the producer, the consumer
    std::array<Voice, kVoices> voices_{};
    uint64_t started_ = 0;
};

}  // namespace pelvaro
