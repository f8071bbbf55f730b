#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace pelvaro {

// (suit, value) or (seat, value), as the lead plans and the winner record keep them.
struct SeatValue {
    int32_t first = 0, second = 0;
    friend bool operator==(const SeatValue&, const SeatValue&) = default;
};

// A short list of pairs kept inline. A lead plan holds at most eight (four aces, each with its
// king) and the winner record at most three; inline storage keeps every holder of one
// trivially copyable, so a match state copies as plain memory.
class PairList {
  public:
    static constexpr std::size_t kCapacity = 8;

    PairList() = default;
    PairList(std::initializer_list<SeatValue> pairs) {
        for (const SeatValue& p : pairs) push_back(p);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const SeatValue& operator[](std::size_t i) const { return items_[i]; }
    SeatValue& operator[](std::size_t i) { return items_[i]; }
    const SeatValue& front() const { return items_[0]; }
    const SeatValue* begin() const { return items_; }
    const SeatValue* end() const { return items_ + size_; }

    void push_back(SeatValue p) {
        assert(size_ < kCapacity);
        items_[size_++] = p;
    }
    void emplace_back(int32_t first, int32_t second) { push_back({first, second}); }
    void clear() { size_ = 0; }
    // Removes the pair at `i`, keeping the order of the rest.
    void eraseAt(std::size_t i) {
        for (std::size_t k = i + 1; k < size_; ++k) items_[k - 1] = items_[k];
        --size_;
    }

    friend bool operator==(const PairList& a, const PairList& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i)
            if (!(a.items_[i] == b.items_[i])) return false;
        return true;
    }

  private:
    SeatValue items_[kCapacity];
    uint8_t size_ = 0;
};

}  // namespace pelvaro
