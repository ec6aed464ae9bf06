/*
 * Rules for which pane holds the keyboard: the console may always be active, the terminal only
 * while the serial link is up, and a pane that may not be active yields to the console.
 */
#include "app/ActivePane.h"

namespace {

bool MayBeActive(PaneRole pane, bool serialLinkUp) { return pane == PaneRole::Console || serialLinkUp; }

}  // namespace

PaneRole SwitchedPane(PaneRole active, bool serialLinkUp) {
    const PaneRole other = active == PaneRole::Console ? PaneRole::Terminal : PaneRole::Console;
    return MayBeActive(other, serialLinkUp) ? other : active;
}

PaneRole PaneAfterLinkChange(PaneRole active, bool serialLinkUp) {
    return MayBeActive(active, serialLinkUp) ? active : PaneRole::Console;
}
