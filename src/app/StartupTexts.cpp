/*
 * Assembles the start-up screen's lines, chosen by whether the bus scan found devices, and the
 * About box lines. Both combine the given SDK version text with the fixed maker, notice, build and
 * version constants.
 */
#include "app/StartupTexts.h"

#include "access/Version.h"

SplashText SplashTexts(bool noDevices, const std::string& sdkVersion) {
    SplashText text;
    text.headline = noDevices ? "No QIV Devices Found..." : "PCI Driver Detected...";
    text.subline = noDevices ? "Defaulting to Serial Mode" : "Defaulting to PCI Mode";
    text.details = {kMakerName, kNoticeLine, "QIV PCI SDK Version " + sdkVersion, kBuildDate};
    return text;
}

std::vector<std::string> AboutLines(const std::string& sdkVersion) {
    return {std::string("Tarvik Version ") + kProgramVersion, kBuildDate, "Using QIV SDK Version " + sdkVersion,
            kMakerName, kNoticeLine, std::string("Release ") + ReleaseVersion()};
}
