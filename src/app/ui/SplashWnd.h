#pragma once
// The start-up screen: a frameless picture that tells what the bus scan
// found. It goes after two seconds, or at once on a key or mouse press
// anywhere in the program, which it swallows.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "app/StartupTexts.h"

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    explicit CSplashWnd(const std::string& sdkVersion);
    ~CSplashWnd() override;

    // What the start-up found; the texts show from now on.
    void SetResult(bool noDevices, int matchState);
    // Closes the screen and reports it gone.
    void Dismiss();
    bool Dismissed() const { return m_gone; }

signals:
    // The start-up message's parameters: the no-devices flag (100 while the
    // scan has not finished) and the match state.
    void Gone(int noDevices, int matchState);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kScanPending = 100;

    std::string m_sdkVersion;
    QPixmap m_picture;
    QTimer m_timer;
    int m_noDevices = kScanPending;
    int m_matchState = -1;
    bool m_gone = false;
};
