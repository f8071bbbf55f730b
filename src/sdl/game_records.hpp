#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "screens/game_archive.hpp"
#include "screens/screens.hpp"
#include "store/store.hpp"

namespace pelvaro {

class DesktopPlatform;

// What a window run keeps: the store in the data folder (none with --no-save), the games'
// deal seeds, and the screens built to use them.
struct WindowRecords {
    std::unique_ptr<Store> store;
    std::unique_ptr<GameArchive> archive;

    // `dataDir` empty: the XDG data folder. `firstSeed`: the first game's deal.
    WindowRecords(const std::filesystem::path& dataDir, bool save, std::optional<uint64_t> firstSeed);
    Runtime::ScreenFactory screens();
    // Deals come from the platform's generator; each word from the store goes to the window
    // and, once, to standard error.
    void connect(DesktopPlatform& platform);
};

}  // namespace pelvaro
