/*
 * Updates the table's marks for the turn, hands won, final score and trump caller by writing to
 * scene objects whose handles the GameTable holds. The functions keep no state of their own, so
 * each call sets its marks afresh from its arguments. Seats run from 0, the user, to 3.
 */
#include "screens/table_marks.hpp"

#include <string>

namespace pelvaro {

namespace {
// A seat outside 0 to 3 gives an empty handle, which showTurn takes as "nobody" and hides the
// ring.
ObjectHandle seatPanelOf(const GameTable& t, int seat) {
    const ObjectHandle panels[4] = {t.userSeat, t.user1Seat, t.user2Seat, t.user3Seat};
    return seat >= 0 && seat < 4 ? panels[seat] : ObjectHandle{};
}
}  // namespace

const char* seatName(int seat) {
    static const char* const names[4] = {"You", "East", "Partner", "West"};
    return seat >= 0 && seat < 4 ? names[seat] : "";
}

void showTurn(Scene& scene, const GameTable& t, int seat) {
    const ObjectHandle panel = seatPanelOf(t, seat);
    if (panel) scene.setWorldPosition(t.turnRing, scene.worldPosition(panel));
    scene.setActive(t.turnRing, bool(panel));
    scene.setActive(t.turnPrompt, seat == 0);
}

void showSideHands(Scene& scene, const GameTable& t, bool ownSide, int hands) {
    scene.at(ownSide ? t.userHandUnit : t.opponentHandUnit).text = hands == 1 ? "hand" : "hands";
    const auto& stack = ownSide ? t.userPileStack : t.opponentPileStack;
    // With hands = 3, entries 0 to 2 show; a count beyond the stack's size shows it whole.
    for (size_t k = 0; k < stack.size(); ++k) scene.setActive(stack[k], int(k) < hands);
}

void showFinalScore(Scene& scene, const GameTable& t, int ownSide, int opponents, int heldForNobody) {
    std::string line =
        "Your side " + std::to_string(ownSide) + "   \u2022   Opponents " + std::to_string(opponents);
    if (heldForNobody > 0) line += "   \u2022   Held, for nobody " + std::to_string(heldForNobody);
    scene.at(t.resultScoreLine).text = std::move(line);
}

void showTrumpCaller(Scene& scene, const GameTable& t, int seat) {
    scene.at(t.trumpCallerText).text =
        seat == 0 ? "You called it" : seat > 0 && seat < 4 ? std::string(seatName(seat)) + " called it" : "";
}

}  // namespace pelvaro
