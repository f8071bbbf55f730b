#pragma once
#include <bit>
#include <cstdint>

namespace pelvaro {

// Small fast generator (xoshiro256**), seeded through splitmix64.
class Random {
  public:
    explicit Random(uint64_t seed);
    static Random fromOs();
    // Both inline: a shuffle draws one number per card, and a call each cost more than the draw.
    uint64_t next() {
        const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }
    int range(int min, int max) {  // [min, max)
        if (max <= min) return min;
        const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
        // Lemire's multiply-shift with rejection: every value equally likely, and no division
        // in the common case.
        __extension__ using Wide = unsigned __int128;
        Wide m = Wide(next()) * span;
        uint64_t low = uint64_t(m);
        if (low < span) {
            const uint64_t threshold = (0 - span) % span;
            while (low < threshold) {
                m = Wide(next()) * span;
                low = uint64_t(m);
            }
        }
        return int(int64_t(min) + int64_t(m >> 64));
    }

  private:
    uint64_t s_[4];
};

// The seed of game `game` of a run seeded with `seed`: games of one run draw from streams of
// their own, so a run's results do not depend on how its games are shared out.
constexpr uint64_t gameSeed(uint64_t seed, uint64_t game) {
    uint64_t z = seed * 0x9e3779b97f4a7c15ULL + game * 0xd1b54a32d192ed03ULL + 0x632be59bd9b4e019ULL;
    z = (z ^ (z >> 32)) * 0xd6e8feb86659fd93ULL;
    return z ^ (z >> 32);
}

}  // namespace pelvaro
