#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace pelvaro {

struct ModeInfo;

// The difficulty flags of `pelvaro simulate`; all empty or false means the classic simulator.
struct ExpertFlags {
    std::string own, opponents, seat0, samples;
    bool duplicate = false;
    bool any() const { return !own.empty() || !opponents.empty() || !seat0.empty() || !samples.empty() || duplicate; }
};

// Runs the expert matches for `pelvaro simulate` with these flags; a bad flag gets one line on
// `err` and status 2.
int runExpertSimulate(const ExpertFlags& flags, const std::vector<const ModeInfo*>& modes, uint64_t deals, uint64_t seed, int jobs,
                      bool tracing, std::ostream& out, std::ostream& err);

}  // namespace pelvaro
