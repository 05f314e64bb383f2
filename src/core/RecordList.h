// An ordered list that remembers the two things the save file stores about a list besides
// its entries: the capacity of its backing array and its modification counter.
//
// Capacity follows the growth rule of the stored format: an empty list has capacity 0, the
// first append makes it 4, and an append that finds the list full doubles it. A list read
// from a file keeps the capacity and counter that were read until an append needs room.
//
// A file may carry any counter, the largest int included. The counter wraps as the
// format's own writer's does (two's complement: the largest int plus one is the smallest),
// and the capacity never doubles past the largest int.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

template <class T>
class RecordList {
public:
    RecordList() = default;

    // A list as read from a file. [Limit: capacity >= items.size()]
    RecordList(std::vector<T> items, int32_t capacity, int32_t version)
        : items_(std::move(items)), capacity_(capacity), version_(version) {}

    void Add(T item) {
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
        if (items_.size() >= static_cast<size_t>(kMax)) throw std::length_error("list is full");
        const auto needed = static_cast<int32_t>(items_.size()) + 1;
        if (needed > capacity_) {
            capacity_ = capacity_ == 0 ? 4 : (capacity_ > kMax / 2 ? kMax : capacity_ * 2);
            if (capacity_ < needed) capacity_ = needed;  // a hand-built list that claimed less
        }
        items_.push_back(std::move(item));
        version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u);
    }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t capacity() const { return capacity_; }
    int32_t version() const { return version_; }

    T& operator[](int32_t index) { return items_.at(static_cast<size_t>(index)); }
    const T& operator[](int32_t index) const { return items_.at(static_cast<size_t>(index)); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    const std::vector<T>& items() const { return items_; }

private:
    std::vector<T> items_;
    int32_t capacity_ = 0;
    int32_t version_ = 0;
};
