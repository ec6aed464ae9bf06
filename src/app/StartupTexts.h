#pragma once
// The texts of the start-up screen and the About box.

#include <string>
#include <vector>

constexpr const char* kMakerName = "Qiv Technology";
constexpr const char* kNoticeLine = "Copyright (C) 1998-2000";

struct SplashText {
    std::string headline;              // large, bold italic
    std::string subline;               // 30 units below the headline
    std::vector<std::string> details;  // smaller, 80 units further down
};

// `noDevices`: the bus scan found no device. `sdkVersion`: "%x.%x%x".
SplashText SplashTexts(bool noDevices, const std::string& sdkVersion);

// The lines of the About box below its picture.
std::vector<std::string> AboutLines(const std::string& sdkVersion);
