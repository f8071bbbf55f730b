// Offscreen screenshots of a seeded game's key moments.
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match/match_controller.hpp"
#include "presentation/screen_numbers.hpp"
#include "screens/settings_panel.hpp"
#include "screens/stats_screen.hpp"
#include "sdl/game_records.hpp"
#include "sdl/session.hpp"
#include "sdl/window.hpp"
#include "sim/autoplay.hpp"
#include "sim/stop_signal.hpp"

namespace pelvaro {

namespace {
namespace fs = std::filesystem;

struct Shot {
    std::string name;
    SurfacePtr pixels;
};
struct Shots {
    std::vector<Shot> list;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "pelvaro: %s\n", message.c_str());
    return 1;
}

// The folders this run made for its shots; unless the run succeeds they go again, so a failed
// run leaves nothing behind.
struct MadeFolders {
    std::vector<fs::path> made;  // deepest last
    bool keep = false;
    ~MadeFolders() {
        std::error_code ec;
        if (!keep)
            for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);  // only if empty
    }
};

// Whether the directory exists (made if need be) and can take new files.
bool writableDirectory(const std::string& dir, MadeFolders& folders, std::string& why) {
    std::error_code ec;
    if (dir.empty()) {
        why = "no directory given";
        return false;
    }
    for (fs::path p = fs::absolute(dir, ec); !p.empty() && !fs::exists(p, ec); p = p.parent_path())
        folders.made.insert(folders.made.begin(), p);
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        why = ec ? ec.message() : "not a directory";
        return false;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        why = "permission denied";
        return false;
    }
    return true;
}

// A moment to shoot: its file and when its condition first held in the current game.
struct Moment {
    const char* file;
    double seen = -1;  // when its condition first held in this game
    bool done = false;
};

// Plays seat 0 by autoplay on real 60 Hz frames and shoots each moment the first time it
// comes. The trump popup needs the human to win the draw, so games follow one another through
// play again until one does; any seed gets there within a few games.
class Director {
  public:
    Director(Session& s, MatchController& m) : s_(s), rt_(s.runtime()), m_(m), autoplay_(m) {}

    // Plays until every moment is shot; false when the seed never gave the human the trump call.
    bool run(Shots& shots) {
        constexpr float dt = 1.0f / 60;
        constexpr int kMaxGames = 80;
        int games = 0;
        while (!allDone() && !stopRequested()) {
            const GameTable& t = m_.table();
            const double now = rt_.now();
            bool hold = false;

            watch(draw_, !m_.drawCards().empty() && m_.trumpCaller() >= 0, 0.4, shots);
            if (m_.awaitingTrumpChoice() && !popup_.done) {
                watch(popup_, true, 2.05, shots);  // the popup slides in over two seconds
                hold = !popup_.done;
            }
            const size_t dealing = m_.dealingCards().size();
            if (dealing == 0 && dealingBefore_ > 0) laidOut_.seen = now;
            dealingBefore_ = dealing;
            if (laidOut_.seen >= 0)
                watch(laidOut_, true, 0.96, shots);  // laid out, just before the first lead

            if (!progress_.done && m_.userTurn() && m_.currentHand().size() >= 2 &&
                m_.seatCards(0).size() <= 10) {
                if (progress_.seen < 0) liftPlayableCard();
                watch(progress_, true, 0.25, shots);
                hold = !progress_.done;
            }

            const int credited = m_.ownSideHands() + m_.opponentHands();
            const bool collected = m_.heldMode() ? heldBefore_ >= 2 && m_.heldHands() == 0
                                                 : credited > creditedBefore_ && credited >= 3;
            if (collected && collection_.seen < 0) collection_.seen = now;
            heldBefore_ = m_.heldHands();
            creditedBefore_ = credited;
            if (collection_.seen >= 0) watch(collection_, true, m_.heldMode() ? 0.3 : 0.45, shots);

            const bool ended = rt_.scene.activeInHierarchy(t.GameResultPopupViewcontainer);
            watch(result_, ended, 1.2, shots);
            if (ended && result_.seen >= 0 && now - result_.seen >= 1.3 && !allDone()) {
                if (++games >= kMaxGames) return false;
                rt_.press(t.btnPlayAgain1);
                newGame();
            }
            if (!hold) autoplay_.act();
            s_.advance(dt);
        }
        return true;
    }

  private:
    bool allDone() const {
        return draw_.done && popup_.done && laidOut_.done && progress_.done && collection_.done &&
               result_.done;
    }
    void newGame() {
        for (Moment* m : {&draw_, &popup_, &laidOut_, &progress_, &collection_, &result_})
            if (!m->done) m->seen = -1;
        dealingBefore_ = 0;
        heldBefore_ = 0;
        creditedBefore_ = 0;
    }
    void watch(Moment& m, bool condition, double after, Shots& shots) {
        if (m.done || !condition) return;
        if (m.seen < 0) m.seen = rt_.now();
        if (rt_.now() - m.seen + 1e-9 < after) return;
        s_.draw();
        shots.list.push_back({m.file, s_.capture()});
        m.done = true;
    }
    // Presses a card he may play once, through the window's own pointer path, so it rises.
    void liftPlayableCard() {
        for (ObjectHandle c : m_.seatCards(0)) {
            if (rt_.scene.at(c).tint == GlobalVariable::DISABLE_CARD_COLOR) continue;
            const Vec3 p = rt_.scene.worldPosition(c);
            const SDL_FPoint w = s_.toWindow(p.x, p.y);
            s_.pointerDown(w.x, w.y);
            return;
        }
    }

    Session& s_;
    Runtime& rt_;
    MatchController& m_;
    Autoplay autoplay_;
    Moment draw_{"03-draw.png"}, popup_{"04-trump-popup.png"}, laidOut_{"05-hand-laid-out.png"},
        progress_{"06-hand-in-progress.png"}, collection_{"07-collection.png"}, result_{"08-result.png"};
    size_t dealingBefore_ = 0;
    int heldBefore_ = 0, creditedBefore_ = 0;
};
}  // namespace

int runScreenshots(const ScreenshotOptions& o) {
    std::string why;
    MadeFolders folders;
    if (!writableDirectory(o.directory, folders, why))
        return fail("cannot write screenshots to '" + o.directory + "': " + why);
    if (o.screen < 1 || o.screen > 3) return fail("screenshots need a game screen, 1 to 3");
    preferOffscreenDriver();
    SessionOptions so;
    so.width = so.windowWidth = o.width;
    so.height = so.windowHeight = o.height;
    so.seed = o.seed;
    so.software = true;
    so.hidden = true;
    // The games played for the shots fill the statistics screen; without a data folder they are
    // kept in one of their own, gone when the run ends.
    struct Scratch {
        fs::path dir;
        ~Scratch() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(dir, ec);
        }
    } scratch;
    if (o.dataDir.empty())
        scratch.dir = fs::temp_directory_path() / ("pelvaro-shot-records-" + std::to_string(getpid()));
    WindowRecords records(o.dataDir.empty() ? scratch.dir : o.dataDir, true, o.seed);
    so.screens = records.screens();
    std::string error;
    auto session = Session::open(so, error);
    if (!session) return fail(error);
    records.connect(session->platform());
    Runtime& rt = session->runtime();
    Shots shots;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) session->advance(1.0f / 60);
    };
    auto shoot = [&](const char* file) {
        session->draw();
        shots.list.push_back({file, session->capture()});
    };

    auto stopped = [&] {
        fail(std::string("stopped by ") + stopSignalName() + " with " + std::to_string(shots.list.size()) +
             " of 8 screenshots taken; none written");
        return stoppedStatus();
    };
    frames(50);
    if (stopRequested()) return stopped();
    shoot("01-start-screen.png");
    rt.loadScreen(kRulesScreen);
    frames(2);
    shoot("02-rules.png");
    rt.loadScreen(o.screen);
    auto* match = rt.find<MatchController>();
    if (!match) return fail("screen " + std::to_string(o.screen) + " has no game");
    Director director(*session, *match);
    const bool played = director.run(shots);
    if (stopRequested()) return stopped();
    if (!played)
        return fail("seed " + std::to_string(o.seed) +
                    " never gave the human the trump call; try another --seed");
    // The last hand, once one is won, then the settings over the table.
    Autoplay autoplay(*match);
    for (int i = 0; i < 60 * 120 && match->state().lastWinner() < 0; ++i) {
        autoplay.act();
        frames(1);
    }
    match->showLastHand();
    frames(2);
    shoot("09-last-hand.png");
    match->hideLastHand();
    if (auto* settings = rt.find<SettingsPanel>()) settings->open();
    frames(2);
    shoot("10-settings.png");
    rt.loadScreen(kStatisticsScreen);
    frames(2);
    shoot("11-statistics.png");

    // Everything is in memory; write it, and take it all back if any file fails.
    std::vector<fs::path> written;
    for (const Shot& s : shots.list) {
        if (stopRequested()) {
            std::error_code ec;
            for (const fs::path& p : written) fs::remove(p, ec);
            return stopped();
        }
        const fs::path path = fs::path(o.directory) / s.name;
        if (!s.pixels || IMG_SavePNG(s.pixels.get(), path.c_str()) != 0) {
            const std::string reason = s.pixels ? IMG_GetError() : "the frame could not be read back";
            std::error_code ec;
            fs::remove(path, ec);
            for (const fs::path& p : written) fs::remove(p, ec);
            return fail("cannot write '" + path.string() + "': " + reason);
        }
        written.push_back(path);
    }
    folders.keep = true;
    std::printf("wrote %zu screenshots to %s\n", written.size(), o.directory.c_str());
    return 0;
}

}  // namespace pelvaro
