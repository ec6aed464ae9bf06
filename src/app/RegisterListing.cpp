/*
 * Runs the text-only register listing. It starts the application with a text prompter on standard
 * error and No as its answer, connects over serial when asked, picks the chip's register views and
 * prints each view's text to standard output. Fail prints a prefixed message and yields exit
 * status 1.
 */
#include "app/RegisterListing.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/Backend.h"
#include "app/CommandState.h"
#include "app/FrameTables.h"
#include "app/TarvikApp.h"
#include "regviews/RegisterExport.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvik: %s\n", message.c_str());
    return 1;
}

// The register commands of the chip's menu that the mode enables, in menu order.
std::vector<const RegisterCommand*> AvailableViews(const RegisterMenu& menu, CommMode mode, ChipType chip) {
    // A temporary command state applies the window's enable rules, counting a view as available
    // when it has a register group.
    CCommandState commands([](int viewNumber) { return FindRegisterGroup(viewNumber) != nullptr; });
    commands.SetForMode(mode);
    std::vector<const RegisterCommand*> views;
    for (const RegisterCommand& command : menu.commands)
        if (commands.IsEnabled(command.commandId, chip)) views.push_back(&command);
    return views;
}

}  // namespace

int RunRegisterListing(const CommandLine& options) {
    TextPrompter prompter(stderr, PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    app.Startup();
    if (!options.serialDevice.empty() && !app.ConnectAtStartup(options)) return Fail("cannot connect over " + options.serialDevice);
    DeviceContext& ctx = app.Context();
    const ChipType chip = ctx.CurrentChip();
    const RegisterMenu* menu = RegisterMenuFor(chip);
    // Checked after the optional serial connect, since connecting changes the mode.
    if (ctx.m_mode == ModeNone || !menu) return Fail("no QIV device to read registers from");

    std::vector<const RegisterCommand*> views = AvailableViews(*menu, ctx.m_mode, chip);
    // An explicit view number replaces the mode-filtered list and is looked up among all of the
    // menu's commands, so that view is printed even where the mode would disable it.
    if (options.registersView != 0) {
        std::vector<const RegisterCommand*> chosen;
        for (const RegisterCommand& command : menu->commands)
            if (command.viewNumber == options.registersView) chosen.push_back(&command);
        if (chosen.empty())
            return Fail("view " + std::to_string(options.registersView) + " is not a register view of this chip");
        views = chosen;
    }

    int status = 0;
    for (const RegisterCommand* command : views) {
        const RegisterGroup* group = FindRegisterGroup(command->viewNumber);
        const auto text = group ? RegisterViewText(*group, ctx, options.registerBits) : std::nullopt;
        if (!text) {
            status = Fail("cannot read the registers of view " + std::to_string(command->viewNumber));
            // The first unreadable view stops the listing; views already printed stay on standard
            // output.
            break;
        }
        std::fputs(text->c_str(), stdout);
    }
    std::fflush(stdout);
    app.Shutdown();
    return status;
}
