#include "app/HeadlessConsole.h"

#include <cstdio>

#include "app/Backend.h"
#include "app/TarvikApp.h"
#include "console/StandardStreamConsole.h"
#include "console/InterruptSignal.h"

int RunHeadlessConsole(const CommandLine& options) {
    // Before any thread starts, so that Ctrl-C reaches the console's input loop only.
    InterruptSignal interrupts;
    TextPrompter prompter(stderr, options.answerYes ? PromptAnswer::Yes : PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    app.Startup();
    // The console has no connect command: --serial connects here or not at all.
    if (!options.serialDevice.empty()) app.ConnectAtStartup(options);
    ServeConsoleOnStandardStreams(app.Context(), interrupts);
    app.Shutdown();
    return 0;
}
