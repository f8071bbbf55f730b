/*
 * Carries out text events against a headless runtime and returns what broke, or an empty string.
 * apply() parses an event and drives the runtime with it; an event that runs through ends in
 * check(). A restart must come first: it rebuilds the platform, the records, the runtime and the
 * driver, then loads the start screen. Each screen load comes back through onScreenBuilt(), which
 * compares the new screen with earlier loads and attaches a fresh tracker. Code running inside a
 * runtime callback cannot return a fault, so it leaves the first one in pendingFault_ for the next
 * check().
 */
#include "sim/storm.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <sstream>

#include "presentation/screen_numbers.hpp"
#include "screens/game_archive.hpp"
#include "screens/settings_panel.hpp"
#include "screens/stats_screen.hpp"
#include "sim/storm_detail.hpp"
#include "store/store.hpp"

namespace pelvaro {

// The storm's session: a restart, each event and what it does to the runtime.

using namespace storm_detail;

StormSession::StormSession(Runtime::ScreenFactory build) : build_(std::move(build)) {}

StormSession::~StormSession() {
    // The runtime first: it ends the screen whose controller points at the tracker.
    autoplay_.reset();
    driver_.reset();
    rt_.reset();
    // The archive was given a bare pointer to the store, so it goes before the store does.
    archive_.reset();
    store_.reset();
    std::error_code ec;
    // The database is closed by now, so its directory can go. The error code overload keeps a
    // failed removal from throwing out of the destructor.
    if (!recordsDir_.empty()) std::filesystem::remove_all(recordsDir_, ec);
}

// Starts the records afresh for one restart: the old archive and store are closed, the directory
// is emptied and a new database is opened in it. The finished-game counts go back to zero at the
// same moment, because checkRecords() compares them with what the database holds since the
// restart.
void StormSession::openRecords(uint64_t seed) {
    namespace fs = std::filesystem;
    archive_.reset();
    store_.reset();
    sessionFinished_ = {};
    recordsChanged_ = false;
    // store_ stays null on this path, and checkRecords() then returns at once.
    if (build_) return;  // a test's own screens record nothing
    std::error_code ec;
    if (recordsDir_.empty()) {
        static std::atomic<unsigned> made{0};
        // The process id keeps two processes apart and the counter keeps two sessions of one
        // process apart. The path is chosen once per session, and later restarts empty and reuse
        // it.
        recordsDir_ = fs::temp_directory_path(ec) /
                      ("pelvaro-storm-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    }
    fs::remove_all(recordsDir_, ec);
    fs::create_directories(recordsDir_, ec);
    store_ = Store::open(recordsDir_ / "pelvaro.db");
    if (store_->mode() != Store::Mode::ReadWrite && pendingFault_.empty())
        pendingFault_ = "records: " + store_->notice();
    archive_ = std::make_unique<GameArchive>(store_.get(), seed);
}

bool StormSession::needsRestart() const { return !rt_ || rt_->quitRequested(); }

// Tears the old session down in dependency order before building the new one. Autoplay and the
// driver refer to the match and the runtime, so they go first; the tracker outlives the runtime,
// whose ending screen may still call it; the platform is replaced once no runtime refers to it.
// baselines_ and counts_ are kept, so a later session is measured against the first loads of
// earlier ones.
void StormSession::restart(int width, int height, uint64_t seed, bool settleOnly) {
    if (rt_ && rt_->quitRequested()) ++counts_.quits;
    autoplay_.reset();
    match_ = nullptr;
    driver_.reset();
    rt_.reset();
    tracker_.reset();
    queued_.clear();
    platform_ = std::make_unique<LocalPlatform>(Random(seed));
    platform_->keepRecords = false;
    openRecords(seed);
    rt_ = std::make_unique<Runtime>(
        *platform_,
        [this](Runtime& rt, int screen) {
            if (build_)
                build_(rt, screen);
            else
                buildScreenWith(rt, screen, {archive_.get()});
            onScreenBuilt(screen);
        },
        width, height);
    rt_->tweens.setSettleOnly(settleOnly);
    settleOnly_ = settleOnly;
    // A scheduled step carries the number of the screen load it was made in. A step made in load 3
    // that runs while the runtime is at load 4 has outlived its screen and would act on objects
    // that are gone.
    rt_->onStep = [this](const Scheduler::Entry& e) {
        ++counts_.steps;
        if (e.screenLoad != rt_->screenLoads() && pendingFault_.empty())
            pendingFault_ = std::string("stale step: '") + e.name + "' of screen load " +
                            std::to_string(e.screenLoad) + " ran during load " +
                            std::to_string(rt_->screenLoads());
    };
    driver_ = std::make_unique<HeadlessDriver>(*rt_);
    ++counts_.sessions;
    // Loading comes last because onScreenBuilt() dereferences rt_ and reads settleOnly_, and
    // because steps of the first screen must already pass through the onStep hook.
    rt_->loadScreen(kStartScreen);
}

// Runs inside the runtime's load callback, right after a screen is built. It looks for leaks,
// changed object counts and buttons without listeners, then points match_, tracker_ and autoplay_
// at the new screen.
void StormSession::onScreenBuilt(int screen) {
    Runtime& rt = *rt_;
    // An object that is live but not reached by the walk was detached without being destroyed: 120
    // live objects with 118 reached means two leaked.
    const size_t reachable = walkScene(rt.scene, [](ObjectHandle, const SceneObject&) {});
    if (reachable != rt.scene.liveCount() && pendingFault_.empty())
        pendingFault_ = "object leak: screen " + std::to_string(screen) + " loaded with " +
                        std::to_string(rt.scene.liveCount()) + " live objects, " + std::to_string(reachable) +
                        " of them in the scene graph";
    const std::array<size_t, 3> now{rt.scene.liveCount(), rt.steps.size(), rt.tweens.activeCount()};
    // Skipping the intro starts a game screen with no search step, so it has a baseline of its own.
    const auto [it, first] =
        baselines_.emplace(std::tuple{screen, rt.width, rt.height, settleOnly_, rt.settings.skipIntro}, now);
    if (!first && it->second != now && pendingFault_.empty()) {
        auto text = [](const std::array<size_t, 3>& c) {
            return std::to_string(c[0]) + " objects, " + std::to_string(c[1]) + " steps, " +
                   std::to_string(c[2]) + " tweens";
        };
        pendingFault_ = "baseline: screen " + std::to_string(screen) + " loaded with " + text(now) +
                        ", its first load had " + text(it->second);
    }
    // Every button a person can see does something when pressed.
    for (ObjectHandle h : objectsUnderCanvas()) {
        // objectsUnderCanvas() does not look at the active flag, so buttons that are hidden at
        // load time are held to this rule too.
        const SceneObject& o = rt.scene.at(h);
        if (o.look == Look::Button && o.listeners.empty() && pendingFault_.empty())
            pendingFault_ = "dead button: '" + o.name + "' on screen " + std::to_string(screen) +
                            " has no press listener";
    }
    match_ = rt.find<MatchController>();
    // A new tracker per load means that the deal and hand count of the previous screen cannot leak
    // into the checks of this one.
    tracker_ = std::make_unique<Tracker>(*this, screen, match_);
    recordsChanged_ = true;  // the screen that ended may have left a game
    if (match_) {
        // With a recorder on the screen the tracker is chained behind it through `next`, which
        // leaves match_->observer as the screen set it. Otherwise the tracker becomes the observer
        // itself.
        if (auto* recorder = rt.find<GameRecorder>())
            recorder->next = tracker_.get();
        else
            match_->observer = tracker_.get();
        autoplay_ = std::make_unique<Autoplay>(*match_);
    } else {
        autoplay_.reset();
    }
    if (screen >= 0 && screen < int(counts_.loads.size())) ++counts_.loads[size_t(screen)];
}

// Presses an object and tells the tracker when that started a new game in place. Whether it is a
// live, visible play-again button is settled before the press, since the press may change the
// scene. If the load number moved, say from 4 to 5, onScreenBuilt() has already made a fresh
// tracker and no reset is due.
void StormSession::press(ObjectHandle h) {
    Runtime& rt = *rt_;
    const bool playAgain =
        match_ && h == match_->table().btnPlayAgain1 && rt.scene.alive(h) && rt.scene.activeInHierarchy(h);
    const size_t load = rt.screenLoads();
    rt.press(h);
    if (playAgain && rt.screenLoads() == load) tracker_->onReset();
}

void StormSession::backDown() {
    // A second key-down while the key is held is ignored, so backDownLoad_ keeps the load in which
    // the press began. check() relies on that to judge whether a quit was allowed.
    if (rt_->input.backHeld) return;
    rt_->input.backHeld = true;
    rt_->input.backPressed = true;
    backDownLoad_ = rt_->screenLoads();
}

void StormSession::backUp() {
    rt_->input.backHeld = false;
    rt_->input.backPressed = false;
}

// Lists the canvas and everything below it depth first, a parent before its children. This order
// gives meaning to the number in a press event, so changing it would make recorded events press
// other objects.
std::vector<ObjectHandle> StormSession::objectsUnderCanvas() const {
    std::vector<ObjectHandle> out;
    const Scene& scene = rt_->scene;
    if (!scene.alive(rt_->canvas())) return out;
    std::vector<ObjectHandle> stack{rt_->canvas()};
    while (!stack.empty()) {
        const ObjectHandle h = stack.back();
        stack.pop_back();
        out.push_back(h);
        const auto& children = scene.children(h);
        // The stack pops the last entry first, so children are pushed in reverse. A canvas holding
        // A (with child A1) and B comes out as canvas, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// Writes the event that apply() would need to press this object. Objects sharing a name are told
// apart by how many of them come earlier in the list: the first gets no suffix and the third gets
// #2. `objects` must be in the order of objectsUnderCanvas(), because apply() counts in that
// order.
std::string StormSession::describe(ObjectHandle h, const std::vector<ObjectHandle>& objects) const {
    const SceneObject& o = rt_->scene.at(h);
    if (o.hasCard && cardText(o.card) != "?") return "card " + cardText(o.card);
    int k = 0;
    for (ObjectHandle other : objects) {
        if (other == h) break;
        if (rt_->scene.at(other).name == o.name) ++k;
    }
    return "press " + o.name + (k ? "#" + std::to_string(k) : "");
}

// Plays seat 0 until the time is up, the program quits or another screen loads. Each round does
// one thing, a press on play again, an action of autoplay or a tick of the driver, and then checks
// the invariants, so a fault is caught close to its cause.
std::string StormSession::autoplayFor(double seconds, bool again) {
    if (!match_) return "";
    Runtime& rt = *rt_;
    const size_t load = rt.screenLoads();
    const double end = rt.now() + seconds;
    int pressesWithoutProgress = 0;
    while (rt.now() < end && !rt.quitRequested() && rt.screenLoads() == load) {
        const ObjectHandle playAgain = match_->table().btnPlayAgain1;
        if (rt.scene.activeInHierarchy(playAgain)) {
            // With `stay` the visible popup ends the event at once, even with time left.
            if (!again) break;
            press(playAgain);
        } else {
            const size_t hand = match_->seatCards(0).size();
            const bool choosing = match_->awaitingTrumpChoice();
            if (autoplay_->act()) {
                // Progress means that seat 0's hand changed size or the trump choice opened or
                // closed. Ticks in between do not clear the count, so the 51st action in a row
                // without progress is reported as stuck.
                const bool progressed =
                    match_->seatCards(0).size() != hand || choosing != match_->awaitingTrumpChoice();
                pressesWithoutProgress = progressed ? 0 : pressesWithoutProgress + 1;
                if (pressesWithoutProgress > 50)
                    return "stuck: seat 0's presses do not move the game on (t=" + fixed(rt.now(), 3) + ")";
            } else if (!driver_->tick(end)) {
                rt.runStepsUntil(end);  // nothing is due before the end: the time passes
                // This leaves the loop without the check below; apply() makes one after the
                // return.
                break;
            }
        }
        std::string fault = check();
        if (!fault.empty()) return fault;
    }
    return "";
}

// Malformed events return a "bad event" text, and an exception thrown by the game becomes an
// ordinary failure text. An event that names an object or card no longer there does nothing, so a
// list with some events dropped can still be replayed.
std::string StormSession::apply(const std::string& event) {
    std::istringstream in(event);
    std::string cmd;
    in >> cmd;
    auto bad = [&] { return "bad event: '" + event + "'"; };
    try {
        if (cmd == "restart") {
            int w = 0, h = 0;
            uint64_t seed = 0;
            std::string mode;
            if (!(in >> w >> h >> seed >> mode) || (mode != "full" && mode != "settle") || w < 1 || h < 1)
                return bad();
            restart(w, h, seed, mode == "settle");
            return check();
        }
        if (!rt_) return bad() + " before any restart";
        if (rt_->quitRequested()) return "";  // the program has ended; nothing reaches it
        Runtime& rt = *rt_;
        if (cmd == "load") {
            int n = -1;
            if (!(in >> n) || n < 0 || n > kStatisticsScreen) return bad();
            rt.loadScreen(n);
        } else if (cmd == "press") {
            std::string name;
            // The name is the whole rest of the line, since it may contain spaces. A number after
            // the last # picks among equal names: a suffix of #2 leaves k = 2 and selects the
            // third match.
            std::getline(in >> std::ws, name);
            int k = 0;
            if (const size_t hash = name.rfind('#'); hash != std::string::npos) {
                k = std::atoi(name.c_str() + hash + 1);
                name.resize(hash);
            }
            // k is counted down on matching names alone, because && stops before it otherwise. The
            // loop must end after the press, which may have destroyed objects still in this list.
            for (ObjectHandle h : objectsUnderCanvas())
                if (rt.scene.at(h).name == name && k-- == 0) {
                    press(h);
                    break;
                }
        } else if (cmd == "card") {
            std::string text;
            if (!(in >> text)) return bad();
            const std::optional<CardView> named = parseCardText(text);
            if (!named) return bad();
            const int type = named->CardType, value = named->CardValue;
            for (ObjectHandle h : objectsUnderCanvas()) {
                const SceneObject& o = rt.scene.at(h);
                if (o.hasCard && o.card.CardType == type && o.card.CardValue == value) {
                    press(h);
                    break;
                }
            }
        } else if (cmd == "point") {
            float x = 0, y = 0;
            if (!(in >> x >> y)) return bad();
            // As the window does: a press on a button's picture or caption presses the button.
            const ObjectHandle hit = rt.hitTest(x, y);
            const ObjectHandle button = rt.buttonOf(hit);
            press(button ? button : hit);
        } else if (cmd == "back-down") {
            backDown();
        } else if (cmd == "back-up") {
            backUp();
        } else if (cmd == "hold") {
            int frames = 0;
            if (!(in >> frames) || frames < 1) return bad();
            backDown();
            for (int i = 0; i < frames && !rt_->quitRequested(); ++i) {
                rt_->frame(kFrame);
                std::string fault = check();
                if (!fault.empty()) return fault;
            }
            // After a quit the key stays down on purpose: check() accepts a quit while the back
            // key is held, and releasing it here would turn a proper quit into a reported fault.
            if (!rt_->quitRequested()) backUp();
        } else if (cmd == "advance") {
            double t = 0;
            if (!(in >> t) || t < 0) return bad();
            driver_->advance(t);
        } else if (cmd == "frame") {
            float t = 0;
            if (!(in >> t) || t < 0) return bad();
            rt.frame(t);
        } else if (cmd == "tick") {
            driver_->tick(rt.now() + 3600);
        } else if (cmd == "key") {
            std::string name;
            if (!(in >> name)) return bad();
            const std::optional<KeyPress> key = keyNamed(name);
            if (!key) return bad();
            // Enter presses the focused button, which may be play again.
            const bool playAgain = match_ && key->key == Key::Enter &&
                                   rt.focusedButton() == match_->table().btnPlayAgain1 &&
                                   rt.scene.activeInHierarchy(rt.focusedButton());
            // keyDown() does not go through press(), so the same test for a reset in place is
            // repeated here.
            const size_t load = rt.screenLoads();
            rt.keyDown(*key);
            if (playAgain && rt.screenLoads() == load) tracker_->onReset();
        } else if (cmd == "speed") {
            int speed = -1;
            if (!(in >> speed) || speed < 0 || speed > 3) return bad();
            rt.settings.speed = GameSpeed(speed);
            if (match_) match_->applySettings();
        } else if (cmd == "option") {
            std::string name;
            if (!(in >> name)) return bad();
            // The event flips the option, so running it twice restores the old value. `skip` also
            // changes the key under which onScreenBuilt() stores its baselines.
            bool* option = name == "skip"     ? &rt.settings.skipIntro
                           : name == "forced" ? &rt.settings.autoPlayForced
                           : name == "aids"   ? &rt.settings.tableAids
                                              : nullptr;
            if (!option) return bad();
            *option = !*option;
        } else if (cmd == "settings") {
            std::string how;
            if (!(in >> how) || (how != "open" && how != "close")) return bad();
            if (auto* panel = rt.find<SettingsPanel>()) how == "open" ? panel->open() : panel->close();
        } else if (cmd == "autoplay") {
            double t = 0;
            std::string mode;
            if (!(in >> t >> mode) || t < 0 || (mode != "again" && mode != "stay")) return bad();
            std::string fault = autoplayFor(t, mode == "again");
            if (!fault.empty()) return fault;
        } else {
            return bad();
        }
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    }
    return check();
}

}  // namespace pelvaro
