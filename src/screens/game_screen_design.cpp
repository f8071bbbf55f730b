#include "screens/game_screen_design.hpp"

#include "screens/design_kit.hpp"

namespace pelvaro {

namespace {
constexpr Color kFelt{22, 96, 58, 255};
constexpr Color kDim{0, 0, 0, 150};
constexpr Color kPopup{245, 240, 225, 255};
constexpr Color kDark{30, 30, 30, 255};
constexpr float kCardW = 84, kCardH = 120;
}  // namespace

GameTable buildGameScreen(Runtime& rt, bool heldModes) {
    Scene& scene = rt.scene;
    DesignKit kit{scene};
    const float W = float(rt.width), H = float(rt.height);
    GameTable t;

    ObjectHandle canvas = kit.panel({}, "Canvas", {W / 2, H / 2}, W, H, kFelt);
    rt.setCanvas(canvas);
    auto at = [&](float x, float y) { return Vec3{x - W / 2, y - H / 2, 0}; };  // screen -> canvas-local

    // Templates live outside the canvas: not drawn, only cloned.
    t.cardTemplate = kit.image({}, "cardTemplate", {0, 0, 0}, kCardW, kCardH, "Card/1S");
    scene.at(t.cardTemplate).hasCard = true;
    t.backsideCardObj = kit.image({}, "backsideCardObj", {0, 0, 0}, kCardW, kCardH, "cardBack");

    // Piles and counters in the top corners: own side left, opponents right.
    t.userHandObject = kit.image(canvas, "userHandObject", at(90, H - 80), kCardW * 0.7f, kCardH * 0.7f, "pileSlot");
    kit.label(canvas, "userHandLabel", at(90, H - 150), "Your side", 20);
    t.userHandCountText = kit.label(canvas, "userHandCountText", at(165, H - 80), "0", 40);
    t.opponentHandObject =
        kit.image(canvas, "opponentHandObject", at(W - 90, H - 80), kCardW * 0.7f, kCardH * 0.7f, "pileSlot");
    kit.label(canvas, "opponentHandLabel", at(W - 90, H - 150), "Opponents", 20);
    t.opponentHandCountText = kit.label(canvas, "opponentHandCountText", at(W - 165, H - 80), "0", 40);

    // Seats: 0 bottom (above the row), 1 right, 2 top, 3 left.
    t.userSeatBGCircle = kit.image(canvas, "userSeatBGCircle", at(W / 2, 215), 110, 110, "turnCircle");
    t.userSeat = kit.image(canvas, "userSeat", at(W / 2, 215), 96, 96, "Avatar/avatar1");
    kit.label(t.userSeat, "userName", {0, -62, 0}, "You", 20);
    t.user1Seat = kit.image(canvas, "user1Seat", at(W - 110, H / 2), 96, 96, "Avatar/avatar2");
    kit.label(t.user1Seat, "user1Name", {0, -62, 0}, "East", 20);
    t.user2Seat = kit.image(canvas, "user2Seat", at(W / 2, H - 80), 96, 96, "Avatar/avatar3");
    kit.label(t.user2Seat, "user2Name", {0, -62, 0}, "Partner", 20);
    t.user3Seat = kit.image(canvas, "user3Seat", at(110, H / 2), 96, 96, "Avatar/avatar4");
    kit.label(t.user3Seat, "user3Name", {0, -62, 0}, "West", 20);

    t.dealerObjectUser = kit.image(t.userSeat, "dealerObjectUser", {-58, 38, 0}, 30, 30, "dealerIcon");
    t.dealerObjectUser1 = kit.image(t.user1Seat, "dealerObjectUser1", {-58, 38, 0}, 30, 30, "dealerIcon");
    t.dealerObjectUser2 = kit.image(t.user2Seat, "dealerObjectUser2", {-58, 38, 0}, 30, 30, "dealerIcon");
    t.dealerObjectUser3 = kit.image(t.user3Seat, "dealerObjectUser3", {58, 38, 0}, 30, 30, "dealerIcon");

    t.hukamDisplayView = kit.panel(canvas, "hukamDisplayView", at(W / 2 - 230, H - 70), 150, 70, {0, 0, 0, 90});
    kit.label(t.hukamDisplayView, "hukamCaption", {-35, 0, 0}, "Trump", 22);
    t.currentHukamImage = kit.image(t.hukamDisplayView, "currentHukamImage", {40, 0, 0}, 48, 48, "spadesHukamSymbol");

    if (heldModes) {
        t.unAssignCardContainer = kit.panel(canvas, "unAssignCardContainer", at(W / 2 + 300, H / 2), 120, 150);
        t.unAssignCardHolder =
            kit.image(t.unAssignCardContainer, "unAssignCardHolder", {0, 0, 0}, kCardW * 0.8f, kCardH * 0.8f, "pileSlot");
        kit.label(t.unAssignCardContainer, "unAssignCaption", {0, -75, 0}, "Held", 20);
        t.unAssignHandText = kit.label(t.unAssignCardContainer, "unAssignHandText", {70, 0, 0}, "0", 36);
    }

    t.centerPanel = kit.panel(canvas, "centerPanel", at(W / 2, H / 2), 0, 0);
    if (heldModes) t.crownImage = kit.image(t.centerPanel, "crownImage", {0, 0, 0}, 44, 36, "crown");

    t.userCardHolderPanel = kit.panel(canvas, "userCardHolderPanel", at(W / 2, 85), 12 * 58 + kCardW, kCardH);
    scene.at(t.userCardHolderPanel).hasLayout = true;
    scene.at(t.userCardHolderPanel).layoutSpacing = 58;

    t.textGameStart = kit.label(canvas, "textGameStart", at(W / 2, H / 2 + 40), "", 34);
    t.hukamDeclareText = kit.label(canvas, "hukamDeclareText", at(W / 2, H / 2 + 40), "Trump chosen!", 16,
                                   {255, 230, 120, 255});

    t.btnBack = kit.button(canvas, "btnBack", at(60, H - 30), 96, 40, "Back", {60, 60, 60, 230}, 20);

    // The trump-choice popup rests off screen to the right; the game slides it in.
    t.selectRungViewContainer = kit.panel(canvas, "selectRungViewContainer", {0, 0, 0}, W, H, kDim);
    t.RundSelectPopupView =
        kit.panel(t.selectRungViewContainer, "RundSelectPopupView", at(W + 200, 0), 520, 250, kPopup);
    kit.label(t.RundSelectPopupView, "rungTitle", {0, 85, 0}, "Choose the trump suit", 28, kDark);
    const float bx[4] = {-180, -60, 60, 180};
    t.spadeRungButtonSelectRung = kit.button(t.RundSelectPopupView, "spadeRungButtonSelectRung", {bx[0], -25, 0}, 100, 120, "", {255, 255, 255, 255});
    t.heartRungButtonSelectRung = kit.button(t.RundSelectPopupView, "heartRungButtonSelectRung", {bx[1], -25, 0}, 100, 120, "", {255, 255, 255, 255});
    t.clubRungButtonSelectRung = kit.button(t.RundSelectPopupView, "clubRungButtonSelectRung", {bx[2], -25, 0}, 100, 120, "", {255, 255, 255, 255});
    t.diamondRungButtonSelectRung = kit.button(t.RundSelectPopupView, "diamondRungButtonSelectRung", {bx[3], -25, 0}, 100, 120, "", {255, 255, 255, 255});
    kit.image(t.spadeRungButtonSelectRung, "spadeSymbol", {0, 0, 0}, 70, 70, "spadesHukamSymbol");
    kit.image(t.heartRungButtonSelectRung, "heartSymbol", {0, 0, 0}, 70, 70, "heartsHukamSymbol");
    kit.image(t.clubRungButtonSelectRung, "clubSymbol", {0, 0, 0}, 70, 70, "clubHukamSymbol");
    kit.image(t.diamondRungButtonSelectRung, "diamondSymbol", {0, 0, 0}, 70, 70, "diamondHukamSymbol");

    t.backPopupViewcontainer = kit.panel(canvas, "backPopupViewcontainer", {0, 0, 0}, W, H, kDim);
    ObjectHandle backView = kit.panel(t.backPopupViewcontainer, "backView", {0, 0, 0}, 480, 220, kPopup);
    kit.label(backView, "backTitle", {0, 55, 0}, "Leave this game?", 30, kDark);
    t.btnQuit = kit.button(backView, "btnQuit", {-100, -45, 0}, 160, 56, "Quit", {170, 50, 50, 255});
    t.btnCloseBackView = kit.button(backView, "btnCloseBackView", {100, -45, 0}, 160, 56, "Keep playing");

    t.GameResultPopupViewcontainer = kit.panel(canvas, "GameResultPopupViewcontainer", {0, 0, 0}, W, H, kDim);
    t.GameResultPopupView = kit.panel(t.GameResultPopupViewcontainer, "GameResultPopupView", {0, 0, 0}, 640, 280, kPopup);
    t.gameResultText = kit.label(t.GameResultPopupView, "gameResultText", {0, 50, 0}, "", 26, kDark);
    t.btnPlayAgain1 = kit.button(t.GameResultPopupView, "btnPlayAgain1", {-120, -70, 0}, 200, 60, "Play again");
    t.btnQuit1 = kit.button(t.GameResultPopupView, "btnQuit1", {120, -70, 0}, 200, 60, "Quit", {170, 50, 50, 255});

    scene.setActive(t.selectRungViewContainer, false);
    scene.setActive(t.backPopupViewcontainer, false);
    scene.setActive(t.GameResultPopupViewcontainer, false);
    return t;
}

}  // namespace pelvaro
