/*
 * Adds extra labels, buttons and popup views to a game screen that is already built, and stores
 * their handles in the GameTable passed in. The table's own panels must exist first, because the
 * new objects hang from its centre panel, result popup and leave-game container. Sizes scale with
 * the unit u, and texts filled in during play start empty. Each popup is hidden through its
 * outermost panel, so one switch covers everything inside it.
 */
#include "screens/table_aids.hpp"

#include <algorithm>

#include "screens/design_kit.hpp"

namespace pelvaro {

using namespace palette;

void addTableAids(Runtime& rt, GameTable& t) {
    DesignKit kit{rt.scene};
    Scene& scene = rt.scene;
    const float W = float(rt.width), H = float(rt.height);
    const TableMetrics m = tableMetrics(W, H);
    const float u = m.u;
    const ObjectHandle canvas = rt.canvas();

    // Under the centre panel, so they are drawn with the table, beneath every popup.
    t.handWinnerText =
        kit.label(t.centerPanel, "handWinnerText", {0, 150 * u, 0}, "",
                  {.size = 22 * u, .color = gold, .bold = true, .shadow = true, .backdrop = plate});
    // A label is hidden by its own flag, a button or view by deactivating the object.
    scene.at(t.handWinnerText).labelEnabled = false;
    t.btnLastHand = kit.button(t.centerPanel, "btnLastHand", {W / 2 - 90 * u, -H / 2 + 168 * u, 0}, 150 * u,
                               44 * u, "Last hand", slate, 18 * u);
    scene.setActive(t.btnLastHand, false);

    // Centred 52u above the last-hand button; both are 44u tall, so an 8u gap remains.
    t.btnHint = kit.button(t.centerPanel, "btnHint", {W / 2 - 90 * u, -H / 2 + 220 * u, 0}, 150 * u, 44 * u,
                           "Hint (?)", slate, 18 * u);
    scene.setActive(t.btnHint, false);
    t.hintText = kit.label(t.centerPanel, "hintText", {0, -H / 2 + 232 * u, 0}, "",
                           {.size = 20 * u, .color = gold, .bold = true, .shadow = true, .backdrop = plate});
    scene.at(t.hintText).labelEnabled = false;

    t.lastHandView = kit.panel(canvas, "lastHandView", {0, 0, 0}, W, H, dim);
    const ObjectHandle view =
        kit.panel(t.lastHandView, "lastHandPanel", {0, 20 * u, 0}, 560 * u, 300 * u, paper, 22 * u);
    scene.at(view).shadow = true;
    t.lastHandTitle =
        kit.label(view, "lastHandTitle", {0, 118 * u, 0}, "", {.size = 24 * u, .color = ink, .bold = true});
    for (int i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres the row on the panel: x is -180u, -60u, 60u and 180u for i = 0
        // to 3.
        const float x = (float(i) - 1.5f) * 120 * u;
        // The four images share one object name, so the handle array is what tells them apart.
        t.lastHandCards[i] = kit.image(view, "lastHandCard", {x, 12 * u, 0}, m.cardW, m.cardH, "Card/1S");
        t.lastHandSeats[i] =
            kit.label(view, "lastHandSeat", {x, -70 * u, 0}, "", {.size = 18 * u, .color = ink});
    }
    t.btnCloseLastHand =
        kit.button(view, "btnCloseLastHand", {0, -118 * u, 0}, 160 * u, 48 * u, "Close", blue, 20 * u);
    scene.setActive(t.lastHandView, false);

    // The review, over everything but the leave-game view; its button under the result popup.
    t.btnReview = kit.button(t.GameResultPopupView, "btnReview", {0, -200 * u, 0}, 240 * u, 50 * u,
                             "Review the game", blue, 20 * u);
    scene.setActive(t.btnReview, false);
    t.reviewView = kit.panel(canvas, "reviewView", {0, 0, 0}, W, H, dim);
    const ObjectHandle review = kit.panel(t.reviewView, "reviewPanel", {0, 0, 0},
                                          std::min(W - 40 * u, 1000 * u), H - 60 * u, paper, 22 * u);
    scene.at(review).shadow = true;
    kit.label(review, "reviewTitle", {0, H / 2 - 70 * u, 0}, "Your game, card by card",
              {.size = 26 * u, .color = ink, .bold = true});
    // The text repeats the panel's width expression to find the left edge, so the two must change
    // together. With W = 1280 and u = 1 the panel is 1000 wide and the text starts at -470, 30 in
    // from the edge.
    t.reviewText =
        kit.label(review, "reviewText", {-std::min(W - 40 * u, 1000 * u) / 2 + 30 * u, H / 2 - 110 * u, 0},
                  "", {.size = 16 * u, .color = ink, .left = true});
    t.btnCloseReview =
        kit.button(review, "btnCloseReview", {0, -H / 2 + 64 * u, 0}, 160 * u, 46 * u, "Close", blue, 20 * u);
    scene.setActive(t.reviewView, false);

    // Beside the leave-game view: the hands won so far, one line each.
    const ObjectHandle list = kit.panel(t.backPopupViewcontainer, "handsSoFarPanel", {400 * u, 0, 0}, 230 * u,
                                        330 * u, paper, 18 * u);
    scene.at(list).shadow = true;
    // Starts 20u in from the left edge and 15u below the top of the 230u by 330u panel.
    t.handsSoFarText = kit.label(list, "handsSoFarText", {-95 * u, 150 * u, 0}, "",
                                 {.size = 16 * u, .color = ink, .left = true});
}

}  // namespace pelvaro
