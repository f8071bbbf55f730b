#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro {

// The input storm: random events drawn from everything a person can do, on the headless
// runtime, with the table's invariants checked after every event.
//
// Every event has a text form, and running the text is the only way an event happens, so a
// session's event list replays it exactly:
//   restart W H SEED full|settle   a new runtime of W x H on the start screen; the game's
//                                  random numbers seeded with SEED; tweens drawn or settle-only
//   load N                         load screen N
//   press NAME K                   press the K-th object called NAME under the canvas (depth
//                                  first, hidden ones included)
//   card XY                        press the card XY (rank 2..9 T J Q K A, suit S D C H) lying
//                                  under the canvas
//   point X Y                      press whatever is drawn topmost at screen point (X, Y), or
//                                  the button it belongs to
//   back-down, back-up             the device back key goes down / comes up
//   hold K                         the back key held for K frames of 1/60 s, then released
//   advance T                      the headless driver advances T seconds
//   frame T                        one frame of T seconds
//   tick                           one step or one frame of the headless driver
//   autoplay T again|stay          up to T seconds of play with seat 0 on autoplay; at the
//                                  result popup press play again, or stop
class StormSession {
  public:
    // `build` makes the screens; the game's own screens unless a test stands in.
    explicit StormSession(Runtime::ScreenFactory build = buildScreen);
    ~StormSession();
    StormSession(const StormSession&) = delete;
    StormSession& operator=(const StormSession&) = delete;

    // Runs one event, checking the invariants after it (and after every step of the longer
    // ones); returns what broke, or "" when everything held.
    std::string apply(const std::string& event);
    // Checks every invariant now; returns what broke, or "".
    std::string check();
    // Draws a concrete event for the present state of the table.
    std::string nextEvent(Random& rng);
    // No runtime yet, or the program was asked to quit: the next event must be a restart.
    bool needsRestart() const;

    Runtime* runtime() { return rt_.get(); }
    MatchController* match() { return match_; }

    struct Counts {
        uint64_t sessions = 0, steps = 0;
        std::array<uint64_t, 5> loads{};          // per screen
        std::array<uint64_t, 4> gamesFinished{};  // per game screen 1..3
        uint64_t handsPlayed = 0, quits = 0;
    };
    const Counts& counts() const { return counts_; }

  private:
    struct Tracker;
    void restart(int width, int height, uint64_t seed, bool settleOnly);
    void onScreenBuilt(int screen);
    void press(ObjectHandle h);
    void backDown();
    void backUp();
    std::string autoplayFor(double seconds, bool again);
    std::string checkMatch();
    std::vector<ObjectHandle> objectsUnderCanvas() const;
    std::string describe(ObjectHandle h, const std::vector<ObjectHandle>& objects) const;

    Runtime::ScreenFactory build_;
    std::unique_ptr<LocalPlatform> platform_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<Tracker> tracker_;
    MatchController* match_ = nullptr;
    std::string pendingFault_;  // found inside a runtime callback, reported by the next check
    std::string queued_;        // an event drawn together with the last one (a second press)
    size_t backDownLoad_ = 0;   // the screen load during which the back key went down
    bool settleOnly_ = false;
    // The screen's object, step and tween counts right after its first load, per screen, size
    // and tween mode.
    std::map<std::tuple<int, int, int, bool, bool>, std::array<size_t, 3>> baselines_;
    Counts counts_;
};

struct StormOptions {
    uint64_t seed = 1;
    double seconds = 10;  // wall-clock bound; 0: none
    uint64_t events = 0;  // bound on the number of events; 0: none
};

struct StormResult {
    bool ok = true;
    uint64_t events = 0;               // events run
    uint64_t failedAt = 0;             // the failing event's number, counted from 1
    std::string failure;               // what broke
    std::vector<std::string> session;  // the failing session's events, its restart first
    StormSession::Counts counts;
    bool stopped = false;  // a stop signal ended it before its bound
};

// Draws and runs events until a bound is reached or an invariant breaks. The events depend
// only on the seed, so a failure found with --seconds reappears with --events failedAt.
StormResult runStorm(const StormOptions& options);

// Runs a list of events in a fresh session; returns what broke first, or "" (also when a stop
// signal cut it short).
std::string replayEvents(const std::vector<std::string>& events);

// Drops events from a failing list while it still fails the same way, at most `budget`
// replays (fewer on a stop signal); the restart at its head is kept.
std::vector<std::string> shrinkEvents(std::vector<std::string> events, int budget = 2000);

}  // namespace pelvaro
