#pragma once
// Short notes that an action succeeded, for the main window's status bar
// (a box would stand in the user's way). A window that shows them
// implements StatusNotes beside FrameEvents; without one a note goes
// nowhere, and the headless console puts its own frame in to print them.

#include <string>

#include "access/DeviceContext.h"

class StatusNotes {
public:
    virtual ~StatusNotes() = default;
    // May be called from any thread.
    virtual void ShowStatusMessage(const std::string& text) = 0;
};

// Hands `text` to the current frame when it shows notes.
inline void NoteStatus(const DeviceContext& ctx, const std::string& text) {
    if (auto* notes = dynamic_cast<StatusNotes*>(&ctx.Frame())) notes->ShowStatusMessage(text);
}
