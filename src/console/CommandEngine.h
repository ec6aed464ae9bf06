#pragma once
// Runs typed lines on a worker thread of its own, so that long or endlessly
// repeated commands never block drawing. The user-interface thread hands a
// completed line over and waits until the worker has taken it; the worker
// splits it into commands, repeats them as asked (600 ms apart, until a key
// clears the repeat or the count is reached) and writes their output and the
// prompt to the console. An interrupt ends the running command early and
// drops the rest of its line.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "access/Sleeper.h"
#include "console/CommandContext.h"
#include "console/CommandPlan.h"

// Whether a driver typing on the user's behalf may type the next key.
enum class KeyReadiness { Ready, Busy, Ended };

class CommandEngine {
public:
    static constexpr unsigned kPacingMs = 600;
    static constexpr unsigned kHandOverPumpMs = 10;

    // `requestClose` runs on the worker when "quit" is entered.
    CommandEngine(DeviceContext& device, ConsoleVariables& variables, ConsoleMemory& memory, EntryEditor& entry,
                  TextSink& out, Sleeper& pacing, std::function<void()> requestClose);
    ~CommandEngine();
    CommandEngine(const CommandEngine&) = delete;
    CommandEngine& operator=(const CommandEngine&) = delete;

    void Start();
    // Ends a repeat, waits for the command in progress and ends the worker.
    void Stop();

    // Hands a completed line over; returns once the worker has taken it
    // (at once when the engine has stopped).
    void SubmitLine(const std::string& line);
    // While SubmitLine waits for a busy worker it runs `pump` every few
    // milliseconds. A window system whose message boxes must be shown on the
    // waiting thread sets one, so a command that asks a question while a
    // line waits cannot deadlock the two threads.
    void SetHandOverPump(std::function<void()> pump);

    bool Busy() const { return m_busy; }
    bool DisplayRunning() const { return m_displayRunning; }
    bool RepeatActive() const { return m_repeatActive; }
    // Clears the repeat; true when one was active.
    bool StopRepeat() { return m_repeatActive.exchange(false); }
    // True once a command that needs the board was refused for want of one.
    bool BoardMissed() const { return m_boardMissed; }
    // Ctrl-C: the running command gives up where it stands, its repeat and
    // the rest of its line are dropped and the prompt follows.
    void Interrupt();

    // For a driver that types on the user's behalf: waits until a key would
    // be taken as the user meant it, that is until the worker waits for a
    // line, or an endless repeat pauses between runs. False once "quit" was
    // entered or the engine stopped.
    bool WaitUntilReadyForKey();
    // The same wait for at most `patience`.
    KeyReadiness WaitForKeyReadiness(std::chrono::milliseconds patience);
    bool CloseRequested() const;
    // The window stayed open after "quit" (its user cancelled the save
    // question): the console takes lines again, after a new prompt.
    void CloseRefused();

private:
    void Worker();
    void RunLine(const std::string& line);
    // False when the rest of the line is not to run.
    bool RunCommand(const CommandPlan& plan, bool firstOfLine, bool lastOfLine);
    void Pace(bool endless);
    // What ends the last command of a line: the line end and the prompt.
    std::string_view EndOfCommandPrompt() const;
    void Write(std::string_view text) { m_out.AppendText(text.data(), text.size()); }
    void OnQuit();
    // Under m_lock.
    bool ReadyForKey() const;

    TextSink& m_out;
    EntryEditor& m_entry;
    Sleeper& m_pacing;
    std::function<void()> m_requestClose;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_interrupted{false};
    CommandContext m_commands;

    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_displayRunning{false};
    std::atomic<bool> m_repeatActive{false};
    std::atomic<bool> m_boardMissed{false};

    // Hand-off and worker state, guarded by m_lock; every change is announced on m_changed.
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_line;
    bool m_lineReady = false;
    bool m_lineTaken = false;
    bool m_waitingForLine = false;
    bool m_pausedEndlessRepeat = false;
    bool m_closeRequested = false;
    std::function<void()> m_handOverPump;
    bool m_stopping = false;
    std::thread m_worker;
};
