// What the table shows beyond the game's own fields, seen headless: the turn ring and prompt,
// the piles' stacks and count words, the score line, the trump caller; and where the draw,
// the deal and the human's new cards land on screens of several sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "headless_table.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro::testing {
namespace {

// Passed as Table's first argument. Four of the six tests repeat their whole run for each value,
// and SCOPED_TRACE puts the value in any failure message.
const int kScreens[] = {1, 2, 3};

// The index is not checked, so seat must be 0 to 3. A caller holding expectedTurn's -1 has to
// filter it out first.
ObjectHandle seatPanel(const GameTable& t, int seat) {
    const ObjectHandle panels[4] = {t.userSeat, t.user1Seat, t.user2Seat, t.user3Seat};
    return panels[seat];
}

// Whose turn the table should show, read from the steps the way a watcher sees them: the human
// while his ripple shows; a computer seat while its turn step waits and the hand has room.
int expectedTurn(const Table& tb) {
    // The ripple is tested before the size of the hand, so while it shows the answer is seat 0
    // whatever steps are pending.
    if (tb.obj(tb.objects().userSeatBGCircle).active) return 0;
    // A computer seat's turn step can still be waiting when four cards lie on the table. That step
    // resolves the full hand instead of playing a card, so no seat counts as being on turn.
    if (tb.match->currentHand().size() >= 4) return -1;
    for (const auto& p : tb.rt.steps.pending())
        for (int seat = 1; seat <= 3; ++seat)
            if (p.name == turnStepName(seat)) return seat;
    return -1;
}

// An axis-aligned box with x0,y0 as the low corner. It may be inverted (x1 < x0), which overlap
// produces for boxes that don't meet.
struct Rect {
    float x0, y0, x1, y1;
    // Each side is clamped on its own. Without that, a box inverted on both axes would multiply
    // two negatives into a positive area.
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
};
// Takes the unscaled size and applies the object's world scale, treating its position as the
// centre. fabs keeps a mirrored object from giving an inverted box. Rotation is ignored.
Rect rectOf(const Table& tb, ObjectHandle h, float w, float hgt) {
    const Vec3 p = tb.pos(h);
    const Vec3 s = tb.rt.scene.worldScale(h);
    w *= std::fabs(s.x);
    hgt *= std::fabs(s.y);
    return {p.x - w / 2, p.y - hgt / 2, p.x + w / 2, p.y + hgt / 2};
}
// Intersects by taking the larger low corner and the smaller high corner. Spans 0 to 10 and 20 to
// 30 give x0 = 20 and x1 = 10, which area() turns into 0.
float overlap(Rect a, Rect b) {
    return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}.area();
}

TEST(TableMarks, TheRingAndThePromptFollowTheTurnThroughAWholeGame) {
    for (int screen : kScreens) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        Table tb(screen, uint64_t(5));
        const GameTable& t = tb.objects();
        Autoplay autoplay(*tb.match);
        int seen[4] = {0, 0, 0, 0}, mismatches = 0;
        // The predicate does the checking each time runUntil calls it, and compares before
        // autoplay acts, so the table is judged on the state it reached by itself.
        tb.runUntil([&] {
            const int want = expectedTurn(tb);
            const bool ring = tb.obj(t.turnRing).active;
            // The ring must show exactly when some seat is on turn, and the prompt exactly when
            // that seat is the human. The position is compared last, behind want < 0, because
            // seatPanel can't take -1.
            const bool ok = ring == (want >= 0) && tb.obj(t.turnPrompt).active == (want == 0) &&
                            (want < 0 || near(tb.pos(t.turnRing), tb.pos(seatPanel(t, want))));
            // One mismatch already fails the test. Reporting stops after three so that a lasting
            // fault doesn't flood the log.
            if (!ok && ++mismatches <= 3)
                ADD_FAILURE() << "t=" << tb.rt.now() << ": the table shows " << (ring ? "a ring" : "no ring")
                              << ", the turn is seat " << want << "; " << tb.state();
            if (want >= 0) ++seen[want];
            autoplay.act();
            return tb.shown(t.GameResultPopupViewcontainer);
        });
        // Counts samples, not turns. It guards against a run in which expectedTurn kept returning
        // -1 for a seat and the checks above proved nothing about it.
        for (int seat = 0; seat < 4; ++seat) EXPECT_GT(seen[seat], 0) << "seat " << seat << " never had a turn";
        EXPECT_FALSE(tb.obj(t.turnRing).active);
        EXPECT_FALSE(tb.obj(t.turnPrompt).active);
    }
}

TEST(TableMarks, CountsReadInWordsAndStacksAndTheResultShowsTheScore) {
    for (int screen : kScreens) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        Table tb(screen, uint64_t(6));
        const GameTable& t = tb.objects();
        Autoplay autoplay(*tb.match);
        bool sawOne = false;
        // Compares one side's word and stack with the match's own count at this moment. It serves
        // both during play and after the restart.
        auto expectSide = [&](bool own) {
            const int n = own ? tb.match->ownSideHands() : tb.match->opponentHands();
            // Only exactly one takes the singular; zero reads "hands".
            EXPECT_EQ(tb.obj(own ? t.userHandUnit : t.opponentHandUnit).text, n == 1 ? "hand" : "hands")
                << n << (own ? " own" : " opponents");
            const auto& stack = own ? t.userPileStack : t.opponentPileStack;
            int backs = 0;
            for (ObjectHandle b : stack) backs += tb.shown(b);
            // The stack stops growing at five backs: 3 hands show 3, and 7 hands still show 5.
            EXPECT_EQ(backs, std::min(n, 5)) << n << (own ? " own" : " opponents");
            sawOne = sawOne || n == 1;
        };
        tb.runUntil([&] {
            expectSide(true);
            expectSide(false);
            autoplay.act();
            // Stopping at the first failure keeps the same message from repeating on every later
            // call.
            return tb.shown(t.GameResultPopupViewcontainer) || ::testing::Test::HasFailure();
        });
        // The loop can also end on a failure, so this confirms that the result popup is really up
        // before its text is read.
        ASSERT_TRUE(tb.shown(t.GameResultPopupViewcontainer));
        std::string line = "Your side " + std::to_string(tb.match->ownSideHands()) + "   \u2022   Opponents " +
                           std::to_string(tb.match->opponentHands());
        // The held part is appended only when there are such hands; otherwise the line ends after
        // the opponents' count.
        if (tb.match->heldHands() > 0) line += "   \u2022   Held, for nobody " + std::to_string(tb.match->heldHands());
        EXPECT_EQ(tb.obj(t.resultScoreLine).text, line);
        // Play again: the table starts from nothing.
        tb.rt.press(t.btnPlayAgain1);
        for (bool own : {true, false}) expectSide(own);
        // Whether a side is sampled at exactly one hand is required only of the first screen's
        // run, to prove the singular was exercised.
        if (screen == 1) {
            EXPECT_TRUE(sawOne) << "no side ever stood at one hand";
        }
    }
}

TEST(TableMarks, TheTrumpDisplayNamesTheCallerUntilTheNextGame) {
    const char* said[4] = {"You called it", "East called it", "Partner called it", "West called it"};
    for (int caller = 0; caller < 4; ++caller) {
        SCOPED_TRACE("caller " + std::to_string(caller));
        std::array<int, 4> draw = {2, 3, 4, 5};
        // 14 beats the other draws of 2 to 5, so this seat becomes the caller. For caller 2 the
        // draw is {2, 3, 14, 5}.
        draw[size_t(caller)] = 14;
        const Deal deal{draw,
                        {"AS KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "AH KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H",
                         "AD KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D", "AC KC QC JC 10C 9C 8C 7C 6C 5C 4C 3C 2C"}};
        Table tb(2, {deal});
        const GameTable& t = tb.objects();
        tb.chooseTrumpWhenAsked(CardType::Hearts);
        // trump() stays 0 until a suit has been called, so the caller's text is read only after
        // that.
        ASSERT_TRUE(tb.runUntil([&] { return tb.match->trump() != 0; }));
        EXPECT_TRUE(tb.shown(t.trumpCallerText));
        EXPECT_EQ(tb.obj(t.trumpCallerText).text, said[caller]);
        tb.match->resetGame();
        EXPECT_FALSE(tb.shown(t.trumpCallerText));
        EXPECT_EQ(tb.obj(t.trumpCallerText).text, "");
    }
}

// On every screen size the game offers, what flies to a seat stays in sight.
TEST(TableMarks, TheDrawAndTheDealLandInSightBesideTheirSeats) {
    struct Size {
        int w, h;
    };
    // Wide, 4:3 and extra-wide shapes, since a position that fits one aspect ratio can fall
    // outside another.
    const Size kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {800, 600}, {2560, 1080}};
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Table tb(3, uint64_t(1), size.w, size.h);
        const GameTable& t = tb.objects();
        const float W = float(size.w), H = float(size.h);
        // Sizes copied out: the object pool may grow, and a reference into it would dangle.
        const Vec3 card{tb.obj(t.cardTemplate).width, tb.obj(t.cardTemplate).height, 0};
        const Vec3 back{tb.obj(t.backsideCardObj).width, tb.obj(t.backsideCardObj).height, 0};

        // The draw: each spade, grown as the highlight makes it, leaves its seat's face clear.
        ASSERT_TRUE(tb.runUntil([&] { return tb.match->trumpCaller() >= 0; }));
        tb.driver.advance(0.49);
        ASSERT_EQ(tb.match->drawCards().size(), 4u);
        for (int seat = 0; seat < 4; ++seat) {
            const ObjectHandle spade = tb.match->drawCards()[size_t(seat)];
            // The face is taken as a square with the panel's height as its side, so any extra
            // panel width doesn't count as face.
            const float avatar = tb.obj(seatPanel(t, seat)).height;
            const Rect face = rectOf(tb, seatPanel(t, seat), avatar, avatar);
            const Rect drawn = rectOf(tb, spade, card.x * 1.2f, card.y * 1.2f);
            // A small overlap is accepted: a 100 by 100 face may have just under 2000 square units
            // covered.
            EXPECT_LT(overlap(face, drawn), 0.2f * face.area()) << "the spade covers seat " << seat << "'s face";
            EXPECT_GE(drawn.x0, 0) << seat;
            EXPECT_LE(drawn.x1, W) << seat;
            EXPECT_GE(drawn.y0, 0) << seat;
            EXPECT_LE(drawn.y1, H) << seat;
        }

        // The deal: every copy comes to rest wholly on screen, out from its seat the way it flew.
        ASSERT_TRUE(tb.runUntil([&] { return tb.match->dealingCards().size() == 20; }));
        // Held as a separate list, because the match's list goes on growing towards 52 while time
        // advances below.
        const CardList copies = tb.match->dealingCards();
        tb.driver.advance(5.8);
        for (ObjectHandle copy : copies) {
            const ObjectHandle seat = tb.obj(copy).parent;
            const Vec3 p = tb.pos(copy), s = tb.pos(seat);
            EXPECT_GE(p.x - back.x / 2, -1e-3f);
            EXPECT_LE(p.x + back.x / 2, W + 1e-3f);
            EXPECT_GE(p.y - back.y / 2, -1e-3f);
            EXPECT_LE(p.y + back.y / 2, H + 1e-3f);
            // The line each seat's copies fly along, with y pointing up: down and left for the
            // human, right for seat 1, up for seat 2, left for seat 3.
            const Vec3 outward = seat == t.userSeat    ? Vec3{-5, -4, 0}
                                 : seat == t.user1Seat ? Vec3{1, 0, 0}
                                 : seat == t.user2Seat ? Vec3{0, 1, 0}
                                                       : Vec3{-1, 0, 0};
            // The dot product is positive when the copy lies outward from its seat. For the human,
            // an offset of (-50, -40) gives 250 + 160 = 410.
            const float along = (p.x - s.x) * outward.x + (p.y - s.y) * outward.y;
            // The cross product is zero on the line: the same offset gives 200 - 200 = 0. The
            // human's direction is not of unit length, so his deviation is magnified about 6.4
            // times and held to a tighter limit.
            const float across = (p.x - s.x) * outward.y - (p.y - s.y) * outward.x;
            EXPECT_GE(along, 0) << "a copy flew back toward the table";
            EXPECT_NEAR(across, 0, 1e-2f) << "a copy left its seat's line";
            EXPECT_TRUE(tb.obj(copy).behindParent) << "a copy hides the face it was dealt to";
        }

        // The crown, wherever it comes to rest beside a hand's winner.
        Autoplay autoplay(*tb.match);
        int rested = 0;
        tb.runUntil([&] {
            const SceneObject& crown = tb.obj(t.crownImage);
            // Active with no Move tween means the crown has stopped. Positions in mid-flight are
            // not judged.
            if (crown.active && !tb.rt.tweens.hasTween(t.crownImage, TweenKind::Move)) {
                ++rested;
                const Rect r = rectOf(tb, t.crownImage, crown.width, crown.height);
                EXPECT_TRUE(r.x0 >= 0 && r.x1 <= W && r.y0 >= 0 && r.y1 <= H)
                    << "the crown rests off screen at " << tb.pos(t.crownImage).x << "," << tb.pos(t.crownImage).y;
            }
            autoplay.act();
            return tb.shown(t.GameResultPopupViewcontainer) || ::testing::Test::HasFailure();
        });
        // Without at least one resting crown the bounds check above would have passed without
        // running.
        EXPECT_GT(rested, 0);
    }
}

TEST(TableMarks, TheHumansNewCardsFlyInFromWhereHisFaceDownCardsLay) {
    for (int screen : kScreens) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        Table tb(screen, uint64_t(2));
        const GameTable& t = tb.objects();
        tb.chooseTrumpWhenAsked(CardType::Spades);
        ASSERT_TRUE(tb.runUntil([&] { return tb.match->dealingCards().size() == 52; }));
        // Where his face-down copies lie: the first deal's copies at seat 0 have landed.
        Vec3 copiesAt{};
        // Copies of the second deal are still moving and are skipped by the tween test, so only
        // landed ones give the reference point.
        for (ObjectHandle c : tb.match->dealingCards())
            if (tb.obj(c).parent == t.userSeat && !tb.rt.tweens.hasTween(c, TweenKind::Move)) copiesAt = tb.pos(c);
        const CardList before = tb.match->seatCards(0);
        std::vector<ObjectHandle> unseen;
        // A card without a parent has not been put into the hand yet. Of his 13 cards, 5 are
        // already there, which leaves the 8 expected below.
        for (ObjectHandle c : before)
            if (!tb.obj(c).parent) unseen.push_back(c);
        ASSERT_EQ(unseen.size(), 8u);
        // Stops right at this step, so the positions read next are where the flights start, not
        // where they end.
        ASSERT_TRUE(tb.runThroughStep("RemoveDealingCard"));
        for (ObjectHandle c : unseen) {
            const Vec3 p = tb.pos(c);  // the flight has just begun
            EXPECT_NEAR(p.x, copiesAt.x, 1.0f);
            EXPECT_NEAR(p.y, copiesAt.y, 1.0f);
            EXPECT_GE(p.y, 0) << "a card flies in from below the screen";
        }
    }
}

TEST(TableMarks, TheCountdownStartsOnTheFrameAfterTheStepThatArmsIt) {
    for (int screen : kScreens) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        Table tb(screen, uint64_t(3));
        const float full = tb.match->countdownRemaining();
        // A window's frames: the 101st search tick falls inside one of them.
        const float frame = 1.0f / 60;
        int frames = 0;
        // The cap of 1000 frames, about 16.7 seconds, ends the loop if the state never changes;
        // the assertion below then fails.
        while (tb.match->gameState() == 0 && frames < 1000) {
            tb.rt.frame(frame);
            ++frames;
        }
        ASSERT_EQ(tb.match->gameState(), 1);
        EXPECT_LT(tb.rt.frameStart(), 5.0) << "the tick should fall inside the frame";
        // Compared exactly, because the arming frame must not subtract anything, not even a
        // fraction of its own length.
        EXPECT_EQ(tb.match->countdownRemaining(), full) << "the frame that armed the countdown counted it";
        EXPECT_FALSE(tb.obj(tb.objects().textGameStart).text.find("New Game") == 0);
        tb.rt.frame(frame);
        // The next frame takes off exactly one frame's time, and only then does the text begin
        // with the countdown wording.
        EXPECT_FLOAT_EQ(tb.match->countdownRemaining(), full - frame);
        EXPECT_EQ(tb.obj(tb.objects().textGameStart).text.find("New Game starts in "), 0u);
    }
}

}  // namespace
}  // namespace pelvaro::testing
