#pragma once
// What the main-window tests share: a main window on a fake bus with a
// window for every view number, and a way to act on a modal dialog while it
// runs. Their QApplication comes from support/QtTestApp.cpp.

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "AppFixture.h"
#include "app/ui/MainFrame.h"

// Processes pending events, deferred deletes included.
void Settle();

// Runs `act` on the modal dialog that `open` brings up; fails when none comes.
void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act);

// The program's settings go to a directory of the test's own.
struct TemporarySettings {
    TemporarySettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
    QTemporaryDir dir;
};

// Every view opens a plain window captioned as its view.
ToolWindowCatalog EveryViewCatalog();

struct FrameFixture : AppFixture {
    explicit FrameFixture(std::vector<FakeBoardsApi::Board> boards = {}, bool withSelectView = false);
    ~FrameFixture();

    // The bus scan without a properties file; the start-up screen has gone quietly.
    void Start();

    std::unique_ptr<CMainFrame> frame;
};
