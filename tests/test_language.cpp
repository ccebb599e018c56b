/*
 * Checks the language switch. Each test starts an AppWorld from a settings file whose [allg]
 * section holds Sprache, then toggles form2's deutsch and englisch buttons. It compares the texts
 * the controls show with the English or German column of LanguageTable. windowsOf gathers the four
 * windows ControlsOf searches, and shown reads whichever property a row names, so captions, hints
 * and radio-group items are compared alike.
 */
#include "app_world.h"
#include "dialogs/language_table.h"

using namespace qorva;
using namespace qorva::test;

namespace {

LanguageWindows windowsOf(QorvaApplication& app) {
    return {app.frm.form, app.form3.form, app.form4.form, app.startopt.form};
}

// Item rows read one entry of a radio group's item list. An index at or past its end, or a
// negative one made huge by the size_t cast, yields "(no item)", so the mismatch shows in the
// failure message.
std::string shown(TControl& control, const TextPair& row) {
    switch (row.property) {
    case TextProperty::Caption:
        return control.Caption();
    case TextProperty::Hint:
        return control.Hint();
    case TextProperty::Item: {
        const auto& items = dynamic_cast<TRadioGroup&>(control).Items();
        return static_cast<size_t>(row.item) < items.size() ? items[static_cast<size_t>(row.item)]
                                                            : "(no item)";
    }
    }
    // Reached only for a property value outside the three cases.
    return "";
}

// Every text of the table in the given language, on every window.
void expectLanguage(QorvaApplication& app, bool english) {
    for (const TextPair& row : LanguageTable())
        for (TControl* control : ControlsOf(row, windowsOf(app)))
            EXPECT_EQ(shown(*control, row), english ? row.english : row.german)
                << control->Name() << " (" << row.controls << ")";
}

// Writes a one-key settings file with CRLF line ends to settingsPath(), replacing any earlier one.
// In these tests "1" stands for English and "2" for German.
std::string settingsWithLanguage(const std::string& language) {
    const std::string path = settingsPath();
    std::ofstream(path, std::ios::binary) << "[allg]\r\nSprache=" << language << "\r\n";
    return path;
}

// Each name in a row's space-separated list must exist on the row's window. Item rows must name
// radio groups, since shown casts them to TRadioGroup.
TEST(Language, EveryControlTheTableNamesExists) {
    AppWorld w(settingsWithLanguage("2"), true);
    for (const TextPair& row : LanguageTable()) {
        std::istringstream names(row.controls);
        std::string name;
        while (names >> name)
            EXPECT_TRUE(windowsOf(w.app).of(row.window).find(name))
                << name << " of " << static_cast<int>(row.window);
        if (row.property == TextProperty::Item) {
            for (TControl* control : ControlsOf(row, windowsOf(w.app)))
                EXPECT_TRUE(dynamic_cast<TRadioGroup*>(control)) << row.controls;
        }
    }
}

// English stored: the switch runs at start-up; the German button brings the table's
// German texts, and English again its English ones, on every window.
TEST(Language, TheSwitchWritesEveryTextOfTheTableBothWays) {
    AppWorld w(settingsWithLanguage("1"), true);
    EXPECT_TRUE(w.app.form2.englisch.Checked());
    expectLanguage(w.app, true);
    EXPECT_EQ(w.frm.TabSheet1.Caption(), "Interface");
    EXPECT_EQ(w.app.form3.form.Caption(), "Konfigure color output");
    w.app.form2.deutsch.setChecked(true);
    expectLanguage(w.app, false);
    EXPECT_EQ(w.frm.TabSheet1.Caption(), "Schnittstelle");
    EXPECT_EQ(w.frm.form.find("CheckBox85")->Caption(), "GRÜN");
    w.app.form2.englisch.setChecked(true);
    expectLanguage(w.app, true);
    for (const char* label : {"Label4", "Label6", "Label7", "Label13", "Label16"})
        EXPECT_EQ(w.frm.form.find(label)->Caption(), "") << label;
    EXPECT_EQ(w.frm.form.find("CheckBox58")->Caption(), "BALANCE");
}

// German stored: the windows keep their built-in texts, and choosing German again does
// nothing; only English and then German give the table's German texts.
TEST(Language, GermanStoredKeepsTheBuiltInTexts) {
    AppWorld w(settingsWithLanguage("2"), true);
    EXPECT_TRUE(w.app.form2.deutsch.Checked());
    EXPECT_EQ(w.frm.TabSheet1.Caption(), "Interface");
    w.app.form2.deutsch.setChecked(true);
    EXPECT_EQ(w.frm.TabSheet1.Caption(), "Interface");
    w.app.form2.englisch.setChecked(true);
    w.app.form2.deutsch.setChecked(true);
    EXPECT_EQ(w.frm.TabSheet1.Caption(), "Schnittstelle");
}

// The switch rewrites the radio-group items but keeps their ItemIndex, so indexes 2 and 1 stay
// selected and now read in English.
TEST(Language, TheChosenLayoutAndNotationStayAcrossTheSwitch) {
    AppWorld w(settingsWithLanguage("2"), true);
    w.frm.Ausgabeart.setItemIndex(2);
    w.frm.Notation.setItemIndex(1);
    w.app.form2.englisch.setChecked(true);
    EXPECT_EQ(w.frm.Ausgabeart.ItemIndex(), 2);
    EXPECT_EQ(w.frm.Ausgabeart.Items()[2], "Rows use Tab");
    EXPECT_EQ(w.frm.Notation.ItemIndex(), 1);
    EXPECT_EQ(w.frm.Notation.Items()[1], "European: 1,25");
}

// The language chosen is stored at close and applied at the next start.
TEST(Language, TheChoiceIsStoredAndAppliedAtTheNextStart) {
    // The first AppWorld lives in its own scope, so it is gone before the file is read. Its Close
    // stores Sprache=1, and the second start from the same path shows English captions.
    const std::string path = settingsWithLanguage("2");
    {
        AppWorld w(path);
        w.app.form2.englisch.setChecked(true);
        w.app.Close();
    }
    EXPECT_NE(readText(path).find("Sprache=1"), std::string::npos) << readText(path);
    AppWorld again(path, true);
    EXPECT_EQ(again.frm.TabSheet2.Caption(), "Copy Paste Settings");
    EXPECT_EQ(again.frm.BitBtn1.Caption(), "CLOSE");
}

} // namespace
