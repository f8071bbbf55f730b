#include "screens/screens.hpp"

#include "match/held_modes.hpp"
#include "match/single_sir.hpp"
#include "screens/dash_board.hpp"
#include "screens/design_kit.hpp"
#include "screens/game_screen_design.hpp"
#include "screens/rules_text.hpp"

namespace pelvaro {

namespace {
constexpr Color kFelt{22, 96, 58, 255};

template <class C, class Op>
void bind(Runtime& rt, ObjectHandle button, const std::shared_ptr<C>& target, Op op) {
    std::weak_ptr<C> weak = target;
    rt.scene.at(button).listeners.push_back([weak, op] {
        if (auto t = weak.lock()) ((*t).*op)();
    });
}

void buildStartScreen(Runtime& rt) {
    DesignKit kit{rt.scene};
    const float W = float(rt.width), H = float(rt.height);
    ObjectHandle canvas = kit.panel({}, "Canvas", {W / 2, H / 2}, W, H, kFelt);
    rt.setCanvas(canvas);
    kit.label(canvas, "title", {0, H / 2 - 90, 0}, "Pelvaro", 72, {255, 236, 170, 255});
    kit.label(canvas, "subtitle", {0, H / 2 - 150, 0}, "Four seats, two sides, one trump", 26);

    const char* names[3] = {"btn1Deck", "btn2Deck", "btn3Deck"};
    const char* captions[3] = {"Single Sir", "Double Sir", "Ace Rule"};
    const char* circleNames[3] = {"oneDeckCircleImage", "twoDeckCircleImage", "threeDeckCircleImage"};
    ObjectHandle circles[3], buttons[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 at{float(i - 1) * 340, 10, 0};
        circles[i] = kit.image(canvas, circleNames[i], at, 240, 240, "modeCircle");
        buttons[i] = kit.button(canvas, names[i], at, 190, 70, captions[i], {180, 40, 40, 255}, 30);
    }
    ObjectHandle howTo = kit.button(canvas, "btnHowToPlay", {-260, -H / 2 + 80, 0}, 220, 60, "How to play");
    ObjectHandle rate = kit.button(canvas, "btnRateUs", {0, -H / 2 + 80, 0}, 220, 60, "Rate us");
    ObjectHandle share = kit.button(canvas, "btnShare", {260, -H / 2 + 80, 0}, 220, 60, "Share");

    auto dash = rt.addComponent<DashBoard>(circles[0], circles[1], circles[2]);
    bind(rt, buttons[0], dash, &DashBoard::btn1Deck);
    bind(rt, buttons[1], dash, &DashBoard::btn2Deck);
    bind(rt, buttons[2], dash, &DashBoard::btn3Deck);
    // The lower row goes through the forwarding component, as a screen design may bind it.
    auto forward = rt.addComponent<DashBoardButtonAction>();
    bind(rt, howTo, forward, &DashBoardButtonAction::OnClickHowtoPlay);
    bind(rt, rate, forward, &DashBoardButtonAction::OnClickRateUs);
    bind(rt, share, forward, &DashBoardButtonAction::OnClickShare);
}

void buildRulesScreen(Runtime& rt) {
    DesignKit kit{rt.scene};
    const float W = float(rt.width), H = float(rt.height);
    ObjectHandle canvas = kit.panel({}, "Canvas", {W / 2, H / 2}, W, H, kFelt);
    rt.setCanvas(canvas);
    kit.label(canvas, "rulesTitle", {0, H / 2 - 50, 0}, "How to play", 44, {255, 236, 170, 255});
    ObjectHandle page = kit.panel(canvas, "rulesPage", {0, -10, 0}, W - 120, H - 190, {0, 0, 0, 90});
    kit.label(page, "rulesText", {0, 0, 0}, kRulesText, 19);
    ObjectHandle back = kit.button(canvas, "btnBack", {-W / 2 + 70, H / 2 - 45, 0}, 110, 48, "Back", {60, 60, 60, 230}, 22);
    ObjectHandle playSingle = kit.button(canvas, "btnPlaySingleSir", {W / 2 - 380, -H / 2 + 45, 0}, 220, 50, "Play Single Sir");
    ObjectHandle playDouble = kit.button(canvas, "btnPlayDoubleSir", {W / 2 - 140, -H / 2 + 45, 0}, 220, 50, "Play Double Sir");

    auto rules = rt.addComponent<HowToPlay>();
    bind(rt, back, rules, &HowToPlay::btnBack);
    auto loader = rt.addComponent<SceneLoader>();
    bind(rt, playSingle, loader, &SceneLoader::fourPlayerKatte);
    bind(rt, playDouble, loader, &SceneLoader::fourPlayerHide);
}
}  // namespace

void buildScreen(Runtime& rt, int screen) {
    switch (screen) {
        case 1:
            rt.addComponent<SingleSir>(buildGameScreen(rt, false));
            rt.addComponent<ButtonActionForPlayScreens>();
            break;
        case 2: rt.addComponent<DoubleSir>(buildGameScreen(rt, true)); break;
        case 3: rt.addComponent<AceRule>(buildGameScreen(rt, true)); break;
        case 4: buildRulesScreen(rt); break;
        default: buildStartScreen(rt); break;
    }
}

}  // namespace pelvaro
