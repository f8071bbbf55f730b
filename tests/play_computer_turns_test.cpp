// The computer seats on the controller: one hand played out card by card, where each card
// lands, the 0.7 s turn chain, the opening lead and the lead plans of the deal.
#include <gtest/gtest.h>

#include "headless_table.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro::testing {
namespace {

constexpr int32_t S = CardType::Spades;
constexpr int32_t D = CardType::Diamonds;
constexpr int32_t C = CardType::Clubs;
constexpr int32_t H = CardType::Hearts;

// Seat 1 calls clubs and, with no plan and no diamond, leads its first card, the 9 of clubs;
// seat 2 follows with its lowest trump and seat 3, void, throws its lowest other card.
const Deal kTrumpLed{{2, 14, 3, 4},
                     {"2S 9S KS 3D 10D QD 8C JC AC 5H 8H QH AH",  //
                      "9C 2C 3C 4C 5C 6C 7C 4S 6S 8S 10S 2H 3H",  //
                      "10C QC KC AS 3S 5S 2D 4D 5D 4H 6H 7H 9H",  //
                      "7S JS QS 6D 7D 8D 9D JD KD AD 10H JH KH"}};

// The same cards serve every trump caller; the draw picks who calls. Seat 1 would call
// diamonds and plans its ace of spades; seat 2 would call clubs and plans the ace and king of
// hearts (the ace first, though the king lies before it in its list) and the ace of diamonds;
// seat 3 would call diamonds and plans the ace and king of clubs.
const std::array<std::string, 4> kAnyCaller{
    "2S 3S 4S 5S 2H 3H 4H 5H 6H 2D 3D 2C 3C", "AS 4D 5D 6D 7D 8D 6S 7S 4C 5C 7H 8H 9H",
    "KH 6C AH 7C 8C 9C 10C JC AD 8S 9S 10H JH", "QH 10S JS QS KS 9D 10D JD QD KD QC KC AC"};
std::array<int, 4> drawWonBy(int seat) {
    std::array<int, 4> draw{2, 3, 4, 5};
    draw[size_t(seat)] = 14;
    return draw;
}

TEST(PlayComputerTurns, AHandLandsInTheCrossWithTurnsPointSevenSecondsApart) {
    // An odd screen size: the centre is the integer half, the offsets are fractions of W.
    Table t(1, {kTrumpLed}, 1281, 721);
    ASSERT_TRUE(t.runThroughStep("RemoveDealingCard"));
    const double lead = t.dueOf("decideRandomUserTurn");
    ASSERT_GT(lead, 0);

    std::vector<double> playedAt;  // when each card of the hand was played
    double humanTurn = -1;
    ASSERT_TRUE(t.runUntil([&] {
        if (t.match->userTurn() && humanTurn < 0) {
            humanTurn = t.rt.now();
            t.play("8C");
        }
        while (playedAt.size() < t.match->currentHand().size()) playedAt.push_back(t.rt.now());
        return playedAt.size() == 4 || !t.recorder.hands.empty();
    }));
    ASSERT_EQ(playedAt.size(), 4u);
    EXPECT_NEAR(playedAt[0], lead, 1e-9);
    EXPECT_NEAR(playedAt[1], lead + 0.7, 1e-6);
    EXPECT_NEAR(playedAt[2], lead + 1.4, 1e-6);
    EXPECT_NEAR(humanTurn, lead + 2.1, 1e-6);
    EXPECT_NEAR(playedAt[3], humanTurn, 1e-9);  // his second press plays at once
    EXPECT_NEAR(t.dueOf("user1Turn"), humanTurn + 0.7, 1e-6);

    t.driver.advance(0.4);  // every card has landed; the hand is not resolved yet
    ASSERT_TRUE(t.recorder.hands.empty());
    const float W = 1281, cx = 640, cy = 360;
    struct Landing {
        int seat;
        const char* card;
        Vec3 at;
        float rotation;
        Color tint;
    };
    const Landing kCross[4] = {
        {1, "9C", {cx + 0.05f * W, cy, 0}, 270, GlobalVariable::HUKUM_CARD_COLOR},
        {2, "10C", {cx, cy + 0.04f * W, 0}, 0, GlobalVariable::HUKUM_CARD_COLOR},
        {3, "6D", {cx - 0.05f * W, cy, 0}, 90, GlobalVariable::WHITE_CARD_COLOR},
        {0, "8C", {cx, cy - 0.04f * W, 0}, 180, GlobalVariable::HUKUM_CARD_COLOR},
    };
    const CardList& hand = t.match->currentHand();
    ASSERT_EQ(hand.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Landing& want = kCross[i];
        SCOPED_TRACE("seat " + std::to_string(want.seat));
        const ObjectHandle c = hand[i];
        EXPECT_EQ(t.match->cardOf(c).userPosition, want.seat);
        EXPECT_EQ(t.face(c), want.card);
        EXPECT_EQ(t.obj(c).name, "card");
        EXPECT_EQ(t.obj(c).parent, t.objects().centerPanel);
        EXPECT_TRUE(near(t.pos(c), want.at)) << t.pos(c).x << "," << t.pos(c).y;
        EXPECT_FLOAT_EQ(t.rotation(c), want.rotation);
        EXPECT_EQ(t.obj(c).tint, want.tint);
    }
    t.driver.advance(0.3);
    EXPECT_EQ(t.recorder.hands.size(), 1u) << "seat 1's turn resolves the full hand " << t.state();
}

struct OpeningCase {
    int caller;
    const char* firstCard;  // "" when the human leads
    PairList planAfter;     // the caller's plan once it has led
};

TEST(PlayComputerTurns, TrumpCallerLeadsTheFirstHandAndSeatsTwoAndThreeTurnTheirCards) {
    const OpeningCase kCases[] = {
        {0, "", {}},
        {1, "AS", {}},
        {2, "AH", {{H, 13}, {D, 14}}},
        {3, "AC", {{C, 13}}},
    };
    for (const OpeningCase& c : kCases) {
        SCOPED_TRACE("trump caller " + std::to_string(c.caller));
        Table t(1, {{drawWonBy(c.caller), kAnyCaller}});
        t.chooseTrumpWhenAsked(H);
        ASSERT_TRUE(t.runUntil([&] { return t.dueOf("decideRandomUserTurn") >= 0; }));
        const double due = t.dueOf("decideRandomUserTurn");
        ASSERT_TRUE(t.runThroughStep("decideRandomUserTurn"));
        EXPECT_EQ(t.rt.now(), due);
        if (c.caller == 0) {
            EXPECT_TRUE(t.match->userTurn());
            EXPECT_TRUE(t.shown(t.objects().userSeatBGCircle));
            EXPECT_TRUE(t.match->currentHand().empty());
        } else {
            EXPECT_FALSE(t.match->userTurn());
            ASSERT_EQ(t.match->currentHand().size(), 1u);  // played in this very step
            EXPECT_EQ(t.match->cardOf(t.match->currentHand()[0]).userPosition, c.caller);
            EXPECT_EQ(t.face(t.match->currentHand()[0]), c.firstCard);
            EXPECT_EQ(t.match->leadPlan(c.caller), c.planAfter);
            EXPECT_NEAR(t.dueOf(turnStepName((c.caller + 1) % 4)), due + 0.7, 1e-9);
        }
        t.driver.advance(0.1);
        for (ObjectHandle h : t.match->seatCards(1)) EXPECT_FLOAT_EQ(t.obj(h).localRotation, 0) << t.face(h);
        for (ObjectHandle h : t.match->seatCards(2))
            EXPECT_FLOAT_EQ(t.obj(h).localRotation, -180) << t.face(h);
        for (ObjectHandle h : t.match->seatCards(3))
            EXPECT_FLOAT_EQ(t.obj(h).localRotation, -90) << t.face(h);
    }
}

TEST(PlayComputerTurns, LeadPlansAreBuiltWhenTheSecondDealStartsInEveryGame) {
    struct Game {
        int caller;
        int32_t trump;
        std::array<PairList, 4> plans;
    };
    const Game kGames[] = {
        {3,
         D,
         {PairList{}, {{S, 14}}, {{H, 14}, {H, 13}}, {{C, 14}, {C, 13}}}},  // the ace of diamonds is a trump
        {2,
         C,
         {PairList{}, {{S, 14}}, {{H, 14}, {H, 13}, {D, 14}}, PairList{}}},  // the ace of clubs is a trump
    };
    Table t(2, {{drawWonBy(kGames[0].caller), kAnyCaller}, {drawWonBy(kGames[1].caller), kAnyCaller}});
    Autoplay autoplay(*t.match);
    for (const Game& g : kGames) {
        SCOPED_TRACE("trump caller " + std::to_string(g.caller));
        ASSERT_TRUE(t.runUntil([&] { return t.dueOf("distributeRemainingCard") >= 0; }));
        for (int seat = 1; seat <= 3; ++seat) EXPECT_TRUE(t.match->leadPlan(seat).empty()) << seat;
        ASSERT_TRUE(t.runThroughStep("distributeRemainingCard"));
        EXPECT_EQ(t.match->trump(), g.trump);
        for (int seat = 1; seat <= 3; ++seat)
            EXPECT_EQ(t.match->leadPlan(seat), g.plans[size_t(seat)]) << seat;

        ASSERT_TRUE(t.runUntil([&] {
            autoplay.act();
            return t.shown(t.objects().GameResultPopupViewcontainer);
        }));
        t.rt.press(t.objects().btnPlayAgain1);
    }
}

}  // namespace
}  // namespace pelvaro::testing
