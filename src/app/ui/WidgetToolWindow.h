#pragma once
// A tool window widget as the main window's slots see it.

#include <QPointer>
#include <QWidget>

#include "app/CommandState.h"

class WidgetToolWindow : public ToolWindow {
public:
    explicit WidgetToolWindow(QWidget* widget) : m_widget(widget) {}

    void BringToFront() override {
        if (!m_widget) return;
        if (m_widget->isMinimized()) m_widget->showNormal();
        m_widget->raise();
        m_widget->activateWindow();
    }
    QWidget* Widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};
