#pragma once
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/card_notation.hpp"
#include "sim/storm.hpp"

namespace pelvaro {

// What the storm's files share: the session's events (storm.cpp), its checks (storm_checks.cpp)
// and its runs (storm_run.cpp).
namespace storm_detail {

// The keys the storm sends, by name ("left", "tab", "s", "7", ...).
const std::vector<std::string>& keyNames();
std::optional<KeyPress> keyNamed(const std::string& name);

inline constexpr float kFrame = 1.0f / 60.0f;

inline std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Every live object, counted from the roots down.
template <class Visit>
size_t walkScene(const Scene& scene, Visit visit) {
    size_t n = 0;
    std::vector<ObjectHandle> stack(scene.roots().begin(), scene.roots().end());
    while (!stack.empty()) {
        const ObjectHandle h = stack.back();
        stack.pop_back();
        ++n;
        visit(h, scene.at(h));
        for (ObjectHandle c : scene.children(h)) stack.push_back(c);
    }
    return n;
}

}  // namespace storm_detail

// What the storm learns from the controller as the game goes, and the state of each card of
// the deal it needs for the checks.
struct StormSession::Tracker : MatchObserver {
    struct CardState {
        ObjectHandle handle;
        CardView dealt;
        bool resolved = false;  // its hand was resolved
        bool credited = false;  // its hand was counted for a side
    };
    StormSession& session;
    const int screen;
    const MatchController* match;
    std::unordered_map<uint64_t, CardState> deal;  // the 52 card objects of the current deal
    CardList lastResolvedHand;
    int hands = 0;         // hands resolved since the last reset
    int trumpsChosen = 0;  // in this deal
    bool ended = false, resetSinceEnd = false;

    Tracker(StormSession& s, int screenNumber, const MatchController* m)
        : session(s), screen(screenNumber), match(m) {}

    void fault(const std::string& what);

    void onDeal() override;
    void onTrump(int hukamType) override;
    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override;
    void onHandsCredited(int /*seat*/, int handsCredited) override;
    void onGameEnd(const char*) override;
    void onReset();
};

}  // namespace pelvaro
