// What the player sees on the drawn frame: the popups above everything on the table, the
// leave-game view above the result popup, and the cards the trump choice is about left bright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "sdl/session.hpp"
#include "session_play.hpp"
#include "sim/autoplay.hpp"

using namespace pelvaro;

namespace {

std::unique_ptr<Session> openGame(int screen, uint64_t seed) {
    SessionOptions o;
    o.windowWidth = 1280;
    o.windowHeight = 720;
    o.software = true;
    o.hidden = true;
    o.seed = seed;
    o.startScreen = screen;
    std::string error;
    auto s = Session::open(o, error);
    EXPECT_TRUE(s) << error;
    if (s) s->platform().echoLog = false;
    return s;
}

// One drawn frame, read back.
struct Frame {
    Session& s;
    SurfacePtr shot;
    explicit Frame(Session& session) : s(session), shot((s.draw(), s.capture())) { EXPECT_NE(shot, nullptr); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    const uint8_t* at(int x, int y) const {
        x = std::clamp(x, 0, shot->w - 1);
        y = std::clamp(y, 0, shot->h - 1);
        return static_cast<const uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch) + size_t(x) * 4;
    }
    // The pixel at a logical point (y up).
    const uint8_t* at(Vec3 p) const {
        const SDL_FPoint w = s.toWindow(p.x, p.y);
        return at(int(w.x), int(w.y));
    }
    static int brightness(const uint8_t* px) { return (px[0] + px[1] + px[2]) / 3; }
};

using pelvaro::testing::playUntil;

bool shown(const Runtime& rt, ObjectHandle h) { return rt.scene.alive(h) && rt.scene.activeInHierarchy(h); }

}  // namespace

TEST(SdlLayering, TheLeaveGameViewOpensAboveTheResultPopup) {
    for (int screen : {1, 3}) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        auto s = openGame(screen, 6);
        ASSERT_TRUE(s);
        Runtime& rt = s->runtime();
        const GameTable& t = rt.find<MatchController>()->table();
        ASSERT_TRUE(
            playUntil(*s, [&](const MatchController&) { return shown(rt, t.GameResultPopupViewcontainer); }));
        for (int i = 0; i < 70; ++i) s->advance(1.0f / 60);  // the popup has grown to full size
        s->backKey(true);                                    // Escape
        s->advance(1.0f / 60);
        s->backKey(false);
        ASSERT_TRUE(shown(rt, t.backPopupViewcontainer));
        // "Keep playing" sits over the result popup's paper: on top it shows its own green.
        const Vec3 keep = rt.scene.worldPosition(t.btnCloseBackView);
        Frame f(*s);
        const float below = rt.scene.at(t.btnCloseBackView).height * 0.3f;  // clear of its caption
        const uint8_t* px = f.at(Vec3{keep.x, keep.y - below, 0});
        EXPECT_GT(px[1], px[0] + 40) << "rgb " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
        EXPECT_GT(px[1], 110);
        EXPECT_EQ(rt.buttonOf(rt.hitTest(keep.x, keep.y)), t.btnCloseBackView);
        // Closing it leaves the result popup as it was, above the table.
        rt.press(t.btnCloseBackView);
        EXPECT_TRUE(shown(rt, t.GameResultPopupViewcontainer));
        EXPECT_EQ(rt.buttonOf(rt.hitTest(rt.scene.worldPosition(t.btnPlayAgain1).x,
                                         rt.scene.worldPosition(t.btnPlayAgain1).y)),
                  t.btnPlayAgain1);
    }
}

TEST(SdlLayering, NoFlyingCardCoversTheResultPopupAsItOpens) {
    // Ace Rule, seed 6: the last hands are collected while the popup grows.
    auto s = openGame(3, 6);
    ASSERT_TRUE(s);
    Runtime& rt = s->runtime();
    const GameTable& t = rt.find<MatchController>()->table();
    ASSERT_TRUE(
        playUntil(*s, [&](const MatchController&) { return shown(rt, t.GameResultPopupViewcontainer); }));
    int framesWithFlights = 0;
    for (int frame = 0; frame < 60; ++frame) {
        s->advance(1.0f / 60);
        // The cards of the piles and of the held pile, some still in flight.
        std::vector<ObjectHandle> cards;
        for (ObjectHandle pile : {t.userHandObject, t.opponentHandObject, t.unAssignCardHolder})
            for (ObjectHandle c : rt.scene.children(pile))
                if (rt.scene.at(c).hasCard && rt.scene.at(c).active) cards.push_back(c);
        if (cards.empty()) continue;
        ++framesWithFlights;
        const Vec3 p = rt.scene.worldPosition(t.GameResultPopupView);
        const Vec3 k = rt.scene.worldScale(t.GameResultPopupView);
        const SceneObject& popup = rt.scene.at(t.GameResultPopupView);
        const float hw = popup.width * k.x / 2 - 2, hh = popup.height * k.y / 2 - 2;
        if (hw < 4 || hh < 4) continue;
        Frame with(*s);
        for (ObjectHandle c : cards) rt.scene.setActive(c, false);
        Frame without(*s);
        for (ObjectHandle c : cards) rt.scene.setActive(c, true);
        const SDL_FPoint a = s->toWindow(p.x - hw, p.y + hh), b = s->toWindow(p.x + hw, p.y - hh);
        int differing = 0;
        for (int y = int(a.y); y < int(b.y); y += 2)
            for (int x = int(a.x); x < int(b.x); x += 2)
                differing += std::memcmp(with.at(x, y), without.at(x, y), 3) != 0;
        EXPECT_EQ(differing, 0) << "frame " << frame << ": a card shows through the popup";
    }
    EXPECT_GT(framesWithFlights, 0) << "nothing flew as the popup opened: the test shows nothing";
}

TEST(SdlLayering, TheRowStaysBrightWhileTheHumanChoosesTheTrump) {
    auto s = openGame(2, 5);
    ASSERT_TRUE(s);
    Runtime& rt = s->runtime();
    auto* match = rt.find<MatchController>();
    const GameTable& t = match->table();
    // Games follow one another until seat 0 wins the draw.
    for (int game = 0; game < 40 && !match->awaitingTrumpChoice(); ++game) {
        ASSERT_TRUE(playUntil(
            *s, [](const MatchController& m) { return m.awaitingTrumpChoice() || m.trump() != 0; }, false));
        if (match->awaitingTrumpChoice()) break;
        ASSERT_TRUE(
            playUntil(*s, [&](const MatchController&) { return shown(rt, t.GameResultPopupViewcontainer); }));
        rt.press(t.btnPlayAgain1);
    }
    ASSERT_TRUE(match->awaitingTrumpChoice());
    for (int i = 0; i < 130; ++i) s->advance(1.0f / 60);  // the popup has slid in
    ASSERT_TRUE(shown(rt, t.selectRungViewContainer));
    Frame f(*s);
    const CardList& row = match->seatCards(0);
    int cardsSeen = 0;
    for (ObjectHandle c : row) {
        if (rt.scene.at(c).parent != t.userCardHolderPanel) continue;
        ++cardsSeen;
        // A card face is near white somewhere; under a dim layer no point of it is.
        const Vec3 p = rt.scene.worldPosition(c);
        const SceneObject& o = rt.scene.at(c);
        int brightest = 0;
        for (float dx = -0.4f; dx <= 0.4f; dx += 0.1f)
            for (float dy = -0.4f; dy <= 0.4f; dy += 0.1f)
                brightest = std::max(
                    brightest, Frame::brightness(f.at(Vec3{p.x + dx * o.width, p.y + dy * o.height, 0})));
        EXPECT_GE(brightest, 225) << "a card of the row is dimmed";
    }
    EXPECT_EQ(cardsSeen, 5);
    // The rest of the table is dimmed behind the popup: the felt above the row reads dark.
    const Vec3 felt{float(rt.width) * 0.15f, float(rt.height) * 0.35f, 0};
    EXPECT_LT(Frame::brightness(f.at(felt)), 40);
}
