#include "screens/table_aids.hpp"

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
    scene.at(t.handWinnerText).labelEnabled = false;
    t.btnLastHand = kit.button(t.centerPanel, "btnLastHand", {W / 2 - 90 * u, -H / 2 + 168 * u, 0}, 150 * u, 44 * u,
                               "Last hand", slate, 18 * u);
    scene.setActive(t.btnLastHand, false);

    t.lastHandView = kit.panel(canvas, "lastHandView", {0, 0, 0}, W, H, dim);
    const ObjectHandle view =
        kit.panel(t.lastHandView, "lastHandPanel", {0, 20 * u, 0}, 560 * u, 300 * u, paper, 22 * u);
    scene.at(view).shadow = true;
    t.lastHandTitle =
        kit.label(view, "lastHandTitle", {0, 118 * u, 0}, "", {.size = 24 * u, .color = ink, .bold = true});
    for (int i = 0; i < 4; ++i) {
        const float x = (float(i) - 1.5f) * 120 * u;
        t.lastHandCards[i] = kit.image(view, "lastHandCard", {x, 12 * u, 0}, m.cardW, m.cardH, "Card/1S");
        t.lastHandSeats[i] =
            kit.label(view, "lastHandSeat", {x, -70 * u, 0}, "", {.size = 18 * u, .color = ink});
    }
    t.btnCloseLastHand =
        kit.button(view, "btnCloseLastHand", {0, -118 * u, 0}, 160 * u, 48 * u, "Close", blue, 20 * u);
    scene.setActive(t.lastHandView, false);

    // Beside the leave-game view: the hands won so far, one line each.
    const ObjectHandle list =
        kit.panel(t.backPopupViewcontainer, "handsSoFarPanel", {400 * u, 0, 0}, 230 * u, 330 * u, paper, 18 * u);
    scene.at(list).shadow = true;
    t.handsSoFarText =
        kit.label(list, "handsSoFarText", {-95 * u, 150 * u, 0}, "", {.size = 16 * u, .color = ink, .left = true});
}

}  // namespace pelvaro
