#pragma once
#include "runtime/runtime.hpp"

namespace pelvaro {

class GameArchive;

// What the screens may use beyond the runtime; none of it is needed to play.
struct ScreenServices {
    GameArchive* archive = nullptr;  // records the games and shows the statistics
};

// Builds screen n (0 start, 1 SingleSir, 2 DoubleSir, 3 AceRule, 4 rules, 5 statistics): its
// objects and its components. The runtime's screen factory.
void buildScreen(Runtime& rt, int screen);
void buildScreenWith(Runtime& rt, int screen, const ScreenServices& services);

}  // namespace pelvaro
