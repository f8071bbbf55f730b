#pragma once
// A game screen on the headless runtime, with the draw and the deal handed to the controller
// as card lists, and small helpers to reach a moment of the game and to read
// what the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_state_text.hpp"
#include "match/match_controller.hpp"
#include "rules/deal.hpp"
#include "rules_card_notation.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"

namespace pelvaro::testing {

// One game's cards: the spade each seat turns up in the draw (the highest makes the trump
// caller) and each seat's 13 cards in list order, as "AS 10H 2C ...".
struct Deal {
    std::array<int, 4> draw;
    std::array<std::string, 4> seats;
};

// The deal the controller is handed: the draw as given, each seat's cards in list order.
inline pelvaro::Deal rulesDeal(const Deal& d) {
    pelvaro::Deal out;
    out.draw = {d.draw[0], d.draw[1], d.draw[2], d.draw[3]};
    for (size_t s = 0; s < 4; ++s) {
        const auto cards = notation::cards(d.seats[s], int(s));
        if (cards.size() != 13) throw std::invalid_argument("a seat needs 13 cards: " + d.seats[s]);
        for (size_t i = 0; i < 13; ++i) out.seats[s][i] = cards[i];
    }
    return out;
}

inline const char* turnStepName(int seat) {
    static const char* const kNames[4] = {"setUserTurn", "user1Turn", "user2Turn", "user3Turn"};
    return seat >= 0 && seat < 4 ? kNames[seat] : "none";
}

inline bool near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

// One game screen (1 SingleSir, 2 DoubleSir, 3 AceRule) on the headless runtime.
class Table {
  public:
    // The games deal `deals` in turn, the last one again for any further game.
    Table(int screen, const std::vector<Deal>& deals, int width = 1280, int height = 720)
        : platform(Random(1)), rt(platform, buildScreen, width, height), driver(rt) {
        start(screen);
        for (const Deal& d : deals) match->queueDeal(rulesDeal(d));
        for (int extra = 0; extra < 8; ++extra) match->queueDeal(rulesDeal(deals.back()));
    }
    Table(int screen, uint64_t seed, int width = 1280, int height = 720)
        : platform(Random(seed)), rt(platform, buildScreen, width, height), driver(rt) {
        start(screen);
    }

    LocalPlatform platform;
    Runtime rt;
    HeadlessDriver driver;
    MatchController* match = nullptr;
    GameRecorder recorder;

    const GameTable& objects() const { return match->table(); }
    const SceneObject& obj(ObjectHandle h) const { return rt.scene.at(h); }
    Vec3 pos(ObjectHandle h) const { return rt.scene.worldPosition(h); }
    float rotation(ObjectHandle h) const { return rt.scene.worldRotation(h); }
    bool shown(ObjectHandle h) const { return rt.scene.activeInHierarchy(h); }
    std::string state() const { return gameStateText(*match, recorder); }

    // Runs until `stop` holds, checking after every step; fails the test after `limit` seconds.
    bool runUntil(const std::function<bool()>& stop, double limit = 120) {
        const bool held = driver.runUntil(stop, limit);
        EXPECT_TRUE(held) << "the awaited moment never came; t=" << rt.now() << " " << state();
        return held;
    }
    // Plays up to the human's trump choice (when he calls) and answers it with `suit`.
    void chooseTrumpWhenAsked(int32_t suit) {
        if (!runUntil([&] { return match->awaitingTrumpChoice() || match->trump() != 0; })) return;
        if (match->trump() != 0) return;
        const GameTable& t = objects();
        const ObjectHandle buttons[5] = {{},
                                         t.spadeRungButtonSelectRung,
                                         t.diamondRungButtonSelectRung,
                                         t.clubRungButtonSelectRung,
                                         t.heartRungButtonSelectRung};
        rt.press(buttons[suit]);
    }
    // The due time of the pending step `name`, or a negative number when none is pending.
    double dueOf(const std::string& name) const {
        for (const auto& p : rt.steps.pending())
            if (p.name == name) return p.due;
        return -1;
    }
    // Runs until the step `name` has run (the first one pending now, or the next scheduled).
    bool runThroughStep(const std::string& name, double limit = 120) {
        double due = dueOf(name);
        if (due < 0) {
            if (!runUntil([&] { return dueOf(name) >= 0; }, limit)) return false;
            due = dueOf(name);
        }
        return runUntil([&] { return rt.now() >= due && dueOf(name) != due; }, limit);
    }
    // The card of seat `seat` with this face ("10H"), or an empty handle.
    ObjectHandle cardOf(int seat, const std::string& face) const {
        const CardView want = notation::card(face);
        for (ObjectHandle c : match->seatCards(seat)) {
            const CardView& v = match->cardOf(c);
            if (v.CardType == want.CardType && v.CardValue == want.CardValue) return c;
        }
        return {};
    }
    std::string face(ObjectHandle c) const { return notation::name(match->cardOf(c)); }
    std::vector<std::string> faces(const CardList& cards) const {
        std::vector<std::string> out;
        for (ObjectHandle c : cards) out.push_back(face(c));
        return out;
    }
    // Two presses on a card of the human's row: raise, then play.
    void play(const std::string& card) {
        const ObjectHandle c = cardOf(0, card);
        ASSERT_TRUE(c) << "the human holds no " << card << "; " << state();
        rt.press(c);
        rt.press(c);
    }

  private:
    void start(int screen) {
        rt.loadScreen(screen);
        match = rt.find<MatchController>();
        if (!match) throw std::logic_error("no match controller on this screen");
        match->observer = &recorder;
        recorder.match = match;
    }
};

}  // namespace pelvaro::testing
