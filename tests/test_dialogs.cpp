/*
 * Tests here drive the colour-order dialogs (TForm3 with four places, TForm4 with seven), the
 * start options window TStartopt and the main window's descriptions, all through fakes.
 * RecordingLauncher records every target opened or shown, and NoWindows answers file dialogs from
 * a queue while recording the filters, folders, modal shows and closes it was asked for. AppWorld
 * builds the whole application on a settings file path. The persistence tests build one world,
 * close its application, then build a second world on the same path and compare what came back.
 * The StartOptions helper wraps a lone TStartopt with "Ja" checked, so that choose() queues one
 * dialog answer and clicks the choose button.
 */
#include "app_world.h"
#include "dialogs/Konfig.h"
#include "dialogs/Konfig2.h"
#include "dialogs/Stopt.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace qorva;
using namespace qorva::test;

// Giving a place a colour that another place holds exchanges the two digits. For example, "2134"
// with button 15 on place 4 puts 3 at place 4 and moves the 4 to place 3, giving "2143".
TEST(ColourOrders, PickingATakenColourSwapsTheTwoPlaces) {
    TForm3 four;
    four.FormCreate("1234");
    four.ea(2); // Cyan at place 1
    EXPECT_EQ(four.digits(), "2134");
    four.ea(2); // already checked: nothing
    EXPECT_EQ(four.digits(), "2134");
    four.button(16).setChecked(true); // Gelb at place 4 is already there
    EXPECT_EQ(four.digits(), "2134");
    four.button(15).setChecked(true); // Magenta at place 4
    EXPECT_EQ(four.digits(), "2143");

    TForm4 seven;
    seven.FormCreate("1234567");
    // Colour 7 goes to place 1, and the 1 it displaces goes to place 7, where the 7 stood:
    // "1234567" becomes "7234561".
    seven.crc(1, 7);
    EXPECT_EQ(seven.digits(), "7234561");
    EXPECT_EQ(seven.form.find("c49")->Caption(), "Schwarz");
    EXPECT_EQ(four.form.find("GroupBox3")->Hint(), "Dritte auszugebende Farbe");
}

// Whatever the stored text holds, each dialog ends with every colour exactly once. In these cases
// a repeat is filled with the missing colour ("1123" gives "4123"), while anything unusable falls
// back to the order 1234... ("", "12", "0000", "abcdefg", "4444").
TEST(ColourOrders, LoadingAlwaysEndsWithACompleteOrder) {
    struct Case {
        std::string stored, four, seven;
    } cases[] =
        {
            {"1123", "4123", "4123567"},    {"1123456", "4123", "7123456"},
            {"", "1234", "1234567"},        {"12", "1234", "1234567"},
            {"0000", "1234", "1234567"}, // no colour: the places are filled in order
            {"9999999", "1234", "1234567"}, {"abcdefg", "1234", "1234567"},
            {"4444", "1234", "1234567"},    {"7654321", "1234", "7654321"},
        };
    for (const auto& c : cases) {
        TForm3 four;
        // The four-place dialog sees only the first four characters. For "7654321" that is "7654",
        // whose 7, 6 and 5 are no four-place colour, so the result is "1234" while the seven-place
        // dialog keeps the whole order.
        four.FormCreate(c.stored.substr(0, 4));
        EXPECT_EQ(four.digits(), c.four) << c.stored;
        TForm4 seven;
        seven.FormCreate(c.stored.substr(0, 7));
        EXPECT_EQ(seven.digits(), c.seven) << c.stored;
    }
}

// Wo1 and Wo2 hand back, through their references, a code for the colour at a place and how many
// earlier places have their flag box on.
TEST(ColourOrders, LookupsCountThePlacesBeforeWhoseFlagIsOn) {
    AppWorld w(settingsPath(), true);
    int farb = 0, davor = 0;
    w.frm.flags.box(19)->setChecked(false);
    w.frm.flags.box(21)->setChecked(false);
    // With boxes 19 and 21 cleared, place 4 of the default four-colour order yields 22, and
    // exactly one earlier place still counts.
    w.frm.colourPlaces.Wo1(farb, davor, 4);
    EXPECT_EQ(farb, 22);
    EXPECT_EQ(davor, 1);

    w.app.form4.FormCreate("7123456");
    // With the seven order "7123456", place 1 yields 30 with nothing before it, and place 2 yields
    // 24 with place 1 counted.
    w.frm.colourPlaces.Wo2(farb, davor, 1);
    EXPECT_EQ(farb, 30);
    EXPECT_EQ(davor, 0);
    w.frm.colourPlaces.Wo2(farb, davor, 2);
    EXPECT_EQ(farb, 24);
    EXPECT_EQ(davor, 1);
    w.frm.flags.box(23)->setChecked(false);
    // Clearing box 23 takes that one earlier place out of the count, so davor drops from 1 to 0.
    w.frm.colourPlaces.Wo2(farb, davor, 2);
    EXPECT_EQ(davor, 0);
}

// Every non-empty target is tried exactly once. When opening fails, only "EXCEL" and the
// upper-case path are handed on to be shown; the lower-case .exe and "abc" fail without being
// shown, and an empty target is not tried at all.
TEST(StartOptions, OpeningAndItsFallback) {
    struct Case {
        std::string target;
        bool opens;
        std::vector<std::string> shown;
    } cases[] = {
        {"EXCEL", false, {"EXCEL"}},
        {"/home/shop/Tabelle.ods", true, {}},
        {"C:\\PROGRAMME\\CALC.EXE", false, {"C:\\PROGRAMME\\CALC.EXE"}}, // upper case: a document
        {"C:\\tools\\calc.exe", false, {}},
        {"abc", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        RecordingLauncher launcher;
        NoWindows windows;
        // Only the .ods target opens; every other target is registered with the launcher as
        // failing.
        if (!c.opens) launcher.failing.push_back(c.target);
        TStartopt start(launcher, windows);
        start.Choosedprgfile.setText(c.target);
        start.StartPrgFile.Click();
        EXPECT_EQ(launcher.opened.size(), c.target.empty() ? 0u : 1u) << c.target;
        EXPECT_EQ(launcher.shown, c.shown) << c.target;
    }
}

namespace {

// The start options window on its own, "Ja" chosen, its dialogs answering from a list.
struct StartOptions {
    RecordingLauncher launcher;
    NoWindows windows;
    // Declared after launcher and windows, so both are constructed before the window that takes
    // references to them.
    TStartopt start{launcher, windows};

    // Checking "Ja" enables the choose controls, which are disabled while "Sn" is checked.
    StartOptions() { start.Stj.setChecked(true); }
    // Each call queues one answer. A click with the queue empty is a cancelled dialog, as the
    // later tests use.
    void choose(const std::string& file) {
        windows.fileAnswers.push_back(file);
        start.PrgFilewahl.Click();
    }
    const std::vector<std::string>& recent() const { return start.Prgfilelist.Items(); }
};

using Files = std::vector<std::string>;

} // namespace

// The recent list holds at most five names, newest first. A name chosen again moves to the front
// instead of appearing twice, and names are compared with their case.
TEST(StartOptions, AChosenFileGoesToTheFrontOfFiveWithoutDuplicates) {
    StartOptions w;
    for (const char* file : {"/a.ods", "/b.ods", "/c.ods", "/d.ods", "/e.ods"}) w.choose(file);
    EXPECT_EQ(w.recent(), (Files{"/e.ods", "/d.ods", "/c.ods", "/b.ods", "/a.ods"}));
    w.choose("/c.ods"); // the third of five
    EXPECT_EQ(w.recent(), (Files{"/c.ods", "/e.ods", "/d.ods", "/b.ods", "/a.ods"}));
    EXPECT_EQ(w.start.Choosedprgfile.Text(), "/c.ods");
    EXPECT_EQ(w.start.Choosedprgfile.Hint(), "/c.ods");
    EXPECT_EQ(w.start.Prgfilelist.Hint(), "/c.ods");
    w.choose("/f.ods"); // a sixth: the oldest goes
    EXPECT_EQ(w.recent(), (Files{"/f.ods", "/c.ods", "/e.ods", "/d.ods", "/b.ods"}));
    w.choose("/F.ods"); // names differ in case: another file
    EXPECT_EQ(w.recent(), (Files{"/F.ods", "/f.ods", "/c.ods", "/e.ods", "/d.ods"}));

    w.start.PrgFilewahl.Click(); // cancelled
    EXPECT_EQ(w.recent(), (Files{"/F.ods", "/f.ods", "/c.ods", "/e.ods", "/d.ods"}));
    EXPECT_EQ(w.start.Choosedprgfile.Text(), "/F.ods");
    // Five first choices, then /c, /f and /F, make eight chosen files, and the cancelled click is
    // the ninth dialog.
    EXPECT_EQ(w.windows.filtersAsked.size(), 9u); // the cancelled one was asked too
}

// "Sn" clears the chosen entry and disables the four controls but keeps the list. Back on "Ja",
// row 2 of c, b, a picks "/a.ods".
TEST(StartOptions, NoKeepsTheListAndYesWithAClickRestoresTheStartFile) {
    StartOptions w;
    for (const char* file : {"/a.ods", "/b.ods", "/c.ods"}) w.choose(file);
    w.start.Sn.setChecked(true);
    EXPECT_EQ(w.start.Choosedprgfile.Text(), "");
    EXPECT_EQ(w.recent(), (Files{"/c.ods", "/b.ods", "/a.ods"}));
    EXPECT_FALSE(w.start.PrgFilewahl.Enabled() || w.start.Choosedprgfile.Enabled() ||
                 w.start.Prgfilelist.Enabled() || w.start.StartPrgFile.Enabled());
    w.start.Prgfilelist.Click(2); // a disabled list takes no click
    EXPECT_EQ(w.start.Choosedprgfile.Text(), "");

    w.start.Stj.setChecked(true);
    EXPECT_TRUE(w.start.PrgFilewahl.Enabled() && w.start.Choosedprgfile.Enabled() &&
                w.start.Prgfilelist.Enabled() && w.start.StartPrgFile.Enabled());
    w.start.Prgfilelist.Click(2);
    EXPECT_EQ(w.start.Choosedprgfile.Text(), "/a.ods");
    EXPECT_EQ(w.start.Choosedprgfile.Hint(), "/a.ods");
    EXPECT_EQ(w.start.Prgfilelist.Hint(), "/a.ods");

    w.start.Sn.setChecked(true);
    // The Excel button writes "EXCEL", deselects the list and empties its hint, but never adds
    // "EXCEL" to the recent files.
    w.start.Excelbutton.Click(); // chooses "Ja" as well
    EXPECT_TRUE(w.start.Stj.Checked());
    EXPECT_EQ(w.start.Choosedprgfile.Text(), "EXCEL");
    EXPECT_EQ(w.start.Choosedprgfile.Hint(), "EXCEL");
    EXPECT_EQ(w.start.Prgfilelist.ItemIndex(), -1);
    EXPECT_EQ(w.start.Prgfilelist.Hint(), "");
    EXPECT_EQ(w.recent(), (Files{"/c.ods", "/b.ods", "/a.ods"}));
}

// The dialog opens on the row that the last four characters name, compared with their
// case, and in the folder of the file chosen before.
TEST(StartOptions, TheDialogOpensOnTheRowAndInTheFolderOfTheEntry) {
    // Entries without a folder part are expected to open the dialog in the user's home folder.
    const std::string home = HomeDirectory();
    struct Case {
        std::string entry;
        int index;
        std::string folder;
    } cases[] = {
        {"/opt/calc.exe", 1, "/opt"},
        {"/opt/CALC.EXE", 2, "/opt"},
        {"/home/shop/werte.xls", 2, "/home/shop"},
        {"/home/shop/WERTE.XLS", 2, "/home/shop"},
        {"/home/shop/brief.rtf", 3, "/home/shop"},
        {"/home/shop/werte.txt", 4, "/home/shop"},
        {"/home/shop/daten.maf", 5, "/home/shop"},
        {"/home/shop/werte.ods", 2, "/home/shop"},
        {"EXCEL", 2, home},
        {"exe", 2, home},
        {"", 2, home},
    };
    // No answer is queued, so each dialog is cancelled and only what it was opened with is
    // checked. Only a lower-case ".exe" gives row 1, and ".rtf", ".txt" and ".maf" give rows 3 to
    // 5. Everything else here, upper-case ".EXE" and ".XLS" included, opens on row 2.
    for (const auto& c : cases) {
        StartOptions w;
        w.start.SWDensPrg.setText(c.entry);
        w.start.PrgFilewahlsw.Click();
        ASSERT_EQ(w.windows.filtersAsked.size(), 1u);
        EXPECT_EQ(w.windows.filtersAsked[0].index, c.index) << c.entry;
        EXPECT_EQ(w.windows.filtersAsked[0].filter, TStartopt::kFilter);
        EXPECT_EQ(w.windows.directoriesAsked[0], c.folder) << c.entry;
        EXPECT_EQ(w.start.SWDensPrg.Text(), c.entry) << "cancelled: nothing changes";
    }
}

// The main window's choose buttons set a page's entry, the hint of the page's open
// button names it, and that button opens it.
TEST(StartOptions, ThePageButtonsChooseAndOpenThePageEntries) {
    // BitBtn8 and BitBtn6 both write Dens4Farbprg, which F4Prgst and BitBtn5 then open.
    AppWorld w(settingsPath(), true);
    auto& windows = dynamic_cast<NoWindows&>(w.frm.windows);
    TStartopt& start = w.app.startopt;
    struct Case {
        TButton& choose;
        TEdit& entry;
        TButton& open;
    } cases[] = {
        {w.frm.BitBtn7, start.SWDensPrg, w.frm.SWPrgst},
        {w.frm.BitBtn8, start.Dens4Farbprg, w.frm.F4Prgst},
        {w.frm.BitBtn6, start.Dens4Farbprg, w.frm.BitBtn5},
        {w.frm.BitBtn9, start.Dens7Farbprg, w.frm.F7Prgst},
        {w.frm.BitBtn10, start.DensVC, w.frm.VCPrgst},
    };
    for (auto& c : cases) {
        // The file is named after the choose button, so each case opens a different file, for
        // example "/home/shop/BitBtn7.ods".
        const std::string file = "/home/shop/" + c.choose.Name() + ".ods";
        windows.fileAnswers.push_back(file);
        c.choose.OnClick();
        EXPECT_EQ(c.entry.Text(), file);
        EXPECT_EQ(c.entry.Hint(), file);
        c.choose.OnClick(); // cancelled
        EXPECT_EQ(c.entry.Text(), file);
        c.open.OnClick();
        EXPECT_EQ(w.launcher.opened.back(), file);
    }
    // The hints are read after the loop, so F4Prgst's hint must follow the later choice made by
    // BitBtn6.
    EXPECT_EQ(w.frm.SWPrgst.Hint(), start.SWDensPrg.Text());
    EXPECT_EQ(w.frm.F4Prgst.Hint(), start.Dens4Farbprg.Text());
    EXPECT_EQ(w.frm.F7Prgst.Hint(), start.Dens7Farbprg.Text());
    EXPECT_EQ(w.frm.VCPrgst.Hint(), start.DensVC.Text());

    // The settings button shows the start options window modally, and its BitBtn2 closes that same
    // window.
    w.frm.Startoptioneinst.OnClick();
    EXPECT_EQ(windows.shownModal.back(), &start.form);
    start.BitBtn2.Click();
    EXPECT_EQ(windows.closed.back(), &start.form);
}

// File names a settings file reads differently unless written with care: blanks at either
// end, quotes, a name longer than the highest length code; and one it cannot hold at all.
TEST(StartOptions, AnyFileNameComesBackFromTheSettingsFileOrIsNotTaken) {
    const std::string path = settingsPath();
    // Starts with no settings file, so only what this run writes can come back.
    std::remove(path.c_str());
    // 305 characters: a slash, 300 letters and ".ods".
    const std::string longName = "/" + std::string(300, 'x') + ".ods";
    const Files recent{longName, "\"/q.ods\"", " /lead.ods", "/trail.ods\t"};
    {
        AppWorld w(path);
        TStartopt& start = w.app.startopt;
        // Each opened name goes to the front, so feeding the list backwards leaves it in the order
        // of recent.
        for (auto file = recent.rbegin(); file != recent.rend(); ++file) start.OpenCanClose(*file);
        start.OpenCanClose("/line\nfeed.ods");
        start.OpenSWCanClose("/page\n[allg]\nAP=1");
        start.OpenVCCanClose(" /page.ods ");
        EXPECT_EQ(start.Prgfilelist.Items(), recent) << "a name with a line feed is not taken";
        EXPECT_EQ(start.SWDensPrg.Text(), "");
        w.app.Close();
    }
    AppWorld again(path);
    const TStartopt& start = again.app.startopt;
    // The chosen file is the last name accepted, because the line-feed name was refused.
    EXPECT_EQ(start.Choosedprgfile.Text(), longName);
    EXPECT_EQ(start.Prgfilelist.Items(), recent);
    EXPECT_EQ(start.DensVC.Text(), " /page.ods ");
    EXPECT_EQ(again.frm.densito.ActivePageIndex(), 2);
}

// Six choices leave the newest five. "Ja" comes back, and rebuilding with "Ja" opens the chosen
// start file exactly once.
TEST(StartOptions, TheChoicesComeBackFromTheSettingsFile) {
    const std::string path = settingsPath();
    std::remove(path.c_str());
    const Files recent{"/f.ods", "/e.ods", "/d.ods", "/c.ods", "/b.ods"};
    {
        AppWorld w(path);
        auto& windows = dynamic_cast<NoWindows&>(w.frm.windows);
        TStartopt& start = w.app.startopt;
        start.Stj.setChecked(true);
        for (const char* file : {"/a.ods", "/b.ods", "/c.ods", "/d.ods", "/e.ods", "/f.ods"}) {
            windows.fileAnswers.push_back(file);
            start.PrgFilewahl.Click();
        }
        // PrgFilewahlsw4 fills DensVC, and the hint of VCPrgst follows it after the reload.
        windows.fileAnswers.push_back("/opt/plaxen/platte.ods");
        start.PrgFilewahlsw4.Click();
        ASSERT_EQ(start.Prgfilelist.Items(), recent);
        w.app.Close();
    }
    AppWorld again(path);
    const TStartopt& start = again.app.startopt;
    EXPECT_TRUE(start.Stj.Checked());
    EXPECT_EQ(start.Prgfilelist.Items(), recent);
    EXPECT_EQ(start.Choosedprgfile.Text(), "/f.ods");
    EXPECT_EQ(again.launcher.opened, Files{"/f.ods"});
    EXPECT_EQ(start.DensVC.Text(), "/opt/plaxen/platte.ods");
    EXPECT_EQ(again.frm.VCPrgst.Hint(), "/opt/plaxen/platte.ods");
}

// What a view reads to draw the windows alike on every system, set where they are built:
// each dialog's one default button, each image's picture, the main window's top row.
TEST(WindowDescriptions, EachDialogNamesOneDefaultButtonAndEachImageItsPicture) {
    // Walks each dialog's control tree depth first, collecting every button marked Default and
    // every image's picture, and expects exactly one default button, which is visible.
    AppWorld w(settingsPath(), true);
    struct Expected {
        TForm& form;
        const char* defaultButton;
        std::vector<PictureId> pictures;
    };
    const Expected windows[] = {
        {w.app.form2.form, "BitBtn1", {PictureId::ProgramIcon, PictureId::InstrumentOnSheet}},
        {w.app.form3.form, "BitBtn1", {PictureId::FourColourOrderExample}},
        {w.app.form4.form, "BitBtn1", {PictureId::SevenColourOrderExample}},
        {w.app.startopt.form, "BitBtn2", {}},
    };
    for (const Expected& window : windows) {
        std::vector<std::string> defaults;
        std::vector<PictureId> pictures;
        // Held in a std::function so the lambda can call itself for each child.
        const std::function<void(const TControl&)> visit = [&](const TControl& control) {
            if (control.Kind() == ControlKind::Button &&
                static_cast<const TButton&>(control).Default)
                defaults.push_back(control.Name());
            if (control.Kind() == ControlKind::Image)
                pictures.push_back(static_cast<const TImage&>(control).Picture);
            for (const TControl* child : control.Children()) visit(*child);
        };
        visit(window.form);
        EXPECT_EQ(defaults, std::vector<std::string>{window.defaultButton}) << window.form.Name();
        EXPECT_EQ(pictures, window.pictures) << window.form.Name();
        EXPECT_TRUE(window.form.find(window.defaultButton)->Visible()) << window.form.Name();
    }

    // The top row holds five buttons in this order; only the first three are large, and the row
    // shows the Banner picture.
    const MainWindowContents main = w.frm.windowContents();
    std::vector<std::string> top, large;
    for (const TButton* button : main.topRow) {
        top.push_back(button->Name());
        if (button->Layout.large) large.push_back(button->Name());
    }
    EXPECT_EQ(top, (std::vector<std::string>{"Button3", "Button4", "BitBtn1", "Infobtn",
                                             "Startoptioneinst"}));
    EXPECT_EQ(large, (std::vector<std::string>{"Button3", "Button4", "BitBtn1"}));
    EXPECT_EQ(main.topRowPicture, PictureId::Banner);
}
