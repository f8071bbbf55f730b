#pragma once
#include "runtime/runtime.hpp"

namespace pelvaro {

// Builds screen n (0 start, 1 SingleSir, 2 DoubleSir, 3 AceRule, 4 rules): its objects and
// its components. The runtime's screen factory.
void buildScreen(Runtime& rt, int screen);

}  // namespace pelvaro
