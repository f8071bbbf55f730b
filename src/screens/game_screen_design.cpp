#include "screens/game_screen_design.hpp"

#include <algorithm>

#include "screens/design_kit.hpp"

namespace pelvaro {

namespace {
using namespace palette;

// A seat: the avatar, a name plate in its side's colour and the dealer marker at its top right
// (the crown lands at the top left). The seat's rectangle is wider than the avatar: the draw's
// spade lands half its width beside the seat, clear of the face, and the crown a third of it
// above and to the left.
ObjectHandle seat(DesignKit& kit, ObjectHandle canvas, const char* name, Vec3 at, const char* sprite,
                  const char* nameLabel, const char* shownName, bool ownSide, const char* dealerName,
                  ObjectHandle& dealer, const TableMetrics& m) {
    const float u = m.u;
    ObjectHandle s = kit.image(canvas, name, at, m.seatWidth, m.avatar, sprite);
    kit.scene.at(s).squareImage = true;
    const Color plateColor = ownSide ? Color{24, 70, 128, 230} : Color{128, 34, 34, 230};
    ObjectHandle namePlate =
        kit.panel(s, "namePlate", {0, -m.avatar / 2 - 14 * u, 0}, 112 * u, 28 * u, plateColor, 14 * u);
    kit.scene.at(namePlate).shadow = true;
    kit.label(namePlate, nameLabel, {0, 0, 0}, shownName, {.size = 17 * u, .bold = true});
    dealer = kit.image(s, dealerName, {m.avatar * 0.42f, m.avatar * 0.40f, 0}, 32 * u, 32 * u, "dealerIcon");
    return s;
}

// A side's score: its pile, its caption and its count, in a plate of the side's colour.
ObjectHandle scorePlate(DesignKit& kit, ObjectHandle canvas, const char* plateName, Vec3 at, bool ownSide,
                        const char* pileName, ObjectHandle& pile, std::array<ObjectHandle, 5>& stack,
                        const char* countName, ObjectHandle& count, ObjectHandle& unit,
                        const TableMetrics& m) {
    const float u = m.u;
    const Color fill = ownSide ? Color{16, 44, 84, 210} : Color{84, 18, 18, 210};
    ObjectHandle p = kit.panel(canvas, plateName, at, 214 * u, 104 * u, fill, 16 * u);
    kit.scene.at(p).shadow = true;
    const float side = ownSide ? -1.0f : 1.0f;  // the pile sits toward the screen's edge
    kit.label(p, ownSide ? "userHandLabel" : "opponentHandLabel", {-side * 40 * u, 30 * u, 0},
              ownSide ? "YOUR SIDE" : "OPPONENTS", {.size = 16 * u, .color = gold, .bold = true});
    pile = kit.image(p, pileName, {side * 66 * u, 0, 0}, m.cardW * 0.52f, m.cardH * 0.52f, "pileSlot");
    // A stack that grows with the side's hands, one back per hand up to five.
    const float pileH = m.cardH * 0.52f, step = pileH * 0.035f;
    for (size_t k = 0; k < stack.size(); ++k) {
        stack[k] = kit.image(pile, "pileStack", {float(k) * step * 0.6f, float(k) * step, 0}, m.cardW * 0.52f,
                             pileH, "cardBack");
        kit.scene.setActive(stack[k], false);
    }
    count = kit.label(p, countName, {-side * 40 * u, -14 * u, 0}, "0",
                      {.size = 44 * u, .bold = true, .shadow = true});
    unit = kit.label(p, ownSide ? "userHandUnit" : "opponentHandUnit", {-side * 40 * u, -42 * u, 0}, "hands",
                     {.size = 13 * u, .color = {220, 220, 220, 255}});
    return p;
}

ObjectHandle popupPanel(DesignKit& kit, ObjectHandle parent, const char* name, Vec3 at, float w, float h,
                        float u) {
    ObjectHandle p = kit.panel(parent, name, at, w, h, paper, 22 * u);
    kit.scene.at(p).shadow = true;
    return p;
}
}  // namespace

GameTable buildGameScreen(Runtime& rt, bool heldModes) {
    Scene& scene = rt.scene;
    DesignKit kit{scene};
    const float W = float(rt.width), H = float(rt.height);
    const TableMetrics m = tableMetrics(W, H);
    const float u = m.u;
    GameTable t;

    ObjectHandle canvas = kit.image({}, "Canvas", {W / 2, H / 2}, W, H, "tableFelt");
    rt.setCanvas(canvas);
    auto at = [&](float x, float y) { return Vec3{x - W / 2, y - H / 2, 0}; };  // screen -> canvas-local

    // Templates live outside the canvas: not drawn, only cloned.
    t.cardTemplate = kit.image({}, "cardTemplate", {0, 0, 0}, m.cardW, m.cardH, "Card/1S");
    scene.at(t.cardTemplate).hasCard = true;
    t.backsideCardObj = kit.image({}, "backsideCardObj", {0, 0, 0}, m.cardW, m.cardH, "cardBack");
    // The deal's face-down copies rest behind the avatars they were dealt to.
    scene.at(t.backsideCardObj).behindParent = true;

    // Seats: 0 bottom left beside the row, 1 right, 2 top, 3 left. The turn ripple sits under
    // the human's avatar and fades as it grows; the turn ring glows behind whoever is to play.
    // The crown lands up and to the left of a seat by a share of the seat's width that grows
    // with the screen; the seats keep clear of the edges by at least that much. In portrait
    // the partner sits between the score plates and the human above his row.
    const bool tall = m.portrait;
    const float seatX = std::max(20 * u + m.avatar / 2 + 30 * u, m.crownReach + 29 * u);
    const float topY = tall ? H - 162 * u : H - 126 * u;  // the score plates' row
    const float partnerY = tall ? topY : H - std::max(90 * u, m.crownReach + 24 * u);
    const Vec3 seat0 = at(seatX, tall ? 84 * u + m.cardH / 2 + 70 * u + m.avatar / 2 : 112 * u);
    t.userSeatBGCircle = kit.image(canvas, "userSeatBGCircle", seat0, m.avatar, m.avatar, "turnCircle");
    scene.at(t.userSeatBGCircle).fadeOverScale = 1.2f;
    t.turnRing = kit.image(canvas, "turnRing", seat0, m.avatar * 1.2f, m.avatar * 1.2f, "turnCircle");
    scene.at(t.turnRing).pulses = true;
    scene.setActive(t.turnRing, false);
    t.user2Seat = seat(kit, canvas, "user2Seat", at(W / 2, partnerY), "Avatar/avatar3", "user2Name",
                       "Partner", true, "dealerObjectUser2", t.dealerObjectUser2, m);
    t.user1Seat = seat(kit, canvas, "user1Seat", at(W - seatX, H / 2 + 40 * u), "Avatar/avatar2", "user1Name",
                       "East", false, "dealerObjectUser1", t.dealerObjectUser1, m);
    t.user3Seat = seat(kit, canvas, "user3Seat", at(seatX, H / 2 + 40 * u), "Avatar/avatar4", "user3Name",
                       "West", false, "dealerObjectUser3", t.dealerObjectUser3, m);
    t.userSeat = seat(kit, canvas, "userSeat", seat0, "Avatar/avatar1", "userName", "You", true,
                      "dealerObjectUser", t.dealerObjectUser, m);

    t.userCardHolderPanel =
        kit.panel(canvas, "userCardHolderPanel", at(W / 2, 84 * u), 12 * m.rowSpacing + m.cardW, m.cardH);
    scene.at(t.userCardHolderPanel).hasLayout = true;
    scene.at(t.userCardHolderPanel).layoutSpacing = m.rowSpacing;
    t.turnPrompt = kit.label(canvas, "turnPrompt", at(W / 2, 84 * u + m.cardH / 2 + 0.025f * W + 30 * u),
                             "Your turn: tap a card, tap it again to play",
                             {.size = 17 * u, .bold = true, .backdrop = {150, 100, 10, 230}});
    scene.setActive(t.turnPrompt, false);

    if (heldModes) {
        const Vec3 heldAt = tall ? at(W / 2 + 200 * u, H / 2 - 280 * u) : at(W / 2 + 280 * u, H / 2 + 20 * u);
        ObjectHandle c = kit.panel(canvas, "unAssignCardContainer", heldAt,
                                   150 * u, 200 * u, {0, 0, 0, 84}, 18 * u);
        t.unAssignCardContainer = c;
        kit.label(c, "unAssignCaption", {0, 80 * u, 0}, "HELD",
                  {.size = 16 * u, .color = gold, .bold = true});
        t.unAssignCardHolder =
            kit.image(c, "unAssignCardHolder", {0, 4 * u, 0}, m.cardW * 0.8f, m.cardH * 0.8f, "pileSlot");
        t.unAssignHandText = kit.label(c, "unAssignHandText", {0, -78 * u, 0}, "0",
                                       {.size = 24 * u, .bold = true, .backdrop = {0, 0, 0, 120}});
    }

    t.centerPanel = kit.panel(canvas, "centerPanel", at(W / 2, H / 2), 0, 0);
    if (heldModes) t.crownImage = kit.image(t.centerPanel, "crownImage", {0, 0, 0}, 50 * u, 40 * u, "crown");

    // Piles and counters in the top corners, below the back button: own side left, opponents right.
    scorePlate(kit, canvas, "userScorePlate", at(20 * u + 107 * u, topY), true, "userHandObject",
               t.userHandObject, t.userPileStack, "userHandCountText", t.userHandCountText, t.userHandUnit,
               m);
    scorePlate(kit, canvas, "opponentScorePlate", at(W - 20 * u - 107 * u, topY), false,
               "opponentHandObject", t.opponentHandObject, t.opponentPileStack, "opponentHandCountText",
               t.opponentHandCountText, t.opponentHandUnit, m);

    // The trump and who called it, near the top beside the partner, on paper so every suit
    // reads clearly; in portrait it takes the top right corner, the back button keeping the left.
    const Vec3 trumpAt = tall ? at(W - 20 * u - 88 * u, H - 58 * u) : at(W / 2 - 250 * u, H - 64 * u);
    t.hukamDisplayView = kit.panel(canvas, "hukamDisplayView", trumpAt, 176 * u, 92 * u, paper, 16 * u);
    scene.at(t.hukamDisplayView).shadow = true;
    kit.label(t.hukamDisplayView, "hukamCaption", {-34 * u, 12 * u, 0}, "TRUMP",
              {.size = 20 * u, .color = ink, .bold = true});
    t.currentHukamImage = kit.image(t.hukamDisplayView, "currentHukamImage", {52 * u, 12 * u, 0}, 52 * u,
                                    52 * u, "spadesHukamSymbol");
    t.trumpCallerText = kit.label(t.hukamDisplayView, "trumpCallerText", {0, -30 * u, 0}, "",
                                  {.size = 14 * u, .color = softInk, .bold = true});

    t.textGameStart = kit.label(canvas, "textGameStart", at(W / 2, H / 2 + 30 * u), "",
                                {.size = 30 * u, .bold = true, .shadow = true, .backdrop = {0, 0, 0, 120}});
    t.hukamDeclareText =
        kit.label(canvas, "hukamDeclareText", at(W / 2, H / 2 + 10 * u), "Trump chosen!",
                  {.size = 16 * u, .color = gold, .bold = true, .shadow = true, .backdrop = {0, 0, 0, 130}});

    t.btnBack = kit.button(canvas, "btnBack", at(20 * u + 56 * u, H - 36 * u), 112 * u, 44 * u, "\u25C0 Back",
                           slate, 19 * u);

    // The trump-choice popup rests off screen to the right; the game slides it in.
    // Its dim layer stops above the human's row: he chooses from the cards it shows.
    t.selectRungViewContainer = kit.panel(canvas, "selectRungViewContainer", {0, 0, 0}, W, H);
    const float rowTop = 84 * u + m.cardH / 2 + 12 * u;
    kit.panel(t.selectRungViewContainer, "rungDim", {0, rowTop / 2, 0}, W, H - rowTop, dim);
    t.RundSelectPopupView = popupPanel(kit, t.selectRungViewContainer, "RundSelectPopupView", at(W + 200, 0),
                                       580 * u, 270 * u, u);
    kit.label(t.RundSelectPopupView, "rungTitle", {0, 100 * u, 0}, "Choose the trump suit",
              {.size = 28 * u, .color = ink, .bold = true});
    kit.label(t.RundSelectPopupView, "rungHint", {0, 68 * u, 0},
              "You won the draw. Pick the suit you hold most of.", {.size = 16 * u, .color = softInk});
    struct Suit {
        const char* button;
        const char* symbol;
        const char* sprite;
        const char* caption;
        ObjectHandle* field;
    };
    const Suit suits[4] = {
        {"spadeRungButtonSelectRung", "spadeSymbol", "spadesHukamSymbol", "Spades",
         &t.spadeRungButtonSelectRung},
        {"heartRungButtonSelectRung", "heartSymbol", "heartsHukamSymbol", "Hearts",
         &t.heartRungButtonSelectRung},
        {"clubRungButtonSelectRung", "clubSymbol", "clubHukamSymbol", "Clubs", &t.clubRungButtonSelectRung},
        {"diamondRungButtonSelectRung", "diamondSymbol", "diamondHukamSymbol", "Diamonds",
         &t.diamondRungButtonSelectRung},
    };
    for (int i = 0; i < 4; ++i) {
        const Suit& s = suits[i];
        *s.field = kit.button(t.RundSelectPopupView, s.button, {(float(i) - 1.5f) * 124 * u, -32 * u, 0},
                              108 * u, 136 * u, "", {255, 255, 255, 255}, 16 * u);
        kit.image(*s.field, s.symbol, {0, 12 * u, 0}, 70 * u, 70 * u, s.sprite);
        kit.label(*s.field, "suitName", {0, -46 * u, 0}, s.caption,
                  {.size = 16 * u, .color = softInk, .bold = true});
    }

    t.GameResultPopupViewcontainer = kit.panel(canvas, "GameResultPopupViewcontainer", {0, 0, 0}, W, H, dim);
    t.GameResultPopupView = popupPanel(kit, t.GameResultPopupViewcontainer, "GameResultPopupView", {0, 0, 0},
                                       660 * u, 320 * u, u);
    ObjectHandle header = kit.panel(t.GameResultPopupView, "resultHeader", {0, 118 * u, 0}, 660 * u, 84 * u,
                                    {34, 92, 60, 255}, 22 * u);
    kit.panel(header, "resultHeaderBase", {0, -28 * u, 0}, 660 * u, 28 * u, {34, 92, 60, 255});
    kit.label(header, "resultTitle", {0, 4 * u, 0}, "Game over",
              {.size = 30 * u, .color = gold, .bold = true, .shadow = true});
    t.gameResultText = kit.label(t.GameResultPopupView, "gameResultText", {0, 28 * u, 0}, "",
                                 {.size = 26 * u, .color = ink, .bold = true, .wrap = 580 * u});
    scene.at(t.gameResultText).fitWidth = true;
    t.resultScoreLine = kit.label(t.GameResultPopupView, "resultScoreLine", {0, -38 * u, 0}, "",
                                  {.size = 20 * u, .color = {70, 70, 74, 255}, .bold = true});
    t.btnPlayAgain1 = kit.button(t.GameResultPopupView, "btnPlayAgain1", {-125 * u, -114 * u, 0}, 210 * u,
                                 64 * u, "Play again", green, 26 * u);
    t.btnQuit1 = kit.button(t.GameResultPopupView, "btnQuit1", {125 * u, -114 * u, 0}, 210 * u, 64 * u,
                            "Quit", red, 26 * u);

    // The leave-game view comes last: it opens above everything, the result popup included.
    t.backPopupViewcontainer = kit.panel(canvas, "backPopupViewcontainer", {0, 0, 0}, W, H, dim);
    ObjectHandle backView =
        popupPanel(kit, t.backPopupViewcontainer, "backView", {0, 0, 0}, 500 * u, 236 * u, u);
    kit.label(backView, "backTitle", {0, 66 * u, 0}, "Leave this game?",
              {.size = 30 * u, .color = ink, .bold = true});
    kit.label(backView, "backHint", {0, 26 * u, 0}, "The game goes on while this is open.",
              {.size = 17 * u, .color = softInk});
    t.btnQuit = kit.button(backView, "btnQuit", {-110 * u, -50 * u, 0}, 190 * u, 60 * u, "Quit", red, 24 * u);
    t.btnCloseBackView = kit.button(backView, "btnCloseBackView", {110 * u, -50 * u, 0}, 190 * u, 60 * u,
                                    "Keep playing", green, 24 * u);

    scene.setActive(t.selectRungViewContainer, false);
    scene.setActive(t.backPopupViewcontainer, false);
    scene.setActive(t.GameResultPopupViewcontainer, false);
    return t;
}

}  // namespace pelvaro
