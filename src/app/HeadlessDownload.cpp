#include "app/HeadlessDownload.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "app/Backend.h"
#include "app/TarvikApp.h"
#include "download/DownloadWorkflow.h"

namespace {

volatile sig_atomic_t g_interrupted = 0;

// Closing the link purges what is still on its way to the board; a
// cancelled transfer waits this long first, so that the board takes its CAN
// and leaves the transfer rather than waiting for blocks that never come.
constexpr unsigned kCancelSettleMs = 200;

// A run the user cancelled ends as shells report one ended by Ctrl-C.
constexpr int kCancelledStatus = 128 + SIGINT;

void OnInterrupt(int) { g_interrupted = 1; }

class TerminalDisplay : public WorkflowDisplay {
public:
    explicit TerminalDisplay(DownloadWorkflow*& workflow)
        : m_workflow(workflow), m_statusOnTerminal(::isatty(STDERR_FILENO) == 1) {}

    // Lines before the download starts (the opening notes) are not printed.
    void StartPrinting() { m_printing = true; }

    void MessageAdded(const std::string& line) override {
        if (!m_printing) return;
        ClearStatusLine();
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    }
    void MessagesCleared() override {}
    void StatusShown(const std::string& text, bool listed) override {
        if (listed || text.empty() || !m_printing) return;
        ShowOnStatusLine(text);
    }
    void ProgressShown(const TransferProgress& progress) override {
        if (m_statusOnTerminal) ShowOnStatusLine(progress.Text());
    }
    void ControlsChanged() override {}
    void PumpEvents() override {
        if (g_interrupted && m_workflow) m_workflow->RequestCancel();
    }
    void ShowWaitCursor(bool) override {}

private:
    void ShowOnStatusLine(const std::string& text) {
        if (m_statusOnTerminal) {
            std::fprintf(stderr, "\r\033[K%s", text.c_str());
            m_statusLineShown = true;
        } else {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
        std::fflush(stderr);
    }
    void ClearStatusLine() {
        if (!m_statusLineShown) return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_statusLineShown = false;
    }

    DownloadWorkflow*& m_workflow;
    const bool m_statusOnTerminal;
    bool m_printing = false;
    bool m_statusLineShown = false;
};

// Puts the options into the view's controls; false when one of them has
// no field to go into for this target and image type.
bool FillControls(DownloadWorkflow& workflow, const DownloadRequestOptions& request) {
    if (request.toFlash) workflow.SelectFlash();
    workflow.SetResetAfterDownload(request.resetIop);
    workflow.SetVerifyFlash(request.verify);
    workflow.SelectImageType(request.type);
    workflow.SetFileText(request.file);
    const char* target = request.toFlash ? "FLASH" : "RAM";
    if (request.address) {
        if (!workflow.Address().enabled) {
            std::fprintf(stderr, "tarvik: --address does not apply to this image type for %s\n", target);
            return false;
        }
        workflow.SetAddressText(*request.address);
    }
    if (request.entry) {
        if (!workflow.Entry().enabled) {
            std::fprintf(stderr, "tarvik: --entry does not apply to this image type for %s\n", target);
            return false;
        }
        workflow.SetEntryText(*request.entry);
    }
    return true;
}

}  // namespace

int RunHeadlessDownload(const CommandLine& options) {
    TextPrompter prompter(stderr, options.answerYes ? PromptAnswer::Yes : PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    app.Startup();
    if (!options.serialDevice.empty() && app.ConnectAtStartup(options) != 1) {
        app.Shutdown();
        return 1;
    }

    DownloadWorkflow* running = nullptr;
    TerminalDisplay display(running);
    MemoryRememberedFiles history;  // scripts leave the view's history alone
    RealXmodemClock clock;
    DownloadWorkflow workflow(app.Context(), display, history, clock);
    running = &workflow;
    workflow.Open();
    if (options.download && !FillControls(workflow, *options.download)) {
        app.Shutdown();
        return 2;
    }

    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;  // the next Ctrl-C ends the program
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(SIGINT, &action, &previous);
    display.StartPrinting();
    bool completed = false;
    if (options.download) {
        completed = workflow.Download();
    } else {
        workflow.SelectFlash();
        workflow.SetAddressText(options.readFlash->offset);
        completed = workflow.ReadBinary() && workflow.ReadBinaryInto(options.readFlash->file);
    }
    sigaction(SIGINT, &previous, nullptr);
    if (g_interrupted && app.Context().m_mode == ModeSerial) RealSleeper().SleepMs(kCancelSettleMs);

    app.Shutdown();
    if (completed) return 0;
    return g_interrupted ? kCancelledStatus : 1;
}
