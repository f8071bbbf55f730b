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

    t.handWinnerText =
        kit.label(canvas, "handWinnerText", {0, 150 * u, 0}, "",
                  {.size = 22 * u, .color = gold, .bold = true, .shadow = true, .backdrop = plate});
    scene.at(t.handWinnerText).labelEnabled = false;
    t.btnLastHand = kit.button(canvas, "btnLastHand", {W / 2 - 90 * u, -H / 2 + 168 * u, 0}, 150 * u, 44 * u,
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

    t.handsSoFarText =
        kit.label(t.backPopupViewcontainer, "handsSoFarText", {-W / 2 + 40 * u, H / 2 - 90 * u, 0}, "",
                  {.size = 16 * u, .color = paper, .shadow = true, .left = true});
}

}  // namespace pelvaro
