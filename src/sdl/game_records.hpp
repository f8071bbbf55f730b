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
// deal seeds, and the screens built to use them. The file is opened when the first screen is
// built, so a window that never opens (no display, no font) leaves nothing behind.
struct WindowRecords {
    std::unique_ptr<Store> store;
    std::unique_ptr<GameArchive> archive;  // there once the first screen is built

    // `dataDir` empty: the XDG data folder. `firstSeed`: the first game's deal.
    WindowRecords(std::filesystem::path dataDir, bool save, std::optional<uint64_t> firstSeed);
    Runtime::ScreenFactory screens();
    // Deals come from the platform's generator; each word from the store goes to the window
    // and, once, to standard error.
    void connect(DesktopPlatform& platform);

  private:
    void open();
    std::filesystem::path dataDir_;
    bool save_;
    std::optional<uint64_t> firstSeed_;
};

}  // namespace pelvaro
