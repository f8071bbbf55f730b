/*
 * Watches a match through its callbacks and compares what it learned with the controller's lists,
 * the scene and the stored games. The tracker keeps one record per dealt card, made in onDeal()
 * and marked as its hand is resolved and then credited; those marks decide where checkMatch()
 * expects the card, or whether it may be gone. check() reports a fault left by a callback first,
 * then looks at the records, the quit rule and the scene, and goes on to checkMatch() on a game
 * screen. Each check returns the first broken rule as text and changes nothing in the game.
 */
#include <algorithm>
#include <bit>
#include <unordered_map>

#include "match/mode_table.hpp"
#include "sim/storm.hpp"
#include "sim/storm_detail.hpp"
#include "store/store.hpp"

namespace pelvaro {

// The storm's checks: what the tracker learns from the controller, and the invariants checked
// after every event.

namespace {

constexpr int kDealCards = 52;

// Packs a handle into one map key, the index in the high half and the generation in the low half.
// Index 5 with generation 2 gives 0x0000000500000002, so a new object that reuses a slot under
// another generation is not taken for the old card.
uint64_t keyOf(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }

// The names follow the bit numbers, which are also the positions in the `lists` array of
// checkMatch(). All three orders must change together.
const char* listName(int bit) {
    static const char* names[] = {"userCardArr",    "user1CardArr",           "user2CardArr",
                                  "user3CardArr",   "currentHandCardArr",     "unAssignHandCardArr",
                                  "dealingCardArr", "trumpCardDeciderCardArr"};
    return names[bit];
}
// Bits 0..3 are the seat lists.
enum ListBit { kCurrent = 4, kHeld = 5, kDealing = 6, kDraw = 7 };

}  // namespace

using namespace storm_detail;

void StormSession::Tracker::fault(const std::string& what) {
    // The first fault is kept because later ones are often its consequences.
    if (session.pendingFault_.empty()) session.pendingFault_ = what;
}

// Takes stock of a new deal. Card objects of the previous deal must be gone by now; then the
// per-deal facts are cleared and the 52 new cards are recorded by handle. `hands` is not cleared
// here, as onReset() does that.
void StormSession::Tracker::onDeal() {
    const Scene& scene = session.rt_->scene;
    for (const auto& [key, c] : deal)
        if (scene.alive(c.handle))
            fault("lost card: " + cardText(c.dealt) +
                  " of the last deal is still on the table at the next deal");
    deal.clear();
    lastResolvedHand.clear();
    ended = resetSinceEnd = false;
    trumpsChosen = 0;
    std::vector<bool> seen(64, false);
    for (int seat = 0; seat < 4; ++seat) {
        const CardList& cards = match->seatCards(seat);
        if (cards.size() != 13)
            fault("bad deal: seat " + std::to_string(seat) + " was dealt " + std::to_string(cards.size()) +
                  " cards");
        for (ObjectHandle h : cards) {
            const CardView& v = scene.at(h).card;
            // Gives each card a slot of its own: type 1 value 2 is 2, type 2 value 2 is 17, and
            // type 4 value 14 is 59, which fits the 64 entries. The range tests come first in the
            // condition below, so `seen` is not indexed with a number from an invalid card.
            const int id = v.CardType * 15 + v.CardValue - 15;
            if (v.CardType < 1 || v.CardType > 4 || v.CardValue < 2 || v.CardValue > 14 || seen[size_t(id)])
                fault("bad deal: " + cardText(v) + " is not a card of one full pack");
            else
                seen[size_t(id)] = true;
            if (!deal.emplace(keyOf(h), CardState{h, v}).second)
                fault("bad deal: one card object dealt twice");
        }
    }
    if (deal.size() != kDealCards) fault("bad deal: " + std::to_string(deal.size()) + " card objects dealt");
}

void StormSession::Tracker::onTrump(int hukamType) {
    if (++trumpsChosen > 1)
        fault("trump chosen twice: " + std::to_string(hukamType) + " after an earlier choice in one game");
    // A choice must be 1 to 4. checkMatch() also lets 0 pass, since it runs before a trump is
    // chosen as well.
    if (hukamType < 1 || hukamType > 4) fault("range: trump chosen " + std::to_string(hukamType));
}

// Marks the four cards of a finished hand as resolved, which moves the place where checkMatch()
// looks for them. The handles are copied so that checkMatch() can later tell whether the centre
// still shows this same hand.
void StormSession::Tracker::onHandResolved(std::span<const CardView> cards, const CardView& winner) {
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
            fault("bad hand: " + cardText(it->second.dealt) + " was resolved twice");
        else
            it->second.resolved = true;
    }
}

// Marks cards as credited, after which they may be destroyed. In held mode the credit covers the
// whole held list, otherwise the hand in the centre; at four cards a hand, a credit of 3 hands
// needs 12 cards.
void StormSession::Tracker::onHandsCredited(int /*seat*/, int handsCredited) {
    const CardList& cards = match->heldMode() ? *match->heldCards() : match->currentHand();
    if (int(cards.size()) != 4 * handsCredited)
        fault("bad credit: " + std::to_string(handsCredited) + " hands credited for " +
              std::to_string(cards.size()) + " cards");
    for (ObjectHandle h : cards) {
        auto it = deal.find(keyOf(h));
        if (it != deal.end()) it->second.credited = true;
    }
}

// Counts the finished game twice: counts_ runs on for the whole session object, while
// sessionFinished_ starts over with each restart and must match the database. A full game is 13
// hands, as 52 cards make 13 hands of four.
void StormSession::Tracker::onGameEnd(const char*) {
    ended = true;
    ++session.counts_.gamesFinished[size_t(screen)];
    ++session.sessionFinished_[size_t(screen)];
    session.recordsChanged_ = true;
    if (hands != 13) fault("bad game end: the game ended after " + std::to_string(hands) + " hands");
}

// `deal` is kept, because the old cards are followed until the next onDeal(). A reset after a
// game's end also allows cards that were not credited to vanish and requires the result popup to
// be hidden; a reset in the middle of a game does not.
void StormSession::Tracker::onReset() {
    hands = 0;
    if (ended) resetSinceEnd = true;
}

// Compares the stored games with the games the tracker saw finish. It does its work after a screen
// load or a game's end, the two events that set recordsChanged_, which spares the other checks
// from reading the database.
std::string StormSession::checkRecords() {
    if (!store_ || !recordsChanged_) return "";
    recordsChanged_ = false;
    if (!store_->notice().empty()) return "records: the store said '" + store_->notice() + "'";
    std::array<uint64_t, 4> kept{};
    for (const StoredGame& g : store_->games()) {
        // Abandoned games did not reach onGameEnd(), so they are missing from the count this is
        // compared with.
        if (g.abandoned) continue;
        const ModeInfo* mode = modeOfCliName(g.mode);
        if (!mode) return "records: a game of no known mode ('" + g.mode + "')";
        ++kept[size_t(mode->screen)];
        // The three counts must share out all 13 hands: 7, 4 and 2 pass, while 7, 4 and 1 mean
        // that a hand was lost.
        if (g.hands.size() != 13 || g.ownHands + g.opponentHands + g.heldHands != 13 || g.result.empty())
            return "records: a finished " + g.mode + " game kept with " + std::to_string(g.hands.size()) +
                   " hands and counts " + std::to_string(g.ownHands) + "/" + std::to_string(g.opponentHands) +
                   "/" + std::to_string(g.heldHands);
    }
    for (size_t s = 1; s <= 3; ++s)
        if (kept[s] != sessionFinished_[s])
            return "records: screen " + std::to_string(s) + " finished " + std::to_string(sessionFinished_[s]) +
                   " games since the restart, the database keeps " + std::to_string(kept[s]);
    return "";
}

std::string StormSession::check() {
    // Reading the pending fault also clears it, so it is reported once.
    if (!pendingFault_.empty()) return std::exchange(pendingFault_, {});
    if (!rt_) return "";
    if (std::string fault = checkRecords(); !fault.empty()) return fault;
    const Runtime& rt = *rt_;
    try {
        // A quit is right when the start screen is showing, the back key is still down and its
        // press began in this same load. A press begun on a game screen and held until the start
        // screen appears must not end the program.
        if (rt.quitRequested() &&
            !(rt.currentScreen() == 0 && rt.input.backHeld && backDownLoad_ == rt.screenLoads()))
            return "bad quit: the program quit on screen " + std::to_string(rt.currentScreen()) +
                   " without a back press begun on the start screen";
        const size_t reachable = walkScene(rt.scene, [](ObjectHandle, const SceneObject&) {});
        if (reachable != rt.scene.liveCount())
            return "object leak: " + std::to_string(rt.scene.liveCount()) + " live objects, " +
                   std::to_string(reachable) + " of them in the scene graph";
        if (match_) return checkMatch();
        // Without a match controller no object in the scene may carry a card.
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

// Checks the table in stages: value ranges, the controller's lists, the place of every dealt card,
// the objects in the scene, what the player sees, and the hand counts. Later stages lean on
// earlier ones, for instance on every listed handle being alive, so the order matters.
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
        // heldCards() may be null, and a missing list has nothing to check.
        if (!lists[bit]) continue;
        for (ObjectHandle h : *lists[bit]) {
            if (!scene.alive(h))
                return std::string("dead handle: ") + listName(bit) + " holds a destroyed object";
            uint32_t& w = where[keyOf(h)];
            // A bit that is already set means the same list holds the object twice. Different
            // lists add up instead: a card in seat list 2 and in the centre gets 4 + 16 = 20,
            // which the loop over `where` judges.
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
        const std::string what = card != t.deal.end() ? cardText(card->second.dealt) : "an object";
        // One overlap is allowed: in held mode the hand just resolved lies in the centre and in
        // the held list together, which is mask 16 + 32 = 48.
        if (std::popcount(mask) > 1 &&
            !(m.heldMode() && handResolved && mask == ((1u << kCurrent) | (1u << kHeld)))) {
            std::string in;
            for (int bit = 0; bit < 8; ++bit)
                if (mask & (1u << bit)) in += std::string(in.empty() ? "" : " and ") + listName(bit);
            return "two lists: " + what + " is in " + in;
        }
        // 0x3f covers bits 0 to 5, the seats, the centre and the held cards, where cards of the
        // deal belong. The dealing and draw lists must hold other objects.
        const bool inDealLists = mask & 0x3f;
        if (inDealLists && card == t.deal.end())
            return "stray card: a card in the lists is not one of the deal's 52";
        if (!inDealLists && card != t.deal.end())
            return "two lists: " + what + " of the deal is a dealing or draw card";
        for (int seat = 0; seat < 4; ++seat) {
            if (!(mask & (1u << seat))) continue;
            // `card` is a valid entry here, because a seat bit also sets inDealLists and a card
            // missing from the deal has returned above.
            const int owner = scene.at(card->second.handle).card.userPosition;
            if (owner != seat)
                return "seat: " + what + " in " + listName(seat) + " says it belongs to seat " +
                       std::to_string(owner);
        }
    }

    // Each of the 52 cards of the deal in exactly one place.
    size_t creditedHeld = 0;
    // A dealt card moves from a seat list to the centre, is resolved there, and is credited before
    // it may be destroyed. Its marks say which of these stages it has reached, and the tests below
    // compare that with the bits of the lists it is in.
    for (const auto& [key, c] : t.deal) {
        const std::string name = cardText(c.dealt);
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
        // inSeat == inCurrent is true both when the card is in neither place and when it is in
        // both, so one comparison rejects the two cases.
        if (!c.resolved && (inHeld || (inSeat == inCurrent)))
            return "misplaced: " + name +
                   ", not yet in a resolved hand, is not in exactly one seat list or the centre";
        // In held mode a resolved card must be in the held list, and may also still be in the
        // centre. In the other modes it must be in the centre and not in the held list.
        if (c.resolved && (inSeat || (m.heldMode() ? !inHeld : (!inCurrent || inHeld))))
            return "misplaced: " + name + ", of a resolved hand, is not where its hand went";
        // Cards already credited can stay in the held list for a while; they are counted apart for
        // the comparison of held cards with held hands below.
        if (inHeld && c.credited) ++creditedHeld;
    }

    // Every card object on the table belongs to a list; so does every face-down deal copy.
    std::string fault;
    const ObjectHandle templ = m.table().cardTemplate;
    walkScene(scene, [&](ObjectHandle h, const SceneObject& o) {
        // The card template belongs to no list by design, so the walk passes over it.
        if (!fault.empty() || h == templ) return;
        const auto w = where.find(keyOf(h));
        if (o.hasCard && w == where.end())
            fault = "lost card: the card object " + cardText(o.card) + " (" + o.name + ") is in no list";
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
    // The marker belongs to the seat before the trump caller. Adding 3 and taking the remainder by
    // 4 steps back one seat without going below zero: caller 2 gives seat 1 and caller 0 gives
    // seat 3. With no caller no marker may show.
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
    // Two held hands awaiting credit need 8 cards. Once three held hands are credited and the
    // count is back at 0, their 12 cards may remain in the list, and creditedHeld makes up the
    // difference.
    if (m.heldMode() && m.heldCards()->size() != 4 * size_t(m.heldHands()) + creditedHeld)
        return "hand count: " + std::to_string(m.heldCards()->size()) + " held cards for " +
               std::to_string(m.heldHands()) + " held hands";
    // This broad comparison comes last, so that a more specific message above is returned first.
    if (!m.mirrorsState()) return "mirror: the table's lists or counts differ from the match state";
    return "";
}

}  // namespace pelvaro
