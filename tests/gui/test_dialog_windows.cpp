#include "dialogs/language_table.h"
#include "gui_world.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace qorva;
using namespace qorva::test;

namespace {

void clickIn(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// What a window shows of a control's property named by a row of the language table.
QString shownText(gui::FormView& view, QWidget& window, TControl& control, const TextPair& row) {
    if (row.property == TextProperty::Item) {
        auto* item = window.findChild<QRadioButton*>(
            QString::fromStdString(control.Name() + "." + std::to_string(row.item)));
        return item ? item->text() : "(no item)";
    }
    if (QAction* action = view.actionOf(control))
        return row.property == TextProperty::Hint ? action->toolTip() : action->text();
    if (&control == control.Form()) return window.windowTitle();
    QWidget* widget = view.widgetOf(control);
    if (!widget) return "(no widget)";
    if (row.property == TextProperty::Hint) return widget->toolTip();
    if (auto* page = dynamic_cast<TTabSheet*>(&control)) {
        auto* tabs = dynamic_cast<QTabWidget*>(view.widgetOf(*page->Parent()));
        return tabs ? tabs->tabText(page->PageIndex()) : "(no tabs)";
    }
    if (auto* group = dynamic_cast<QGroupBox*>(widget)) return group->title();
    if (auto* button = dynamic_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = dynamic_cast<QLabel*>(widget)) return label->text();
    return "(no text)";
}

struct LanguageWorld : GuiWorld {
    LanguageWindows windowsOfTable() {
        return {frm.form, app.form3.form, app.form4.form, app.startopt.form};
    }
    // Every text of the table as each window shows it, in the given language.
    void expectShown(bool english) {
        for (const TextPair& row : LanguageTable()) {
            TForm& form = windowsOfTable().of(row.window);
            gui::FormView& view =
                &form == &frm.form ? window.view()
                                   : static_cast<gui::DialogWindow&>(windows.windowOf(form)).view();
            QWidget& shownIn =
                &form == &frm.form ? static_cast<QWidget&>(window) : windows.windowOf(form);
            for (TControl* control : ControlsOf(row, windowsOfTable()))
                EXPECT_EQ(shownText(view, shownIn, *control, row).toStdString(),
                          english ? row.english : row.german)
                    << control->Name() << " (" << row.controls << ")";
        }
    }
    // Opens the Info dialog from the menu, picks a language there and closes it with OK.
    void chooseLanguage(const char* button) {
        whenModal([button](QWidget& info) {
            clickIn(info, button);
            clickIn(info, "BitBtn1");
        });
        window.view().actionOf(frm.Help1)->trigger();
    }
};

// Checked against the table itself: each row's text in each window that shows it.
TEST(LanguageWindows, TheSwitchRewritesEveryTextOfTheTableOnEveryWindowAndBack) {
    LanguageWorld w;
    for (TForm* dialog : {&w.app.form3.form, &w.app.form4.form, &w.app.startopt.form})
        w.windows.windowOf(*dialog);
    w.chooseLanguage("englisch");
    EXPECT_TRUE(w.app.form2.englisch.Checked());
    w.expectShown(true);
    w.chooseLanguage("deutsch");
    EXPECT_TRUE(w.app.form2.deutsch.Checked());
    w.expectShown(false);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// KONFIGURIEREN opens the order dialog modally; the colours picked there are the order
// the records are typed in once it closes with OK.
TEST(OrderDialogs, EachReturnsTheOrderPickedInIt) {
    GuiWorld w;
    w.whenModal([](QWidget& dialog) {
        clickIn(dialog, "b2"); // Cyan first
        clickIn(dialog, "BitBtn1");
    });
    w.frm.form.find<TButton>("BitBtn3")->Click();
    EXPECT_EQ(w.app.form3.digits(), "2134");

    w.whenModal([](QWidget& dialog) {
        clickIn(dialog, "c7"); // the seventh colour first
        clickIn(dialog, "BitBtn1");
    });
    w.frm.BitBtn4.Click();
    EXPECT_EQ(w.app.form4.digits(), "7234561");
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// Keys typed while QORVA's own window is active would tick its boxes: the record waits
// in the queue, the status bar says why, and it is typed once another window is active.
TEST(OwnWindow, RecordsWaitWhileTheWindowIsActiveAndAreTypedInOrderAfterwards) {
    GuiWorld w;
    w.frm.Manufacturer.setActivePageIndex(1);
    w.frm.densito.setActivePageIndex(0);
    MemorySerialPorts::Device& device = w.line(w.frm.Commport.ItemIndex());
    w.click("Button3");
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QApplication::activeWindow());
    device.input += "%  045.20R\r\n%  046.30R\r\n";
    w.run(1000);
    EXPECT_EQ(w.grid().find("045"), std::string::npos) << w.grid();
    EXPECT_EQ(w.frm.pipeline.RSBUF.size(), 2u);
    EXPECT_EQ(w.widget<QLabel>("StatusBar1")->text().toStdString(), TMainFrm::kWaitingForFocus);
    EXPECT_TRUE(shownLines(w.widget<QAbstractItemView>("RSMemo")).contains("046.30"));

    w.focusElsewhere();
    w.run(1000);
    const std::string grid = w.grid();
    ASSERT_NE(grid.find("045"), std::string::npos) << grid;
    EXPECT_LT(grid.find("045"), grid.find("046")) << grid;
    EXPECT_EQ(w.widget<QLabel>("StatusBar1")->text().toStdString(), TMainFrm::kConnected);
}

} // namespace
