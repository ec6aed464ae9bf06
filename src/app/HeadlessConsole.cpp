#include "app/HeadlessConsole.h"

#include <cstdio>

#include "access/StatusNotes.h"
#include "app/Backend.h"
#include "app/TarvikApp.h"
#include "console/StandardStreamConsole.h"
#include "console/InterruptSignal.h"

namespace {

// What a window would note in its status bar goes to standard error.
class StandardErrorNotes final : public FrameEvents, public StatusNotes {
public:
    void ShowStatusMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
};

}  // namespace

int RunHeadlessConsole(const CommandLine& options) {
    // Before any thread starts, so that Ctrl-C reaches the console's input loop only.
    InterruptSignal interrupts;
    TextPrompter prompter(stderr, options.answerYes ? PromptAnswer::Yes : PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    app.Startup();
    // The console has no connect command: --serial connects here or not at all.
    if (!options.serialDevice.empty()) app.ConnectAtStartup(options);
    StandardErrorNotes notes;
    app.Context().SetFrame(&notes);
    const bool everyCommandHadABoard = ServeConsoleOnStandardStreams(app.Context(), interrupts);
    app.Context().SetFrame(nullptr);
    app.Shutdown();
    return everyCommandHadABoard ? 0 : 1;
}
