#include "match/table_marks.hpp"

#include <string>

namespace pelvaro {

namespace {
ObjectHandle seatPanelOf(const GameTable& t, int seat) {
    const ObjectHandle panels[4] = {t.userSeat, t.user1Seat, t.user2Seat, t.user3Seat};
    return seat >= 0 && seat < 4 ? panels[seat] : ObjectHandle{};
}
}  // namespace

const char* seatName(int seat) {
    static const char* const names[4] = {"You", "East", "Partner", "West"};
    return seat >= 0 && seat < 4 ? names[seat] : "";
}

void showTurn(Scene& scene, const GameTable& t, int shown, int seat) {
    if (seat == shown) return;
    const ObjectHandle panel = seatPanelOf(t, seat);
    // The ring and the seats are siblings on the table: the ring takes the seat's placement.
    // (Read through a const scene: asking a panel for change would end every memo of a world
    // placement.)
    const Scene& table = scene;
    SceneObject& ring = scene.at(t.turnRing);
    if (panel) ring.localPosition = table.at(panel).localPosition;
    ring.active = bool(panel);
    if (shown == -2 || (shown == 0) != (seat == 0)) scene.at(t.turnPrompt).active = seat == 0;
}

void showSideHands(Scene& scene, const GameTable& t, bool ownSide, int shown, int hands) {
    if (hands == shown) return;
    if (shown < 0 || (shown == 1) != (hands == 1))
        scene.at(ownSide ? t.userHandUnit : t.opponentHandUnit).text = hands == 1 ? "hand" : "hands";
    const auto& stack = ownSide ? t.userPileStack : t.opponentPileStack;
    const int top = int(stack.size());
    if (shown >= top && hands >= top) return;  // the stack is full either way
    for (int k = 0; k < top; ++k) scene.at(stack[size_t(k)]).active = k < hands;
}

void showFinalScore(Scene& scene, const GameTable& t, int ownSide, int opponents, int heldForNobody) {
    std::string line =
        "Your side " + std::to_string(ownSide) + "   \u2022   Opponents " + std::to_string(opponents);
    if (heldForNobody > 0) line += "   \u2022   Held, for nobody " + std::to_string(heldForNobody);
    scene.at(t.resultScoreLine).text = std::move(line);
}

void showTrumpCaller(Scene& scene, const GameTable& t, int seat) {
    scene.at(t.trumpCallerText).text = seat == 0              ? "You called it"
                                       : seat > 0 && seat < 4 ? std::string(seatName(seat)) + " called it"
                                                              : "";
}

}  // namespace pelvaro
