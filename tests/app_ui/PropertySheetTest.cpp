/*
 * Drives the Properties sheet of a main window started over four fake boards, opening it through
 * its command and working on it inside WithModal while its modal loop runs. Tab 0 is the device
 * configuration page, tab 1 the serial page and tab 2 the font page. Each test reads or sets
 * controls in the callback and ends with accept, reject or the reject WithModal does for it. It
 * then checks what reached the shared context, the document, the stored port names or the panes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFormLayout>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include "QtTestSupport.h"
#include "app/ui/DevConfigPage.h"
#include "app/ui/FontPage.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/SerialConfigPage.h"
#include "serial/ui/SettingsPortNames.h"

namespace {

struct Sheet : FrameFixture {
    // The settings member is built before the constructor body runs, so Start and every test
    // already use the temporary settings directory.
    Sheet() : FrameFixture(AppFixture::FourBoards()) { Start(); }
    TemporarySettings settings;
    // Runs the sheet from the Properties command; `act` works on it while it is open.
    void Run(const std::function<void(CProperty&)>& act) {
        // The modal dialog the Properties command opens is the CProperty sheet itself, hence the
        // static_cast.
        WithModal([&] { frame->CommandAction(CmdProperties)->trigger(); },
                  [&](QDialog& dialog) { act(static_cast<CProperty&>(dialog)); });
    }
};

TEST(PropertySheet, DeviceConfigurationShowsTheCurrentDevice) {
    Sheet f;
    f.Run([](CProperty& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Default Properties");
        EXPECT_EQ(sheet.Tabs()->tabText(0), "Device Configuration");
        CDevConfig& page = *sheet.DevConfigPage();
        EXPECT_EQ(page.EntryList()->count(), 4);
        // The entry shows two hex ids; the second is the device id, as 0042 becomes deviceId 0x42
        // in AddAndRemoveEntries.
        EXPECT_EQ(page.EntryList()->currentText(), "5E2D A273");
        EXPECT_EQ(page.BoardList()->currentText(), "QIV 6273 EVB");
        EXPECT_EQ(page.FlashBaseEdit()->text(), "00F00000");
        EXPECT_TRUE(page.LocalCpuCheck()->isChecked());
        EXPECT_TRUE(page.BigEndianRadio()->isChecked());
        EXPECT_EQ(page.EepromList()->currentText(), "NM93CS56");
        EXPECT_EQ(page.RamFormatList()->currentText(), "ELF");

        // Clearing the local CPU box disables the endianness choice at once, without leaving the
        // page.
        page.LocalCpuCheck()->setChecked(false);
        EXPECT_FALSE(page.BigEndianRadio()->isEnabled());
    });
}

TEST(PropertySheet, LeavingTheDevicePageStoresItAndMarksTheSettingsModified) {
    Sheet f;
    // Cleared first, so the IsModified check afterwards can only pass through the page change.
    f.app->Doc().SetModified(false);
    f.Run([&](CProperty& sheet) {
        CDevConfig& page = *sheet.DevConfigPage();
        // Flash list index 4 is FlashAT49LV040, as the stored record shows.
        page.FlashList()->setCurrentIndex(4);
        page.FlashBaseEdit()->setText("FFF00000");
        // Switching to the font tab is what stores the page; the sheet is never accepted here and
        // WithModal rejects it afterwards.
        sheet.Tabs()->setCurrentIndex(2);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
    });
    // Record 0 is the one edited on the page.
    const DeviceRecord& stored = *f.Ctx().m_propList.At(0);
    EXPECT_EQ(stored.flashType, FlashAT49LV040);
    EXPECT_EQ(stored.flashBase, 0xFFF00000u);
    EXPECT_TRUE(f.Ctx().m_propsChanged);
    EXPECT_TRUE(f.app->Doc().IsModified());
    EXPECT_EQ(f.Ctx().m_device.flashBase, 0xFFF00000u) << "the open device took its new settings";
}

TEST(PropertySheet, ABadFlashBaseKeepsTheDevicePage) {
    Sheet f;
    f.Run([&](CProperty& sheet) {
        QLineEdit* flashBase = sheet.DevConfigPage()->FlashBaseEdit();
        flashBase->setText("F00X");
        int pageUnderTheBox = -1;
        // The hook records which tab is in front at the moment the error box is asked for, which
        // shows the check runs before the switch.
        f.prompter.onAsk = [&](const std::string&) { pageUnderTheBox = sheet.Tabs()->currentIndex(); };
        sheet.Tabs()->setCurrentIndex(1);
        // Cleared before the hook's captured locals go out of scope.
        f.prompter.onAsk = nullptr;
        EXPECT_EQ(pageUnderTheBox, 0) << "checked before the other page comes to the front";
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_EQ(f.prompter.Shown().back(), "ERROR: Flash base address is not valid Hex value.");
        EXPECT_EQ(f.prompter.Owners().back(), &sheet) << "the box stands over the sheet";
        // The bad text stays, focused and fully selected, so typing replaces it.
        EXPECT_EQ(flashBase->text(), "F00X");
        EXPECT_EQ(sheet.focusWidget(), flashBase) << "the bad field has the focus";
        EXPECT_EQ(flashBase->selectedText(), "F00X");

        // Once the value is valid, the same kind of page change goes through.
        flashBase->setText("FFF00000");
        sheet.Tabs()->setCurrentIndex(2);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
    });
}

TEST(PropertySheet, AddAndRemoveEntries) {
    Sheet f;
    f.Run([&](CProperty& sheet) {
        CDevConfig& page = *sheet.DevConfigPage();
        // Answers the new-id question with a fixed pair, so Add opens no box.
        page.SetAskNewIds([] { return std::make_pair(std::string("5E2D"), std::string("0042")); });
        page.AddButton()->click();
        EXPECT_EQ(page.EntryList()->count(), 5);
        EXPECT_EQ(page.EntryList()->currentText(), "5E2D 0042");
        EXPECT_EQ(page.BoardList()->currentText(), "Custom Design") << "a new entry shows default values";
        // Remove reports an error and leaves the list alone; the five entries after accept show
        // the new one stayed.
        page.RemoveButton()->click();
        EXPECT_EQ(f.prompter.Shown().back(), "ERROR: Unable to remove the device from the list.");
        sheet.accept();
    });
    ASSERT_EQ(f.Ctx().m_propList.Count(), 5u);
    // Index 4 is the added entry; its id text 0042 is read as hex 0x42.
    EXPECT_EQ(f.Ctx().m_propList.At(4)->deviceId, 0x42u);
}

TEST(PropertySheet, SerialPageShowsAndAppliesTheSettings) {
    Sheet f;
    // Set before the sheet opens: port 7 comes up as COM 2, and accepting stores 2.
    f.Ctx().m_serial.port = 7;
    f.Ctx().m_serial.stopBits = 1.5f;
    f.Run([&](CProperty& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        // List 0 is the port, 1 the baud rate, 4 the stop bits and 5 the flow control; baud index
        // 4 is 115200.
        const SerialCombos& lists = sheet.SerialPage()->Serial();
        EXPECT_EQ(lists.Lists()[0]->currentText(), "COM 2 (/dev/ttyS1)");
        EXPECT_EQ(lists.Lists()[4]->currentText(), "1.5");
        EXPECT_EQ(lists.Lists()[5]->itemText(0), "Xon / Xoff");
        lists.Lists()[1]->setCurrentIndex(4);
        sheet.SerialPage()->FlashWarningCheck()->setChecked(false);
        sheet.accept();
    });
    EXPECT_EQ(f.Ctx().m_serial.port, 2u);
    EXPECT_EQ(f.Ctx().m_serial.baudRate, 115200u);
    EXPECT_EQ(f.Ctx().m_serial.stopBits, 1.5f);
    EXPECT_FALSE(f.Ctx().m_flashWarning);
    EXPECT_TRUE(f.app->Doc().IsModified());
}

// Types `text` into the device field as the user would, replacing what it shows.
void TypeDevice(CSerialConfig& page, const QString& text) {
    // Selecting all first makes insert replace the whole field; an empty string clears it.
    page.DeviceEdit()->selectAll();
    page.DeviceEdit()->insert(text);
}

TEST(PropertySheet, SerialPageEditsTheDeviceOfEachComPort) {
    Sheet f;
    // Ports count from 1, so port 2 is list row 1 and port 3 row 2; a port without an override
    // shows /dev/ttyS(n-1), e.g. port 3 falls back to /dev/ttyS2.
    SettingsPortNames::SetDevicePath(2, "/tmp/board");
    SettingsPortNames::SetDevicePath(3, "/dev/pts/5");
    f.Run([&](CProperty& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        CSerialConfig& page = *sheet.SerialPage();
        QComboBox* ports = page.Serial().Lists()[0];
        // The port list and the device row share one form layout, which is where the device
        // field's label is found.
        auto* form = qobject_cast<QFormLayout*>(ports->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(form->labelForField(page.DeviceList()))->text(), "De&vice:");
        EXPECT_EQ(page.DeviceEdit()->text(), "/dev/ttyS0");

        // Each port keeps its typed device inside the page while ports are switched; the settings
        // change only on accept.
        ports->setCurrentIndex(1);
        EXPECT_EQ(page.DeviceEdit()->text(), "/tmp/board");
        TypeDevice(page, "/dev/ttyUSB0");
        ports->setCurrentIndex(2);
        EXPECT_EQ(page.DeviceEdit()->text(), "/dev/pts/5");
        TypeDevice(page, "");
        ports->setCurrentIndex(1);
        EXPECT_EQ(page.DeviceEdit()->text(), "/dev/ttyUSB0") << "the typed device waits for OK";
        EXPECT_EQ(SettingsPortNames().DevicePath(2), "/tmp/board");
        sheet.accept();
    });
    // After accept, port 2 keeps the typed device and port 3, left empty, falls back to its
    // default.
    EXPECT_EQ(SettingsPortNames().DevicePath(2), "/dev/ttyUSB0");
    EXPECT_EQ(SettingsPortNames().DevicePath(3), "/dev/ttyS2");
    EXPECT_FALSE(QSettings("Tarvik", "Tarvik").contains("SerialPorts/COM3")) << "an empty device clears the override";
    // Row 1 was the last port shown, so port 2 is stored.
    EXPECT_EQ(f.Ctx().m_serial.port, 2u);
}

TEST(PropertySheet, CancelOnTheSerialPageKeepsTheSettings) {
    Sheet f;
    f.Run([&](CProperty& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        // Row 3 is port 4; after reject neither the port choice nor the typed device is kept, so
        // the port stays 1 and port 4 keeps /dev/ttyS3.
        sheet.SerialPage()->Serial().Lists()[0]->setCurrentIndex(3);
        TypeDevice(*sheet.SerialPage(), "/dev/ttyUSB0");
        sheet.reject();
    });
    EXPECT_EQ(f.Ctx().m_serial.port, 1u);
    EXPECT_EQ(SettingsPortNames().DevicePath(4), "/dev/ttyS3");
}

TEST(PropertySheet, FontPageSampleBecomesTheActivePanesFont) {
    Sheet f;
    f.Run([&](CProperty& sheet) {
        sheet.Tabs()->setCurrentIndex(2);
        CCfgFont& page = *sheet.FontPage();
        EXPECT_GT(page.FaceList()->count(), 0) << "the installed families";
        // Empty before any choice; once face, size and style are set it holds a value and the
        // sample label turns bold.
        EXPECT_EQ(page.Sample(), std::nullopt);
        page.FaceList()->setCurrentText("DejaVu Sans Mono");
        page.SizeList()->setCurrentText("16");
        page.StyleList()->setCurrentText("Bold");
        ASSERT_TRUE(page.Sample().has_value());
        EXPECT_TRUE(page.SampleLabel()->font().bold());
        sheet.accept();
    });
    const ConsoleFont& font = f.app->Doc().Font();
    EXPECT_EQ(font.FaceName(), "DejaVu Sans Mono");
    // 700 is the bold weight chosen on the page.
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(f.frame->PaneWidget(PaneRole::Console)->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(f.frame->PaneWidget(PaneRole::Terminal)->font().bold(), false) << "only the active pane changes";
}

}  // namespace
