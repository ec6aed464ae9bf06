#pragma once
// printf-style message lines of the download and FLASH paths.

#include <cstdio>
#include <string>

template <typename... Args>
std::string MessageText(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}
