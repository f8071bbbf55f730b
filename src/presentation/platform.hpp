#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelvaro {

// Services the game asks of the device. One interface so tests and the simulator can stand in.
class Platform {
  public:
    virtual ~Platform() = default;
    // Uniform integer in [min, max), max excluded.
    virtual int randomRange(int min, int max) = 0;
    virtual void log(std::string_view line) = 0;
    virtual void adsInitialize(const std::string& gameId, bool testMode) = 0;
    virtual void adsShow(const std::string& placement) = 0;
    virtual void share(const std::string& title, const std::string& text) = 0;
    virtual void openUri(const std::string& uri) = 0;
    virtual std::string storeIdentifier() const = 0;
    virtual bool isAndroid() const = 0;
};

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

// The random stream of game `game` of a run seeded with `seed`.
uint64_t gameSeed(uint64_t seed, uint64_t game);

// The local stand-in: records every request so tests can read them; shows nothing.
class LocalPlatform : public Platform {
  public:
    explicit LocalPlatform(Random random = Random::fromOs());

    int randomRange(int min, int max) override;
    void log(std::string_view line) override;
    void adsInitialize(const std::string& gameId, bool testMode) override;
    void adsShow(const std::string& placement) override;
    void share(const std::string& title, const std::string& text) override;
    void openUri(const std::string& uri) override;
    std::string storeIdentifier() const override { return storeId; }
    bool isAndroid() const override { return true; }

    void reseed(uint64_t seed) { random_ = Random(seed); }
    // Replaces the generator, e.g. with a scripted sequence in tests.
    std::function<int(int, int)> randomOverride;

    struct AdsInit {
        std::string gameId;
        bool testMode;
    };
    struct ShareRequest {
        std::string title, text;
    };
    bool keepRecords = true;  // the simulator turns this off for long runs
    bool echoLog = false;     // also write log lines to standard error
    std::vector<std::string> logLines;
    std::vector<AdsInit> adsInits;
    std::vector<std::string> adsShown;
    std::vector<ShareRequest> shares;
    std::vector<std::string> openedUris;
    std::string storeId = "com.pelvaro.cardgame";

  private:
    Random random_;
};

}  // namespace pelvaro
