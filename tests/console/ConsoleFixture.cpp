/*
 * Implements the console fixture and its pacing. TestPacing records each wait a command run asks
 * for and, while held, blocks it until permits arrive. The fixture starts an app on a simulated
 * bus, opens a console session and observes its grid, so each row that leaves the grid lands in
 * m_rows. Type feeds keys only when the engine is ready and returns the rows written since it
 * began.
 */
#include "ConsoleFixture.h"

namespace {

// Keeps a raw pointer for the fixture's `sim` member before ownership moves into the app.
std::unique_ptr<SimQivApi> MakeSim(const std::vector<ChipType>& chips, SimQivApi*& raw) {
    auto sim = std::make_unique<SimQivApi>(SimBus::ForChips(chips));
    raw = sim.get();
    return sim;
}

}  // namespace

// The wait is recorded and WaitForWaits is woken before blocking, so a test sees a wait even while
// it is still held.
void TestPacing::SleepMs(unsigned milliseconds) {
    std::unique_lock lock(m_lock);
    m_waits.push_back(milliseconds);
    m_changed.notify_all();
    // While held, each wait uses up one permit; Release lets every wait through without any.
    m_changed.wait(lock, [&] { return !m_held || m_permits > 0; });
    if (m_held) --m_permits;
}

void TestPacing::Hold() {
    std::lock_guard lock(m_lock);
    m_held = true;
}

void TestPacing::Release() {
    std::lock_guard lock(m_lock);
    m_held = false;
    m_changed.notify_all();
}

void TestPacing::Permit(size_t waits) {
    std::lock_guard lock(m_lock);
    m_permits += waits;
    m_changed.notify_all();
}

// Returns once `count` waits have begun, whether or not they are still blocked.
void TestPacing::WaitForWaits(size_t count) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_waits.size() >= count; });
}

std::vector<unsigned> TestPacing::Waits() {
    std::lock_guard lock(m_lock);
    return m_waits;
}

ConsoleFixture::ConsoleFixture(std::vector<ChipType> chips)
    : app(MakeSim(chips, sim), prompter, std::make_unique<RecordingSleeper>()) {
    app.Startup("/nonexistent/Tarvik.qiv");
    console = std::make_unique<ConsoleSession>(app.Context(), pacing, [this] { closeRequested = true; });
    console->Grid().SetObserver(this);
    console->RefreshVariables();
}

// Releasing first lets a run blocked in SleepMs finish before the session is destroyed.
ConsoleFixture::~ConsoleFixture() {
    pacing.Release();
    console.reset();
}

std::vector<std::string> ConsoleFixture::Type(const std::string& keys) {
    size_t first = 0;
    {
        std::lock_guard lock(m_rowsLock);
        // Rows already written are counted, so that only the rows that appear while typing are
        // returned.
        first = m_rows.size();
    }
    for (char key : keys) {
        console->Engine().WaitUntilReadyForKey();
        // A newline is sent as '\r', the key the console takes as Enter.
        console->KeyChar(key == '\n' ? '\r' : key);
    }
    console->Engine().WaitUntilReadyForKey();
    std::vector<std::string> rows = Transcript();
    // Drops the earlier rows; the cursor row from Transcript stays last.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first));
    return rows;
}

std::vector<std::string> ConsoleFixture::Transcript() {
    // The grid reports rows under its own lock, so it is read before ours is taken.
    std::string cursorRow = console->Grid().RowTrimmed(console->Grid().Cursor().row);
    std::lock_guard lock(m_rowsLock);
    std::vector<std::string> rows = m_rows;
    rows.push_back(std::move(cursorRow));
    return rows;
}

uint32_t ConsoleFixture::Variable(const std::string& name) {
    uint32_t value = 0;
    EXPECT_TRUE(console->Variables().Lookup(name, value)) << name;
    return value;
}

void ConsoleFixture::SetRam(uint32_t address, std::initializer_list<uint8_t> bytes) {
    // The board lock is held for the whole write, and the bytes go to consecutive addresses.
    auto lock = Board().Lock();
    for (uint8_t byte : bytes) Board().Ram().SetByte(address++, byte);
}

uint8_t ConsoleFixture::Ram(uint32_t address) {
    auto lock = Board().Lock();
    return Board().Ram().Byte(address);
}

// The row is recorded under the lock, but onRow runs after the lock is released, so a callback
// that types into the console cannot wait on m_rowsLock.
void ConsoleFixture::RowLeft(std::string_view text) {
    {
        std::lock_guard lock(m_rowsLock);
        m_rows.emplace_back(text);
    }
    if (onRow) onRow(text);
}

// "a\rb\r" gives {"a", "b", ""}: the text after the last '\r' is always added, even when it is
// empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}
