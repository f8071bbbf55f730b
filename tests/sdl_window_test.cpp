// The window under the offscreen driver with the software renderer: drawing, presses through
// the window's own coordinates, the back key, and the art's placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "sdl/session.hpp"
#include "session_play.hpp"
#include "sim/autoplay.hpp"

using namespace pelvaro;

namespace {

// A window whose shape differs from the logical screen's, so presses cross the bars and
// the scaling on their way in.
std::unique_ptr<Session> openSession(int screen, int windowW = 1000, int windowH = 700) {
    SessionOptions o;
    o.windowWidth = windowW;
    o.windowHeight = windowH;
    o.software = true;
    o.hidden = true;
    o.seed = 5;
    o.startScreen = screen;
    std::string error;
    auto s = Session::open(o, error);
    EXPECT_TRUE(s) << error;
    if (s) {
        s->platform().keepRecords = true;
        s->platform().echoLog = false;
        s->platform().openUrl = [](const std::string&) { return true; };
        s->platform().copyToClipboard = [](const std::string&) { return true; };
    }
    return s;
}

ObjectHandle named(const Scene& scene, ObjectHandle from, const std::string& name) {
    if (!scene.alive(from)) return {};
    if (scene.name(from) == name) return from;
    for (ObjectHandle c : scene.children(from))
        if (ObjectHandle found = named(scene, c, name)) return found;
    return {};
}

ObjectHandle named(Session& s, const std::string& name) {
    return named(s.runtime().scene, s.runtime().canvas(), name);
}

void pressAt(Session& s, ObjectHandle h) {
    const Vec3 p = s.runtime().scene.worldPosition(h);
    const SDL_FPoint w = s.toWindow(p.x, p.y);
    s.pointerDown(w.x, w.y);
}

void frames(Session& s, int n) {
    for (int i = 0; i < n; ++i) s.advance(1.0f / 60);
}

// How many distinct colours the drawn frame has: a blank or failed frame has one or two.
size_t colours(Session& s) {
    s.draw();
    const SurfacePtr shot = s.capture();
    EXPECT_NE(shot, nullptr);
    if (!shot) return 0;
    std::set<uint32_t> seen;
    for (int y = 0; y < shot->h; y += 3)
        for (int x = 0; x < shot->w; x += 3)
            seen.insert(
                static_cast<const uint32_t*>(shot->pixels)[size_t(y) * size_t(shot->pitch / 4) + size_t(x)]);
    return seen.size();
}

size_t logLinesWith(Session& s, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : s.platform().logLines) n += line.find(part) != std::string::npos;
    return n;
}

using pelvaro::testing::playUntil;

}  // namespace

TEST(SdlWindow, EveryScreenLoadsAndDrawsWithKnownArt) {
    for (int screen : {0, 1, 2, 3, 4}) {
        auto s = openSession(screen);
        ASSERT_TRUE(s);
        frames(*s, 3);
        EXPECT_GT(colours(*s), 200u) << "screen " << screen;
        if (screen >= 1 && screen <= 3) {
            // A game in full swing uses every card, symbol and marker of the table.
            ASSERT_TRUE(playUntil(*s, [](const MatchController& m) { return m.seatCards(0).size() == 6; }));
            frames(*s, 30);
            EXPECT_GT(colours(*s), 200u) << "screen " << screen;
        }
        EXPECT_EQ(logLinesWith(*s, "image not found"), 0u) << "screen " << screen;
    }
}

TEST(SdlWindow, PressAtAButtonsCentreReachesItsListener) {
    struct Case {
        int screen;
        const char* button;
        int loads;
    };
    const Case cases[] = {
        {0, "btn1Deck", 1}, {0, "btn2Deck", 2},         {0, "btn3Deck", 3},         {0, "btnHowToPlay", 4},
        {4, "btnBack", 0},  {4, "btnPlaySingleSir", 1}, {4, "btnPlayDoubleSir", 2}, {4, "btnPlayAceRule", 3},
    };
    for (const Case& c : cases) {
        auto s = openSession(c.screen);
        ASSERT_TRUE(s);
        frames(*s, 2);
        const ObjectHandle button = named(*s, c.button);
        ASSERT_TRUE(button) << c.button;
        pressAt(*s, button);
        EXPECT_EQ(s->runtime().currentScreen(), c.loads) << c.button;
    }
}

TEST(SdlWindow, RateUsAndShareUseTheDesktopStandIns) {
    auto s = openSession(0);
    ASSERT_TRUE(s);
    std::string opened, copied;
    s->platform().openUrl = [&](const std::string& uri) { return opened = uri, true; };
    s->platform().copyToClipboard = [&](const std::string& text) { return copied = text, true; };
    frames(*s, 2);
    pressAt(*s, named(*s, "btnRateUs"));
    pressAt(*s, named(*s, "btnShare"));
    // A desktop has no store app: Rate us opens the store's web page, the one Share names.
    EXPECT_EQ(opened, GlobalVariable::StoreWebAddress);
    EXPECT_NE(copied.find(opened), std::string::npos);
    EXPECT_EQ(copied.rfind("Pelvaro Game\nDownload the amazing Pelvaro Gamefrom play store. ", 0), 0u)
        << copied;
    EXPECT_EQ(s->runtime().currentScreen(), 0);
}

TEST(SdlWindow, TheGamesBackViewOpensClosesAndQuits) {
    auto s = openSession(1);
    ASSERT_TRUE(s);
    frames(*s, 2);
    const GameTable& t = s->runtime().find<MatchController>()->table();
    const Scene& scene = s->runtime().scene;
    pressAt(*s, t.btnBack);
    EXPECT_TRUE(scene.activeInHierarchy(t.backPopupViewcontainer));
    pressAt(*s, t.btnCloseBackView);
    EXPECT_FALSE(scene.activeInHierarchy(t.backPopupViewcontainer));
    pressAt(*s, t.btnBack);
    pressAt(*s, t.btnQuit);
    EXPECT_EQ(s->runtime().currentScreen(), 0);
    EXPECT_EQ(s->platform().adsShown, std::vector<std::string>{"video"});
}

TEST(SdlWindow, APressOnAHiddenPopupsButtonDoesNothing) {
    auto s = openSession(2);
    ASSERT_TRUE(s);
    frames(*s, 2);
    Runtime& rt = s->runtime();
    auto* match = rt.find<MatchController>();
    const GameTable& t = match->table();
    // Where each hidden button would be if its popup were shown in the middle of the table.
    for (ObjectHandle button : {t.btnQuit, t.btnCloseBackView, t.btnPlayAgain1, t.btnQuit1,
                                t.spadeRungButtonSelectRung, t.heartRungButtonSelectRung}) {
        pressAt(*s, button);
        rt.press(button);
    }
    frames(*s, 2);
    EXPECT_EQ(rt.currentScreen(), 2);
    EXPECT_TRUE(s->platform().adsShown.empty());
    // A press that lands on the empty table runs the game on to the human's next moment, but
    // a hidden suit button never answers his trump choice.
    EXPECT_TRUE(match->trump() == 0 || match->trumpCaller() != 0);
    EXPECT_FALSE(rt.scene.activeInHierarchy(t.backPopupViewcontainer));
    EXPECT_FALSE(rt.scene.activeInHierarchy(t.GameResultPopupViewcontainer));
}

TEST(SdlWindow, APressOnTheSuitPictureChoosesThatTrump) {
    auto s = openSession(2);
    ASSERT_TRUE(s);
    auto* match = s->runtime().find<MatchController>();
    // Play games until seat 0 wins the draw; the suit buttons' pictures sit over the buttons.
    for (int game = 0; game < 40; ++game) {
        ASSERT_TRUE(playUntil(
            *s, [](const MatchController& m) { return m.trumpCaller() >= 0; }, false));
        if (match->trumpCaller() == 0) break;
        ASSERT_TRUE(playUntil(*s, [&](const MatchController& m) {
            return s->runtime().scene.activeInHierarchy(m.table().GameResultPopupViewcontainer);
        }));
        s->runtime().press(match->table().btnPlayAgain1);
    }
    ASSERT_TRUE(playUntil(
        *s, [](const MatchController& m) { return m.awaitingTrumpChoice(); }, false));
    ASSERT_TRUE(match->awaitingTrumpChoice());
    frames(*s, 130);  // the popup slides in over two seconds
    pressAt(*s, named(s->runtime().scene, match->table().heartRungButtonSelectRung, "heartSymbol"));
    EXPECT_EQ(match->trump(), CardType::Hearts);
}

TEST(SdlWindow, APressOnACardRaisesItAndASecondPlaysIt) {
    auto s = openSession(3, 1280, 720);
    ASSERT_TRUE(s);
    Runtime& rt = s->runtime();
    auto* match = rt.find<MatchController>();
    ASSERT_TRUE(playUntil(
        *s, [](const MatchController& m) { return m.userTurn() && m.seatCards(0).size() == 13; }, false));
    frames(*s, 70);  // the row's cards finish sliding into their slots
    ObjectHandle card;
    for (ObjectHandle c : match->seatCards(0))
        if (rt.scene.at(c).tint != GlobalVariable::DISABLE_CARD_COLOR) card = c;
    ASSERT_TRUE(card);
    const float rowY = rt.scene.worldPosition(card).y;

    pressAt(*s, card);
    EXPECT_NEAR(rt.scene.worldPosition(card).y, rowY + 0.025f * float(rt.width), 0.01f);
    EXPECT_EQ(match->seatCards(0).size(), 13u);

    pressAt(*s, card);
    EXPECT_EQ(match->seatCards(0).size(), 12u);
    ASSERT_EQ(match->currentHand().size(),
              size_t(match->trumpCaller() == 0 ? 1 : 4 - match->trumpCaller() + 1));
    EXPECT_EQ(match->currentHand().back(), card);
}

TEST(SdlWindow, BackKeyOnEachScreen) {
    // The start screen quits on a press that began there; the rules screen goes back on the
    // held key; a game shows its back view on every frame the key is held.
    {
        auto s = openSession(0);
        frames(*s, 2);
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = SDLK_ESCAPE;
        s->handle(down);
        frames(*s, 1);
        EXPECT_TRUE(s->runtime().quitRequested());
    }
    {
        auto s = openSession(0);
        frames(*s, 2);
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = SDLK_AC_BACK;
        s->handle(down);
        frames(*s, 1);
        EXPECT_TRUE(s->runtime().quitRequested()) << "the Android back key is the same key";
    }
    {
        auto s = openSession(4);
        frames(*s, 2);
        s->backKey(true);
        frames(*s, 1);
        EXPECT_EQ(s->runtime().currentScreen(), 0);
        frames(*s, 30);  // still held on the start screen it led to
        EXPECT_FALSE(s->runtime().quitRequested()) << "a key held over from the rules screen must not quit";
        s->backKey(false);
        frames(*s, 2);
        s->backKey(true);
        frames(*s, 1);
        EXPECT_TRUE(s->runtime().quitRequested());
    }
    {
        auto s = openSession(4);
        frames(*s, 2);
        s->backKey(true);  // a tap shorter than a frame still reaches one frame
        s->backKey(false);
        frames(*s, 3);
        EXPECT_EQ(s->runtime().currentScreen(), 0);
        EXPECT_FALSE(s->runtime().quitRequested());
    }
    {
        auto s = openSession(2);
        frames(*s, 2);
        const GameTable& t = s->runtime().find<MatchController>()->table();
        s->backKey(true);
        frames(*s, 1);
        EXPECT_TRUE(s->runtime().scene.activeInHierarchy(t.backPopupViewcontainer));
        s->backKey(false);
        frames(*s, 5);
        EXPECT_TRUE(s->runtime().scene.activeInHierarchy(t.backPopupViewcontainer))
            << "it stays until closed";
        EXPECT_EQ(s->runtime().currentScreen(), 2);
    }
}

TEST(SdlWindow, AnUnknownImageIsAPlaceholderLoggedOnce) {
    auto s = openSession(0, 1280, 720);
    ASSERT_TRUE(s);
    Runtime& rt = s->runtime();
    const ObjectHandle odd = rt.scene.create("odd", rt.canvas());
    SceneObject& o = rt.scene.at(odd);
    o.look = Look::Image;
    o.sprite = "Card/99Q";
    o.width = o.height = 100;
    o.localPosition = {-500, -250, 0};  // a quiet corner of the start screen
    for (int i = 0; i < 3; ++i) s->draw();
    EXPECT_EQ(logLinesWith(*s, "image not found"), 1u);
    EXPECT_EQ(logLinesWith(*s, "Card/99Q"), 1u);
    EXPECT_TRUE(s->art().isPlaceholder("Card/99Q"));
    EXPECT_FALSE(s->art().isPlaceholder("Card/1S"));

    const SurfacePtr shot = s->capture();
    ASSERT_NE(shot, nullptr);
    const Vec3 p = rt.scene.worldPosition(odd);
    const SDL_FPoint at = s->toWindow(p.x + 25, p.y + 5);  // beside the cross, on the magenta
    const uint8_t* px =
        static_cast<const uint8_t*>(shot->pixels) + size_t(at.y) * size_t(shot->pitch) + size_t(at.x) * 4;
    EXPECT_GT(px[0], 200);  // RGBA32: red and blue high, green low
    EXPECT_LT(px[1], 60);
    EXPECT_GT(px[2], 200);
}

TEST(SdlWindow, AMissingFontIsOneClearError) {
    setenv("PELVARO_FONT", "/nonexistent/font.ttf", 1);
    SessionOptions o;
    o.software = o.hidden = true;
    std::string error;
    auto s = Session::open(o, error);
    unsetenv("PELVARO_FONT");
    EXPECT_FALSE(s);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Keys reach the game through the window's own event path: Tab and Enter start a game from
// the start screen, arrows and Enter play it, and the result popup's Quit is reached by Tab.
TEST(SdlWindow, AKeyboardAlonePlaysAGameInTheWindow) {
    auto s = openSession(0);
    ASSERT_TRUE(s);
    frames(*s, 2);
    Runtime& rt = s->runtime();
    auto key = [&](SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        s->handle(e);
    };
    auto focusOn = [&](const std::string& name) {
        for (int i = 0; i < 40; ++i) {
            key(SDLK_TAB);
            if (rt.scene.alive(rt.focusedButton()) && rt.scene.name(rt.focusedButton()) == name) return true;
        }
        return false;
    };
    ASSERT_TRUE(focusOn("btn2Deck"));
    key(SDLK_TAB, KMOD_LSHIFT);
    key(SDLK_TAB);
    EXPECT_EQ(rt.scene.name(rt.focusedButton()), "btn2Deck") << "Shift+Tab goes back one";
    key(SDLK_RETURN);
    ASSERT_EQ(rt.currentScreen(), 2);
    auto* match = rt.find<MatchController>();
    HeadlessDriver driver(rt);
    ASSERT_TRUE(driver.runUntil(
        [&] {
            if (match->awaitingTrumpChoice()) key(SDLK_d);
            if (match->userTurn()) {
                key(SDLK_LEFT);
                key(SDLK_RETURN);
            }
            return rt.scene.activeInHierarchy(match->table().GameResultPopupViewcontainer);
        },
        600));
    driver.advance(1.1);  // the popup grows in over a second
    ASSERT_TRUE(focusOn("btnQuit1"));
    key(SDLK_KP_ENTER);
    EXPECT_EQ(rt.currentScreen(), 0);
}
