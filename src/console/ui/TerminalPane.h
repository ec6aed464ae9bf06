#pragma once
// The serial terminal pane (upper pane of the main window): shows what the
// board's monitor sends and sends every typed key to it, unechoed.
//
// Plugging in: the serial link gives Model() its key output (WritePort) and
// reader attachment (SetTerminalView); the main window calls
// SetSerialLink() when the mode changes, Model().Detach() when the console
// becomes active outside serial mode, and Clear() for the File menu's Clear.

#include "console/TerminalModel.h"
#include "console/ui/GridPaneWidget.h"

class TerminalPane : public GridPaneWidget {
public:
    explicit TerminalPane(QWidget* parent = nullptr);
    ~TerminalPane() override;

    TerminalModel& Model() { return m_model; }
    void Clear();
    // Terminal on (a serial link is up) or off: off greys and disables the
    // pane and detaches it from the serial reader.
    void SetSerialLink(bool up);

protected:
    void TypeCharacter(char key) override { m_model.KeyChar(key); }
    void ArrowUp() override {}
    void ArrowDown() override { PageUp(); }
    void focusInEvent(QFocusEvent* event) override;

private:
    QColor LiveBackground() const;

    TerminalModel m_model;
};
