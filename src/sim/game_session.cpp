/*
 * Plays whole games on a real game screen without a display, moving a virtual clock by ticks. The
 * constructor builds the runtime, finds the screen's match controller and puts the driver and
 * autoplay on top, each needing what was built before it. After that play loops: one tick, then
 * one autoplay move, until the wrapped observer sees the game end. Each later game starts from the
 * popup the last one left, so one game must end before the next begins.
 */
#include "sim/game_session.hpp"

#include <limits>
#include <stdexcept>
#include <string>

#include "screens/screens.hpp"

namespace pelvaro {

// Passes events on to the caller's observer and notes the end of the game.
struct GameSession::EndWatch : MatchObserver {
    MatchObserver* next = nullptr;
    bool ended = false;
    // Only the pointer is kept and passed on in Result, so the text has to outlive the game.
    const char* text = "";
    void onDraw(std::span<const CardView> c) override {
        if (next) next->onDraw(c);
    }
    void onTrumpCaller(int s) override {
        if (next) next->onTrumpCaller(s);
    }
    void onDeal() override {
        if (next) next->onDeal();
    }
    void onTrump(int h) override {
        if (next) next->onTrump(h);
    }
    void onDealEnded() override {
        if (next) next->onDealEnded();
    }
    void onHandResolved(std::span<const CardView> c, const CardView& w) override {
        if (next) next->onHandResolved(c, w);
    }
    void onHandsCredited(int s, int h) override {
        if (next) next->onHandsCredited(s, h);
    }
    void onGameEnd(const char* t) override {
        ended = true;
        text = t;
        if (next) next->onGameEnd(t);
    }
};

GameSession::GameSession(int screen, uint64_t seed, uint64_t firstGame, GameSpeed speed)
    : platform_(Random(gameSeed(seed, firstGame))), seed_(seed) {
    platform_.keepRecords = false;
    rt_ = std::make_unique<Runtime>(platform_, buildScreen);
    rt_->settings.speed = speed;
    rt_->tweens.setSettleOnly(true);
    rt_->loadScreen(screen);
    driver_ = std::make_unique<HeadlessDriver>(*rt_);
    match_ = rt_->find<MatchController>();
    if (!match_) throw std::invalid_argument("screen " + std::to_string(screen) + " is not a game screen");
    autoplay_ = std::make_unique<Autoplay>(*match_);
}

GameSession::~GameSession() = default;

GameSession::Result GameSession::play(uint64_t game, MatchObserver* observer) {
    // Loading the screen already starts the first game; only later ones need the button.
    if (!firstGame_) rt_->press(match_->table().btnPlayAgain1);
    firstGame_ = false;
    EndWatch watch;
    watch.next = observer;
    // The watch lives on this call's stack, so both ways out of the loop clear the pointer.
    match_->observer = &watch;
    match_->seedDeals(seed_, game);  // the game's deal comes from its own stream, as on the rules engine
    bool started = false;
    double start = 0;
    constexpr double kLimit = 600;  // virtual seconds; a whole game takes about 75
    // The clock runs on from game to game, so the limit counts from now.
    const double end = rt_->now() + kLimit;
    while (!watch.ended) {
        if (!started && match_->gameState() == 1) {  // its table time runs from the countdown
            started = true;
            start = rt_->now();
        }
        if (!driver_->tick(end)) {
            match_->observer = nullptr;
            throw std::runtime_error("game " + std::to_string(game) +
                                     " stalled at t=" + std::to_string(rt_->now()));
        }
        autoplay_->act();
    }
    match_->observer = nullptr;
    return {match_->ownSideHands(), match_->opponentHands(), match_->heldHands(), watch.text,
            rt_->now() - start};
}

}  // namespace pelvaro
