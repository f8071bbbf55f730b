// The human's row on the controller: tints, which presses count, raising and playing a card,
// the row closing up behind it, and where the row's cards stand after the deal.
#include <gtest/gtest.h>

#include <set>

#include "headless_table.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro::testing {
namespace {

constexpr int32_t kHearts = CardType::Hearts;
constexpr Color kTrumpTint = GlobalVariable::HUKUM_CARD_COLOR;
constexpr Color kWhite = GlobalVariable::WHITE_CARD_COLOR;
constexpr Color kGrey = GlobalVariable::DISABLE_CARD_COLOR;

// The human turns up the ace in the draw and leads; he is dealt his cards out of order.
const Deal kHumanLeads{{14, 2, 3, 4},
                       {"AH 5C 2H KS 10D 9S JC 8H 3D QH 2S AC 5H",  //
                        "AS 3S 4S 5S 2D 4D 5D 6D 2C 3C 4C 3H 4H",   //
                        "6S 7S 8S 7D 8D 9D 6C 7C 8C 6H 7H 9H 10H",  //
                        "10S JS QS JD QD KD AD 9C 10C QC KC JH KH"}};
const char* const kHumanLeadsSorted = "2S 9S KS 3D 10D 5C JC AC 2H 5H 8H QH AH";

// Seat 1 calls (clubs, its longest suit) and leads; the human plays fourth.
// Seat 1 leads its planned ace of diamonds; the human holds diamonds.
const Deal kDiamondLed{{2, 14, 3, 4},
                       {"2S 9S KS 3D 10D QD 8C JC AC 5H 8H QH AH",  //
                        "AD KD 2C 3C 4C 5C 6C 7C 4S 6S 8S 10S 2H",  //
                        "AS 3S 5S 2D 4D 5D 6D 9C 10C 3H 4H 6H 7H",  //
                        "7S JS QS 7D 8D 9D JD QC KC 9H 10H JH KH"}};
// Seat 1 has no plan and no diamonds, so it leads its first card, the 9 of trumps.
const Deal kTrumpLed{{2, 14, 3, 4},
                     {"2S 9S KS 3D 10D QD 8C JC AC 5H 8H QH AH",  //
                      "9C 2C 3C 4C 5C 6C 7C 4S 6S 8S 10S 2H 3H",  //
                      "10C QC KC AS 3S 5S 2D 4D 5D 4H 6H 7H 9H",  //
                      "7S JS QS 6D 7D 8D 9D JD KD AD 10H JH KH"}};
// Seat 1 leads its ace of diamonds; the human has no diamond.
const Deal kVoidInLed{{2, 14, 3, 4},
                      {"2S 9S JS QS KS 8C JC AC 3H 5H 8H QH AH",   //
                       "AD KD 2C 3C 4C 5C 6C 7C 4S 6S 8S 10S 2H",  //
                       "AS 3S 5S 7S 2D 3D 4D 5D 6D 9C 10C 4H 6H",  //
                       "7D 8D 9D 10D JD QD QC KC 7H 9H 10H JH KH"}};

// A table at the human's first turn.
struct AtHisTurn {
    explicit AtHisTurn(const Deal& deal, int screen = 1) : t(screen, {deal}) {
        t.chooseTrumpWhenAsked(kHearts);  // only asked when he turned up the highest spade
        t.runUntil([&] { return t.match->userTurn(); });
    }
    Table t;
    float rowY() const { return t.match->rowY(); }
    float raisedY() const { return rowY() + 0.025f * float(t.rt.width); }
    const CardList& row() const { return t.match->seatCards(0); }
};

struct TintCase {
    const char* name;
    const Deal* deal;
    const char* led;       // the card in the centre he follows; "" when he leads
    const char* playable;  // the cards of his row that may be played
};

TEST(PlayHumanCards, TintsAndAcceptedPressesFollowTheLedSuit) {
    const TintCase kCases[] = {
        {"leading: every card", &kHumanLeads, "", kHumanLeadsSorted},
        {"led suit in hand: only that suit", &kDiamondLed, "AD", "3D 10D QD"},
        {"trump led, trumps in hand: only trumps", &kTrumpLed, "9C", "8C JC AC"},
        {"void in the led suit: every card", &kVoidInLed, "AD", "2S 9S JS QS KS 8C JC AC 3H 5H 8H QH AH"},
    };
    for (const TintCase& c : kCases) {
        SCOPED_TRACE(c.name);
        AtHisTurn at(*c.deal);
        Table& t = at.t;
        const int32_t trump = t.match->trump();
        EXPECT_TRUE(t.shown(t.objects().userSeatBGCircle));
        if (*c.led) {
            ASSERT_EQ(t.match->currentHand().size(), 3u);
            EXPECT_EQ(t.face(t.match->currentHand()[0]), c.led);
        } else {
            EXPECT_TRUE(t.match->currentHand().empty());
        }
        std::set<std::string> playable;
        for (const CardView& v : notation::cards(c.playable)) playable.insert(notation::name(v));

        const CardList row = at.row();
        for (ObjectHandle card : row) {
            const CardView& v = t.match->cardOf(card);
            const Color want = !playable.count(t.face(card)) ? kGrey
                               : v.CardType == trump         ? kTrumpTint
                                                             : kWhite;
            EXPECT_EQ(t.obj(card).tint, want) << t.face(card);
        }
        // A refused card neither rises nor plays, however often it is pressed.
        for (ObjectHandle card : row) {
            if (playable.count(t.face(card))) continue;
            t.rt.press(card);
            t.rt.press(card);
            EXPECT_FLOAT_EQ(t.pos(card).y, at.rowY()) << t.face(card);
            EXPECT_FALSE(t.match->UserSelectedCard()) << t.face(card);
        }
        EXPECT_EQ(at.row().size(), 13u);
        // Every allowed card rises on its press, and the one raised before drops back.
        ObjectHandle last;
        for (ObjectHandle card : row) {
            if (!playable.count(t.face(card))) continue;
            t.rt.press(card);
            EXPECT_FLOAT_EQ(t.pos(card).y, at.raisedY()) << t.face(card);
            if (last) {
                EXPECT_FLOAT_EQ(t.pos(last).y, at.rowY()) << t.face(last);
            }
            last = card;
        }
        t.rt.press(last);
        ASSERT_FALSE(t.match->currentHand().empty());
        EXPECT_EQ(t.match->currentHand().back(), last);
        EXPECT_EQ(at.row().size(), 12u);
    }
}

TEST(PlayHumanCards, PressARaiseBThenPlayB) {
    AtHisTurn at(kHumanLeads);
    Table& t = at.t;
    const ObjectHandle a = t.cardOf(0, "2S"), b = t.cardOf(0, "AH");
    const double now = t.rt.now();

    t.rt.press(a);  // raised at once, before any time passes
    EXPECT_FLOAT_EQ(t.pos(a).y, at.raisedY());
    EXPECT_EQ(t.match->UserSelectedCard(), a);
    t.rt.press(b);
    EXPECT_FLOAT_EQ(t.pos(a).y, at.rowY());
    EXPECT_FLOAT_EQ(t.pos(b).y, at.raisedY());
    EXPECT_EQ(t.match->UserSelectedCard(), b);
    EXPECT_TRUE(t.match->currentHand().empty());

    t.rt.press(b);
    EXPECT_EQ(t.rt.now(), now);
    ASSERT_EQ(t.match->currentHand().size(), 1u);
    EXPECT_EQ(t.match->currentHand()[0], b);
    EXPECT_FALSE(t.cardOf(0, "AH"));
    EXPECT_EQ(t.obj(b).name, "card");
    EXPECT_EQ(t.obj(b).parent, t.objects().centerPanel);
    EXPECT_FALSE(t.match->userTurn());
    EXPECT_FALSE(t.match->UserSelectedCard());
    EXPECT_FALSE(t.shown(t.objects().userSeatBGCircle));
    EXPECT_NEAR(t.dueOf("user1Turn"), now + 0.7, 1e-9);
    EXPECT_FLOAT_EQ(t.pos(a).y, at.rowY());

    t.driver.advance(0.4);
    const float W = float(t.rt.width);
    EXPECT_TRUE(near(t.pos(b), {float(t.rt.width / 2), float(t.rt.height / 2) - 0.04f * W, 0}));
    EXPECT_FLOAT_EQ(t.rotation(b), 180);
}

TEST(PlayHumanCards, CardsRightOfThePlayedOneSlideOneSlotLeftOverOneSecond) {
    for (size_t played : {size_t(0), size_t(5), size_t(12)}) {
        SCOPED_TRACE("played the card at index " + std::to_string(played));
        AtHisTurn at(kHumanLeads);
        Table& t = at.t;
        const CardList before = at.row();
        std::vector<float> x;
        for (ObjectHandle c : before) x.push_back(t.pos(c).x);
        t.rt.press(before[played]);
        t.rt.press(before[played]);
        const CardList after = at.row();
        ASSERT_EQ(after.size(), 12u);

        t.driver.advance(0.5);
        for (size_t i = 0; i < after.size(); ++i) {
            if (i < played) {
                EXPECT_FLOAT_EQ(t.pos(after[i]).x, x[i]) << i;
            } else {  // on its way from its own slot to the one on its left
                EXPECT_LT(t.pos(after[i]).x, x[i + 1]) << i;
                EXPECT_GT(t.pos(after[i]).x, x[i]) << i;
            }
        }
        t.driver.advance(0.5);
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_FLOAT_EQ(t.pos(after[i]).x, x[i]) << i;
            EXPECT_FLOAT_EQ(t.pos(after[i]).y, at.rowY()) << i;
        }
        if (played == 12) {
            for (ObjectHandle c : after) EXPECT_FALSE(t.rt.tweens.hasTween(c, TweenKind::Move));
        }
    }
}

TEST(PlayHumanCards, RowIsSortedAndComesToRestInTheLayoutSlots) {
    Table t(1, {kHumanLeads});
    Autoplay autoplay(*t.match);
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        t.chooseTrumpWhenAsked(kHearts);
        ASSERT_TRUE(t.runThroughStep("RemoveDealingCard"));
        const CardList& row = t.match->seatCards(0);
        std::vector<std::string> want;
        for (const CardView& v : notation::cards(kHumanLeadsSorted)) want.push_back(notation::name(v));
        EXPECT_EQ(t.faces(row), want);  // K of spades, 5 of clubs, 2 and ace of hearts in that order
        EXPECT_EQ(t.platform.logLines.back(), "User Total Card:13");
        const ObjectHandle panel = t.objects().userCardHolderPanel;
        EXPECT_EQ(t.rt.scene.children(panel), row);  // the row's child order is the sorted order
        EXPECT_TRUE(t.obj(panel).layoutEnabled);

        t.driver.advance(1.0);
        std::vector<Vec3> rest;
        for (size_t k = 0; k < row.size(); ++k) {
            rest.push_back(t.pos(row[k]));
            EXPECT_TRUE(near(rest[k], t.rt.scene.layoutSlot(panel, int(k), 13))) << k;
            EXPECT_FLOAT_EQ(rest[k].y, t.match->rowY()) << k;
        }
        t.rt.scene.applyLayout(panel);  // the layout group and the move agree
        for (size_t k = 0; k < row.size(); ++k) EXPECT_TRUE(near(t.pos(row[k]), rest[k])) << k;

        ASSERT_TRUE(t.runUntil([&] {
            autoplay.act();
            return t.shown(t.objects().GameResultPopupViewcontainer);
        }));
        t.rt.press(t.objects().btnPlayAgain1);
    }
}

TEST(PlayHumanCards, TurnWithFourCardsDownResolvesInsteadOfStartingATurn) {
    for (int screen : {1, 2}) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        AtHisTurn at(kHumanLeads, screen);
        Table& t = at.t;
        t.play("AH");  // a trump nobody can beat
        ASSERT_TRUE(t.runUntil([&] { return t.match->currentHand().size() == 4; }));
        ASSERT_TRUE(t.runThroughStep("setUserTurn"));
        EXPECT_FALSE(t.match->userTurn());
        EXPECT_FALSE(t.shown(t.objects().userSeatBGCircle));
        for (ObjectHandle c : at.row()) EXPECT_NE(t.obj(c).tint, kGrey) << t.face(c);
        EXPECT_EQ(t.recorder.hands.size(), 1u) << t.state();
        EXPECT_EQ(t.match->ownSideHands() + t.match->heldHands(), 1) << t.state();
        EXPECT_GE(t.dueOf("removeCurrentHandCardAfterAnimationComplete"), t.rt.now());
    }
}

TEST(PlayHumanCards, PressesOutsideHisTurnOrOffHisRowAreIgnored) {
    Table t(1, {kDiamondLed});
    auto unchanged = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(t.match->UserSelectedCard());
        EXPECT_EQ(t.match->seatCards(0).size(), 13u);
        for (ObjectHandle c : t.match->seatCards(0))
            EXPECT_FLOAT_EQ(t.pos(c).y, t.match->rowY()) << t.face(c);
    };
    ASSERT_TRUE(t.runUntil([&] { return t.match->currentHand().size() == 2; }));
    const ObjectHandle diamond = t.cardOf(0, "10D");
    t.rt.press(diamond);
    t.rt.press(diamond);
    unchanged("his card before his turn");

    ASSERT_TRUE(t.runUntil([&] { return t.match->userTurn(); }));
    const GameTable& o = t.objects();
    std::vector<ObjectHandle> others(t.match->currentHand().begin(), t.match->currentHand().end());
    others.insert(others.end(), {t.match->seatCards(1)[0], o.userSeat, o.userSeatBGCircle,
                                 o.userCardHolderPanel, o.centerPanel, t.rt.canvas()});
    for (ObjectHandle h : others) t.rt.press(h);
    unchanged("the centre's cards, a computer seat's card and panels during his turn");
    EXPECT_EQ(t.match->currentHand().size(), 3u);
    EXPECT_TRUE(t.match->userTurn());
    EXPECT_LT(t.dueOf("user1Turn"), 0);

    t.rt.press(diamond);
    EXPECT_EQ(t.match->UserSelectedCard(), diamond);
}

}  // namespace
}  // namespace pelvaro::testing
