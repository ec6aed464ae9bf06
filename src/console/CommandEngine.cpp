/*
 * Moves typed lines from the user-interface thread to a worker and runs them there. SubmitLine
 * stores the line and waits on m_changed until Worker raises m_lineTaken; Worker then runs the
 * line through RunLine and RunCommand without holding the lock. Start must come before SubmitLine,
 * whose wait ends only once the worker takes the line or Stop runs.
 */
#include "console/CommandEngine.h"

#include <chrono>

#include "console/AccessErrors.h"
#include "console/CommandTable.h"
#include "console/Prompt.h"

CommandEngine::CommandEngine(DeviceContext& device, ConsoleVariables& variables, ConsoleMemory& memory,
                             EntryEditor& entry, TextSink& out, Sleeper& pacing, std::function<void()> requestClose)
    : m_out(out),
      m_entry(entry),
      m_pacing(pacing),
      m_requestClose(std::move(requestClose)),
      m_commands{device, variables, memory, entry, out, m_closing, m_interrupted, [this] { OnQuit(); }} {}

CommandEngine::~CommandEngine() { Stop(); }

void CommandEngine::Start() {
    if (!m_worker.joinable()) m_worker = std::thread([this] { Worker(); });
}

void CommandEngine::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_closing = true;
    // Ends the line and any repeat after the current run, so join waits only for that command.
    m_repeatActive = false;
    m_changed.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void CommandEngine::SubmitLine(const std::string& line) {
    std::unique_lock lock(m_lock);
    if (m_stopping) return;
    m_line = line;
    m_lineReady = true;
    m_changed.notify_all();
    const auto taken = [&] { return m_lineTaken || m_stopping; };
    // Waits in 10 ms slices and runs the pump between them with the lock released, so a worker
    // command that needs this thread can finish.
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(kHandOverPumpMs), taken)) {
        if (!m_handOverPump) continue;
        lock.unlock();
        m_handOverPump();
        lock.lock();
    }
    m_lineTaken = false;
}

void CommandEngine::SetHandOverPump(std::function<void()> pump) {
    std::lock_guard lock(m_lock);
    m_handOverPump = std::move(pump);
}

void CommandEngine::Interrupt() {
    m_interrupted = true;
    m_repeatActive = false;
}

// Ready when the worker waits with no line pending, or when an endless repeat sleeps between runs;
// stop and quit also end the waits.
bool CommandEngine::ReadyForKey() const {
    return m_stopping || m_closeRequested || (m_waitingForLine && !m_lineReady) ||
           (m_pausedEndlessRepeat && m_repeatActive);
}

bool CommandEngine::WaitUntilReadyForKey() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return ReadyForKey(); });
    return !m_stopping && !m_closeRequested;
}

KeyReadiness CommandEngine::WaitForKeyReadiness(std::chrono::milliseconds patience) {
    std::unique_lock lock(m_lock);
    if (!m_changed.wait_for(lock, patience, [&] { return ReadyForKey(); })) return KeyReadiness::Busy;
    return m_stopping || m_closeRequested ? KeyReadiness::Ended : KeyReadiness::Ready;
}

bool CommandEngine::CloseRequested() const {
    std::lock_guard lock(m_lock);
    return m_closeRequested;
}

void CommandEngine::CloseRefused() {
    {
        std::lock_guard lock(m_lock);
        // Only undoes a pending quit; the worker is already waiting for a line again, so only a
        // prompt is missing.
        if (!m_closeRequested || m_stopping) return;
        m_closeRequested = false;
    }
    m_changed.notify_all();
    Write(kPrompt);
}

void CommandEngine::OnQuit() {
    if (m_requestClose) m_requestClose();
    {
        std::lock_guard lock(m_lock);
        m_closeRequested = true;
    }
    m_changed.notify_all();
}

void CommandEngine::Worker() {
    for (;;) {
        std::string line;
        {
            std::unique_lock lock(m_lock);
            m_waitingForLine = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_lineReady || m_stopping; });
            if (m_stopping) return;
            line = m_line;
            m_interrupted = false;  // an interrupt that came too late for the previous line
            m_lineReady = false;
            m_lineTaken = true;
            m_waitingForLine = false;
        }
        m_changed.notify_all();
        RunLine(line);
    }
}

void CommandEngine::RunLine(const std::string& line) {
    const auto plans = PlanLine(line);
    if (plans.empty()) {
        Write("???");
        Write(kPrompt);
        return;
    }
    for (size_t i = 0; i < plans.size() && !m_closing; ++i)
        if (!RunCommand(plans[i], i == 0, i + 1 == plans.size())) return;
}

bool CommandEngine::RunCommand(const CommandPlan& plan, bool firstOfLine, bool lastOfLine) {
    const CommandSpec* spec = FindCommand(plan.tokens[0]);
    // An unknown word writes a prompt but returns true, so the rest of the line still runs.
    if (!spec) {
        Write("???");
        Write(kPrompt);
        return true;
    }
    if (spec->kind == CommandKind::Repeat) {
        // With nothing before it to repeat, the prompt would otherwise be missing.
        if (plan.hasRepeatArguments || firstOfLine) Write(kPrompt);
        return true;
    }
    if (spec->kind == CommandKind::Quit) {
        spec->handler(m_commands, plan.tokens, spec->width);
        // Quit drops the rest of the line and leaves the prompt to CloseRefused.
        return false;
    }
    if (spec->needsBoard && !m_commands.BoardConnected()) {
        m_boardMissed = true;
        Write(kNoBoard);
        Write(lastOfLine ? EndOfCommandPrompt() : std::string_view("\r\n"));
        return true;
    }

    m_repeatActive = plan.repeat;
    m_busy = true;
    const bool counted = plan.count != kNoCount;
    bool promptWritten = false;
    for (int run = 0;; ++run) {
        m_displayRunning = spec->kind == CommandKind::Display;
        spec->handler(m_commands, plan.tokens, spec->width);
        m_displayRunning = false;

        // With a count, "db 0 r 3" does runs 0, 1 and 2 and stops after run 2; without one, the
        // run during which a key cleared m_repeatActive is the last.
        const bool lastRun = m_interrupted || (counted ? run + 1 >= plan.count : !m_repeatActive);
        // An uncounted enter command that leaves entry active writes nothing, so entry keeps its
        // line.
        const bool entryContinues = spec->kind == CommandKind::Enter && !counted && m_entry.Active();
        if (!entryContinues) {
            // Only the last run of the line's last command, or an interrupted run, gets the
            // prompt; other runs just end their row, so "db 0; dw 0" prompts once.
            promptWritten = lastRun && (lastOfLine || m_interrupted);
            Write(promptWritten ? EndOfCommandPrompt() : "\r\n");
        }
        if (m_interrupted) break;
        Pace(plan.repeat && !counted);
        if (!m_repeatActive || m_closing || m_interrupted || (counted && run + 1 >= plan.count)) break;
    }
    // Interrupted while pausing between runs: the last run ended its row only.
    if (m_interrupted && !promptWritten) Write(EndOfCommandPrompt());
    m_repeatActive = false;
    m_busy = false;
    return !m_interrupted;
}

std::string_view CommandEngine::EndOfCommandPrompt() const {
    return m_commands.SerialMode() ? std::string_view("\r\n&") : std::string_view("\r&");
}

void CommandEngine::Pace(bool endless) {
    if (endless) {
        {
            std::lock_guard lock(m_lock);
            // Announced so key waiters wake while the endless repeat sleeps; cleared without a
            // notify, since readiness can only fall here.
            m_pausedEndlessRepeat = true;
        }
        m_changed.notify_all();
    }
    m_pacing.SleepMs(kPacingMs);
    if (endless) {
        std::lock_guard lock(m_lock);
        m_pausedEndlessRepeat = false;
    }
}
