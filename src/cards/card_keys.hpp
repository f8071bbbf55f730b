#pragma once
#include <cstdint>

namespace pelvaro {

// The picks over card lists compare one integer per card that holds its value and its place,
// so the tie rules come out of a plain minimum or maximum without branching on the cards.

// Ordered by value, then by the later index first: the minimum is the lowest card, of equal
// values the later one.
constexpr int64_t lowCardKey(int32_t value, int index) {
    return int64_t{value} * (int64_t{1} << 32) + int64_t{0xFFFFFFFFu - static_cast<uint32_t>(index)};
}
constexpr int32_t lowCardKeyValue(int64_t key) { return static_cast<int32_t>(key >> 32); }
constexpr int lowCardKeyIndex(int64_t key) {
    return static_cast<int>(0xFFFFFFFFu - static_cast<uint32_t>(key & 0xFFFFFFFF));
}

// `key` when `keep`, else `otherwise`, chosen by masking so that no branch depends on a card.
constexpr int64_t keyOr(bool keep, int64_t key, int64_t otherwise) {
    const int64_t drop = int64_t{keep} - 1;  // all ones when the key is dropped
    return key ^ ((key ^ otherwise) & drop);
}

}  // namespace pelvaro
