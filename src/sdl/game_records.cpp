/*
 * Ties the saved store to the window: the screen factory opens the archive on first use and loads
 * the settings, while connect() opens it if needed and routes its notices to the window and
 * standard error.
 */
#include "sdl/game_records.hpp"

#include <cstdio>

#include "sdl/session.hpp"

namespace pelvaro {

WindowRecords::WindowRecords(std::filesystem::path dataDir, bool save, std::optional<uint64_t> firstSeed)
    : dataDir_(std::move(dataDir)), save_(save), firstSeed_(firstSeed) {}

void WindowRecords::open() {
    if (archive) return;
    if (save_) store = Store::open(databasePath(dataDir_));
    archive = std::make_unique<GameArchive>(store.get(), firstSeed_);
}

Runtime::ScreenFactory WindowRecords::screens() {
    return [this](Runtime& rt, int screen) {
        if (!archive) {
            open();
            // The kept choices are in place before the first screen is built.
            archive->loadSettings(rt.settings);
        }
        buildScreenWith(rt, screen, {archive.get()});
    };
}

void WindowRecords::connect(DesktopPlatform& platform) {
    open();
    // The platform is captured by reference, so it must outlive any notice from the archive.
    archive->onNotice = [&platform](const std::string& notice) {
        std::fprintf(stderr, "pelvaro: %s\n", notice.c_str());
        platform.notify(notice);
    };
    archive->passOnNotice();  // what opening the file found
}

}  // namespace pelvaro
