#pragma once
// Transfer status for tests: records the message list and the status line
// as the download view would show them, and cancels on request once the
// transfer has got so far.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "serial/TransferStatus.h"

class RecordingStatus : public TransferStatus {
public:
    void ShowStatus(const std::string& text, bool addToList) override {
        status = text;
        statusTexts.push_back(text);
        if (addToList) AddMessage(text);
    }
    void AddMessage(const std::string& text) override { messages.push_back(text); }
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    bool CancelRequested() const override { return cancel; }
    void ShowProgress(uint64_t done, uint64_t of) override {
        progress.push_back(done);
        total = of;
        if (cancelAt && done >= *cancelAt) cancel = true;
        if (onProgress) onProgress(done);
    }
    void ShowWaitCursor(bool on) override { waitCursor = on; }

    std::vector<std::string> messages;
    std::vector<std::string> statusTexts;
    std::string status;
    std::vector<uint64_t> progress;
    uint64_t total = 0;
    unsigned pumps = 0;
    bool cancel = false;
    bool waitCursor = false;
    std::optional<uint64_t> cancelAt;  // bytes done from which Cancel is pressed
    std::function<void(uint64_t done)> onProgress;
    std::function<void()> onPump;  // the user acts while events are handled
};
