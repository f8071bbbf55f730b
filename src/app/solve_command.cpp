/*
 * Turns one JSON position into the values of the cards that can be played from it. runSolveCommand
 * resolves the mode name, parses the stream, then hands the JSON to readPosition, whose helpers
 * throw BadPosition at the first rule the input breaks. A single set of seen cards passes through
 * the reading of seats, hand and held cards, so a card named in two places is refused. The solver
 * runs only after these checks have passed, and its result goes out as one line of JSON.
 */
#include "app/solve_command.hpp"

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "expert/solver.hpp"
#include "expert/state_view.hpp"
#include "match/mode_table.hpp"

namespace pelvaro {
namespace {

using expert::CardSet;
using expert::Mode;
using nlohmann::json;

// Its text is shown to the user as it stands. runSolveCommand catches only this type around
// readPosition, so another kind of exception would pass through.
struct BadPosition : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Both bounds are allowed. The range is checked on the long long, before the narrowing to int, so
// 4294967297 is refused instead of turning into 1. A number written as 3.0 is refused too, being a
// float to the JSON library.
int intIn(const json& j, const std::string& what, int lo, int hi) {
    if (!j.is_number_integer()) throw BadPosition(what + " must be a whole number");
    const long long v = j.get<long long>();
    if (v < lo || v > hi) throw BadPosition(what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(v);
}

// A missing key reads as an empty list; the list is static so that the returned reference stays
// valid. A key that is present but null is refused, since null is not an array.
const json& arrayAt(const json& j, const char* key) {
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    const json& a = j.at(key);
    if (!a.is_array()) throw BadPosition(std::string("\"") + key + "\" must be a list");
    return a;
}

// A [suit, value] card, marked in `seen`; a card met twice is an impossible position.
int readCard(const json& j, const std::string& where, CardSet& seen) {
    if (!j.is_array() || j.size() != 2) throw BadPosition(where + " must be a [suit, value] pair");
    const int suit = intIn(j[0], where + "'s suit", 1, 4);
    const int value = intIn(j[1], where + "'s value", 2, 14);
    const CardSet bit = expert::cardSet(suit, value);
    if (seen & bit)
        throw BadPosition("the card [" + std::to_string(suit) + "," + std::to_string(value) + "] is given twice");
    seen |= bit;
    // The result is the card's bit number, not a set: callers shift by it or store it in a byte.
    return expert::cardBit(suit, value);
}

expert::Position readPosition(const json& j, Mode mode) {
    if (!j.is_object()) throw BadPosition("the position must be a JSON object");
    // Checked before any at(), which would throw the library's own exception for a missing key
    // rather than BadPosition.
    for (const char* key : {"trump", "leader", "seats"})
        if (!j.contains(key)) throw BadPosition(std::string("the position has no \"") + key + "\"");
    expert::Position p;
    p.mode = mode;
    p.trump = intIn(j.at("trump"), "\"trump\"", 1, 4);
    p.leader = intIn(j.at("leader"), "\"leader\"", 0, 3);
    CardSet seen = 0;

    const json& seats = j.at("seats");
    if (!seats.is_array() || seats.size() != 4) throw BadPosition("\"seats\" must list the cards of 4 seats");
    int count[4];
    for (int s = 0; s < 4; ++s) {
        if (!seats[size_t(s)].is_array()) throw BadPosition("seat " + std::to_string(s) + "'s cards must be a list");
        for (const json& c : seats[size_t(s)])
            p.hands[s] |= CardSet{1} << readCard(c, "a card of seat " + std::to_string(s), seen);
        // The list's length equals the number of cards in the seat's set, because readCard refuses
        // repeats.
        count[s] = int(seats[size_t(s)].size());
    }

    const json& hand = arrayAt(j, "hand");
    if (hand.size() > 3) throw BadPosition("\"hand\" holds at most 3 cards: a fourth completes the hand");
    for (size_t i = 0; i < hand.size(); ++i) {
        const json& e = hand[i];
        if (!e.is_array() || e.size() != 3) throw BadPosition("a card of \"hand\" must be [seat, suit, value]");
        const int seat = intIn(e[0], "a seat in \"hand\"", 0, 3);
        // With leader 3, the entries must come from seats 3, 0 and 1 in that order.
        if (seat != (p.leader + int(i)) % 4)
            throw BadPosition("the cards of \"hand\" must come from the leader's seat onward, in turn");
        const int bit = readCard(json::array({e[1], e[2]}), "a card of \"hand\"", seen);
        // The seats were read first and share no card with the hand, so p.hands[seat] is what the
        // seat holds after playing. The lead is exempt: p.trick[0] is not set until its own pass
        // ends.
        if (i > 0 && expert::suitOf(bit) != expert::suitOf(p.trick[0]) &&
            (p.hands[seat] & expert::suitSet(expert::suitOf(p.trick[0]))))
            throw BadPosition("seat " + std::to_string(seat) + " did not follow suit though it still holds the led suit");
        p.trick[i] = uint8_t(bit);
    }
    p.played = int(hand.size());

    const int toPlay = p.toPlay();
    const int left = count[toPlay];
    if (left == 0) throw BadPosition("seat " + std::to_string(toPlay) + " is to play and holds no card");
    for (int s = 0; s < 4; ++s) {
        // A seat that has played to the hand in progress holds one card fewer than the seat to
        // play. With leader 2, two cards played and 5 cards left to the seat to play, seats 2 and
        // 3 must hold 4 and seats 0 and 1 must hold 5. Adding 4 keeps the remainder from going
        // negative.
        const bool hasPlayed = (s - p.leader + 4) % 4 < p.played;
        if (count[s] != left - (hasPlayed ? 1 : 0))
            throw BadPosition("seat " + std::to_string(s) + " holds " + std::to_string(count[s]) +
                              " cards; with the hand in progress it must hold " +
                              std::to_string(left - (hasPlayed ? 1 : 0)));
    }

    p.own = j.contains("own") ? intIn(j.at("own"), "\"own\"", 0, 13) : 0;
    p.opponents = j.contains("opponents") ? intIn(j.at("opponents"), "\"opponents\"", 0, 13) : 0;
    const json& held = arrayAt(j, "held");
    const json& record = arrayAt(j, "record");
    if (mode == Mode::SingleSir && (!held.empty() || !record.empty()))
        throw BadPosition("SingleSir holds no hands and keeps no record: \"held\" and \"record\" must be empty");
    if (held.size() % 4 != 0) throw BadPosition("\"held\" must hold whole hands, four cards each");
    // Held cards are read only to check them and mark them as seen; the position keeps just the
    // number of whole hands.
    for (const json& c : held) readCard(c, "a card of \"held\"", seen);
    p.heldState.held = uint8_t(held.size() / 4);
    if (record.size() > 2) throw BadPosition("\"record\" holds at most 2 winners");
    for (size_t i = 0; i < record.size(); ++i) {
        const json& e = record[i];
        if (!e.is_array() || e.size() != 2) throw BadPosition("a winner of \"record\" must be [seat, value]");
        p.heldState.record.seat[i] = uint8_t(intIn(e[0], "a seat in \"record\"", 0, 3));
        // Of a winner's value, only whether it was an ace is kept.
        p.heldState.record.ace[i] = intIn(e[1], "a value in \"record\"", 2, 14) == expert::kAce;
    }
    p.heldState.record.n = uint8_t(record.size());
    // The hand in progress counts among those still to play, since the seat to play has yet to add
    // its card. For example 4 own, 3 opponents', 1 held and 5 left make 13.
    if (p.own + p.opponents + int(p.heldState.held) + left != 13)
        throw BadPosition("\"own\" + \"opponents\" + held hands + hands still to play must make 13, not " +
                          std::to_string(p.own + p.opponents + int(p.heldState.held) + left));
    return p;
}

}  // namespace

int runSolveCommand(const std::string& modeName, std::istream& in, std::ostream& out, std::ostream& err) {
    const ModeInfo* info = modeOfCliName(modeName);
    if (!info) {
        err << "pelvaro solve: unknown mode '" << modeName << "': use " << modeCliNames() << "\n";
        return 2;
    }
    const Mode mode = expert::modeOf(info->rules);
    json j;
    try {
        j = json::parse(in);
    } catch (const json::parse_error& e) {
        err << "pelvaro solve: the position is not valid JSON (at byte " << e.byte << ")\n";
        return 2;
    }
    expert::Position p;
    try {
        p = readPosition(j, mode);
    } catch (const BadPosition& e) {
        err << "pelvaro solve: " << e.what() << '\n';
        return 2;
    }
    expert::Solver solver;
    const expert::CardValues values = solver.analyze(p);
    json cards = json::array();
    // Each inner pair starts with a string, so the library builds an object from them; the card
    // itself is two integers and stays a [suit, value] list, the form the input uses.
    for (int i = 0; i < values.count; ++i)
        cards.push_back({{"card", {expert::suitOf(values.card[i]), expert::valueOf(values.card[i])}},
                         {"value", values.value[i]}});
    out << json{{"seat", values.seat}, {"cards", cards}, {"best", values.best()}}.dump() << '\n';
    return 0;
}

}  // namespace pelvaro
