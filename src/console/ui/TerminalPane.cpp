#include "console/ui/TerminalPane.h"

#include <QPalette>

namespace {

const QColor kDarkBlue(0x00, 0x00, 0x80);
const QColor kOffBackground(0xBF, 0xBF, 0xBF);

}  // namespace

TerminalPane::TerminalPane(QWidget* parent) : GridPaneWidget(parent) {
    SetColours(kDarkBlue, LiveBackground());
    AttachGrid(m_model.Grid());
}

TerminalPane::~TerminalPane() {
    m_model.Detach();
    DetachGrid();
}

void TerminalPane::Clear() {
    m_model.Clear();
    ResetView();
}

void TerminalPane::SetSerialLink(bool up) {
    SetColours(kDarkBlue, up ? LiveBackground() : kOffBackground);
    m_model.SetEnabled(up);
    Measure();
    setEnabled(up);
}

QColor TerminalPane::LiveBackground() const {
    // The enabled window colour, whatever state the pane is in while it asks:
    // the pane is still disabled when its link comes up.
    return palette().color(QPalette::Active, QPalette::Base);
}

void TerminalPane::focusInEvent(QFocusEvent* event) {
    GridPaneWidget::focusInEvent(event);
    m_model.Activated();
}
