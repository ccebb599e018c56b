// The device each port number opens: shown beside the numbers, chosen from the serial
// devices present or typed, opened at once and kept in [ports].
#include "gui/qt/port_chooser.h"
#include "gui_world.h"
#include "platform/system.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace qorva;
using namespace qorva::test;

namespace {

// Two fake serial devices that the chooser lists; the fourth field is the one shown in column 3.
const std::vector<SerialDeviceInfo> kDevices = {
    {"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI"},
    {"/dev/ttyACM0", "Densitometer", "MOLDRIX", "Q5-0042"},
};

std::string noteOf(GuiWorld& w, int ordinal) {
    auto* note = w.window.findChild<QLabel*>("Commport.note." + QString::number(ordinal));
    // A readable placeholder makes a missing note fail with a clear value.
    return note ? note->text().toStdString() : "(no note)";
}

TEST(PortChoice, EachNumberShowsTheDeviceItOpens) {
    // COM3 is mapped to a device in the settings. Ordinal 2 is labelled "3"; unmapped ordinals
    // show their default path.
    GuiWorld w(storedSettings("[allg]\r\nSprache=2\r\n[ports]\r\nCOM3=/dev/ttyUSB7\r\n"));
    EXPECT_EQ(noteOf(w, 0), DefaultDevicePath(0));
    EXPECT_EQ(noteOf(w, 2), "/dev/ttyUSB7");
    EXPECT_EQ(noteOf(w, 14), DefaultDevicePath(14));
    EXPECT_EQ(w.window.findChild<QRadioButton*>("Commport.2")->text(), "3");
}

struct Answer {
    const char* name;
    std::function<void(gui::PortChooser&)> answer;
    std::string device; // what port 3 opens afterwards
};

TEST(PortChoice, ADeviceChosenForANumberIsOpenedAndKept) {
    const std::string typed = "/dev/serial/by-id/usb-MOLDRIX_Q5-if00";
    const Answer answers[] = {
        {"a listed device",
         [](gui::PortChooser& chooser) {
             auto* list = chooser.findChild<QTreeWidget*>("PortDevices");
             ASSERT_EQ(list->topLevelItemCount(), 2);
             EXPECT_EQ(list->topLevelItem(0)->text(3), "A50285BI");
             list->setCurrentItem(list->topLevelItem(1));
             chooser.accept();
         },
         "/dev/ttyACM0"},
        {"a typed device",
         [&](gui::PortChooser& chooser) {
             chooser.findChild<QLineEdit*>("PortDevice")->setText(QString::fromStdString(typed));
             chooser.accept();
         },
         typed},
        {"cancelled", [](gui::PortChooser& chooser) { chooser.reject(); }, "/dev/ttyUSB7"},
    };
    for (const Answer& row : answers) {
        SCOPED_TRACE(row.name);
        // Each row gets fresh settings, so one answer cannot leak into the next.
        const std::string path = storedSettings(
            "[allg]\r\nSprache=2\r\n[ports]\r\nCOM3=/dev/ttyUSB7\r\nCOM9=/dev/x\r\n");
        {
            GuiWorld w(path, false);
            w.serialDevices.devices = kDevices;
            // Makes the expected device one the fake ports can open, so `Connected` shows it was
            // opened at once.
            w.serialPorts.device(row.device);
            w.frm.Commport.setItemIndex(2);
            w.whenModal([&](QWidget& modal) {
                auto* chooser = dynamic_cast<gui::PortChooser*>(&modal);
                ASSERT_TRUE(chooser);
                // The chooser starts from the current mapping of COM3.
                EXPECT_EQ(chooser->findChild<QLineEdit*>("PortDevice")->text(), "/dev/ttyUSB7");
                row.answer(*chooser);
            });
            w.click("CommportDevice");
            EXPECT_EQ(noteOf(w, 2), row.device);
            EXPECT_EQ(w.frm.CommportPath.Caption(), row.device);
            EXPECT_TRUE(w.frm.CommPortDriver1.Connected());
            // `BitBtn1` closes the window; the settings are read after the world's scope ends.
            w.click("BitBtn1");
        }
        const std::string ini = readText(path);
        EXPECT_NE(ini.find("COM3=" + row.device + "\r\n"), std::string::npos) << ini;
        // The unrelated COM9 entry must survive the rewrite unchanged.
        EXPECT_NE(ini.find("COM9=/dev/x\r\n"), std::string::npos) << ini;
    }
}

} // namespace
