#include "console/HeadlessConsole.h"

#include <cstdio>

#include "console/ConsoleSession.h"

namespace {

class RowPrinter : public GridObserver {
public:
    explicit RowPrinter(std::FILE* out) : m_out(out) {}
    void RowLeft(std::string_view text) override { Print(text); }
    void Print(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), m_out);
        std::fputc('\n', m_out);
        std::fflush(m_out);
    }

private:
    std::FILE* m_out;
};

// Types standard input into the console, a key at a time and each only once
// the console would take it, so that output and echo keep the order they
// have when a user types. A line end is Enter.
void TypeStandardInput(ConsoleSession& console) {
    bool afterReturn = false;
    for (int c = 0; console.Engine().WaitUntilReadyForKey() && (c = std::getchar()) != EOF;) {
        const bool lineFeedOfReturn = c == '\n' && afterReturn;
        afterReturn = c == '\r';
        if (!lineFeedOfReturn) console.KeyChar(c == '\n' ? '\r' : static_cast<char>(c));
    }
    // Let the last command finish; a repeat without end stops here.
    console.Engine().WaitUntilReadyForKey();
}

}  // namespace

void ServeConsoleOnStandardStreams(DeviceContext& ctx) {
    RealSleeper pacing;
    RowPrinter printer(stdout);
    ConsoleSession console(ctx, pacing, {});
    console.Grid().SetObserver(&printer);
    console.RefreshVariables();
    TypeStandardInput(console);
    console.Close();
    console.Grid().SetObserver(nullptr);

    const std::string lastRow = console.Grid().RowTrimmed(console.Grid().Cursor().row);
    if (!lastRow.empty()) printer.Print(lastRow);
}
