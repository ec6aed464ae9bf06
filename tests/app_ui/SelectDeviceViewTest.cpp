/*
 * Exercises the Select a PCI Device view over four fake boards with the real view installed,
 * opened through its command and found as a tool widget. Keys go straight to the list. The four
 * chip radio buttons follow the marked row rather than choose it.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QRadioButton>
#include <QTreeWidget>

#include "QtTestSupport.h"
#include "app/ui/SelectDeviceView.h"

namespace {

struct SelectView : FrameFixture {
    SelectView() : FrameFixture(AppFixture::FourBoards(), true) {
        Start();
        frame->CommandAction(CmdSelectDevice)->trigger();
        // Null if the view did not open; the first test asserts on it.
        view = qobject_cast<CSelectDeviceView*>(frame->ToolWidget(ViewSelectDevice));
    }
    // Index of the checked chip button, or -1 when none is.
    int CheckedChip() const {
        for (int i = 0; i < 4; ++i)
            if (view->ChipRadio(i)->isChecked()) return i;
        return -1;
    }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent to the list directly, so window focus plays no part.
        QApplication::sendEvent(view->List(), &event);
    }
    CSelectDeviceView* view = nullptr;
};

TEST(SelectDeviceView, ListsTheScannedDevicesWithTheOpenOneMarked) {
    SelectView f;
    ASSERT_NE(f.view, nullptr);
    EXPECT_EQ(f.view->windowTitle(), "Select a PCI Device");
    QTreeWidget* list = f.view->List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->headerItem()->text(5), "Properties");
    EXPECT_EQ(list->topLevelItem(2)->text(3), "0xA620");
    EXPECT_EQ(list->topLevelItem(2)->text(5), "Default Properties");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(f.CheckedChip(), 1) << "PCI 6273";
}

TEST(SelectDeviceView, KeysAndClicksMoveTheMarkAndTheRadioButtonsFollow) {
    SelectView f;
    f.Key(Qt::Key_Down);
    EXPECT_EQ(f.view->List()->currentItem(), f.view->List()->topLevelItem(1));
    EXPECT_EQ(f.CheckedChip(), 0);
    f.Key(Qt::Key_End);
    EXPECT_EQ(f.CheckedChip(), 3);
    f.Key(Qt::Key_PageUp);
    EXPECT_EQ(f.CheckedChip(), 2) << "PgUp moves a single row";

    f.view->ChipRadio(0)->click();
    EXPECT_EQ(f.CheckedChip(), 2) << "the buttons only show the marked device";

    // The view reacts to the list's clicked signal, so emitting it stands for a mouse click.
    emit f.view->List()->itemClicked(f.view->List()->topLevelItem(1), 0);
    EXPECT_EQ(f.CheckedChip(), 0);
}

TEST(SelectDeviceView, SelectOpensTheMarkedDeviceAndCloses) {
    SelectView f;
    f.Key(Qt::Key_End);
    f.Key(Qt::Key_Return);
    // The view closes over a pass of events, deferred deletes included.
    Settle();
    // End then Return selects row 3, the device with id A275.
    EXPECT_EQ(f.Ctx().m_selIndex, 3);
    EXPECT_EQ(f.Ctx().m_device.deviceId, 0xA275u);
    EXPECT_EQ(f.frame->ToolWidget(ViewSelectDevice), nullptr);
    EXPECT_TRUE(f.frame->CommandAction(CmdResetIop)->isEnabled()) << "commands return once the view has gone";
    EXPECT_NE(f.frame->windowTitle().indexOf("Device ID A275"), -1);
}

TEST(SelectDeviceView, DoubleClickSelectsThatRow) {
    SelectView f;
    emit f.view->List()->itemDoubleClicked(f.view->List()->topLevelItem(2), 1);
    Settle();
    EXPECT_EQ(f.Ctx().m_device.deviceId, 0xA620u);
    EXPECT_EQ(f.frame->ToolWidget(ViewSelectDevice), nullptr);
    EXPECT_NE(f.frame->windowTitle().indexOf("Device ID A620"), -1);
}

TEST(SelectDeviceView, CancelChangesNothing) {
    SelectView f;
    f.Key(Qt::Key_Down);
    // Down moves the mark to row 1, but Escape keeps the selection at 0 and closes the view.
    f.Key(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(f.Ctx().m_selIndex, 0);
    EXPECT_EQ(f.frame->ToolWidget(ViewSelectDevice), nullptr);
}

}  // namespace
