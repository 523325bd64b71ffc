// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace quelta::store {

// Bytes built up in place, in room that grows by doubling and is kept when the buffer is
// cleared, so that a buffer kept from one document to the next touches no fresh memory.
class LineBuffer {
public:
    // Room for `n` more bytes; write them at the pointer returned, then call commit.
    char* reserve(size_t n) {
        if (capacity_ - size_ < n) {
            const size_t capacity = std::max({capacity_ * 2, size_ + n, size_t{256}});
            auto data = std::make_unique_for_overwrite<char[]>(capacity);
            if (size_ > 0)
                std::memcpy(data.get(), data_.get(), size_);
            data_ = std::move(data);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    // Ends the bytes at `end`, a pointer into the room reserve gave.
    void commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
    void push(char c) { *reserve(1) = c, ++size_; }
    void append(std::string_view s) {
        std::memcpy(reserve(s.size()), s.data(), s.size());
        size_ += s.size();
    }
    std::string_view view() const { return {data_.get(), size_}; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // Gives the room back when it is above `limit`, so that one huge document is not kept.
    void trim(size_t limit) {
        if (capacity_ > limit) {
            data_.reset();
            size_ = capacity_ = 0;
        }
    }

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace quelta::store
