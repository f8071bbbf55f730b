#include "presentation/platform.hpp"

#include <iostream>
#include <random>

namespace pelvaro {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

Random Random::fromOs() {
    std::random_device rd;
    return Random((uint64_t(rd()) << 32) ^ rd());
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Lemire's multiply-shift with rejection: every value equally likely, and no division in
    // the common case.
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

LocalPlatform::LocalPlatform(Random random) : random_(random) {}

int LocalPlatform::randomRange(int min, int max) {
    return randomOverride ? randomOverride(min, max) : random_.range(min, max);
}

void LocalPlatform::log(std::string_view line) {
    if (echoLog) std::cerr << line << '\n';
    if (keepRecords) logLines.emplace_back(line);
}

void LocalPlatform::adsInitialize(const std::string& gameId, bool testMode) {
    if (echoLog) std::cerr << "ads: initialise " << gameId << (testMode ? " (test mode)" : "") << '\n';
    if (keepRecords) adsInits.push_back({gameId, testMode});
}

void LocalPlatform::adsShow(const std::string& placement) {
    if (echoLog) std::cerr << "ads: show " << placement << '\n';
    if (keepRecords) adsShown.push_back(placement);
}

void LocalPlatform::share(const std::string& title, const std::string& text) {
    if (keepRecords) shares.push_back({title, text});
}

void LocalPlatform::openUri(const std::string& uri) {
    if (keepRecords) openedUris.push_back(uri);
}

}  // namespace pelvaro
