/*
 * Opens the start options dialog from the main window and steps through it like a user. It picks
 * "Ja", chooses a file in a real file dialog, then picks an older entry from the list and presses
 * OK. The file dialog's answer is registered inside the dialog's own callback, before the button
 * that opens it is clicked. Afterwards the chosen file leads the list, and the picked entry
 * becomes the hint.
 */
#include "gui_world.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace qorva;
using namespace qorva::test;

namespace {

// The start options window opened from the main window's button: "Ja", a file chosen in
// the real open dialog, an older entry picked in the list, and OK.
TEST(StartOptionsWindow, ChoosesAFileInTheDialogAndClosesWithOk) {
    GuiWorld w;
    TStartopt& start = w.app.startopt;
    // Two older entries; after the file is chosen it goes first, making three.
    start.Prgfilelist.setItems({"/home/shop/alt.ods", "/home/shop/aelter.ods"});
    const std::string file = testing::TempDir() + "start_options_werte.xls";
    std::ofstream(file) << "x";
    // Looks up the Qt widget that the start options window shows for a model control.
    const auto widget = [&](TControl& control) {
        return dynamic_cast<gui::DialogWindow&>(w.windows.windowOf(start.form))
            .view()
            .widgetOf(control);
    };
    std::string dialogFolder, dialogFilter;
    w.whenModal([&](QWidget& window) {
        EXPECT_EQ(window.windowTitle().toStdString(), "Startoption");
        QTest::mouseClick(widget(start.Stj), Qt::LeftButton, {}, QPoint(8, 8));
        w.whenModal([&](QWidget& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            dialogFolder = files.directory().absolutePath().toStdString();
            dialogFilter = files.selectedNameFilter().toStdString();
            answerFileDialog(dialog, file);
        });
        QTest::mouseClick(widget(start.PrgFilewahl), Qt::LeftButton);
        EXPECT_EQ(static_cast<QLineEdit*>(widget(start.Choosedprgfile))->text().toStdString(),
                  file);

        auto* list = static_cast<QListWidget*>(widget(start.Prgfilelist));
        ASSERT_EQ(list->count(), 3);
        // Clicking row 2, the older second entry, puts its path into the edit field.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(start.Choosedprgfile.Text(), "/home/shop/aelter.ods");
        QTest::mouseClick(widget(start.BitBtn2), Qt::LeftButton);
    });
    // Opens the dialog modally; the call returns once OK has closed it.
    w.frm.Startoptioneinst.OnClick();
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(dialogFolder, QDir::homePath().toStdString());
    // Checks only that the filter begins with this text.
    EXPECT_EQ(dialogFilter.rfind("Excel Dateien", 0), 0u) << dialogFilter;
    EXPECT_EQ(start.Prgfilelist.Items(),
              (std::vector<std::string>{file, "/home/shop/alt.ods", "/home/shop/aelter.ods"}));
    EXPECT_EQ(start.Choosedprgfile.Hint(), "/home/shop/aelter.ods");
}

} // namespace
