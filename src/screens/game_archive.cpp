/*
 * Hands out deal seeds, keeps the player's settings as text, and records the games played on a
 * screen. GameRecorder watches one match: its frame step takes a seed from GameArchive, the
 * match's events fill in a StoredGame, and the result or an early departure passes that to the
 * archive. The archive writes to the store if it has one, then passes on whatever notice the store
 * has. The recorder also forwards each event to the next observer, if one is set.
 */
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

// Each setting under its key, as text; `read` turns kept text back into the field.
struct SettingKey {
    const char* key;
    std::string (*write)(const GameSettings&);
    bool (*read)(const std::string&, GameSettings&);
};

// Accepts exactly "0" or "1"; other text leaves the flag as it was.
bool readFlag(const std::string& text, bool& flag) {
    if (text != "0" && text != "1") return false;
    flag = text == "1";
    return true;
}

// An on/off setting, kept as "1" or "0".
template <bool GameSettings::*Flag>
SettingKey flagKey(const char* key) {
    // The member pointer is a template argument, so these lambdas capture nothing and can convert
    // to the plain function pointers SettingKey holds.
    return {key, [](const GameSettings& s) { return std::string(s.*Flag ? "1" : "0"); },
            [](const std::string& t, GameSettings& s) { return readFlag(t, s.*Flag); }};
}

const SettingKey kSettingKeys[] = {
    {"speed", [](const GameSettings& s) { return std::string(speedName(s.speed)); },
     [](const std::string& t, GameSettings& s) {
         const std::optional<GameSpeed> named = speedNamed(t);
         if (named) s.speed = *named;
         return named.has_value();
     }},
    flagKey<&GameSettings::skipIntro>("skipIntro"),
    flagKey<&GameSettings::autoPlayForced>("autoPlayForced"),
    flagKey<&GameSettings::tableAids>("tableAids"),
    flagKey<&GameSettings::expertOpponents>("expertOpponents"),
    flagKey<&GameSettings::expertPartner>("expertPartner"),
    flagKey<&GameSettings::sound>("sound"),
    {"volume", [](const GameSettings& s) { return std::to_string(s.volume); },
     [](const std::string& t, GameSettings& s) {
         // Allowing only one to three digits means stoi can neither throw nor overflow: "100" is
         // taken, "-5" is refused here and "101" by the range check below.
         if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos)
             return false;
         const int v = std::stoi(t);
         if (v > 100) return false;
         s.volume = v;
         return true;
     }},
};
}  // namespace

void GameArchive::loadSettings(GameSettings& settings) {
    if (!store_) return;
    for (const SettingKey& k : kSettingKeys)
        if (auto text = store_->setting(k.key)) k.read(*text, settings);
    // The baseline for keepSettings. A key that was absent or unreadable counts as kept at its
    // current value, so it is not written until that value changes.
    kept_ = settings;
}

void GameArchive::keepSettings(const GameSettings& settings) {
    if (!store_) return;
    const GameSettings before = kept_.value_or(GameSettings{});
    bool changed = false;
    for (const SettingKey& k : kSettingKeys) {
        const std::string now = k.write(settings);
        // Before anything was loaded or kept, every key is written. Afterwards only keys whose
        // text differs are: moving the volume from 80 to 70 writes one.
        if (kept_ && now == k.write(before)) continue;
        store_->setSetting(k.key, now);
        changed = true;
    }
    kept_ = settings;
    if (changed) passOnNotice();
}

GameArchive::GameArchive(Store* store, std::optional<uint64_t> firstSeed)
    : store_(store), firstSeed_(firstSeed) {}

uint64_t GameArchive::takeSeed(const std::string& mode) {
    // A replayed game uses up a number too. If the first game is a replay, the next one has n = 1
    // and takes its seed from gameSeed, not firstSeed_ itself.
    const uint64_t n = games_++;
    // A deal asked for on another mode's screen is not dealt here, nor later.
    if (auto replay = std::exchange(replay_, std::nullopt); replay && replay->first == mode)
        return replay->second;
    if (firstSeed_) return n == 0 ? *firstSeed_ : gameSeed(*firstSeed_, n) >> 32;
    // Short enough to read off the screen and type after --seed.
    std::random_device rd;
    return rd();
}

void GameArchive::record(const StoredGame& game) {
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

std::vector<StoredGame> GameArchive::games() const {
    return store_ ? store_->games() : std::vector<StoredGame>{};
}

void GameArchive::passOnNotice() {
    if (!store_) return;
    if (std::string notice = store_->takeNotice(); !notice.empty() && onNotice) onNotice(notice);
}

namespace {
// The difficulty in force, as a game's record keeps it.
std::string difficultyName(const GameSettings& s) {
    if (!s.expertOpponents && !s.expertPartner) return "classic";
    if (s.expertOpponents && s.expertPartner) return "expert";
    return s.expertOpponents ? "expert opponents" : "expert partner";
}
}  // namespace

GameRecorder::GameRecorder(Runtime& runtime, GameArchive& archive, const char* mode)
    : Component(runtime), archive_(archive), mode_(mode) {
    clear();
}

void GameRecorder::clear() {
    game_ = StoredGame{};
    game_.mode = mode_;
    game_.difficulty = difficultyName(rt.settings);
    seeded_ = drawn_ = false;
    resolved_ = 0;
}

// A screen closed in the middle of a game still records it here, so the archive must outlive the
// recorder.
GameRecorder::~GameRecorder() { leaveGame(); }

void GameRecorder::attach(MatchController& match) {
    // Neither pointer owns its target: the match must stay alive while the recorder runs, and must
    // raise no events once the recorder is gone.
    match_ = &match;
    match.observer = this;
}

// Runs before the controller's own frame (the recorder is added first), so the seed is in place
// before the countdown can reach the draw.
void GameRecorder::onFrame(float) {
    if (!match_ || seeded_ || match_->gameState() != 1) return;
    leaveGame();  // play again in the middle of a game ends that one
    // Set after leaveGame(), whose clear() would reset it. While it is set, further frames in
    // state 1 take no second seed.
    seeded_ = true;
    game_.seed = archive_.takeSeed(game_.mode);
    game_.speed = std::string(speedName(rt.settings.speed));
    game_.difficulty = difficultyName(rt.settings);  // as the game starts, not as the screen opened
    match_->seedDeals(game_.seed, 0);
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
    // Counts every resolved hand, even one not stored below for want of four cards, because
    // leaveGame() works out the held hands from this total.
    ++resolved_;
    if (cards.size() == 4) {
        HandRecord h;
        for (size_t i = 0; i < 4; ++i)
            h.cards[i] = {cards[i].userPosition, cards[i].CardType, cards[i].CardValue};
        h.winner = winner.userPosition;
        game_.hands.push_back(h);
    }
    if (next) next->onHandResolved(cards, winner);
}

// Seats 0 and 2 are the player's side, 1 and 3 the opponents. These running totals serve abandoned
// games; onGameEnd() replaces them with the match's own figures.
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
    // Clearing drawn_ after recording keeps a later leaveGame(), such as the destructor's, from
    // recording the finished game again as abandoned.
    clear();
    if (next) next->onGameEnd(resultText);
}

void GameRecorder::leaveGame() {
    if (drawn_) {
        game_.abandoned = true;
        // Hands resolved but credited to neither side: with 7 resolved, 3 own and 2 for the
        // opponents, 2 were held.
        game_.heldHands = resolved_ - game_.ownHands - game_.opponentHands;
        game_.endedAt = nowMs();
        archive_.record(game_);
    }
    clear();
}

}  // namespace pelvaro
