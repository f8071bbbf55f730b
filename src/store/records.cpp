/*
 * Packs hands into strings of six bytes each and unpacks them again, refusing the whole string if
 * any byte is out of range.
 */
#include "store/records.hpp"

namespace pelvaro {

namespace {
// Suit 3, rank 10 gives 2 * 13 + 8 = 34; decoding gets back 34 / 13 + 1 = 3 and 34 % 13 + 2 = 10.
int cardCode(const PlayedCard& c) { return (c.type - 1) * 13 + (c.value - 2); }
bool validCard(const PlayedCard& c) { return c.type >= 1 && c.type <= 4 && c.value >= 2 && c.value <= 14; }
}  // namespace

std::string encodeHands(const std::vector<HandRecord>& hands) {
    std::string out;
    out.reserve(hands.size() * 6);
    for (const HandRecord& h : hands) {
        out += char(h.cards[0].seat);
        // 255 marks an invalid card, and decodeHands then rejects the list.
        for (const PlayedCard& c : h.cards) out += char(validCard(c) ? cardCode(c) : 255);
        out += char(h.winner);
    }
    return out;
}

std::optional<std::vector<HandRecord>> decodeHands(const std::string& bytes) {
    if (bytes.size() % 6 != 0 || bytes.size() > 13 * 6) return std::nullopt;
    std::vector<HandRecord> hands;
    for (size_t at = 0; at < bytes.size(); at += 6) {
        HandRecord h;
        const int leader = static_cast<unsigned char>(bytes[at]);
        h.winner = static_cast<unsigned char>(bytes[at + 5]);
        if (leader > 3 || h.winner > 3) return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            const int code = static_cast<unsigned char>(bytes[at + 1 + size_t(k)]);
            if (code > 51) return std::nullopt;
            // Only the leader's seat is stored; the others follow in turn, so leader 2 gives 2, 3,
            // 0, 1.
            h.cards[size_t(k)] = {(leader + k) % 4, code / 13 + 1, code % 13 + 2};
        }
        hands.push_back(h);
    }
    return hands;
}

}  // namespace pelvaro
