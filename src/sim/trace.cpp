/*
 * Writes a game record as one line of JSON, keeping the document between calls. The first game, or
 * one with another number of hands, builds the whole document in traceDocument; otherwise append
 * overwrites the values where they stand. Both ways must fill the same fields in the same layout,
 * so a new field has to be added to each of them, or later lines would repeat the first game's
 * value.
 */
#include "sim/trace.hpp"

#include <nlohmann/json.hpp>

namespace pelvaro {

namespace {
using Json = nlohmann::ordered_json;

// Null when no seat collected at this hand. Both the full build and the update in place use it, so
// the object has one shape.
Json collected(const GameRecord::Hand& h) {
    return h.collectedSeat < 0 ? Json(nullptr) : Json{{"seat", h.collectedSeat}, {"hands", h.collectedHands}};
}

// The line's document, built in full once.
Json traceDocument(const GameRecord& g, const char* modeName, uint64_t gameIndex, uint64_t seed) {
    Json deal = Json::array();
    for (const SeatDeal& seat : g.deal) {
        Json cards = Json::array();
        for (const CardView& c : seat) cards.push_back({c.CardType, c.CardValue});
        deal.push_back(std::move(cards));
    }
    Json hands = Json::array();
    // Only the hands played are written; append compares their number to see whether the layout
    // still fits.
    for (int k = 0; k < g.handCount; ++k) {
        const GameRecord::Hand& h = g.hands[std::size_t(k)];
        Json cards = Json::array();
        for (const CardView& c : h.cards) cards.push_back({c.userPosition, c.CardType, c.CardValue});
        Json hand = {{"cards", std::move(cards)}, {"winner", h.winner}, {"winValue", h.winValue}};
        hand["collected"] = collected(h);
        hands.push_back(std::move(hand));
    }
    // The ordered JSON type prints keys in the order given here, so moving one changes the text of
    // every line.
    return {{"mode", modeName},
            {"game", gameIndex},
            {"seed", seed},
            {"draw", g.draw},
            {"trumpCaller", g.trumpCaller},
            {"deal", std::move(deal)},
            {"hukamType", g.hukamType},
            {"hands", std::move(hands)},
            {"userHandCount", g.userHandCount},
            {"opponentHandCount", g.opponentHandCount},
            {"unAssignHandCount", g.unAssignHandCount},
            {"result", g.result}};
}
}  // namespace

// Defined here so that the header needs no JSON library.
struct TraceWriter::Document {
    Json line;
};

TraceWriter::TraceWriter() : doc_(std::make_unique<Document>()) {}
// Must stand after Document is complete, because the unique_ptr deletes it here.
TraceWriter::~TraceWriter() = default;

void TraceWriter::append(std::string& out, const GameRecord& g, const char* modeName, uint64_t gameIndex,
                         uint64_t seed) {
    Json& line = doc_->line;
    // The null test comes first, since indexing a null document by key would turn it into an
    // object.
    if (line.is_null() || line["hands"].size() != std::size_t(g.handCount)) {
        line = traceDocument(g, modeName, gameIndex, seed);
    } else {
        // Every game has the same shape: its values are set in place, nothing is built anew.
        line["mode"] = modeName;
        line["game"] = gameIndex;
        line["seed"] = seed;
        Json& draw = line["draw"];
        for (std::size_t i = 0; i < 4; ++i) draw[i] = g.draw[i];
        line["trumpCaller"] = g.trumpCaller;
        Json& deal = line["deal"];
        for (std::size_t s = 0; s < 4; ++s)
            for (std::size_t i = 0; i < kCardsPerSeat; ++i) {
                // Writes into the pair that traceDocument made: type first, then value.
                Json& c = deal[s][i];
                c[0] = g.deal[s][i].CardType;
                c[1] = g.deal[s][i].CardValue;
            }
        line["hukamType"] = g.hukamType;
        Json& hands = line["hands"];
        for (std::size_t k = 0; k < std::size_t(g.handCount); ++k) {
            const GameRecord::Hand& h = g.hands[k];
            Json& hand = hands[k];
            Json& cards = hand["cards"];
            for (std::size_t i = 0; i < 4; ++i) {
                cards[i][0] = h.cards[i].userPosition;
                cards[i][1] = h.cards[i].CardType;
                cards[i][2] = h.cards[i].CardValue;
            }
            hand["winner"] = h.winner;
            hand["winValue"] = h.winValue;
            // The hand in this place may have been collected in one game and not in the next. Null
            // replaces the object, a null gets a new object, and an existing object only has its
            // two values set.
            Json& credit = hand["collected"];
            if (h.collectedSeat < 0) {
                credit = nullptr;
            } else if (credit.is_null()) {
                credit = collected(h);
            } else {
                credit["seat"] = h.collectedSeat;
                credit["hands"] = h.collectedHands;
            }
        }
        line["userHandCount"] = g.userHandCount;
        line["opponentHandCount"] = g.opponentHandCount;
        line["unAssignHandCount"] = g.unAssignHandCount;
        line["result"] = g.result;
    }
    // dump() without an indent puts no line breaks in the text, so the newline added below ends
    // the record.
    out += line.dump();
    out += '\n';
}

}  // namespace pelvaro
