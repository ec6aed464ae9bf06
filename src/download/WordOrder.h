#pragma once
// Loads and stores of 16- and 32-bit words in either byte order: program
// images come from hosts and targets of both orders, and the board's monitor
// reads each header word of a record in a fixed order.

#include <cstdint>

enum class WordOrder : uint8_t { Little, Big };

inline WordOrder OrderFor(bool bigEndian) { return bigEndian ? WordOrder::Big : WordOrder::Little; }

inline uint16_t LoadWord16(WordOrder order, const uint8_t* p) {
    if (order == WordOrder::Big) return static_cast<uint16_t>((p[0] << 8) | p[1]);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadWord32(WordOrder order, const uint8_t* p) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int byte = order == WordOrder::Big ? i : 3 - i;
        value = (value << 8) | p[byte];
    }
    return value;
}

inline void StoreWord32(WordOrder order, uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        const int byte = order == WordOrder::Big ? 3 - i : i;
        p[byte] = static_cast<uint8_t>(value >> (8 * i));
    }
}
