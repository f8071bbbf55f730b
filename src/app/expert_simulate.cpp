/*
 * Turns the text of the difficulty flags into the options of an expert match run and starts it.
 * The flags are checked in turn, and the first bad one ends the call with status 2 before a match
 * is played. Otherwise the status is the one runExpertMatches returns.
 */
#include "app/expert_simulate.hpp"

#include <ostream>

#include "sim/expert_matches.hpp"

namespace pelvaro {
namespace {

// Empty text means the flag was not given and takes the fallback. On false, out is left as it was.
bool parsePlayer(const std::string& text, Player fallback, Player& out) {
    if (text.empty())
        out = fallback;
    else if (text == "classic")
        out = Player::Classic;
    else if (text == "expert")
        out = Player::Expert;
    else
        return false;
    return true;
}

}  // namespace

int runExpertSimulate(const ExpertFlags& flags, const std::vector<const ModeInfo*>& modes, uint64_t deals, uint64_t seed, int jobs,
                      bool tracing, std::ostream& out, std::ostream& err) {
    auto bad = [&](const std::string& message) {
        err << "pelvaro: " << message << " (see pelvaro --help)\n";
        return 2;
    };
    ExpertMatchOptions o;
    o.modes = modes;
    if (!parsePlayer(flags.own, Player::Classic, o.own))
        return bad("--own must be classic or expert, not '" + flags.own + "'");
    if (!parsePlayer(flags.opponents, Player::Classic, o.opponents))
        return bad("--opponents must be classic or expert, not '" + flags.opponents + "'");
    // Falls back to o.own, so it must come after --own is parsed: --own expert alone makes seat 0
    // an expert too.
    if (!parsePlayer(flags.seat0, o.own, o.seat0))
        return bad("--seat0 must be classic or expert, not '" + flags.seat0 + "'");
    if (!flags.samples.empty()) {
        const auto digits = flags.samples.find_first_not_of("0123456789");
        // The limit of four characters keeps std::stol from overflowing and throwing. Text that
        // fails the test becomes 0, which the range check below refuses.
        const long n = digits == std::string::npos && flags.samples.size() <= 4 ? std::stol(flags.samples) : 0;
        if (n < 1 || n > 1000) return bad("--samples must be a whole number from 1 to 1000, not '" + flags.samples + "'");
        o.samples = int(n);
    }
    if (tracing) return bad("--trace is for the classic games; expert matches write no trace");
    o.deals = deals;
    o.seed = seed;
    o.jobs = jobs;
    o.duplicate = flags.duplicate;
    return runExpertMatches(o, out);
}

}  // namespace pelvaro
