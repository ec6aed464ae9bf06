/*
 * Sleeps in slices of at most kCancelSliceMs, asking UserCancelled before each slice and once
 * after the last.
 */
#include "download/CancellableWait.h"

#include <algorithm>

#include "download/FlashPieces.h"

bool CancelledDuring(TransferStatus& status, Sleeper& sleeper, unsigned milliseconds) {
    for (unsigned slept = 0; slept < milliseconds;) {
        if (UserCancelled(status)) return true;
        // A 120 ms pause sleeps 50, 50, then 20.
        const unsigned slice = std::min(kCancelSliceMs, milliseconds - slept);
        sleeper.SleepMs(slice);
        slept += slice;
    }
    return UserCancelled(status);
}
