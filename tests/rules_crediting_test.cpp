#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>

#include "scoring/crediting.hpp"

namespace pelvaro {
namespace {

// One game's crediting as the controller runs it: each hand goes onto the held pile, the winner
// is recorded, then the clean-up step decides; a collection credits every held hand.
//
// Hands are written "<seat><x|A>": the winning seat and whether it won with an ace (x: any other
// rank). The trace has one token per hand: "-" nothing collected, "U3" / "O3" three held hands
// collected by the human's side / the opponents, and a trailing "*" when that happens with
// cards left to play (the table then waits longer before the next lead).
struct GameOutcome {
    std::string trace;
    int userHands = 0;
    int opponentHands = 0;
    int held = 0;
};

GameOutcome playHands(Crediting mode, const std::string& hands) {
    GameOutcome out;
    HeldPile pile;
    std::istringstream in(hands);
    int cardsLeft = 13;
    for (std::string hand; in >> hand;) {
        --cardsLeft;
        const int seat = hand[0] - '0';
        const int value = hand[1] == 'A' ? 14 : 9;
        pile.add(mode, seat, value, cardsLeft);
        EXPECT_LE(pile.record.size(), 2u);
        const int held = pile.hands;
        const int receiver = pile.collect(mode, cardsLeft);

        std::string token = "-";
        if (receiver >= 0) {
            EXPECT_EQ(pile.hands, 0);
            EXPECT_TRUE(pile.record.empty());
            const bool own = isOwnSide(receiver);
            (own ? out.userHands : out.opponentHands) += held;
            token = (own ? "U" : "O") + std::to_string(held);
            if (cardsLeft > 0) token += '*';
        }
        out.trace += (out.trace.empty() ? "" : " ") + token;
    }
    out.held = pile.hands;
    return out;
}

struct CreditCase {
    const char* name;
    const char* hands;
    const char* trace;
    int userHands;
    int opponentHands;
    int held;
};

// Hands 1-9 rotate through the seats, so nothing collects before hand 10.
#define ROTATE_9 "0x 1x 2x 3x 0x 1x 2x 3x 0x "

void expectCredits(Crediting mode, std::span<const CreditCase> cases) {
    for (const CreditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameOutcome out = playHands(mode, c.hands);
        EXPECT_EQ(out.trace, c.trace);
        EXPECT_EQ(out.userHands, c.userHands);
        EXPECT_EQ(out.opponentHands, c.opponentHands);
        EXPECT_EQ(out.held, c.held);
    }
}

TEST(Crediting, DoubleSirCollectsOnTwoRecordedWinsInARowBySeat) {
    const CreditCase kCases[] = {
        {"first hand unrecorded: earliest collection after hand 3", "1x 1x 1x", "- - O3*", 0, 3, 0},
        {"after a collection two new wins are needed", "1x 1x 1x 1x 1x", "- - O3* - O2*", 0, 5, 0},
        {"one side but two seats never collects", "0x 2x 0x 2x", "- - - -", 0, 0, 4},
        {"rotating winners: the 13th hand's side takes all", ROTATE_9 "1x 2x 3x 0x",
         "- - - - - - - - - - - - U13", 13, 0, 0},
        {"end with two wins on record, to the opponents", "2x 2x 2x 0x 1x 2x 3x 0x 1x 2x 3x 0x 1x",
         "- - U3* - - - - - - - - - O10", 3, 10, 0},
        {"end with one win on record: the last hand stays held", ROTATE_9 "1x 3x 3x 2x",
         "- - - - - - - - - - - O12* -", 0, 12, 1},
        // The same hands as AceRule's contrasts below.
        {"contrast: a later ace collects", "1x 0x 0A", "- - U3*", 3, 0, 0},
        {"contrast: an ace pair collects", "1A 1A 1x", "- - O3*", 0, 3, 0},
        {"contrast: an ace pair at the end collects too", ROTATE_9 "1x 2x 3x 3A",
         "- - - - - - - - - - - - O13", 0, 13, 0},
    };
    expectCredits(Crediting::HeldPile, kCases);
}

TEST(Crediting, AceRuleHoldsBackWinsMadeWithAnAce) {
    const CreditCase kCases[] = {
        {"first hand without an ace is not recorded", "1x 1x 1x", "- - O3*", 0, 3, 0},
        {"first-hand ace then an x by the same seat: no pair yet", "1A 1x 1x", "- - O3*", 0, 3, 0},
        {"two aces by the only entry's seat empty the record", "1A 1A 1x 1x", "- - - O4*", 0, 4, 0},
        {"a later ace does not collect; one more x does", "0x 1x 0x 1x 2x 2A 2x", "- - - - - - U7*", 7, 0, 0},
        {"an ace pair after a win is trimmed, not emptied", "2x 2x 2A 2A 2x", "- - - - U5*", 5, 0, 0},
        {"rotating winners: the 13th hand's side takes all", ROTATE_9 "1x 2x 3x 0x",
         "- - - - - - - - - - - - U13", 13, 0, 0},
        {"end with one win on record: the last hand stays held", ROTATE_9 "1x 3x 3x 2x",
         "- - - - - - - - - - - O12* -", 0, 12, 1},
        {"contrast: a later ace collects nothing", "1x 0x 0A", "- - -", 0, 0, 3},
        {"contrast: an ace pair empties the record", "1A 1A 1x", "- - -", 0, 0, 3},
        {"contrast: an ace pair at the end still collects", ROTATE_9 "1x 2x 3x 3A",
         "- - - - - - - - - - - - O13", 0, 13, 0},
    };
    expectCredits(Crediting::HeldPileAces, kCases);
}

TEST(Crediting, CollectionGoesToTheSideOfTheLatestRecordedWinner) {
    EXPECT_TRUE(collectionGoesToOwnSide({{1, 9}, {2, 9}}));
    EXPECT_FALSE(collectionGoesToOwnSide({{0, 9}, {3, 9}}));
    EXPECT_EQ(collectingSeat({{1, 9}}), -1);
}

}  // namespace
}  // namespace pelvaro
