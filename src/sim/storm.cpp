#include "sim/storm.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define PELVARO_STORM_DEATH_CALLBACK 1
#endif

namespace pelvaro {

namespace {

constexpr int kDealCards = 52;
constexpr float kFrame = 1.0f / 60.0f;

uint64_t keyOf(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }

std::string cardName(const CardView& c) {
    static const char ranks[] = "??23456789TJQKA";
    static const char suits[] = "?SDCH";
    std::string s;
    s += c.CardValue >= 2 && c.CardValue <= 14 ? ranks[c.CardValue] : '?';
    s += c.CardType >= 1 && c.CardType <= 4 ? suits[c.CardType] : '?';
    return s;
}

bool parseCard(const std::string& text, int& type, int& value) {
    static const std::string ranks = "23456789TJQKA", suits = "SDCH";
    if (text.size() != 2) return false;
    const size_t r = ranks.find(text[0]), s = suits.find(text[1]);
    if (r == std::string::npos || s == std::string::npos) return false;
    value = int(r) + 2;
    type = int(s) + 1;
    return true;
}

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A value in [lo, hi) drawn from the storm's generator, in thousandths.
double between(Random& rng, double lo, double hi) {
    const int steps = std::max(1, int((hi - lo) * 1000));
    return lo + double(rng.range(0, steps)) / 1000;
}

const char* listName(int bit) {
    static const char* names[] = {"userCardArr",    "user1CardArr",           "user2CardArr",
                                  "user3CardArr",   "currentHandCardArr",     "unAssignHandCardArr",
                                  "dealingCardArr", "trumpCardDeciderCardArr"};
    return names[bit];
}
// Bits 0..3 are the seat lists.
enum ListBit { kCurrent = 4, kHeld = 5, kDealing = 6, kDraw = 7 };

std::string restartEvent(Random& rng) {
    static const int sizes[][2] = {{1280, 720}, {1280, 720},  {800, 480}, {1920, 1080},
                                   {1024, 768}, {2560, 1440}, {320, 240}};
    const auto& s = sizes[rng.range(0, int(std::size(sizes)))];
    return "restart " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
           std::to_string(rng.next() >> 1) + (rng.range(0, 10) < 3 ? " settle" : " full");
}

#ifdef PELVARO_STORM_DEATH_CALLBACK
// What a sanitizer report that ends the process should be followed by: the events that led to it.
const std::vector<std::string>* g_session = nullptr;
uint64_t g_seed = 0, g_event = 0;
void printSessionOnDeath() {
    if (!g_session) return;
    std::fprintf(
        stderr,
        "pelvaro storm: the sanitizer stopped the storm at event %llu (seed %llu); the session so far:\n",
        (unsigned long long)g_event, (unsigned long long)g_seed);
    const size_t n = g_session->size(), from = n > 60 ? n - 60 : 0;
    for (size_t i = from; i < n; ++i) std::fprintf(stderr, "  %s\n", (*g_session)[i].c_str());
    std::fprintf(stderr, "replay: pelvaro storm --seed %llu --events %llu\n", (unsigned long long)g_seed,
                 (unsigned long long)g_event);
}
#endif

}  // namespace

// What the storm learns from the controller as the game goes, and the state of each card of
// the deal it needs for the checks.
struct StormSession::Tracker : MatchObserver {
    struct CardState {
        ObjectHandle handle;
        CardView dealt;
        bool resolved = false;  // its hand was resolved
        bool credited = false;  // its hand was counted for a side
    };
    StormSession& session;
    const int screen;
    const MatchController* match;
    std::unordered_map<uint64_t, CardState> deal;  // the 52 card objects of the current deal
    CardList lastResolvedHand;
    int hands = 0;         // hands resolved since the last reset
    int trumpsChosen = 0;  // in this deal
    bool ended = false, resetSinceEnd = false;

    Tracker(StormSession& s, int screenNumber, const MatchController* m)
        : session(s), screen(screenNumber), match(m) {}

    void fault(const std::string& what) {
        if (session.pendingFault_.empty()) session.pendingFault_ = what;
    }

    void onDeal() override {
        const Scene& scene = session.rt_->scene;
        for (const auto& [key, c] : deal)
            if (scene.alive(c.handle))
                fault("lost card: " + cardName(c.dealt) +
                      " of the last deal is still on the table at the next deal");
        deal.clear();
        lastResolvedHand.clear();
        ended = resetSinceEnd = false;
        trumpsChosen = 0;
        std::vector<bool> seen(64, false);
        for (int seat = 0; seat < 4; ++seat) {
            const CardList& cards = match->seatCards(seat);
            if (cards.size() != 13)
                fault("bad deal: seat " + std::to_string(seat) + " was dealt " +
                      std::to_string(cards.size()) + " cards");
            for (ObjectHandle h : cards) {
                const CardView& v = scene.at(h).card;
                const int id = v.CardType * 15 + v.CardValue - 15;
                if (v.CardType < 1 || v.CardType > 4 || v.CardValue < 2 || v.CardValue > 14 ||
                    seen[size_t(id)])
                    fault("bad deal: " + cardName(v) + " is not a card of one full pack");
                else
                    seen[size_t(id)] = true;
                if (!deal.emplace(keyOf(h), CardState{h, v}).second)
                    fault("bad deal: one card object dealt twice");
            }
        }
        if (deal.size() != kDealCards)
            fault("bad deal: " + std::to_string(deal.size()) + " card objects dealt");
    }

    void onTrump(int hukamType) override {
        if (++trumpsChosen > 1)
            fault("trump chosen twice: " + std::to_string(hukamType) +
                  " after an earlier choice in one game");
        if (hukamType < 1 || hukamType > 4) fault("range: trump chosen " + std::to_string(hukamType));
    }

    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override {
        ++hands;
        ++session.counts_.handsPlayed;
        lastResolvedHand = match->currentHand();
        if (lastResolvedHand.size() != 4 || cards.size() != 4)
            fault("bad hand: a hand of " + std::to_string(lastResolvedHand.size()) + " cards was resolved");
        if (std::find(cards.begin(), cards.end(), winner) == cards.end())
            fault("bad hand: the winning card is not in the hand");
        for (ObjectHandle h : lastResolvedHand) {
            auto it = deal.find(keyOf(h));
            if (it == deal.end())
                fault("bad hand: a resolved card is not one of the deal's 52");
            else if (it->second.resolved)
                fault("bad hand: " + cardName(it->second.dealt) + " was resolved twice");
            else
                it->second.resolved = true;
        }
    }

    void onHandsCredited(int /*seat*/, int handsCredited) override {
        const CardList& cards = match->heldMode() ? *match->heldCards() : match->currentHand();
        if (int(cards.size()) != 4 * handsCredited)
            fault("bad credit: " + std::to_string(handsCredited) + " hands credited for " +
                  std::to_string(cards.size()) + " cards");
        for (ObjectHandle h : cards) {
            auto it = deal.find(keyOf(h));
            if (it != deal.end()) it->second.credited = true;
        }
    }

    void onGameEnd(const char*) override {
        ended = true;
        ++session.counts_.gamesFinished[size_t(screen)];
        if (hands != 13) fault("bad game end: the game ended after " + std::to_string(hands) + " hands");
    }

    void onReset() {
        hands = 0;
        if (ended) resetSinceEnd = true;
    }
};

StormSession::StormSession(Runtime::ScreenFactory build) : build_(std::move(build)) {}

StormSession::~StormSession() {
    // The runtime first: it ends the screen whose controller points at the tracker.
    autoplay_.reset();
    driver_.reset();
    rt_.reset();
}

bool StormSession::needsRestart() const { return !rt_ || rt_->quitRequested(); }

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
    rt_ = std::make_unique<Runtime>(
        *platform_,
        [this](Runtime& rt, int screen) {
            build_(rt, screen);
            onScreenBuilt(screen);
        },
        width, height);
    rt_->tweens.setSettleOnly(settleOnly);
    settleOnly_ = settleOnly;
    rt_->onStep = [this](const Scheduler::Entry& e) {
        ++counts_.steps;
        if (e.screenLoad != rt_->screenLoads() && pendingFault_.empty())
            pendingFault_ = std::string("stale step: '") + e.name + "' of screen load " +
                            std::to_string(e.screenLoad) + " ran during load " +
                            std::to_string(rt_->screenLoads());
    };
    driver_ = std::make_unique<HeadlessDriver>(*rt_);
    ++counts_.sessions;
    rt_->loadScreen(0);
}

namespace {
// Every live object, counted from the roots down.
template <class Visit>
size_t walkScene(const Scene& scene, Visit visit) {
    size_t n = 0;
    std::vector<ObjectHandle> stack(scene.roots().begin(), scene.roots().end());
    while (!stack.empty()) {
        const ObjectHandle h = stack.back();
        stack.pop_back();
        ++n;
        visit(h, scene.at(h));
        for (ObjectHandle c : scene.children(h)) stack.push_back(c);
    }
    return n;
}
}  // namespace

void StormSession::onScreenBuilt(int screen) {
    Runtime& rt = *rt_;
    const size_t reachable = walkScene(rt.scene, [](ObjectHandle, const SceneObject&) {});
    if (reachable != rt.scene.liveCount() && pendingFault_.empty())
        pendingFault_ = "object leak: screen " + std::to_string(screen) + " loaded with " +
                        std::to_string(rt.scene.liveCount()) + " live objects, " + std::to_string(reachable) +
                        " of them in the scene graph";
    const std::array<size_t, 3> now{rt.scene.liveCount(), rt.steps.size(), rt.tweens.activeCount()};
    const auto [it, first] = baselines_.emplace(std::tuple{screen, rt.width, rt.height, settleOnly_}, now);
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
        const SceneObject& o = rt.scene.at(h);
        if (o.look == Look::Button && o.listeners.empty() && pendingFault_.empty())
            pendingFault_ = "dead button: '" + o.name + "' on screen " + std::to_string(screen) +
                            " has no press listener";
    }
    match_ = rt.find<MatchController>();
    tracker_ = std::make_unique<Tracker>(*this, screen, match_);
    if (match_) {
        match_->observer = tracker_.get();
        autoplay_ = std::make_unique<Autoplay>(rt, *match_);
    } else {
        autoplay_.reset();
    }
    if (screen >= 0 && screen < 5) ++counts_.loads[size_t(screen)];
}

void StormSession::press(ObjectHandle h) {
    Runtime& rt = *rt_;
    const bool playAgain =
        match_ && h == match_->table().btnPlayAgain1 && rt.scene.alive(h) && rt.scene.activeInHierarchy(h);
    const size_t load = rt.screenLoads();
    rt.press(h);
    if (playAgain && rt.screenLoads() == load) tracker_->onReset();
}

void StormSession::backDown() {
    if (rt_->input.backHeld) return;
    rt_->input.backHeld = true;
    rt_->input.backPressed = true;
    backDownLoad_ = rt_->screenLoads();
}

void StormSession::backUp() {
    rt_->input.backHeld = false;
    rt_->input.backPressed = false;
}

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
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

std::string StormSession::describe(ObjectHandle h, const std::vector<ObjectHandle>& objects) const {
    const SceneObject& o = rt_->scene.at(h);
    if (o.hasCard && cardName(o.card).find('?') == std::string::npos) return "card " + cardName(o.card);
    int k = 0;
    for (ObjectHandle other : objects) {
        if (other == h) break;
        if (rt_->scene.at(other).name == o.name) ++k;
    }
    return "press " + o.name + (k ? "#" + std::to_string(k) : "");
}

std::string StormSession::autoplayFor(double seconds, bool again) {
    if (!match_) return "";
    Runtime& rt = *rt_;
    const size_t load = rt.screenLoads();
    const double end = rt.now() + seconds;
    int pressesWithoutProgress = 0;
    while (rt.now() < end && !rt.quitRequested() && rt.screenLoads() == load) {
        const ObjectHandle playAgain = match_->table().btnPlayAgain1;
        if (rt.scene.activeInHierarchy(playAgain)) {
            if (!again) break;
            press(playAgain);
        } else {
            const size_t hand = match_->seatCards(0).size();
            const bool choosing = match_->awaitingTrumpChoice();
            if (autoplay_->act()) {
                const bool progressed =
                    match_->seatCards(0).size() != hand || choosing != match_->awaitingTrumpChoice();
                pressesWithoutProgress = progressed ? 0 : pressesWithoutProgress + 1;
                if (pressesWithoutProgress > 50)
                    return "stuck: seat 0's presses do not move the game on (t=" + fixed(rt.now(), 3) + ")";
            } else if (!driver_->tick(end)) {
                rt.runStepsUntil(end);  // nothing is due before the end: the time passes
                break;
            }
        }
        std::string fault = check();
        if (!fault.empty()) return fault;
    }
    return "";
}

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
            if (!(in >> n) || n < 0 || n > 4) return bad();
            rt.loadScreen(n);
        } else if (cmd == "press") {
            std::string name;
            std::getline(in >> std::ws, name);
            int k = 0;
            if (const size_t hash = name.rfind('#'); hash != std::string::npos) {
                k = std::atoi(name.c_str() + hash + 1);
                name.resize(hash);
            }
            for (ObjectHandle h : objectsUnderCanvas())
                if (rt.scene.at(h).name == name && k-- == 0) {
                    press(h);
                    break;
                }
        } else if (cmd == "card") {
            std::string text;
            int type = 0, value = 0;
            if (!(in >> text) || !parseCard(text, type, value)) return bad();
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

std::string StormSession::check() {
    if (!pendingFault_.empty()) return std::exchange(pendingFault_, {});
    if (!rt_) return "";
    const Runtime& rt = *rt_;
    try {
        if (rt.quitRequested() &&
            !(rt.currentScreen() == 0 && rt.input.backHeld && backDownLoad_ == rt.screenLoads()))
            return "bad quit: the program quit on screen " + std::to_string(rt.currentScreen()) +
                   " without a back press begun on the start screen";
        const size_t reachable = walkScene(rt.scene, [](ObjectHandle, const SceneObject&) {});
        if (reachable != rt.scene.liveCount())
            return "object leak: " + std::to_string(rt.scene.liveCount()) + " live objects, " +
                   std::to_string(reachable) + " of them in the scene graph";
        if (match_) return checkMatch();
        std::string fault;
        walkScene(rt.scene, [&](ObjectHandle, const SceneObject& o) {
            if (o.hasCard && fault.empty())
                fault = "lost card: a card object on screen " + std::to_string(rt.currentScreen());
        });
        return fault;
    } catch (const std::exception& e) {
        return std::string("exception while checking: ") + e.what();
    }
}

std::string StormSession::checkMatch() {
    const Runtime& rt = *rt_;
    const Scene& scene = rt.scene;
    const MatchController& m = *match_;
    const Tracker& t = *tracker_;
    if (m.gameState() < 0 || m.gameState() > 2) return "range: GameState " + std::to_string(m.gameState());
    if (m.trump() < 0 || m.trump() > 4) return "range: hukamType " + std::to_string(m.trump());
    if (m.trumpCaller() < -1 || m.trumpCaller() > 3)
        return "range: trumpCallerPosition " + std::to_string(m.trumpCaller());

    // Where each handle of the controller's lists is: one bit per list.
    std::unordered_map<uint64_t, uint32_t> where;
    const CardList* lists[8] = {&m.seatCards(0),  &m.seatCards(1), &m.seatCards(2),   &m.seatCards(3),
                                &m.currentHand(), m.heldCards(),   &m.dealingCards(), &m.drawCards()};
    for (int bit = 0; bit < 8; ++bit) {
        if (!lists[bit]) continue;
        for (ObjectHandle h : *lists[bit]) {
            if (!scene.alive(h))
                return std::string("dead handle: ") + listName(bit) + " holds a destroyed object";
            uint32_t& w = where[keyOf(h)];
            if (w & (1u << bit))
                return std::string("duplicate: ") + listName(bit) + " holds one object twice";
            w |= 1u << bit;
        }
    }
    for (int seat = 0; seat < 4; ++seat)
        if (m.seatCards(seat).size() > 13)
            return "size: " + std::string(listName(seat)) + " holds " +
                   std::to_string(m.seatCards(seat).size());
    if (m.currentHand().size() > 4)
        return "size: currentHandCardArr holds " + std::to_string(m.currentHand().size());

    const bool handResolved = !m.currentHand().empty() && m.currentHand() == t.lastResolvedHand;
    for (const auto& [key, mask] : where) {
        const auto card = t.deal.find(key);
        const std::string what = card != t.deal.end() ? cardName(card->second.dealt) : "an object";
        if (std::popcount(mask) > 1 &&
            !(m.heldMode() && handResolved && mask == ((1u << kCurrent) | (1u << kHeld)))) {
            std::string in;
            for (int bit = 0; bit < 8; ++bit)
                if (mask & (1u << bit)) in += std::string(in.empty() ? "" : " and ") + listName(bit);
            return "two lists: " + what + " is in " + in;
        }
        const bool inDealLists = mask & 0x3f;
        if (inDealLists && card == t.deal.end())
            return "stray card: a card in the lists is not one of the deal's 52";
        if (!inDealLists && card != t.deal.end())
            return "two lists: " + what + " of the deal is a dealing or draw card";
        for (int seat = 0; seat < 4; ++seat) {
            if (!(mask & (1u << seat))) continue;
            const int owner = scene.at(card->second.handle).card.userPosition;
            if (owner != seat)
                return "seat: " + what + " in " + listName(seat) + " says it belongs to seat " +
                       std::to_string(owner);
        }
    }

    // Each of the 52 cards of the deal in exactly one place.
    size_t creditedHeld = 0;
    for (const auto& [key, c] : t.deal) {
        const std::string name = cardName(c.dealt);
        if (!scene.alive(c.handle)) {
            if (!c.resolved) return "lost card: " + name + " was destroyed before its hand was resolved";
            if (!c.credited && !(t.ended && t.resetSinceEnd))
                return "lost card: " + name + " was destroyed before it was credited";
            continue;
        }
        const auto w = where.find(key);
        const uint32_t mask = w == where.end() ? 0 : w->second;
        if (mask == 0) return "lost card: " + name + " is on the table but in no list";
        const bool inSeat = mask & 0xf, inCurrent = mask & (1u << kCurrent), inHeld = mask & (1u << kHeld);
        if (!c.resolved && (inHeld || (inSeat == inCurrent)))
            return "misplaced: " + name +
                   ", not yet in a resolved hand, is not in exactly one seat list or the centre";
        if (c.resolved && (inSeat || (m.heldMode() ? !inHeld : (!inCurrent || inHeld))))
            return "misplaced: " + name + ", of a resolved hand, is not where its hand went";
        if (inHeld && c.credited) ++creditedHeld;
    }

    // Every card object on the table belongs to a list; so does every face-down deal copy.
    std::string fault;
    const ObjectHandle templ = m.table().cardTemplate;
    walkScene(scene, [&](ObjectHandle h, const SceneObject& o) {
        if (!fault.empty() || h == templ) return;
        const auto w = where.find(keyOf(h));
        if (o.hasCard && w == where.end())
            fault = "lost card: the card object " + cardName(o.card) + " (" + o.name + ") is in no list";
        if (o.name == Constants::TEMP_CARD && (w == where.end() || !(w->second & (1u << kDealing))))
            fault = "lost card: a face-down deal copy is not in dealingCardArr";
    });
    if (!fault.empty()) return fault;

    // What the human sees: the countdown never below 0, at most one dealer marker and it beside
    // the seat before the trump caller, the result popup only once the game has ended.
    const GameTable& table = m.table();
    if (scene.at(table.textGameStart).text.find('-') != std::string::npos)
        return "countdown: the label reads '" + scene.at(table.textGameStart).text + "'";
    const ObjectHandle markers[4] = {table.dealerObjectUser, table.dealerObjectUser1, table.dealerObjectUser2,
                                     table.dealerObjectUser3};
    for (int seat = 0; seat < 4; ++seat)
        if (scene.at(markers[seat]).active && (m.trumpCaller() < 0 || seat != (m.trumpCaller() + 3) % 4))
            return "dealer marker: shown beside seat " + std::to_string(seat) + " with trump caller " +
                   std::to_string(m.trumpCaller());
    if (scene.at(table.GameResultPopupViewcontainer).active && !(t.ended && !t.resetSinceEnd))
        return "result popup: shown while no game has ended";

    // Side counts plus held hands equal the hands played.
    const int counted = m.ownSideHands() + m.opponentHands() + m.heldHands();
    if (counted != t.hands)
        return "hand count: own " + std::to_string(m.ownSideHands()) + " + opponents " +
               std::to_string(m.opponentHands()) + " + held " + std::to_string(m.heldHands()) +
               " != " + std::to_string(t.hands) + " hands played";
    if (m.heldMode() && m.heldCards()->size() != 4 * size_t(m.heldHands()) + creditedHeld)
        return "hand count: " + std::to_string(m.heldCards()->size()) + " held cards for " +
               std::to_string(m.heldHands()) + " held hands";
    return "";
}

std::string StormSession::nextEvent(Random& rng) {
    if (!queued_.empty()) return std::exchange(queued_, {});
    if (needsRestart()) return restartEvent(rng);
    const Runtime& rt = *rt_;
    const Scene& scene = rt.scene;
    const std::vector<ObjectHandle> objects = objectsUnderCanvas();
    auto pick = [&](const std::vector<ObjectHandle>& from) {
        return from[size_t(rng.range(0, int(from.size())))];
    };
    auto pressAny = [&]() -> std::string {
        return objects.empty() ? "tick" : describe(pick(objects), objects);
    };
    auto pressWhere = [&](auto keep) -> std::string {
        std::vector<ObjectHandle> some;
        for (ObjectHandle h : objects)
            if (keep(scene.at(h))) some.push_back(h);
        return some.empty() ? pressAny() : describe(pick(some), objects);
    };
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
    auto back = [&]() -> std::string {
        const int r = rng.range(0, 3);
        if (r == 0) return rt.input.backHeld ? "back-up" : "back-down";
        return "hold " + std::to_string(1 + rng.range(0, 90));
    };

    if (!match_) {  // the start screen and the rules screen
        const int r = rng.range(0, 100);
        if (r < 38) return pressAny();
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
        const std::string e = "card " + cardName(scene.at(pick(row)).card);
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
        const ObjectHandle suits[4] = {table.spadeRungButtonSelectRung, table.heartRungButtonSelectRung,
                                       table.clubRungButtonSelectRung, table.diamondRungButtonSelectRung};
        return describe(suits[rng.range(0, 4)], objects);
    }
    if (r < 53) {
        const ObjectHandle buttons[] = {table.btnPlayAgain1, table.btnPlayAgain1,   table.btnPlayAgain1,
                                        table.btnQuit1,      table.btnQuit,         table.btnBack,
                                        table.btnBack,       table.btnCloseBackView};
        return describe(buttons[rng.range(0, int(std::size(buttons)))], objects);
    }
    if (r < 60) return back();
    if (r < 62) return "load " + std::to_string(rng.range(0, 5));
    if (r < 78) return timeJump();
    if (r < 84) return longFrame();
    if (r < 89) return "tick";
    return "autoplay " + fixed(between(rng, 5, 150), 1) + (rng.range(0, 10) < 8 ? " again" : " stay");
}

StormResult runStorm(const StormOptions& o) {
    StormResult result;
    Random rng(o.seed);
    StormSession s;
    std::vector<std::string> session;
    size_t sessionLimit = 0;
    const auto start = std::chrono::steady_clock::now();
#ifdef PELVARO_STORM_DEATH_CALLBACK
    g_session = &session;
    g_seed = o.seed;
    __sanitizer_set_death_callback(printSessionOnDeath);
#endif
    while (!(o.events && result.events >= o.events)) {
        if (o.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds)
            break;
        std::string event;
        if (s.needsRestart() || session.size() >= sessionLimit) {
            event = restartEvent(rng);
            session.clear();
            sessionLimit = 200 + size_t(rng.range(0, 3000));
        } else {
            event = s.nextEvent(rng);
        }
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
    g_session = nullptr;
#endif
    result.counts = s.counts();
    return result;
}

std::string replayEvents(const std::vector<std::string>& events) {
    StormSession s;
    for (const std::string& e : events) {
        std::string fault = s.apply(e);
        if (!fault.empty()) return fault;
    }
    return "";
}

std::vector<std::string> shrinkEvents(std::vector<std::string> events, int budget) {
    auto kind = [](const std::string& fault) { return fault.substr(0, fault.find(':')); };
    const std::string original = kind(replayEvents(events));
    if (original.empty() || events.size() < 2) return events;
    auto fails = [&](const std::vector<std::string>& e) { return kind(replayEvents(e)) == original; };
    // Drop ever smaller runs of events (the restart at the head stays) while the failure stays.
    for (size_t chunk = (events.size() - 1) / 2; chunk >= 1 && budget > 0; chunk /= 2) {
        for (size_t i = 1; i < events.size() && budget > 0;) {
            std::vector<std::string> shorter(events.begin(), events.begin() + long(i));
            shorter.insert(shorter.end(), events.begin() + long(std::min(events.size(), i + chunk)),
                           events.end());
            --budget;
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
