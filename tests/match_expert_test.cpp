// Expert seats, the hint and the review through the controller, as the window runs them.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <string>
#include <thread>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/autoplay.hpp"

using namespace pelvaro;

namespace {

struct ExpertTable {
    LocalPlatform platform{Random(9)};
    Runtime rt{platform, buildScreen};
    HeadlessDriver driver{rt};
    MatchController* match = nullptr;

    ExpertTable(ModeId mode, const GameSettings& settings, ThinkingAt where = ThinkingAt::WhenAsked) {
        rt.settings = settings;
        rt.thinking = where;
        rt.loadScreen(modeInfo(mode).screen);
        match = rt.find<MatchController>();
        match->seedDeals(31, 0);
    }
    bool over() const { return rt.scene.activeInHierarchy(match->table().GameResultPopupViewcontainer); }
    // Runs the clock in frames of `frame` seconds until the game is over, `eachFrame` first in each.
    template <class F>
    void framesUntilOver(float frame, F eachFrame) {
        for (int frames = 0; !over() && frames < 100000; ++frames) {
            eachFrame();
            rt.frame(frame);
        }
        EXPECT_TRUE(over());
    }
};

// Whole games with experts in seats 1 to 3, in every mode: every card follows suit where it
// must (the state refuses any other) and the table mirrors the state throughout.
TEST(MatchExperts, ExpertSeatsPlayWholeGamesInEveryMode) {
    for (const ModeInfo& mode : allModes()) {
        SCOPED_TRACE(mode.name);
        ExpertTable t(mode.id, {.expertOpponents = true, .expertPartner = true});
        Autoplay a(*t.match);
        ASSERT_TRUE(t.driver.runUntil(
            [&] {
                a.act();
                EXPECT_TRUE(t.match->mirrorsState());
                return t.over();
            },
            2000));
        EXPECT_EQ(t.match->state().handsPlayed(), 13);
    }
}

// The window's way: the clock moves in frames while the expert thinks on its thread, and a turn
// whose card is not ready looks again a moment later.
TEST(MatchExperts, OnAWorkerThreadTheTableWaitsForTheExpert) {
    ExpertTable t(ModeId::SingleSir, {.expertOpponents = true}, ThinkingAt::OnThread);
    Autoplay a(*t.match);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!t.over() && std::chrono::steady_clock::now() < deadline) {
        a.act();
        t.driver.advance(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        ASSERT_TRUE(t.match->mirrorsState());
    }
    ASSERT_TRUE(t.over());
    EXPECT_EQ(t.match->state().handsPlayed(), 13);
}

// The browser's way: the experts work a card out a search at a time, and the review a card at a
// time, in slices between frames; a turn whose card is not ready waits. However the slices fall,
// the game and its review are those of the headless run, which thinks when asked.
TEST(MatchExperts, BetweenFramesTheGameIsTheSameHoweverTheSlicesFall) {
    struct Played {
        GameRecord record;
        std::string review;
    };
    auto play = [](ThinkingAt where, float frame) {
        ExpertTable t(ModeId::AceRule, {.tableAids = true, .expertOpponents = true, .expertPartner = true}, where);
        Autoplay a(*t.match);
        t.framesUntilOver(frame, [&] {
            EXPECT_TRUE(t.match->mirrorsState());
            a.act();
        });
        EXPECT_TRUE(t.match->mirrorsState());
        EXPECT_TRUE(t.match->showReview());
        const std::string& text = t.rt.scene.at(t.match->table().reviewText).text;
        for (int frames = 0; text.rfind("Reviewing", 0) == 0 && frames < 10000; ++frames) t.rt.frame(frame);
        return Played{t.match->record(), text};
    };
    const Played asked = play(ThinkingAt::WhenAsked, 1.0f / 60);
    ASSERT_EQ(asked.record.handCount, 13);
    EXPECT_NE(asked.review.find("13. "), std::string::npos) << asked.review;
    for (float frame : {1.0f / 60, 1.0f / 12}) {
        const Played sliced = play(ThinkingAt::BetweenFrames, frame);
        ASSERT_EQ(sliced.record.handCount, 13);
        for (int h = 0; h < 13; ++h)
            EXPECT_EQ(sliced.record.hands[size_t(h)].cards, asked.record.hands[size_t(h)].cards) << "hand " << h + 1;
        EXPECT_EQ(sliced.review, asked.review);
    }
}

// The hint has an expert of its own: a game where the human asks for a hint at every turn, and
// plays before it comes, is the same game card for card as one without hints.
TEST(MatchExperts, AHintNeverChangesHowTheOtherSeatsPlay) {
    for (ThinkingAt where : {ThinkingAt::WhenAsked, ThinkingAt::BetweenFrames}) {
        auto play = [where](bool hints) {
            ExpertTable t(ModeId::DoubleSir, {.tableAids = true, .expertOpponents = true, .expertPartner = true},
                          where);
            Autoplay a(*t.match);
            t.framesUntilOver(1.0f / 60, [&] {
                if (hints && (t.match->userTurn() || t.match->awaitingTrumpChoice())) t.match->hint();
                a.act();
            });
            return t.match->record();
        };
        const GameRecord plain = play(false), hinted = play(true);
        ASSERT_EQ(hinted.handCount, 13);
        for (int h = 0; h < 13; ++h)
            EXPECT_EQ(hinted.hands[size_t(h)].cards, plain.hands[size_t(h)].cards)
                << (where == ThinkingAt::WhenAsked ? "asked" : "between frames") << ", hand " << h + 1;
    }
}

// The hint raises a card the human may play and plays nothing; for the trump it names a suit.
TEST(MatchExperts, TheHintRaisesACardAndNeverPlaysIt) {
    ExpertTable t(ModeId::DoubleSir, {.tableAids = true});
    Autoplay a(*t.match);
    bool namedSuit = false;
    for (int turns = 0; turns < 6 && !t.over();) {
        ASSERT_TRUE(t.driver.runUntil(
            [&] { return t.match->userTurn() || t.match->awaitingTrumpChoice() || t.over(); }, 600));
        const GameTable& g = t.match->table();
        if (t.match->awaitingTrumpChoice()) {
            ASSERT_TRUE(t.match->hint());
            EXPECT_EQ(t.rt.scene.at(g.hintText).text.rfind("Hint: call ", 0), 0u);
            namedSuit = true;
            a.act();
            continue;
        }
        if (t.over()) break;
        const size_t before = t.match->seatCards(0).size();
        ASSERT_TRUE(t.match->hint());
        t.driver.advance(0.2);
        ASSERT_TRUE(t.match->userTurn());
        ASSERT_EQ(t.match->seatCards(0).size(), before) << "a hint never plays";
        const CardList& row = t.match->seatCards(0);
        const auto raised = std::find(row.begin(), row.end(), t.match->UserSelectedCard());
        ASSERT_NE(raised, row.end());
        EXPECT_TRUE(t.match->state().mayPlay(0, int(raised - row.begin())));
        EXPECT_EQ(t.rt.scene.at(g.hintText).text.rfind("Hint: play ", 0), 0u);
        ASSERT_TRUE(t.match->playSelectedCard());
        EXPECT_FALSE(t.rt.scene.at(g.hintText).labelEnabled) << "the hint goes with the card";
        ++turns;
    }
    (void)namedSuit;  // the seed need not give the human the call
}

TEST(MatchExperts, TheReviewJudgesEveryHandOfAFinishedGame) {
    ExpertTable t(ModeId::SingleSir, {.tableAids = true});
    Autoplay a(*t.match);
    EXPECT_FALSE(t.match->showReview()) << "only a finished game is reviewed";
    ASSERT_TRUE(t.driver.runUntil(
        [&] {
            a.act();
            return t.over();
        },
        600));
    const GameTable& g = t.match->table();
    EXPECT_TRUE(t.rt.scene.activeInHierarchy(g.btnReview));
    ASSERT_TRUE(t.match->showReview());
    t.driver.advance(0.5);
    const std::string& text = t.rt.scene.at(g.reviewText).text;
    for (int hand = 1; hand <= 13; ++hand)
        EXPECT_NE(text.find(std::to_string(hand) + ". "), std::string::npos) << "hand " << hand << ": " << text;
    EXPECT_NE(text.find("you played"), std::string::npos) << text;
    EXPECT_TRUE(t.match->waitsForHuman());
    EXPECT_TRUE(t.match->hideReview());
}

}  // namespace
