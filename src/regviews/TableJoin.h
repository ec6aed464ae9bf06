#pragma once
// Joins two constant tables, so a variant is written as "the other's rows plus these".

#include <array>
#include <cstddef>

template <typename T, size_t N, size_t M>
constexpr std::array<T, N + M> Join(const std::array<T, N>& a, const std::array<T, M>& b) {
    std::array<T, N + M> out{};
    for (size_t i = 0; i < N; ++i) out[i] = a[i];
    for (size_t i = 0; i < M; ++i) out[N + i] = b[i];
    return out;
}
