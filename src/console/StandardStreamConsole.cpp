#include "console/StandardStreamConsole.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "access/Sleeper.h"
#include "console/ConsoleSession.h"
#include "console/InterruptSignal.h"
#include "console/TypedInput.h"

namespace {

class RowPrinter : public GridObserver {
public:
    explicit RowPrinter(std::FILE* out) : m_out(out) {}
    void RowLeft(std::string_view text) override { Print(text); }
    // The row and its line end under one lock of the stream.
    void Print(std::string_view text) {
        ::flockfile(m_out);
        ::fwrite_unlocked(text.data(), 1, text.size(), m_out);
        ::putc_unlocked('\n', m_out);
        ::funlockfile(m_out);
    }

private:
    std::FILE* m_out;
};

// Rows are buffered, not written one by one; whatever is shown reaches the
// reader before the console waits, for its pacing or for a key.
constexpr size_t kOutputBufferBytes = 64 * 1024;

class FlushingPacer : public Sleeper {
public:
    explicit FlushingPacer(std::FILE* out) : m_out(out) {}
    void SleepMs(unsigned milliseconds) override {
        std::fflush(m_out);
        m_sleeper.SleepMs(milliseconds);
    }

private:
    std::FILE* m_out;
    RealSleeper m_sleeper;
};

constexpr auto kWatchSlice = std::chrono::milliseconds(20);

// What the input loop waits for next.
struct Arrivals {
    bool key = false;
    bool interrupt = false;
};

// Waits up to `timeoutMs` (-1: without end) for Ctrl-C and, when asked, for input.
// Whatever is shown reaches the reader first.
Arrivals WaitForArrivals(const TypedInput& input, bool watchInput, const InterruptSignal& interrupts, int timeoutMs) {
    std::fflush(stdout);
    if (watchInput && input.Waiting()) timeoutMs = 0;
    pollfd fds[] = {{interrupts.Descriptor(), POLLIN, 0}, {watchInput ? input.Descriptor() : -1, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) < 0) return {};
    return {watchInput && (fds[1].revents != 0 || input.Waiting()), fds[0].revents != 0};
}

// Types standard input into the console, a key at a time and each only once
// the console would take it, so that output and echo keep the order they
// have when a user types. A line end is Enter.
//
// Input that arrives while a command repeats, when nothing else was waiting
// as its Enter went in, is the key that stops the repeat, and its line is used
// up. A script piped in was waiting: its lines are typed in turn as before.
// Ctrl-C while a command runs stops it; another Ctrl-C, or one at the prompt,
// ends the program as usual.
void TypeStandardInput(ConsoleSession& console, InterruptSignal& interrupts) {
    CommandEngine& engine = console.Engine();
    TypedInput input(STDIN_FILENO);
    bool inputOpen = true;
    bool afterReturn = false;
    bool typedAhead = true;
    bool interruptSent = false;
    for (;;) {
        const bool watchStopKeys = inputOpen && !typedAhead && engine.RepeatActive();
        const KeyReadiness readiness = engine.WaitForKeyReadiness(watchStopKeys ? std::chrono::milliseconds(0) : kWatchSlice);
        if (readiness == KeyReadiness::Ended) return;
        // Let the last command finish; a repeat without end stops here.
        if (readiness == KeyReadiness::Ready && !inputOpen) return;
        const bool takesKey = readiness == KeyReadiness::Ready && !watchStopKeys;
        const int timeoutMs = takesKey ? -1 : watchStopKeys ? static_cast<int>(kWatchSlice.count()) : 0;
        const Arrivals arrived = WaitForArrivals(input, takesKey || watchStopKeys, interrupts, timeoutMs);

        if (arrived.interrupt && interrupts.Take()) {
            if (!engine.Busy() || interruptSent) interrupts.EndProgram();
            engine.Interrupt();
            interruptSent = true;
        }
        if (!arrived.key) continue;
        if (!takesKey) {
            // End of input lets the running command finish, as a script's end does.
            if (input.Ended())
                inputOpen = false;
            else if (console.KeyStopsRepeat())
                afterReturn = input.DropLine() == '\r';
            continue;
        }
        const int c = input.Next();
        if (c == TypedInput::kEnd) {
            inputOpen = false;
            continue;
        }
        const bool lineFeedOfReturn = c == '\n' && afterReturn;
        afterReturn = c == '\r';
        if (lineFeedOfReturn) continue;
        const bool enter = c == '\n' || c == '\r';
        console.KeyChar(enter ? '\r' : static_cast<char>(c));
        if (enter) {
            typedAhead = input.Waiting();
            interruptSent = false;
        }
    }
}

}  // namespace

bool ServeConsoleOnStandardStreams(DeviceContext& ctx, InterruptSignal& interrupts) {
    std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferBytes);
    FlushingPacer pacing(stdout);
    RowPrinter printer(stdout);
    ConsoleSession console(ctx, pacing, {});
    console.Grid().SetObserver(&printer);
    console.RefreshVariables();
    TypeStandardInput(console, interrupts);
    console.Close();
    console.Grid().SetObserver(nullptr);

    const std::string lastRow = console.Grid().RowTrimmed(console.Grid().Cursor().row);
    if (!lastRow.empty()) printer.Print(lastRow);
    std::fflush(stdout);
    return !console.Engine().BoardMissed();
}
