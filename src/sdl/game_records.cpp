#include "sdl/game_records.hpp"

#include <cstdio>
#include <utility>

#include "sdl/session.hpp"

namespace pelvaro {

WindowRecords::WindowRecords(const std::filesystem::path& dataDir, bool save,
                             std::optional<uint64_t> firstSeed) {
    if (save) store = Store::open(databasePath(dataDir));
    archive = std::make_unique<GameArchive>(store.get(), firstSeed);
}

Runtime::ScreenFactory WindowRecords::screens() {
    return [this, loaded = false](Runtime& rt, int screen) mutable {
        // The kept choices are in place before the first screen is built.
        if (!std::exchange(loaded, true)) archive->loadSettings(rt.settings);
        buildScreenWith(rt, screen, {archive.get()});
    };
}

void WindowRecords::connect(DesktopPlatform& platform) {
    archive->reseed = [&platform](uint64_t seed) { platform.reseed(seed); };
    archive->onNotice = [&platform](const std::string& notice) {
        std::fprintf(stderr, "pelvaro: %s\n", notice.c_str());
        platform.notify(notice);
    };
    archive->passOnNotice();  // what opening the file found
}

}  // namespace pelvaro
