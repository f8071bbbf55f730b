/*
 * Draws random events as lines of text, applies them to a StormSession and, when one brings a
 * fault, can replay and shorten the list that led there. runStorm loops over the session's
 * nextEvent and apply, keeping the events since the last restart it drew. replayEvents feeds a
 * list to a fresh session, and shrinkEvents calls it again and again to see which events the fault
 * can do without. The draws come from one generator seeded by the options, so adding, removing or
 * reordering a draw changes what a seed produces.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define PELVARO_STORM_DEATH_CALLBACK 1
#endif

#include "sim/stop_signal.hpp"
#include "sim/storm.hpp"
#include "sim/storm_detail.hpp"

namespace pelvaro {

// The storm's runs: drawing the next event, and running, replaying and shrinking lists of them.

namespace {

// A value in [lo, hi) drawn from the storm's generator, in thousandths.
double between(Random& rng, double lo, double hi) {
    // At least one step, so that range() never gets an empty interval. For 1 to 10 there are 9000
    // steps, giving 1.000 to 9.999.
    const int steps = std::max(1, int((hi - lo) * 1000));
    return lo + double(rng.range(0, steps)) / 1000;
}

std::string restartEvent(Random& rng) {
    // A size listed twice is drawn twice as often: 1280 by 720 comes up two times in seven.
    static const int sizes[][2] = {{1280, 720}, {1280, 720},  {800, 480}, {1920, 1080},
                                   {1024, 768}, {2560, 1440}, {320, 240}};
    const auto& s = sizes[rng.range(0, int(std::size(sizes)))];
    return "restart " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
           std::to_string(rng.next() >> 1) + (rng.range(0, 10) < 3 ? " settle" : " full");
}

#ifdef PELVARO_STORM_DEATH_CALLBACK
// What a sanitizer report that ends the process should be followed by: the events that led to it.
const std::vector<std::string>* g_session = nullptr;
// The sanitizer's callback takes no arguments, so runStorm leaves here what it needs to print.
uint64_t g_seed = 0, g_event = 0;
void printSessionOnDeath() {
    if (!g_session) return;
    std::fprintf(
        stderr,
        "pelvaro storm: the sanitizer stopped the storm at event %llu (seed %llu); the session so far:\n",
        (unsigned long long)g_event, (unsigned long long)g_seed);
    // Only the last 60 events are printed: with 200 in the session, from is 140.
    const size_t n = g_session->size(), from = n > 60 ? n - 60 : 0;
    for (size_t i = from; i < n; ++i) std::fprintf(stderr, "  %s\n", (*g_session)[i].c_str());
    std::fprintf(stderr, "replay: pelvaro storm --seed %llu --events %llu\n", (unsigned long long)g_seed,
                 (unsigned long long)g_event);
}
#endif

}  // namespace

using namespace storm_detail;

// The storm draws a key by its index here, so a changed order changes what a seed plays. A new
// name longer than one character also needs an entry in keyNamed.
const std::vector<std::string>& storm_detail::keyNames() {
    static const std::vector<std::string> names = {
        "left", "right", "up", "down", "enter", "space", "tab", "backtab", "s", "h", "c",
        "d",    "l",     "m",  "1",    "2",     "3",     "4",   "5",       "9", "0", "?"};
    return names;
}

std::optional<KeyPress> storm_detail::keyNamed(const std::string& name) {
    const std::pair<const char*, Key> named[] = {
        {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},   {"down", Key::Down},
        {"enter", Key::Enter}, {"space", Key::Space}, {"tab", Key::Tab}, {"backtab", Key::BackTab}};
    for (const auto& [n, k] : named)
        if (name == n) return KeyPress{k};
    // Tried after the named keys: "7" becomes a Char press of '7', while an empty or unknown
    // longer name gives nothing.
    if (name.size() == 1) return KeyPress{Key::Char, name[0]};
    return std::nullopt;
}

// A queued event goes out first, then a restart if one is needed; otherwise the event depends on
// whether a match is on. Each r below is compared with rising limits, so an event's share in
// percent is its limit less the one before it.
std::string StormSession::nextEvent(Random& rng) {
    if (!queued_.empty()) return std::exchange(queued_, {});
    if (needsRestart()) return restartEvent(rng);
    const Runtime& rt = *rt_;
    const Scene& scene = rt.scene;
    const std::vector<ObjectHandle> objects = objectsUnderCanvas();
    // The list must not be empty; the callers check that before they pick.
    auto pick = [&](const std::vector<ObjectHandle>& from) {
        return from[size_t(rng.range(0, int(from.size())))];
    };
    auto pressAny = [&]() -> std::string {
        return objects.empty() ? "tick" : describe(pick(objects), objects);
    };
    // Falls back to any object when none fits. The choice is described against the full list, not
    // the filtered one.
    auto pressWhere = [&](auto keep) -> std::string {
        std::vector<ObjectHandle> some;
        for (ObjectHandle h : objects)
            if (keep(scene.at(h))) some.push_back(h);
        return some.empty() ? pressAny() : describe(pick(some), objects);
    };
    // Mostly short jumps: 60 in 100 stay below 1, 30 lie between 1 and 10, and 10 go up to 90.
    auto timeJump = [&]() -> std::string {
        const int r = rng.range(0, 100);
        return "advance " + fixed(r < 60   ? between(rng, 0.001, 1)
                                  : r < 90 ? between(rng, 1, 10)
                                           : between(rng, 10, 90),
                                  3);
    };
    auto longFrame = [&]() -> std::string {
        const int r = rng.range(0, 100);
        // The longest ones are what a window sees after the machine slept.
        return "frame " + fixed(r < 50   ? kFrame
                                : r < 80 ? between(rng, 0.05, 1.5)
                                : r < 97 ? between(rng, 1.5, 120)
                                         : between(rng, 1000, 100000),
                                4);
    };
    // One time in three the button changes state, and backHeld decides which way, so a press is
    // not drawn while it is already down. Otherwise it is a hold of 1 to 90.
    auto back = [&]() -> std::string {
        const int r = rng.range(0, 3);
        if (r == 0) return rt.input.backHeld ? "back-up" : "back-down";
        return "hold " + std::to_string(1 + rng.range(0, 90));
    };

    auto key = [&]() -> std::string {
        const std::vector<std::string>& names = keyNames();
        return "key " + names[size_t(rng.range(0, int(names.size())))];
    };
    auto choice = [&]() -> std::string {
        const int r = rng.range(0, 4);
        if (r == 0) return "speed " + std::to_string(rng.range(0, 4));
        static const char* const kOptions[] = {"skip", "forced", "aids"};
        if (r == 1) return std::string("option ") + kOptions[rng.range(0, 3)];
        return std::string("settings ") + (r == 2 ? "open" : "close");
    };

    if (!match_) {  // the start screen and the rules screen
        const int r = rng.range(0, 100);
        if (r < 6) return key();
        if (r < 8) return choice();
        if (r < 38) return pressAny();
        // Drawn in tenths over the whole canvas: a width of 1280 gives 0.0 to 1279.9.
        if (r < 60)
            return "point " + fixed(rng.range(0, rt.width * 10) / 10.0, 1) + " " +
                   fixed(rng.range(0, rt.height * 10) / 10.0, 1);
        if (r < 63) return back();
        if (r < 72) return "load " + std::to_string(rng.range(0, 5));
        if (r < 85) return timeJump();
        if (r < 93) return longFrame();
        return "tick";
    }

    const GameTable& table = match_->table();
    const int r = rng.range(0, 100);
    if (r < 12) return pressAny();
    if (r < 26) {  // a card of the human's row, often pressed twice as a person plays it
        const CardList& row = match_->seatCards(0);
        if (row.empty()) return pressAny();
        const std::string e = "card " + cardText(scene.at(pick(row)).card);
        // Six times in ten the same card is queued, and the next call returns it before drawing
        // anything.
        if (rng.range(0, 10) < 6) queued_ = e;
        return e;
    }
    if (r < 30)
        return pressWhere([](const SceneObject& o) { return o.hasCard && o.name != Constants::USER_CARD; });
    if (r < 34) return pressWhere([](const SceneObject& o) { return !o.hasCard && o.look != Look::Button; });
    if (r < 42)
        return "point " + fixed(rng.range(0, rt.width * 10) / 10.0, 1) + " " +
               fixed(rng.range(0, rt.height * 10) / 10.0, 1);
    if (r < 45) {
        // One of the four is taken without looking whether it is among the objects under the
        // canvas now.
        const ObjectHandle suits[4] = {table.spadeRungButtonSelectRung, table.heartRungButtonSelectRung,
                                       table.clubRungButtonSelectRung, table.diamondRungButtonSelectRung};
        return describe(suits[rng.range(0, 4)], objects);
    }
    if (r < 53) {
        // Repeats are weights: of eight entries, play again has three and back has two.
        const ObjectHandle buttons[] = {table.btnPlayAgain1, table.btnPlayAgain1,   table.btnPlayAgain1,
                                        table.btnQuit1,      table.btnQuit,         table.btnBack,
                                        table.btnBack,       table.btnCloseBackView};
        return describe(buttons[rng.range(0, int(std::size(buttons)))], objects);
    }
    if (r < 60) return back();
    if (r < 62) return "load " + std::to_string(rng.range(0, 5));
    if (r < 78) return timeJump();
    if (r < 84) return longFrame();
    if (r < 86) return "tick";
    if (r < 92) return key();
    if (r < 94) return choice();
    return "autoplay " + fixed(between(rng, 5, 150), 1) + (rng.range(0, 10) < 8 ? " again" : " stay");
}

StormResult runStorm(const StormOptions& o) {
    StormResult result;
    Random rng(o.seed);
    StormSession s;
    std::vector<std::string> session;
    // Zero makes the very first event a restart, since an empty session already reaches the limit.
    size_t sessionLimit = 0;
    const auto start = std::chrono::steady_clock::now();
#ifdef PELVARO_STORM_DEATH_CALLBACK
    g_session = &session;
    g_seed = o.seed;
    __sanitizer_set_death_callback(printSessionOnDeath);
#endif
    // An event count of zero sets no limit, and neither do seconds of zero or less; with both
    // unset only a stop request or a fault ends the loop.
    while (!(o.events && result.events >= o.events)) {
        if (stopRequested()) {
            result.stopped = true;
            break;
        }
        if (o.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds)
            break;
        std::string event;
        if (s.needsRestart() || session.size() >= sessionLimit) {
            event = restartEvent(rng);
            session.clear();
            // Between 200 and 3199 events, the restart included, before the next one is forced.
            sessionLimit = 200 + size_t(rng.range(0, 3000));
        } else {
            event = s.nextEvent(rng);
        }
        // Stored and counted before it is applied, so a fault's list ends with the event that
        // caused it, and the death callback has it too.
        session.push_back(event);
        ++result.events;
#ifdef PELVARO_STORM_DEATH_CALLBACK
        g_event = result.events;
#endif
        const std::string fault = s.apply(event);
        if (!fault.empty()) {
            result.ok = false;
            result.failedAt = result.events;
            result.failure = fault;
            result.session = session;
            break;
        }
    }
#ifdef PELVARO_STORM_DEATH_CALLBACK
    // The list is local to this function, so the callback must not find it once the run is over.
    g_session = nullptr;
#endif
    result.counts = s.counts();
    return result;
}

// Stops at the first fault and returns its text; an empty result means that none came up.
std::string replayEvents(const std::vector<std::string>& events) {
    StormSession s;
    for (const std::string& e : events) {
        if (stopRequested()) return "";  // the caller sees the stop request and says so
        std::string fault = s.apply(e);
        if (!fault.empty()) return fault;
    }
    return "";
}

std::vector<std::string> shrinkEvents(std::vector<std::string> events, int budget) {
    // Faults are the same kind when their text up to the first colon agrees, so differing details
    // after it don't matter.
    auto kind = [](const std::string& fault) { return fault.substr(0, fault.find(':')); };
    const std::string original = kind(replayEvents(events));
    // Nothing to shrink without a fault, or with the restart alone. This first replay is not taken
    // from the budget.
    if (original.empty() || events.size() < 2) return events;
    auto fails = [&](const std::vector<std::string>& e) { return kind(replayEvents(e)) == original; };
    // Drop ever smaller runs of events (the restart at the head stays) while the failure stays.
    for (size_t chunk = (events.size() - 1) / 2; chunk >= 1 && budget > 0 && !stopRequested(); chunk /= 2) {
        // After a successful cut i stays, because the next events have moved into its place;
        // otherwise it skips the run. With 9 events the first chunk is 4: at i = 1 events 1 to 4
        // go, and 0 and 5 to 8 are tried.
        for (size_t i = 1; i < events.size() && budget > 0 && !stopRequested();) {
            std::vector<std::string> shorter(events.begin(), events.begin() + long(i));
            // The last run may be shorter than chunk: with 10 events, i = 9 and a chunk of 4, the
            // end is 10, not 13.
            shorter.insert(shorter.end(), events.begin() + long(std::min(events.size(), i + chunk)),
                           events.end());
            --budget;
            // A stop request makes the replay return an empty fault, which doesn't match, so the
            // list kept is still one that failed.
            if (fails(shorter))
                events = std::move(shorter);
            else
                i += chunk;
        }
        if (chunk == 1) break;
    }
    return events;
}

}  // namespace pelvaro
