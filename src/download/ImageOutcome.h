#pragma once
// The result of an image conversion: the value, or a short reason the tool
// and the download view can show. S-record faults also carry their line.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

struct ImageError {
    std::string reason;
    size_t line = 0;  // 1-based line of an S-record file, 0 when the fault has none

    // "line 12: reason", or the reason alone.
    std::string Describe() const;
};

template <class T>
class ImageOutcome {
public:
    ImageOutcome(T value) : m_state(std::move(value)) {}
    ImageOutcome(ImageError error) : m_state(std::move(error)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(m_state); }
    const T& Value() const { return std::get<0>(m_state); }
    const ImageError& Error() const { return std::get<1>(m_state); }

private:
    std::variant<T, ImageError> m_state;
};

// printf-style text for reasons and reports.
std::string FormatReason(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline ImageError ImageFailure(std::string reason, size_t line = 0) { return ImageError{std::move(reason), line}; }
