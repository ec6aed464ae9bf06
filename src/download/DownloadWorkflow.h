#pragma once
// The "Download to IOP" workflow: every decision of the download view, for
// the Qt view and the headless runner alike. It holds the view's controls
// (target, image type, the file, address and entry combos and what is
// enabled), checks the input, loads and converts the file and runs the
// download that fits the mode and target, reporting each step in its
// message list and status line. The display implements WorkflowDisplay.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/DeviceContext.h"
#include "download/DirectFlash.h"
#include "download/DownloadPlan.h"
#include "download/RememberedFiles.h"
#include "download/TransferProgress.h"
#include "serial/TransferStatus.h"
#include "serial/XmodemClock.h"

// What shows the workflow: told of every change as it happens.
class WorkflowDisplay {
public:
    virtual ~WorkflowDisplay() = default;
    virtual void MessageAdded(const std::string& line) = 0;
    virtual void MessagesCleared() = 0;
    // The status line's text; `listed` when it also goes to the message list.
    virtual void StatusShown(const std::string& text, bool listed) = 0;
    virtual void ProgressShown(const TransferProgress& progress) = 0;
    // No transfer to show: a new attempt starts or one ended short of done.
    virtual void ProgressCleared() {}
    // Enables, labels, checks, combo contents or the Close button changed.
    virtual void ControlsChanged() = 0;
    // Handles one pending user event, if any.
    virtual void PumpEvents() = 0;
    virtual void ShowWaitCursor(bool busy) = 0;
};

// An editable combo box: its list and the text in its edit field.
struct ComboState {
    std::vector<std::string> entries;
    std::string text;
    bool enabled = true;
};

struct BrowseRequest {
    std::vector<std::string> filters;  // "Binary Files (*.bin)" ...
    size_t selectedFilter = 0;
    std::string startFolder;  // empty for none
};

// The save dialog Read Binary asks for.
struct SaveRequest {
    std::vector<std::string> filters;  // "Binary Files (*.bin)" ...
    std::string defaultSuffix;
};

class DownloadWorkflow : public TransferStatus, public MessageSink {
public:
    static constexpr size_t kHistoryEntries = 8;
    static constexpr std::array<std::string_view, 5> kAddressPresets{"00000", "20000", "40000", "60000", "70000"};
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    DownloadWorkflow(DeviceContext& ctx, WorkflowDisplay& display, RememberedFilesStore& remembered,
                     XmodemClock& xmodemClock);

    // --- handlers of the view ---
    void Open();
    void SelectRam();
    void SelectFlash();
    void SelectImageType(ImageFormat format);
    // The file combo's entry `index` was chosen.
    void ChooseFile(size_t index);
    // The user removed entry `index` from the file history; the typed text stays.
    void ForgetFile(size_t index);
    BrowseRequest Browse() const;
    void Browsed(const std::string& path);
    // The Download button; true when the workflow completed successfully.
    bool Download();
    // The Read Binary button: the save dialog to show, or nothing when the
    // input stops it (with the reason in the message list).
    std::optional<SaveRequest> ReadBinary();
    // The save dialog's file: the FLASH is read from the offset into it.
    // An empty name is refused. True when the file holds the FLASH.
    bool ReadBinaryInto(const std::string& path);
    // The Close/Cancel button; true when the view should close.
    bool CloseOrCancel();
    // The view is closing: the file history is stored.
    void Closing();

    // --- what the user typed ---
    void SetFileText(const std::string& text) { m_file.text = text; }
    void SetAddressText(const std::string& text) { m_address.text = text; }
    void SetEntryText(const std::string& text) { m_entry.text = text; }
    void SetResetAfterDownload(bool reset) { m_resetAfterDownload = reset; }
    // Reading programmed FLASH back to compare; on unless a script turns it off.
    void SetVerifyFlash(bool verify) { m_verifyFlash = verify; }
    void SetFlashTimeLimits(const FlashTimeLimits& limits) { m_flashLimits = limits; }

    // --- what the view shows ---
    std::optional<DownloadTarget> Target() const { return m_target; }
    ImageFormat ImageType() const { return m_imageType; }
    const ComboState& File() const { return m_file; }
    const ComboState& Address() const { return m_address; }
    const ComboState& Entry() const { return m_entry; }
    const std::string& AddressLabel() const { return m_addressLabel; }
    bool ResetAfterDownload() const { return m_resetAfterDownload; }
    bool ResetEnabled() const { return m_resetEnabled; }
    bool ReadBinaryEnabled() const { return !m_busy && m_readBinaryEnabled && m_ctx.m_mode != ModeSerial; }
    // Why Read Binary is unavailable when the mode is the reason; else empty.
    std::string ReadBinaryNote() const;
    bool DownloadEnabled() const { return !m_busy; }
    bool BrowseEnabled() const { return !m_busy; }
    bool Busy() const { return m_busy; }
    std::string CloseText() const { return m_busy ? "&Cancel" : "&Close"; }
    const std::vector<std::string>& Messages() const { return m_messages; }
    const std::string& Status() const { return m_status; }

    void SetSteadyClock(SteadyClock clock) { m_steadyClock = std::move(clock); }

    // --- status services of the transfers ---
    void ShowStatus(const std::string& text, bool addToList) override;
    void AddMessage(const std::string& text) override;
    void PumpMessages() override { m_display.PumpEvents(); }
    bool CancelRequested() const override { return m_cancelRequested.load(); }
    void ShowProgress(uint64_t done, uint64_t total) override;
    void ShowWaitCursor(bool busy) override { m_display.ShowWaitCursor(busy); }
    // The user pressed Cancel (the view's button, Ctrl-C of the runner).
    void RequestCancel() { m_cancelRequested = true; }

private:
    struct Checked {
        DownloadTarget target;
        ImageFormat format;
        uint32_t loadAddress = 0;
        uint32_t flashOffset = 0;
        uint32_t entryPoint = 0;
    };
    std::optional<Checked> CheckInput();
    bool LoadAndRun(const Checked& input);
    bool RunDownload(const PreparedImage& image, const Checked& input);
    bool RunRam(const PreparedImage& image, uint32_t entryPoint);
    bool RunFlash(const PreparedImage& image, uint32_t flashOffset);
    void ApplyImageRule();
    void SwitchTarget(DownloadTarget target);
    // The line that says why the step before failed.
    void AddReason(const std::string& reason);
    void ClearMessages();
    void StartBusy();
    void EndBusy(bool completed);
    static void Remember(ComboState& combo, const std::string& text);

    DeviceContext& m_ctx;
    WorkflowDisplay& m_display;
    RememberedFilesStore& m_remembered;
    XmodemClock& m_xmodemClock;
    SteadyClock m_steadyClock = [] { return std::chrono::steady_clock::now(); };

    std::optional<DownloadTarget> m_target;
    ImageFormat m_imageType = ImageNone;
    ImageFormat m_rememberedRam = ImageNone;
    ImageFormat m_rememberedFlash = ImageNone;
    ComboState m_file;
    ComboState m_address;
    ComboState m_entry;
    std::string m_addressLabel = "Memory Offset (Hex):";
    bool m_resetAfterDownload = true;
    bool m_verifyFlash = true;
    FlashTimeLimits m_flashLimits;
    uint32_t m_readOffset = 0;
    bool m_resetEnabled = false;
    bool m_readBinaryEnabled = true;
    bool m_busy = false;
    std::atomic<bool> m_cancelRequested{false};
    std::vector<std::string> m_messages;
    std::string m_status;
    std::chrono::steady_clock::time_point m_transferStart;
};

// The FLASH size the board has: 256 KB for board type 10, else 512 KB.
uint32_t FlashSizeOf(const DeviceRecord& device);
