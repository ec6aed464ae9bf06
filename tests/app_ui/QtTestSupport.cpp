/*
 * Shared test helpers: Settle drains events, WithModal acts on a modal dialog from inside the loop
 * that runs it, and FrameFixture builds a main frame whose views open plain captioned windows.
 */
#include "QtTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include "app/FrameTables.h"
#include "app/ui/SelectDeviceView.h"

// Deferred deletes are sent explicitly because processEvents does not carry them out; three rounds
// let events posted by a round run too.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(1);
    // open blocks in the dialog's own loop, so this timer is what reaches the dialog; stopping it
    // first keeps act from running twice if act spins events.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        seen = true;
        act(*dialog);
        // An action that leaves the dialog open ends it here, so the test goes on.
        if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    open();
    // Stops the timer when no dialog came.
    poll.stop();
    EXPECT_TRUE(seen) << "no modal dialog came up";
}

ToolWindowCatalog EveryViewCatalog() {
    ToolWindowCatalog catalog;
    for (const ViewKind kind : {ViewKind::SelectDevice, ViewKind::Download, ViewKind::Eeprom, ViewKind::Memory,
                                ViewKind::Register}) {
        catalog.Add(kind, [](const ToolWindowEnv& env, const ToolView& view) -> QWidget* {
            auto* window =
                new QLabel(QString::fromUtf8(view.caption.data(), static_cast<int>(view.caption.size())), &env.parent);
            // A top-level window owned by the parent and deleted with it.
            window->setWindowFlag(Qt::Window);
            return window;
        });
    }
    return catalog;
}

FrameFixture::FrameFixture(std::vector<FakeBoardsApi::Board> boards, bool withSelectView)
    : AppFixture(std::move(boards)) {
    ToolWindowCatalog catalog = EveryViewCatalog();
    // Added after the labels; the select-device tests rely on the real view taking SelectDevice's
    // place.
    if (withSelectView)
        catalog.Add(ViewKind::SelectDevice, MakeSelectDeviceView);
    frame = std::make_unique<CMainFrame>(*app, std::move(catalog));
    Ctx().SetFrame(frame.get());
}

FrameFixture::~FrameFixture() { frame.reset(); }

void FrameFixture::Start() {
    // With the screen cut off from the frame, dismissing it starts no start-up message; tests call
    // OnStartupMessage themselves.
    QObject::disconnect(frame->Splash(), nullptr, frame.get(), nullptr);
    frame->Splash()->Dismiss();
    frame->show();
    frame->Startup("/nonexistent/Tarvik.qiv");
    Settle();
}
