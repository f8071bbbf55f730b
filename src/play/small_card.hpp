#pragma once
#include <cstdint>
#include <limits>

#include "cards/card_keys.hpp"

namespace pelvaro {

// findSmallCard's pick, the lowest card preferring non-trumps, as two running minimums fed one
// card at a time: the lowest non-trump and the lowest card, each of equal values the later
// card. Fed one card at a time, it serves the query and a following seat's pick among its
// led cards alike.
class SmallCardKeys {
  public:
    static constexpr int32_t kStart = 15;

    void add(int32_t value, bool trump, int index) {
        const int64_t key = lowCardKey(value, index);
        any_ = key < any_ ? key : any_;
        const int64_t plainKey = keyOr(!trump, key, kNone);
        plain_ = plainKey < plain_ ? plainKey : plain_;
    }

    // The lowest non-trump when it comes below the start value, else the lowest card when it
    // reaches the start value, else -1.
    int index() const {
        if (plain_ != kNone && lowCardKeyValue(plain_) < kStart) return lowCardKeyIndex(plain_);
        if (any_ != kNone && lowCardKeyValue(any_) <= kStart) return lowCardKeyIndex(any_);
        return -1;
    }

  private:
    static constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    int64_t plain_ = kNone, any_ = kNone;
};

}  // namespace pelvaro
