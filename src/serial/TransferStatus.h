#pragma once
// What a long transfer tells the one who started it, and how it learns that
// the user wants to stop. The download view and the headless runner both
// implement it; XModem, the serial and the PCI download report through it.

#include <cstdint>
#include <string>

class TransferStatus {
public:
    virtual ~TransferStatus() = default;

    // Puts the text into the status line; with `addToList` also adds it to
    // the message list.
    virtual void ShowStatus(const std::string& text, bool addToList) = 0;
    // Adds a line to the end of the message list.
    virtual void AddMessage(const std::string& text) = 0;
    // Handles what the user did meanwhile (one pending event).
    virtual void PumpMessages() = 0;
    // True once the user asked to cancel the running operation.
    virtual bool CancelRequested() const = 0;

    // Bytes of the current transfer handed to the board so far, for a
    // progress display; a transfer starts with done 0.
    virtual void ShowProgress(uint64_t done, uint64_t total) = 0;
    // The wait cursor while a transfer waits on the board.
    virtual void ShowWaitCursor(bool busy) = 0;
};
