/*
 * Passes sound requests from the game thread to the audio thread through a ring of slots and turns
 * them into 16-bit samples. The producer alone writes head_ and the consumer alone writes tail_;
 * each publishes its index with release only after it is done with the slots, and the other side
 * reads it with acquire. Voices are used by mix alone while it runs, so they need no lock.
 */
#include "sdl/sound_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace pelvaro {

float volumeGain(int volume) {
    // Out-of-range settings count as 0 or 100; a setting of 50 gives a gain of 0.25.
    const float v = float(std::clamp(volume, 0, 100)) / 100.0f;
    return v * v;
}

float softLimit(float x) {
    // Up to the knee the sum passes unchanged; above it tanh squeezes the excess into the
    // remaining 0.2, so 1.0 comes out near 0.95.
    constexpr float knee = 0.8f, room = 1.0f - knee;
    const float a = std::abs(x);
    if (a <= knee) return x;
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

bool SoundMixer::request(Sound sound, int volume, uint32_t nowMs) {
    const uint32_t head = head_.load(std::memory_order_relaxed);
    // The indices run on and wrap as unsigned numbers, so their difference is the fill level even
    // across the wrap. The slot lookup survives it too, because kQueue divides 2^32.
    if (head - tail_.load(std::memory_order_acquire) >= kQueue) return false;
    queue_[head % kQueue] = {uint8_t(sound), uint8_t(std::clamp(volume, 0, 100)), nowMs};
    head_.store(head + 1, std::memory_order_release);
    return true;
}

void SoundMixer::start(const Request& r) {
    Voice* v = &voices_[0];
    for (Voice& c : voices_) {
        if (c.sound < 0) {
            v = &c;
            break;
        }
        if (c.order < v->order) v = &c;
    }
    *v = {int(r.sound), 0, volumeGain(r.volume), ++started_};
}

void SoundMixer::mix(const SoundBank& bank, int16_t* out, int frames, uint32_t nowMs) {
    const uint32_t head = head_.load(std::memory_order_acquire);
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    for (; tail != head; ++tail) {
        const Request r = queue_[tail % kQueue];
        if (nowMs - r.at <= kMaxWaitMs && r.sound < kSoundCount && r.volume > 0) start(r);
    }
    tail_.store(tail, std::memory_order_release);

    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (Voice& v : voices_) {
            if (v.sound < 0) continue;
            const Samples& s = bank.sounds[size_t(v.sound)];
            if (v.pos >= s.size()) {
                v.sound = -1;
                continue;
            }
            sum += s[v.pos++] * v.gain;
        }
        out[i] = int16_t(std::lround(softLimit(sum) * 32767.0f));
    }
    // Frees voices whose last sample was also the last of this block, so voicesPlaying doesn't
    // count them until the next mix.
    for (Voice& v : voices_)
        if (v.sound >= 0 && v.pos >= bank.sounds[size_t(v.sound)].size()) v.sound = -1;
}

int SoundMixer::voicesPlaying() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound >= 0; }));
}

}  // namespace pelvaro
