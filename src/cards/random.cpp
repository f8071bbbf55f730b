/*
 * Fills the generator's four state words by running splitmix over one seed, given or drawn from
 * the system; equal seeds give equal sequences.
 */
#include "cards/random.hpp"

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

}  // namespace pelvaro
