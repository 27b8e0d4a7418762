// fuzz/input.h — a harness's input read as a stream of small choices.
//
// Reading past the end gives zeros, so every input, however short, is a whole
// session: the harnesses never reject an input for its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wex::fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    size_t left() const { return empty() ? 0 : size_ - pos_; }

    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    uint16_t u16() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | static_cast<uint32_t>(u16()) << 16;
    }
    double f64() {
        const uint64_t low = u32();
        const uint64_t bits = low | static_cast<uint64_t>(u32()) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace wex::fuzz
