#pragma once
// Loads and stores of 16- and 32-bit words in either byte order: program
// images come from hosts and targets of both orders, and the board's monitor
// reads each header word of a record in a fixed order.

#include <bit>
#include <cstdint>
#include <cstring>

enum class WordOrder : uint8_t { Little, Big };

inline WordOrder OrderFor(bool bigEndian) { return bigEndian ? WordOrder::Big : WordOrder::Little; }

inline bool IsHostOrder(WordOrder order) {
    return (order == WordOrder::Little) == (std::endian::native == std::endian::little);
}

inline uint16_t LoadWord16(WordOrder order, const uint8_t* p) {
    uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return IsHostOrder(order) ? value : __builtin_bswap16(value);
}

inline uint32_t LoadWord32(WordOrder order, const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return IsHostOrder(order) ? value : __builtin_bswap32(value);
}

inline void StoreWord32(WordOrder order, uint8_t* p, uint32_t value) {
    if (!IsHostOrder(order)) value = __builtin_bswap32(value);
    std::memcpy(p, &value, sizeof value);
}
