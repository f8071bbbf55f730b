#pragma once
// A game's whole state in one line, for failure messages: the hands so far (cards in play
// order, seat-prefixed, and who won them), the credits made, the winner record and the counts.
#include <sstream>
#include <string>
#include <vector>

#include "match/held_modes.hpp"
#include "match/single_sir.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro::testing {

// Watches one game screen through the controller's observer hooks.
class GameRecorder : public MatchObserver {
  public:
    struct Hand {
        std::vector<CardView> cards;  // play order
        CardView winner;
    };
    struct Credit {
        int afterHand, seat, hands;
    };

    const MatchController* match = nullptr;
    int games = 0;  // deals seen on this screen
    int trumpCaller = -1;
    int trump = 0;
    CardList dealt;  // this game's 52 card objects, seat 0's first
    std::vector<Hand> hands;
    std::vector<Credit> credits;
    std::string result;

    void onTrumpCaller(int seat) override { trumpCaller = seat; }
    void onDeal() override {
        ++games;
        trump = 0;
        dealt.clear();
        hands.clear();
        credits.clear();
        result.clear();
        for (int s = 0; s < 4; ++s)
            for (ObjectHandle c : match->seatCards(s)) dealt.push_back(c);
    }
    void onTrump(int hukamType) override { trump = hukamType; }
    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override {
        hands.push_back({{cards.begin(), cards.end()}, winner});
    }
    void onHandsCredited(int seat, int count) override {
        credits.push_back({int(hands.size()), seat, count});
    }
    void onGameEnd(const char* text) override { result = text; }
};

inline const char* modeName(const MatchController& m) {
    if (dynamic_cast<const SingleSir*>(&m)) return "SingleSir";
    if (dynamic_cast<const DoubleSir*>(&m)) return "DoubleSir";
    if (dynamic_cast<const AceRule*>(&m)) return "AceRule";
    return "?";
}

inline std::string seatCardText(const CardView& c) {
    return std::to_string(c.userPosition) + ":" + notation::name(c);
}

// E.g. "DoubleSir game 1 caller 3 trump H | 1[3:QH 0:2S 1:5D 2:9C]>3 2[...]>0 | credits h3:3+3 |
// R (3,12) | u 0 o 3 held 0 | cards 13 13 13 13 hand 0".
inline std::string gameStateText(const MatchController& m, const GameRecorder& r) {
    std::ostringstream out;
    out << modeName(m) << " game " << r.games << " caller " << r.trumpCaller << " trump "
        << (r.trump >= 1 && r.trump <= 4 ? std::string(1, suitLetter(r.trump)) : std::string("-")) << " |";
    for (size_t h = 0; h < r.hands.size(); ++h) {
        out << ' ' << h + 1 << '[';
        for (size_t i = 0; i < r.hands[h].cards.size(); ++i)
            out << (i ? " " : "") << seatCardText(r.hands[h].cards[i]);
        out << "]>" << r.hands[h].winner.userPosition;
    }
    out << " | credits";
    for (const auto& c : r.credits) out << " h" << c.afterHand << ':' << c.seat << '+' << c.hands;
    if (const PairList* record = m.winnerRecord()) {
        out << " | R";
        for (const auto& [seat, value] : *record) out << " (" << seat << ',' << value << ')';
    }
    out << " | u " << m.ownSideHands() << " o " << m.opponentHands() << " held " << m.heldHands()
        << " | cards";
    for (int s = 0; s < 4; ++s) out << ' ' << m.seatCards(s).size();
    out << " hand " << m.currentHand().size();
    if (!r.result.empty()) out << " | \"" << r.result << '"';
    return out.str();
}

}  // namespace pelvaro::testing
