/*
 * Runs a long FLASH transfer as consecutive pieces of at most kFlashPieceBytes each, handling
 * events, cancel, the status line and progress before each piece is passed to the caller's
 * function.
 */
#include "download/FlashPieces.h"

#include <algorithm>

#include "download/MessageText.h"

namespace {

constexpr uint32_t kKilobyte = 1024;

}  // namespace

bool UserCancelled(TransferStatus& status) {
    status.PumpMessages();
    if (!status.CancelRequested()) return false;
    status.AddMessage("*** User Cancelled ***");
    return true;
}

bool TransferInPieces(TransferStatus& status, uint32_t total, const char* statusFormat,
                      const std::function<bool(uint32_t done, uint32_t bytes)>& piece) {
    for (uint32_t done = 0; done < total;) {
        if (UserCancelled(status)) return false;
        // Kilobyte counts are truncated, so done 6144 and total 10000 show "6k of 9K".
        status.ShowStatus(MessageText(statusFormat, static_cast<int>(done / kKilobyte), static_cast<int>(total / kKilobyte)),
                          false);
        status.ShowProgress(done, total);
        // The last piece is short: a total of 10000 gives pieces of 4096, 4096 and 1808 bytes. A
        // total of zero runs no piece and returns true.
        const uint32_t bytes = std::min(kFlashPieceBytes, total - done);
        if (!piece(done, bytes)) return false;
        done += bytes;
    }
    status.ShowProgress(total, total);
    return true;
}
