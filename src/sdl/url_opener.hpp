#pragma once
#include <string>

namespace pelvaro {

// Opens an address with the desktop's handler and says whether it did. On Linux the handler
// (`gio open`) is started directly with the address as its one argument, never through a
// shell, and its exit status is the answer; as root nothing is started, since a browser
// should never run as root. Elsewhere SDL's opener serves.
bool openUrlDirectly(const std::string& uri);

}  // namespace pelvaro
