#include "app/HeadlessConsole.h"

#include <cstdio>

#include "app/Backend.h"
#include "app/TarvikApp.h"
#include "console/HeadlessConsole.h"

int RunHeadlessConsole(const CommandLine& options) {
    TextPrompter prompter(stderr, options.answerYes ? PromptAnswer::Yes : PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    app.Startup();
    // The console has no connect command: --serial connects here or not at all.
    if (!options.serialDevice.empty()) app.ConnectAtStartup(options);
    ServeConsoleOnStandardStreams(app.Context());
    app.Shutdown();
    return 0;
}
