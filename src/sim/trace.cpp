#include "sim/trace.hpp"

namespace pelvaro {

void TraceRecorder::begin(uint64_t game, uint64_t seed) {
    game_ = game;
    seed_ = seed;
    trumpCaller_ = -1;
    hukamType_ = 0;
    hands_.clear();
}

void TraceRecorder::onDraw(std::span<const CardView> drawCards) {
    for (size_t i = 0; i < draw_.size() && i < drawCards.size(); ++i) draw_[i] = drawCards[i].CardValue;
}

void TraceRecorder::onDeal() {
    for (int seat = 0; seat < 4; ++seat) {
        const CardList& cards = match_.seatCards(seat);
        for (size_t i = 0; i < 13 && i < cards.size(); ++i) deal_[size_t(seat)][i] = match_.cardOf(cards[i]);
    }
}

void TraceRecorder::onHandResolved(std::span<const CardView> cards, const CardView& winner) {
    Hand h;
    for (size_t i = 0; i < 4 && i < cards.size(); ++i) h.cards[i] = cards[i];
    h.winner = winner.userPosition;
    h.winValue = winner.CardValue;
    hands_.push_back(h);
}

void TraceRecorder::onHandsCredited(int seat, int hands) {
    if (hands_.empty()) return;
    hands_.back().collectedSeat = seat;
    hands_.back().collectedHands = hands;
}

void TraceRecorder::onGameEnd(const char* text) {
    user_ = match_.ownSideHands();
    opponent_ = match_.opponentHands();
    held_ = match_.heldHands();
    result_ = text;
}

namespace {
void put(std::string& out, long long v) { out += std::to_string(v); }
}  // namespace

void TraceRecorder::finish(std::string& out) const {
    out += "{\"mode\":\"";
    out += mode_;
    out += "\",\"game\":";
    put(out, (long long)game_);
    out += ",\"seed\":";
    out += std::to_string(seed_);
    out += ",\"draw\":[";
    for (size_t i = 0; i < 4; ++i) {
        if (i) out += ',';
        put(out, draw_[i]);
    }
    out += "],\"trumpCaller\":";
    put(out, trumpCaller_);
    out += ",\"deal\":[";
    for (size_t seat = 0; seat < 4; ++seat) {
        out += seat ? ",[" : "[";
        for (size_t i = 0; i < 13; ++i) {
            out += i ? ",[" : "[";
            put(out, deal_[seat][i].CardType);
            out += ',';
            put(out, deal_[seat][i].CardValue);
            out += ']';
        }
        out += ']';
    }
    out += "],\"hukamType\":";
    put(out, hukamType_);
    out += ",\"hands\":[";
    for (size_t k = 0; k < hands_.size(); ++k) {
        const Hand& h = hands_[k];
        out += k ? ",{\"cards\":[" : "{\"cards\":[";
        for (size_t i = 0; i < 4; ++i) {
            out += i ? ",[" : "[";
            put(out, h.cards[i].userPosition);
            out += ',';
            put(out, h.cards[i].CardType);
            out += ',';
            put(out, h.cards[i].CardValue);
            out += ']';
        }
        out += "],\"winner\":";
        put(out, h.winner);
        out += ",\"winValue\":";
        put(out, h.winValue);
        out += ",\"collected\":";
        if (h.collectedSeat < 0) {
            out += "null";
        } else {
            out += "{\"seat\":";
            put(out, h.collectedSeat);
            out += ",\"hands\":";
            put(out, h.collectedHands);
            out += '}';
        }
        out += '}';
    }
    out += "],\"userHandCount\":";
    put(out, user_);
    out += ",\"opponentHandCount\":";
    put(out, opponent_);
    out += ",\"unAssignHandCount\":";
    put(out, held_);
    out += ",\"result\":\"";
    out += result_;  // fixed texts with nothing to escape
    out += "\"}\n";
}

}  // namespace pelvaro
