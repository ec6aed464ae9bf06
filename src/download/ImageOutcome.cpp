/*
 * Builds the shown text of an image failure and printf-style reasons.
 */
#include "download/ImageOutcome.h"

#include <cstdarg>
#include <cstdio>

std::string ImageError::Describe() const {
    if (line == 0) return reason;
    return "line " + std::to_string(line) + ": " + reason;
}

std::string FormatReason(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The size is measured on a copy of the arguments, since one vsnprintf may use a va_list up; a
    // negative length yields an empty string.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}
