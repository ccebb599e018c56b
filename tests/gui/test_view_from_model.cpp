// The view decides nothing: which button is the default, which picture an image shows,
// what stands beside what, what is indented and how many tabs make a row all come from
// the model. Each window here is built by the test, with names the program's windows
// never use (or use for something else), so a view that still went by names, or by its
// own rules, would draw them otherwise.
#include "gui/qt/pictures.h"
#include "gui/qt/windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

using namespace qorva;

namespace {

// A dialog of the test's form, shown and laid out.
struct ShownDialog {
    explicit ShownDialog(TForm& form) : window(form, nullptr) {
        window.show();
        window.adjustSize();
        QApplication::processEvents();
    }
    ~ShownDialog() { window.hide(); }

    template <class W> W* widget(const TControl& control) {
        return dynamic_cast<W*>(window.view().widgetOf(control));
    }
    // Where a control's widget sits in the dialog.
    QRect place(const TControl& control) {
        QWidget* shown = window.view().widgetOf(control);
        return {shown->mapTo(&window, QPoint(0, 0)), shown->size()};
    }

    gui::DialogWindow window;
};

} // namespace

TEST(ViewFromModel, TheDefaultButtonIsTheOneTheModelNamesAndReturnPressesIt) {
    TForm form("Sample");
    // BitBtn1 was the name the view once took for the OK button.
    auto& named = form.add<TButton>("BitBtn1", nullptr);
    auto& chosen = form.add<TButton>("Apply", nullptr);
    named.setCaption("BitBtn1");
    chosen.setCaption("Apply");
    chosen.Default = true;
    int applied = 0, pressed = 0;
    chosen.OnClick = [&applied] { ++applied; };
    named.OnClick = [&pressed] { ++pressed; };

    ShownDialog dialog(form);
    EXPECT_TRUE(dialog.widget<QPushButton>(chosen)->isDefault());
    EXPECT_FALSE(dialog.widget<QPushButton>(named)->isDefault());
    QTest::keyClick(&dialog.window, Qt::Key_Return);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(pressed, 0);
}

TEST(ViewFromModel, AnImageShowsThePictureItsIdNamesWhateverItIsCalled) {
    TForm form("Form3"); // the order dialog's name, which once chose its picture
    auto& example = form.add<TImage>("Image1", nullptr);
    auto& icon = form.add<TImage>("Picture", nullptr);
    example.Picture = PictureId::SevenColourOrderExample;
    icon.Picture = PictureId::ProgramIcon;

    ShownDialog dialog(form);
    const QPixmap shownExample = dialog.widget<QLabel>(example)->pixmap();
    const QPixmap shownIcon = dialog.widget<QLabel>(icon)->pixmap();
    EXPECT_EQ(shownExample.toImage(), gui::Picture(PictureId::SevenColourOrderExample).toImage());
    EXPECT_NE(shownExample.size(), gui::Picture(PictureId::FourColourOrderExample).size());
    EXPECT_EQ(shownIcon.toImage(), gui::Picture(PictureId::ProgramIcon).toImage());
}

// Each kind's usual placement, and a builder's hint over it, as the dialog lays them out.
TEST(ViewFromModel, WhatStandsBesideWhatAndWhatIsIndentedComesFromTheHints) {
    TForm form("Sample");
    auto& first = form.add<TButton>("First", nullptr);
    auto& box = form.add<TCheckBox>("Box", nullptr);
    auto& second = form.add<TButton>("Second", nullptr);
    auto& alone = form.add<TButton>("Alone", nullptr);
    auto& left = form.add<TGroupBox>("Left", nullptr);
    auto& right = form.add<TGroupBox>("Right", nullptr);
    auto& below = form.add<TGroupBox>("Below", nullptr);
    auto& plain = form.add<TLabel>("Plain", nullptr);
    auto& indented = form.add<TLabel>("Indented", nullptr);
    for (TControl* control : std::initializer_list<TControl*>{&first, &box, &second, &alone, &left,
                                                              &right, &below, &plain, &indented})
        control->setCaption(control->Name());
    box.Layout.placement = Placement::ButtonRow; // a check box in the row of buttons
    alone.Layout.placement = Placement::Line;    // a button on a line of its own
    below.Layout.placement = Placement::Line;    // a group box under its neighbour
    indented.Layout.indent = 1;

    ShownDialog dialog(form);
    const QRect firstAt = dialog.place(first), boxAt = dialog.place(box),
                secondAt = dialog.place(second), aloneAt = dialog.place(alone);
    EXPECT_EQ(boxAt.top(), firstAt.top());
    EXPECT_EQ(secondAt.top(), firstAt.top());
    EXPECT_GT(boxAt.left(), firstAt.right());
    EXPECT_GT(secondAt.left(), boxAt.right());
    EXPECT_GT(aloneAt.top(), firstAt.bottom());
    EXPECT_EQ(aloneAt.left(), firstAt.left());

    const QRect leftAt = dialog.place(left), rightAt = dialog.place(right),
                belowAt = dialog.place(below);
    EXPECT_EQ(rightAt.top(), leftAt.top());
    EXPECT_GT(rightAt.left(), leftAt.right());
    EXPECT_GT(belowAt.top(), leftAt.bottom());
    EXPECT_EQ(belowAt.left(), leftAt.left());

    // The indented label's text starts further right than the plain one's.
    auto* plainLabel = dialog.widget<QLabel>(plain);
    auto* indentedLabel = dialog.widget<QLabel>(indented);
    EXPECT_EQ(dialog.place(indented).left(), dialog.place(plain).left());
    EXPECT_GT(indentedLabel->contentsRect().left(), plainLabel->contentsRect().left());
}

TEST(ViewFromModel, TabsStandInRowsOfTheLengthTheModelSays) {
    TForm form("Sample");
    auto& pages = form.add<TPageControl>("Pages", nullptr);
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        form.add<TTabSheet>(name, &pages).setCaption(name);
    pages.TabsPerRow = 2;

    ShownDialog dialog(form);
    std::set<int> rows, columns;
    for (QToolButton* tab : dialog.widget<QWidget>(pages)->findChildren<QToolButton*>()) {
        rows.insert(tab->mapTo(&dialog.window, QPoint(0, 0)).y());
        columns.insert(tab->mapTo(&dialog.window, QPoint(0, 0)).x());
    }
    EXPECT_EQ(rows.size(), 3u);    // 2 + 2 + 1
    EXPECT_EQ(columns.size(), 2u); // two tabs a row
}
