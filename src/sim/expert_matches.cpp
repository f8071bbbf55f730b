/*
 * Plays many seeded games between expert and classic players and reports how often one side wins.
 * Worker threads draw deal numbers from a shared counter, play each deal through the match state
 * and keep their own tallies, which are summed when the deals run out. With duplicates on, each
 * deal is played again with the sides exchanged, so that lucky cards favour neither side. The
 * printed figures follow the players and not the seats.
 */
#include "sim/expert_matches.hpp"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "cards/random.hpp"
#include "expert/state_view.hpp"
#include "rules/classic_player.hpp"
#include "rules/deal.hpp"
#include "rules/game_record.hpp"

namespace pelvaro {
namespace {


// Gives each pair of numbers its own seed by arithmetic alone, so the same run seed leads to the
// same deals.
uint64_t mixSeed(uint64_t seed, uint64_t a, uint64_t b) {
    uint64_t x = seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xD1B54A32D192ED03ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 29);
}

void tally(MatchTally& t, int mine, int theirs) {
    ++t.games;
    t.hands += mine;
    t.handsAgainst += theirs;
    if (mine > theirs)
        ++t.wins;
    else if (mine < theirs)
        ++t.losses;
    else
        ++t.draws;
}

const char* name(Player p) { return p == Player::Expert ? "expert" : "classic"; }

// One game of the deal on the match state: classic seats by the classic table, expert seats
// each handed its own view. Returns (own side's hands, opponents').
std::pair<int, int> playOne(ModeRules rules, const Deal& deal, const Player* players, expert::Expert* const* experts) {
    MatchState state = MatchState::start(rules, deal);
    const int caller = state.trumpCaller();
    state.callTrump(players[caller] == Player::Expert ? experts[caller]->chooseTrump(expert::trumpViewOf(state))
                                                      : classicTrumpChoice(state));
    state.endDeal();
    ClassicTable table;
    table.makePlans(state);
    // Filled as hands are resolved and credited, and passed into the view from which an expert
    // chooses its next card.
    GameRecord record;
    while (state.phase() != Phase::GameOver) {
        while (state.phase() == Phase::Play) {
            const int seat = state.toPlay();
            if (players[seat] != Player::Expert) {
                table.playTurn(state);
                continue;
            }
            // The expert names a card by its bit while the state plays by index, so the hand is
            // searched for it. The choice must be in this hand, as only a match ends the search.
            const int bit = experts[seat]->chooseCard(expert::seatViewOf(state, seat, record));
            const auto cards = state.cards(seat);
            int index = 0;
            while (expert::cardBit(cards[size_t(index)].CardType, cards[size_t(index)].CardValue) != bit) ++index;
            state.play(seat, index);
        }
        record.note(state.resolveHand(), state.hand());
        record.note(state.creditHand());
    }
    return {state.userHandCount(), state.opponentHandCount()};
}


}  // namespace

MatchTally playExpertMatches(const ModeInfo& mode, const ExpertMatchOptions& o) {
    std::atomic<uint64_t> next{0};
    std::mutex lock;
    MatchTally total;
    auto work = [&] {
        expert::ExpertOptions eo;
        eo.samples = o.samples;
        std::unique_ptr<expert::Expert> experts[4];
        for (auto& e : experts) e = std::make_unique<expert::Expert>(0, eo);
        expert::Expert* const seats[4] = {experts[0].get(), experts[1].get(), experts[2].get(), experts[3].get()};
        MatchTally mine;
        // The atomic increment hands each deal to exactly one thread, and faster threads simply
        // take more.
        for (uint64_t i; (i = next++) < o.deals;) {
            // Seeded from the deal's number and the mode, never from the thread, so the cards do
            // not depend on the number of jobs.
            Random random(mixSeed(o.seed, i, uint64_t(mode.id)));
            const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
            const Player first[4] = {o.seat0, o.opponents, o.own, o.opponents};
            // The same partners one seat along: seat 0's player moves to seat 1 and seat 2's to
            // seat 3.
            const Player second[4] = {o.opponents, o.seat0, o.opponents, o.own};
            for (int round = 0; round < (o.duplicate ? 2 : 1); ++round) {
                // The last number runs from 8 to 11 in the first round and 12 to 15 in the second,
                // giving every seat a separate seed for each game.
                for (int s = 0; s < 4; ++s) seats[s]->reseed(mixSeed(o.seed, i, uint64_t(8 + 4 * round + s)));
                const auto [own, opponents] = playOne(mode.rules, deal, round == 0 ? first : second, seats);
                // In the second round the followed players sit at seats 1 and 3, so the counts
                // change places: a result of 5 to 8 is tallied as 8 to 5, a win.
                if (round == 0)
                    tally(mine, own, opponents);
                else
                    tally(mine, opponents, own);
            }
        }
        // Taken once a thread, after its last game, so the lock never holds up play.
        std::lock_guard<std::mutex> g(lock);
        total += mine;
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works as well: four jobs start three threads, and
    // one job starts none.
    for (int j = 1; j < o.jobs; ++j) threads.emplace_back(work);
    work();
    // The total may be read only after every worker has added its share.
    for (auto& t : threads) t.join();
    return total;
}

int runExpertMatches(const ExpertMatchOptions& o, std::ostream& out) {
    char line[512];
    std::snprintf(line, sizeof line, "seat 0 %s, seat 2 %s, seats 1 and 3 %s; %d samples%s; seed %llu\n", name(o.seat0),
                  name(o.own), name(o.opponents), o.samples,
                  o.duplicate ? "; each deal twice, the sides' players swapped" : "", (unsigned long long)o.seed);
    out << line;
    for (const ModeInfo* mode : o.modes) {
        const auto start = std::chrono::steady_clock::now();
        const MatchTally t = playExpertMatches(*mode, o);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double n = double(t.games);
        const double rate = double(t.wins) / n;
        // Half the width of the normal approximation's 95% interval: 50 wins in 100 games give
        // 0.098, printed as 40.2-59.8. Draws count as games not won.
        const double half = 1.96 * std::sqrt(rate * (1 - rate) / n);
        std::snprintf(line, sizeof line,
                      "%s: %llu games; the side of seat 0's players won %llu, lost %llu, drew %llu: "
                      "win rate %.1f %% (95 %% interval %.1f-%.1f); hands a game %.2f to %.2f; %.1f s\n",
                      mode->name, (unsigned long long)t.games, (unsigned long long)t.wins,
                      (unsigned long long)t.losses, (unsigned long long)t.draws, 100 * rate,
                      100 * std::max(0.0, rate - half), 100 * std::min(1.0, rate + half), double(t.hands) / n,
                      double(t.handsAgainst) / n, seconds);
        out << line;
    }
    return 0;
}

}  // namespace pelvaro
