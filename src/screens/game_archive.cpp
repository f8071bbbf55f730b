#include "screens/game_archive.hpp"

#include <chrono>
#include <random>

#include "store/store.hpp"

namespace pelvaro {

namespace {
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

GameArchive::GameArchive(Store* store, std::optional<uint64_t> firstSeed)
    : store_(store), firstSeed_(firstSeed) {}

uint64_t GameArchive::takeSeed(const std::string& mode) {
    const uint64_t n = games_++;
    // A deal asked for on another mode's screen is not dealt here, nor later.
    if (auto replay = std::exchange(replay_, std::nullopt); replay && replay->first == mode) return replay->second;
    if (firstSeed_) return n == 0 ? *firstSeed_ : gameSeed(*firstSeed_, n) >> 32;
    // Short enough to read off the screen and type after --seed.
    std::random_device rd;
    return rd();
}

void GameArchive::record(const GameRecord& game) {
    if (store_) store_->recordGame(game);
    passOnNotice();
}

std::optional<std::string> GameArchive::setting(const std::string& key) const {
    return store_ ? store_->setting(key) : std::nullopt;
}

void GameArchive::setSetting(const std::string& key, const std::string& value) {
    if (store_) store_->setSetting(key, value);
    passOnNotice();
}

std::vector<GameRecord> GameArchive::games() const { return store_ ? store_->games() : std::vector<GameRecord>{}; }

void GameArchive::passOnNotice() {
    if (!store_) return;
    if (std::string notice = store_->takeNotice(); !notice.empty() && onNotice) onNotice(notice);
}

GameRecorder::GameRecorder(Runtime& runtime, GameArchive& archive, const char* mode)
    : Component(runtime), archive_(archive), mode_(mode) {
    clear();
}

void GameRecorder::clear() {
    game_ = GameRecord{};
    game_.mode = mode_;
    game_.speed = archive_.speed;
    game_.difficulty = archive_.difficulty;
    seeded_ = drawn_ = false;
    resolved_ = 0;
}

GameRecorder::~GameRecorder() { leaveGame(); }

void GameRecorder::attach(MatchController& match) {
    match_ = &match;
    match.observer = this;
}

// Runs before the controller's own frame (the recorder is added first), so the seed is in place
// before the countdown can reach the draw.
void GameRecorder::onFrame(float) {
    if (!match_ || seeded_ || match_->gameState() != 1) return;
    leaveGame();  // play again in the middle of a game ends that one
    seeded_ = true;
    game_.seed = archive_.takeSeed(game_.mode);
    if (archive_.reseed) archive_.reseed(gameSeed(game_.seed, 0));
}

void GameRecorder::onDraw(std::span<const CardView> cards) {
    drawn_ = true;
    game_.startedAt = nowMs();
    if (next) next->onDraw(cards);
}

void GameRecorder::onTrumpCaller(int seat) {
    game_.trumpCaller = seat;
    if (next) next->onTrumpCaller(seat);
}

void GameRecorder::onDeal() {
    if (next) next->onDeal();
}

void GameRecorder::onTrump(int hukamType) {
    game_.trump = hukamType;
    if (next) next->onTrump(hukamType);
}

void GameRecorder::onDealEnded() {
    if (next) next->onDealEnded();
}

void GameRecorder::onHandResolved(std::span<const CardView> cards, const CardView& winner) {
    ++resolved_;
    if (cards.size() == 4) {
        HandRecord h;
        for (size_t i = 0; i < 4; ++i) h.cards[i] = {cards[i].userPosition, cards[i].CardType, cards[i].CardValue};
        h.winner = winner.userPosition;
        game_.hands.push_back(h);
    }
    if (next) next->onHandResolved(cards, winner);
}

void GameRecorder::onHandsCredited(int seat, int hands) {
    (seat % 2 == 0 ? game_.ownHands : game_.opponentHands) += hands;
    if (next) next->onHandsCredited(seat, hands);
}

void GameRecorder::onGameEnd(const char* resultText) {
    game_.ownHands = match_->ownSideHands();
    game_.opponentHands = match_->opponentHands();
    game_.heldHands = match_->heldHands();
    game_.result = resultText;
    game_.endedAt = nowMs();
    archive_.record(game_);
    clear();
    if (next) next->onGameEnd(resultText);
}

void GameRecorder::leaveGame() {
    if (drawn_) {
        game_.abandoned = true;
        game_.heldHands = resolved_ - game_.ownHands - game_.opponentHands;
        game_.endedAt = nowMs();
        archive_.record(game_);
    }
    clear();
}

}  // namespace pelvaro
