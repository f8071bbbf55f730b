#pragma once
// Matches with expert seats on the rules engine: each side's players chosen apart, and
// duplicate deals that play every deal a second time with the sides' players swapped.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "expert/expert.hpp"
#include "match/mode_table.hpp"

namespace pelvaro {

enum class Player : uint8_t { Classic, Expert };

struct ExpertMatchOptions {
    std::vector<const ModeInfo*> modes;
    uint64_t deals = 0;
    uint64_t seed = 0;
    int jobs = 1;
    Player seat0 = Player::Classic;  // seat 0, the autoplay's place
    Player own = Player::Classic;    // seat 2
    Player opponents = Player::Classic;
    int samples = expert::ExpertOptions{}.samples;
    bool duplicate = false;
};

struct MatchTally {
    uint64_t games = 0, wins = 0, losses = 0, draws = 0;
    int64_t hands = 0, handsAgainst = 0;

    MatchTally& operator+=(const MatchTally& t) {
        games += t.games;
        wins += t.wins;
        losses += t.losses;
        draws += t.draws;
        hands += t.hands;
        handsAgainst += t.handsAgainst;
        return *this;
    }
};

// The results of the side that sits in seats 0 and 2 in each deal's first game (in seats 1 and
// 3 in its second, with --duplicate). Depends only on (seed, deal index), not on jobs.
MatchTally playExpertMatches(const ModeInfo& mode, const ExpertMatchOptions& o);

int runExpertMatches(const ExpertMatchOptions& o, std::ostream& out);

}  // namespace pelvaro
