// tarvik-image: the download subsystem's image conversions on the command
// line. Exit status 0 done, 1 a conversion or file fault, 2 a usage error.
#include <cstdio>
#include <variant>

#include "ImageCommandLine.h"
#include "ImageCommands.h"

int main(int argc, char** argv) {
    constexpr int kUsageError = 2;
    auto parsed = ParseImageCommandLine(argc, argv);
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "tarvik-image: %s\n%s", usage->message.c_str(), ImageUsage(std::nullopt).c_str());
        return kUsageError;
    }
    if (auto* help = std::get_if<HelpRequest>(&parsed)) {
        std::fputs(ImageUsage(help->command).c_str(), stdout);
        return 0;
    }
    return RunImageCommand(std::get<ImageOptions>(parsed));
}
