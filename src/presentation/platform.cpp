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
}  // namespace

Random::Random(uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

Random Random::fromOs() {
    std::random_device rd;
    return Random((uint64_t(rd()) << 32) ^ rd());
}

uint64_t gameSeed(uint64_t seed, uint64_t game) {
    uint64_t z = seed * 0x9e3779b97f4a7c15ULL + game * 0xd1b54a32d192ed03ULL + 0x632be59bd9b4e019ULL;
    z = (z ^ (z >> 32)) * 0xd6e8feb86659fd93ULL;
    return z ^ (z >> 32);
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
