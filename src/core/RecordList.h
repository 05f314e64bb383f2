// An ordered list that remembers the two things the save file stores about a list besides
// its entries: the capacity of its backing array and its modification counter.
//
// Capacity follows the growth rule of the stored format: an empty list has capacity 0, the
// first append makes it 4, and an append that finds the list full doubles it. A list read
// from a file keeps the capacity and counter that were read until an append needs room.
#pragma once

#include <cstdint>
#include <vector>

template <class T>
class RecordList {
public:
    RecordList() = default;

    // A list as read from a file. [Limit: capacity >= items.size()]
    RecordList(std::vector<T> items, int32_t capacity, int32_t version)
        : items_(std::move(items)), capacity_(capacity), version_(version) {}

    void Add(T item) {
        if (static_cast<int32_t>(items_.size()) == capacity_)
            capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
        items_.push_back(std::move(item));
        ++version_;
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
