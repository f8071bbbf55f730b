#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelvaro {

// One card as played: the seat and the card (suit code 1..4, rank 2..14).
struct PlayedCard {
    int seat = 0, type = 0, value = 0;
    friend bool operator==(const PlayedCard&, const PlayedCard&) = default;
};

// One hand: its four cards in play order and the seat that won it.
struct HandRecord {
    std::array<PlayedCard, 4> cards;
    int winner = 0;
    friend bool operator==(const HandRecord&, const HandRecord&) = default;
};

// A game as it is kept: a finished one, or one left before its end (abandoned).
struct StoredGame {
    int64_t id = 0;         // given by the store
    std::string mode;       // the command-line name: single-sir, double-sir, ace-rule
    uint64_t seed = 0;      // replays the same deal
    int64_t startedAt = 0;  // Unix time, milliseconds
    int64_t endedAt = 0;    // when it ended or was left
    int trumpCaller = -1;   // -1 before the draw
    int trump = 0;          // 0 before the trump was chosen
    std::vector<HandRecord> hands;
    int ownHands = 0, opponentHands = 0, heldHands = 0;
    std::string result;  // the result text; empty when abandoned
    std::string speed, difficulty;
    bool abandoned = false;
    friend bool operator==(const StoredGame&, const StoredGame&) = default;
};

// Hands in six bytes each: leader seat, the four cards in play order (0..51), winner seat.
std::string encodeHands(const std::vector<HandRecord>& hands);
// Empty when the bytes are not a list of hands.
std::optional<std::vector<HandRecord>> decodeHands(const std::string& bytes);

}  // namespace pelvaro
