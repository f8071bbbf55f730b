#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <span>

#include "cards/card_view.hpp"

namespace pelvaro {

// A list of at most N card records, filled by push. Its storage is left unfilled until pushed
// to: the choices built on it run millions of times in a simulation, and value-initialising
// every record on every call cost more than the choice itself.
template <std::size_t N>
class CardBuffer {
  public:
    void push(const CardView& card) {
        if (size_ == N) return;  // a seat never holds more than thirteen cards
        std::memcpy(raw_ + size_ * sizeof(CardView), &card, sizeof(CardView));
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CardView& operator[](std::size_t i) const { return data()[i]; }
    std::span<const CardView> span() const { return {data(), size_}; }

  private:
    const CardView* data() const { return std::launder(reinterpret_cast<const CardView*>(raw_)); }
    alignas(CardView) unsigned char raw_[N * sizeof(CardView)];
    std::size_t size_ = 0;
};

}  // namespace pelvaro
