/*
 * Runs batches of simulated games on the three mode screens and checks the JSON trace and the
 * statistics that come back. Each test gets its data through traceOf, which returns the whole
 * trace as one string, so two runs can be compared byte for byte; lines then parses that string
 * into one object a game. Between them the tests cover repeatability, agreement of the two
 * engines, a replay of the rules over the trace, and the totals of draws and hands.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cards/winning_card.hpp"
#include "match/mode_table.hpp"
#include "sim/simulator.hpp"

using namespace pelvaro;
using nlohmann::json;

namespace {

std::string traceOf(int screen, uint64_t games, uint64_t seed, int jobs, ModeStats* stats = nullptr,
                    Engine engine = Engine::Full) {
    std::ostringstream out;
    const ModeStats s =
        simulateMode(*modeOfScreen(screen), engine, GameSpeed::Normal, games, seed, jobs, &out, false);
    if (stats) *stats = s;
    return out.str();
}

std::vector<json> lines(const std::string& trace) {
    std::vector<json> games;
    std::istringstream in(trace);
    // One game a line; an empty trace gives no games, while a blank line would make the parser
    // throw.
    for (std::string line; std::getline(in, line);) games.push_back(json::parse(line));
    return games;
}

}  // namespace

TEST(Simulator, SameSeedSameGamesForAnyNumberOfJobs) {
    for (int screen : {1, 2, 3}) {
        SCOPED_TRACE(modeOfScreen(screen)->name);
        const std::string one = traceOf(screen, 40, 7, 1);
        EXPECT_EQ(one, traceOf(screen, 40, 7, 4));
        // Without this, a simulator that ignored its seed would pass the check above.
        EXPECT_NE(one, traceOf(screen, 40, 8, 1));
        EXPECT_EQ(lines(one).size(), 40u);
    }
}

// The match state alone plays the very games the whole table plays.
TEST(Simulator, RulesEngineWritesTheFullEnginesTrace) {
    for (int screen : {1, 2, 3}) {
        SCOPED_TRACE(modeOfScreen(screen)->name);
        ModeStats full, rules;
        const std::string trace = traceOf(screen, 200, 5, 2, &full);
        // The job counts differ as well, so a mismatch here can come from the engine or from the
        // split into jobs.
        EXPECT_EQ(trace, traceOf(screen, 200, 5, 3, &rules, Engine::Rules));
        EXPECT_EQ(full.wins, rules.wins);
        EXPECT_EQ(full.handsHeld, rules.handsHeld);
    }
}

// Reads the trace back and checks it against the rules: every winner, every card's holder,
// and the final counts against the credits made.
TEST(Simulator, TraceReplaysAgainstTheRules) {
    for (int screen : {1, 2, 3}) {
        SCOPED_TRACE(modeOfScreen(screen)->name);
        const auto games = lines(traceOf(screen, 30, 11, 2));
        for (const json& g : games) {
            SCOPED_TRACE("game " + g["game"].dump());
            EXPECT_EQ(g["mode"], modeOfScreen(screen)->name);
            const int trump = g["hukamType"];
            ASSERT_GE(trump, 1);
            ASSERT_LE(trump, 4);
            std::array<std::set<std::pair<int, int>>, 4> held;
            for (int seat = 0; seat < 4; ++seat)
                for (const json& c : g["deal"][seat])
                    held[size_t(seat)].insert({c[0].get<int>(), c[1].get<int>()});
            ASSERT_EQ(g["hands"].size(), 13u);
            int credited[2] = {0, 0};  // own side, opponents
            for (const json& h : g["hands"]) {
                std::vector<CardView> cards;
                for (const json& c : h["cards"]) {
                    const int seat = c[0], type = c[1], value = c[2];
                    // The erase finds a card only once, so this catches a card never dealt to the
                    // seat and also one played twice.
                    EXPECT_EQ(held[size_t(seat)].erase({type, value}), 1u)
                        << "seat " << seat << " played a card it did not hold";
                    cards.push_back({type, value, isOwnSide(seat), seat});
                }
                const CardPick w = findTheHighestCardValueFromHandArr(cards, trump);
                EXPECT_EQ(h["winner"], w.card.userPosition);
                EXPECT_EQ(h["winValue"], w.card.CardValue);
                // Null means the hand stays held. A later collection carries the number of hands
                // it takes, so one entry with 3 hands adds 3 to its side.
                if (!h["collected"].is_null())
                    credited[isOwnSide(h["collected"]["seat"]) ? 0 : 1] += int(h["collected"]["hands"]);
                if (screen == 1) {
                    EXPECT_EQ(h["collected"]["seat"], h["winner"]);
                }
            }
            EXPECT_EQ(g["userHandCount"], credited[0]);
            EXPECT_EQ(g["opponentHandCount"], credited[1]);
            // Hands still held at the end belong to neither side: 6 and 5 credited must leave 2.
            EXPECT_EQ(credited[0] + credited[1] + int(g["unAssignHandCount"]), 13);
        }
    }
}

TEST(Simulator, SingleSirNeverDrawsAndTheHeldModesSometimesDo) {
    ModeStats single;
    traceOf(1, 600, 3, 2, &single);
    EXPECT_EQ(single.draws, 0u);
    // Thirteen is odd, so with every hand credited the closest score is 7 to 6 and a tie cannot
    // happen.
    EXPECT_EQ(single.handsOwn + single.handsOpponent, 13 * single.games);
    for (int screen : {2, 3}) {
        SCOPED_TRACE(modeOfScreen(screen)->name);
        ModeStats held;
        traceOf(screen, 600, 3, 2, &held);
        // Held hands make a tie possible, as in 6 to 6 with 1 held. The fixed seed keeps this from
        // depending on luck.
        EXPECT_GT(held.draws, 0u);
        EXPECT_EQ(held.handsOwn + held.handsOpponent + held.handsHeld, 13 * held.games);
        EXPECT_EQ(held.wins + held.losses + held.draws, held.games);
    }
}
