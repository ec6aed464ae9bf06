#include "console/HeadlessConsole.h"

#include <cstdio>

#include "access/Sleeper.h"
#include "console/ConsoleSession.h"

namespace {

class RowPrinter : public GridObserver {
public:
    explicit RowPrinter(std::FILE* out) : m_out(out) {}
    void RowLeft(std::string_view text) override { Print(text); }
    void Print(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), m_out);
        std::fputc('\n', m_out);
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

int NextKey() {
    std::fflush(stdout);
    return std::getchar();
}

// Types standard input into the console, a key at a time and each only once
// the console would take it, so that output and echo keep the order they
// have when a user types. A line end is Enter.
void TypeStandardInput(ConsoleSession& console) {
    bool afterReturn = false;
    for (int c = 0; console.Engine().WaitUntilReadyForKey() && (c = NextKey()) != EOF;) {
        const bool lineFeedOfReturn = c == '\n' && afterReturn;
        afterReturn = c == '\r';
        if (!lineFeedOfReturn) console.KeyChar(c == '\n' ? '\r' : static_cast<char>(c));
    }
    // Let the last command finish; a repeat without end stops here.
    console.Engine().WaitUntilReadyForKey();
}

}  // namespace

void ServeConsoleOnStandardStreams(DeviceContext& ctx) {
    std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferBytes);
    FlushingPacer pacing(stdout);
    RowPrinter printer(stdout);
    ConsoleSession console(ctx, pacing, {});
    console.Grid().SetObserver(&printer);
    console.RefreshVariables();
    TypeStandardInput(console);
    console.Close();
    console.Grid().SetObserver(nullptr);

    const std::string lastRow = console.Grid().RowTrimmed(console.Grid().Cursor().row);
    if (!lastRow.empty()) printer.Print(lastRow);
    std::fflush(stdout);
}
