#pragma once
// Joins two constant arrays, so that tables of chips that share most rows
// state the shared rows once.

#include <algorithm>
#include <array>
#include <cstddef>

template <typename T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(const std::array<T, N>& a, const std::array<T, M>& b) {
    std::array<T, N + M> out{};
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + N);
    return out;
}
