#include "console/ui/TerminalPane.h"

#include <QPalette>

namespace {

const QColor kDarkBlue(0x00, 0x00, 0x80);
const QColor kOffBackground(0xBF, 0xBF, 0xBF);

}  // namespace

TerminalPane::TerminalPane(QWidget* parent) : GridPaneWidget(parent) {
    SetColours(kDarkBlue, palette().color(QPalette::Base));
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
    SetColours(kDarkBlue, up ? palette().color(QPalette::Base) : kOffBackground);
    m_model.SetEnabled(up);
    Measure();
    setEnabled(up);
}

void TerminalPane::focusInEvent(QFocusEvent* event) {
    GridPaneWidget::focusInEvent(event);
    m_model.Activated();
}
