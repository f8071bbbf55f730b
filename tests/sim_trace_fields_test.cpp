// The simulator's trace read field by field against rules stated here on their own, and its
// summary against the trace it wrote.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match/mode_table.hpp"
#include "sim/simulator.hpp"

namespace pelvaro {
namespace {
using nlohmann::json;

struct Played {
    int seat, suit, value;
};

// The winning card of a hand, from its own statement: a trump beats every other suit, else
// only cards of the suit led count; within a suit the higher value wins (aces are 14).
Played winnerOf(const std::vector<Played>& hand, int trump) {
    Played best = hand[0];
    for (const Played& p : hand) {
        const bool pTrump = p.suit == trump, bestTrump = best.suit == trump;
        if ((pTrump && !bestTrump) || (p.suit == best.suit && p.value > best.value)) best = p;
    }
    return best;
}

// A worked table for the statement above, so the replay judges by something known to be right.
TEST(TraceFields, TheReplaysWinnerRuleAgreesWithWorkedHands) {
    const int S = 1, D = 2, C = 3, H = 4;
    struct Case {
        std::vector<Played> hand;
        int trump, winner;
    };
    const Case kCases[] = {
        {{{0, H, 9}, {1, H, 14}, {2, H, 2}, {3, H, 13}}, S, 1},   // the highest of the suit led
        {{{0, H, 9}, {1, D, 14}, {2, C, 14}, {3, H, 10}}, S, 3},  // other suits do not count
        {{{0, H, 14}, {1, S, 2}, {2, H, 13}, {3, D, 3}}, S, 1},   // a low trump beats the led ace
        {{{0, H, 5}, {1, S, 2}, {2, S, 11}, {3, S, 3}}, S, 2},    // the highest of several trumps
        {{{2, S, 4}, {3, S, 9}, {0, H, 14}, {1, S, 7}}, S, 3},    // trump led: the highest trump
        {{{1, C, 3}, {2, D, 14}, {3, H, 14}, {0, C, 2}}, 0, 1},   // no trump yet: the suit led
    };
    for (const Case& c : kCases) EXPECT_EQ(winnerOf(c.hand, c.trump).seat, c.winner);
}

// The held modes' crediting, stated here in full: the record R of (seat, value) per counted
// hand; a collection gives every held hand to the side of the latest counted winner.
struct HeldReplay {
    bool ace;
    std::vector<std::pair<int, int>> R;
    int held = 0;
    // The credit after hand h (1..13) won by `seat` with `value`: {seat, hands} or {-1, 0}.
    std::pair<int, int> after(int h, int seat, int value) {
        ++held;
        if (!ace) {
            if (h >= 2) R.push_back({seat, value});
        } else {
            if (h != 1 || value == 14) R.push_back({seat, value});
            if (R.size() == 2 && R[0].second == 14 && R[1].second == 14 && R[0].first == R[1].first) R.clear();
            if (h == 2 && R.size() == 2 && R[0].second == 14 && R[1].second != 14 && R[0].first == R[1].first)
                R.erase(R.begin());
        }
        if (R.size() >= 3) R.erase(R.begin());
        bool collect = false;
        if (R.size() == 2) {
            const bool pair = R[0].first == R[1].first && (!ace || R[1].second != 14);
            collect = pair || h == 13;
        }
        if (!collect) return {-1, 0};
        const std::pair<int, int> credit{R[1].first, held};
        held = 0;
        R.clear();
        return credit;
    }
};

const char* resultText(int own, int opp, bool court) {
    if (own > opp)
        return own < 13 ? "Congratulations! You won the Game."
               : court  ? "Congratulations! You won the Game. And given 52 Court to opponent player."
                        : "Congratulations! You won the Game. And given 52 Coat to opponent player.";
    if (opp > own)
        return opp < 13 ? "Oops! You lose the Game."
               : court  ? "Oops! You lose the Game with 52 Court."
                        : "Oops! You lose the Game with 52 Coat.";
    return "Game Drawn.";
}

std::vector<json> traceLines(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

bool ownSide(int seat) { return seat == 0 || seat == 2; }

TEST(TraceFields, EveryFieldOfEveryGameFollowsTheRules) {
    const char* names[4] = {"", "SingleSir", "DoubleSir", "AceRule"};
    for (int screen : {1, 2, 3}) {
        SCOPED_TRACE(names[screen]);
        constexpr uint64_t kSeed = 17, kGames = 40;
        std::ostringstream trace;
        simulateMode(*modeOfScreen(screen), Engine::Full, GameSpeed::Normal, kGames, kSeed, 3, &trace, false);
        const std::vector<json> games = traceLines(trace.str());
        ASSERT_EQ(games.size(), kGames);
        for (size_t i = 0; i < games.size(); ++i) {
            const json& g = games[i];
            SCOPED_TRACE("game " + std::to_string(i));
            EXPECT_EQ(g["mode"], names[screen]);
            EXPECT_EQ(g["game"], i);
            EXPECT_EQ(g["seed"], kSeed);

            // The draw: four distinct spades, the highest one's seat calls and leads first.
            const std::vector<int> draw = g["draw"];
            ASSERT_EQ(draw.size(), 4u);
            EXPECT_EQ(std::set<int>(draw.begin(), draw.end()).size(), 4u);
            const int caller = int(std::max_element(draw.begin(), draw.end()) - draw.begin());
            EXPECT_EQ(g["trumpCaller"], caller);
            ASSERT_EQ(g["hands"].size(), 13u);
            EXPECT_EQ(g["hands"][0]["cards"][0][0], caller) << "the draw is not in seat order";

            // The deal: 52 distinct cards, 13 a seat; the caller names the suit he holds most of
            // (ties in the order spades, clubs, diamonds, hearts).
            std::array<std::set<std::pair<int, int>>, 4> holds;
            std::set<std::pair<int, int>> pack;
            for (int seat = 0; seat < 4; ++seat) {
                ASSERT_EQ(g["deal"][seat].size(), 13u);
                for (const json& c : g["deal"][seat]) {
                    const std::pair<int, int> card{c[0].get<int>(), c[1].get<int>()};
                    holds[size_t(seat)].insert(card);
                    pack.insert(card);
                }
            }
            EXPECT_EQ(pack.size(), 52u);
            std::map<int, int> count;
            for (const auto& [suit, value] : holds[size_t(caller)]) ++count[suit];
            int named = 1;
            for (int suit : {3, 2, 4})
                if (count[suit] > count[named]) named = suit;
            const int trump = g["hukamType"];
            EXPECT_EQ(trump, named);

            // The play: each hand in seat order from its leader, every card held and following
            // suit when it can, the winner by the rule above leading the next.
            HeldReplay replay{screen == 3, {}, 0};
            int credited[2] = {0, 0};
            int leader = caller;
            for (int h = 0; h < 13; ++h) {
                const json& hand = g["hands"][h];
                SCOPED_TRACE("hand " + std::to_string(h + 1));
                ASSERT_EQ(hand["cards"].size(), 4u);
                std::vector<Played> cards;
                for (int k = 0; k < 4; ++k) {
                    const Played p{hand["cards"][k][0], hand["cards"][k][1], hand["cards"][k][2]};
                    EXPECT_EQ(p.seat, (leader + k) % 4);
                    auto& mine = holds[size_t(p.seat)];
                    ASSERT_EQ(mine.count({p.suit, p.value}), 1u) << "seat " << p.seat << " played a card it lacks";
                    if (k > 0 && p.suit != cards[0].suit) {
                        for (const auto& [suit, value] : mine)
                            EXPECT_NE(suit, cards[0].suit) << "seat " << p.seat << " did not follow suit";
                    }
                    mine.erase({p.suit, p.value});
                    cards.push_back(p);
                }
                const Played w = winnerOf(cards, trump);
                EXPECT_EQ(hand["winner"], w.seat);
                EXPECT_EQ(hand["winValue"], w.value);
                leader = w.seat;

                const std::pair<int, int> want =
                    screen == 1 ? std::pair<int, int>{w.seat, 1} : replay.after(h + 1, w.seat, w.value);
                if (want.first < 0) {
                    EXPECT_TRUE(hand["collected"].is_null());
                } else {
                    ASSERT_FALSE(hand["collected"].is_null());
                    EXPECT_EQ(hand["collected"]["seat"], want.first);
                    EXPECT_EQ(hand["collected"]["hands"], want.second);
                    credited[ownSide(want.first) ? 0 : 1] += want.second;
                }
            }
            EXPECT_EQ(g["userHandCount"], credited[0]);
            EXPECT_EQ(g["opponentHandCount"], credited[1]);
            EXPECT_EQ(g["unAssignHandCount"], 13 - credited[0] - credited[1]);
            EXPECT_EQ(g["result"], resultText(credited[0], credited[1], screen == 2));
        }
    }
}

TEST(TraceFields, TheSummaryCountsTheTracesGamesUnderEachModesWords) {
    const std::string tracePath = ::testing::TempDir() + "summary_trace.jsonl";
    SimulateOptions o;
    for (const ModeInfo& m : allModes()) o.modes.push_back(&m);
    o.games = 60;
    o.seed = 4;
    o.jobs = 2;
    o.trace = tracePath;
    std::ostringstream out, err;
    ASSERT_EQ(runSimulate(o, out, err), 0) << err.str();
    std::ifstream file(tracePath);
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<json> games = traceLines(text.str());
    ASSERT_EQ(games.size(), 180u);

    // The summary's rows, per mode: label -> value.
    std::map<std::string, std::map<std::string, double>> rows;
    std::istringstream lines(out.str());
    std::string mode;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) {
            if (line.find(':') == std::string::npos && line.find(' ') == std::string::npos) mode = line;
            continue;
        }
        const size_t cut = line.find_last_of(' ');
        std::string label = line.substr(2, cut - 2);
        label.erase(label.find_last_not_of(' ') + 1);
        rows[mode][label] = std::stod(line.substr(cut + 1));
    }
    struct Want {
        const char* mode;
        const char* word;
    };
    for (const Want& w : {Want{"SingleSir", "52 Coat"}, Want{"DoubleSir", "52 Court"}, Want{"AceRule", "52 Coat"}}) {
        SCOPED_TRACE(w.mode);
        auto& r = rows[w.mode];
        double wins = 0, losses = 0, draws = 0, sweepsFor = 0, sweepsAgainst = 0;
        for (const json& g : games) {
            if (g["mode"] != w.mode) continue;
            const int own = g["userHandCount"], opp = g["opponentHandCount"];
            wins += own > opp;
            losses += opp > own;
            draws += own == opp;
            sweepsFor += own == 13;
            sweepsAgainst += opp == 13;
        }
        EXPECT_EQ(r["games"], 60);
        EXPECT_EQ(r["own-side wins"] + r["losses"] + r["draws"], r["games"]);
        EXPECT_EQ(r["own-side wins"], wins);
        EXPECT_EQ(r["losses"], losses);
        EXPECT_EQ(r["draws"], draws);
        EXPECT_EQ(r[std::string(w.word) + " for"], sweepsFor);
        EXPECT_EQ(r[std::string(w.word) + " against"], sweepsAgainst);
        const char* other = std::string(w.word) == "52 Coat" ? "52 Court for" : "52 Coat for";
        EXPECT_EQ(r.count(other), 0u) << "the other mode's word";
    }
}

}  // namespace
}  // namespace pelvaro
