/*
 * Builds the start-options window: a start program or file with a recent list, and one program or
 * file for each of four device-page groups. The file dialogs, the settings profile and the fuzz
 * steps all feed the same entry points. OpenCanClose and Hintfileeinst carry the recent list and
 * its selection into the start-file edit. showPageFile fills one of the four page edits, indexed 0
 * to 3 in the order of pageEdits_. FormCreate reads everything back using the profile's length
 * codes, and PrgFileStartClick hands the start file to the launcher.
 */
#include "dialogs/Stopt.h"

#include "platform/path_text.h"
#include "platform/profile.h"
#include "platform/system.h"

#include <cstdlib>
#include <filesystem>

namespace qorva {

namespace {

// Sets the caption and hint and returns the same control, so a member can be added, captioned and
// bound in one initializer.
template <class T> T& captioned(T& control, const char* caption, const char* hint = "") {
    control.setCaption(caption);
    control.setHint(hint);
    return control;
}

TEdit& readOnly(TEdit& edit) {
    edit.setReadOnly(true);
    return edit;
}

// A length code is the character 48 + n; the path under its companion key is read with
// that width. The highest code, 255, stands for 207 or more: the path is read whole.
int lengthOf(const std::string& code) {
    // kHighestCode is 207, so only the code character 255 reaches it. For example, "7" gives 7,
    // and a character below '0' gives a negative length, which the callers' "> 0" checks and loop
    // bounds treat as nothing stored.
    constexpr int kHighestCode = 255 - '0';
    const int length = code.empty() ? 0 : static_cast<unsigned char>(code[0]) - '0';
    return length >= kHighestCode ? static_cast<int>(ProfileFile::kMaxBytes) : length;
}

// A file name with a line feed cannot be kept in the settings file, whose values are lines.
bool keepable(const std::string& file) {
    return file.find('\n') == std::string::npos;
}

constexpr const char* kChooseFile = "Prg/File Wahl";
constexpr const char* kChooseFileHint = "Programm oder File auswählen";
constexpr const char* kExcel = "EXCEL";

// The folder a file dialog starts in: the folder of the file the edit names, else the
// user's home folder.
std::string initialDirectory(const std::string& text) {
    // A bare name such as "report.xls" has an empty parent path and falls back to the home folder,
    // while "/data/a.xls" starts in "/data".
    const std::filesystem::path folder = PathFromUtf8(text).parent_path();
    if (!folder.empty()) return Utf8FromPath(folder);
    return HomeDirectory();
}

} // namespace

TStartopt::TStartopt(ShellLauncher& launcher, WindowSystem& windows)
    : StartPanel(form.add<TGroupBox>("StartPanel", nullptr)),
      Label1(captioned(form.add<TLabel>("Label1", &StartPanel),
                       "Beim Starten von QORVA eine andere Aplikation starten?")),
      Sn(captioned(form.add<TRadioButton>("Sn", &StartPanel), " Nein  ")),
      Stj(captioned(form.add<TRadioButton>("Stj", &StartPanel), " Ja      ")),
      Excelbutton(captioned(form.add<TButton>("Excelbutton", &StartPanel), kExcel, "Excel wählen")),
      PrgFilewahl(
          captioned(form.add<TButton>("PrgFilewahl", &StartPanel), kChooseFile, kChooseFileHint)),
      StartPrgFile(captioned(form.add<TButton>("StartPrgFile", &StartPanel), "Jetzt Starten")),
      Choosedprgfile(readOnly(form.add<TEdit>("Choosedprgfile", &StartPanel))),
      Label3(captioned(form.add<TLabel>("Label3", &StartPanel), "Die letzten 5:")),
      Prgfilelist(form.add<TListBox>("Prgfilelist", &StartPanel)),
      PagesPanel(form.add<TGroupBox>("PagesPanel", nullptr)),
      SWDensPrgLabel(
          captioned(form.add<TLabel>("SWDensPrgLabel", &PagesPanel), "MOLDRIX 11, 12, 13, 14:")),
      Label7(captioned(form.add<TLabel>("Label7", &PagesPanel),
                       "Programm/File auswählen, welche durch Button \"Prg/Filestart\" geöffnet "
                       "werden kann.")),
      SWDensPrg(readOnly(form.add<TEdit>("SWDensPrg", &PagesPanel))),
      PrgFilewahlsw(
          captioned(form.add<TButton>("PrgFilewahlsw", &PagesPanel), kChooseFile, kChooseFileHint)),
      Dens4FarbprgLabel(captioned(form.add<TLabel>("Dens4FarbprgLabel", &PagesPanel),
                                  "MOLDRIX 21, 22, 23, 24, 25:")),
      Label10(captioned(form.add<TLabel>("Label10", &PagesPanel),
                        "Programm/File auswählen, welche durch Button \"Prg/Filestart\" geöffnet "
                        "werden kann.")),
      Dens4Farbprg(readOnly(form.add<TEdit>("Dens4Farbprg", &PagesPanel))),
      PrgFilewahlsw2(captioned(form.add<TButton>("PrgFilewahlsw2", &PagesPanel), kChooseFile,
                               kChooseFileHint)),
      Dens7FarbprgLabel(
          captioned(form.add<TLabel>("Dens7FarbprgLabel", &PagesPanel), "MOLDRIX 7000:")),
      Label9(captioned(form.add<TLabel>("Label9", &PagesPanel),
                       "Programm/File auswählen, welche durch Button\"Öffne MX7000-file\"geöffnet "
                       "werden kann.")),
      Dens7Farbprg(readOnly(form.add<TEdit>("Dens7Farbprg", &PagesPanel))),
      PrgFilewahlsw3(captioned(form.add<TButton>("PrgFilewahlsw3", &PagesPanel), kChooseFile,
                               kChooseFileHint)),
      DensVCLabel(captioned(form.add<TLabel>("DensVCLabel", &PagesPanel), "PLAXEN, Zintoka:")),
      Label13(captioned(form.add<TLabel>("Label13", &PagesPanel),
                        "Programm/File auswählen, welche durch Button \"Öffne PLAXEN-file\" "
                        "geöffnet wird.")),
      DensVC(readOnly(form.add<TEdit>("DensVC", &PagesPanel))),
      PrgFilewahlsw4(captioned(form.add<TButton>("PrgFilewahlsw4", &PagesPanel), kChooseFile,
                               kChooseFileHint)),
      BitBtn2(captioned(form.add<TButton>("BitBtn2", nullptr), "OK")), launcher_(launcher),
      windows_(windows), pageEdits_{&SWDensPrg, &Dens4Farbprg, &Dens7Farbprg, &DensVC} {
    form.setCaption("Startoption");
    BitBtn2.Default = true;
    // The start-file button begins disabled, as in the "no" state that SnClick sets; StjClick
    // enables it again.
    PrgFilewahl.setEnabled(false);
    Sn.OnClick = [this] { SnClick(); };
    Stj.OnClick = [this] { StjClick(); };
    Excelbutton.OnClick = [this] { ExcelbuttonClick(); };
    PrgFilewahl.OnClick = [this] { PrgFilewahlClick(); };
    StartPrgFile.OnClick = [this] { PrgFileStartClick(); };
    Prgfilelist.OnClick = [this] { Hintfileeinst(); };
    PrgFilewahlsw.OnClick = [this] { PrgFilewahlswClick(); };
    PrgFilewahlsw2.OnClick = [this] { PrgFilewahlsw2Click(); };
    PrgFilewahlsw3.OnClick = [this] { PrgFilewahlsw3Click(); };
    PrgFilewahlsw4.OnClick = [this] { PrgFilewahlsw4Click(); };
    BitBtn2.OnClick = [this] { windows_.close(form); };
}

// Clearing the start-file text makes PrgFileStartClick return at once; the recent list itself is
// kept.
void TStartopt::SnClick() {
    PrgFilewahl.setEnabled(false);
    Choosedprgfile.setText("");
    Choosedprgfile.setEnabled(false);
    Prgfilelist.setEnabled(false);
    StartPrgFile.setEnabled(false);
}

void TStartopt::StjClick() {
    PrgFilewahl.setEnabled(true);
    Choosedprgfile.setEnabled(true);
    Prgfilelist.setEnabled(true);
    StartPrgFile.setEnabled(true);
    Hintfileeinst();
}

// The start file becomes the literal "EXCEL". The list selection is cleared so that a later
// Hintfileeinst with index -1 leaves that text in place.
void TStartopt::ExcelbuttonClick() {
    Stj.setChecked(true);
    Choosedprgfile.setText(kExcel);
    Prgfilelist.setItemIndex(-1);
    Prgfilelist.setHint("");
    Choosedprgfile.setHint(kExcel);
}

void TStartopt::Hintfileeinst() {
    const int index = Prgfilelist.ItemIndex();
    // With no selection (-1), the edit and both hints keep their values.
    if (index < 0) return;
    const std::string file = Prgfilelist.Items()[static_cast<size_t>(index)];
    Prgfilelist.setHint(file);
    Choosedprgfile.setHint(file);
    Choosedprgfile.setText(file);
}

// Picks the dialog's filter from the last four characters, compared case-sensitively. For example,
// "book.xls" gives 2 and "notes.txt" gives 4, while ".TXT", unknown endings and texts of three
// characters or fewer give 2.
int TStartopt::FilterIndex(const std::string& text) {
    static const std::pair<const char*, int> endings[] = {
        {".exe", 1}, {".xls", 2}, {".xlb", 2}, {".xlt", 2}, {".xlw", 2}, {".wk3", 2},
        {".wk4", 2}, {".wks", 2}, {".doc", 3}, {".dot", 3}, {".rtf", 3}, {".wri", 3},
        {".wps", 3}, {".txt", 4}, {".mdn", 5}, {".maf", 5}};
    if (text.size() <= 3) return 2;
    const std::string last = text.substr(text.size() - 4);
    for (const auto& [ending, index] : endings)
        if (last == ending) return index;
    return 2;
}

// Both the filter and the starting folder follow the edit's current text; callers change nothing
// when no file comes back.
std::optional<std::string> TStartopt::askFile(const TEdit& edit) {
    return windows_.askOpenFileName(FileFilter{kFilter, FilterIndex(edit.Text())},
                                    initialDirectory(edit.Text()));
}

void TStartopt::PrgFilewahlClick() {
    if (const auto file = askFile(Choosedprgfile)) OpenCanClose(*file);
}

void TStartopt::PrgFilewahlswClick() {
    if (const auto file = askFile(SWDensPrg)) OpenSWCanClose(*file);
}

void TStartopt::PrgFilewahlsw2Click() {
    if (const auto file = askFile(Dens4Farbprg)) Open4FarbCanClose(*file);
}

void TStartopt::PrgFilewahlsw3Click() {
    if (const auto file = askFile(Dens7Farbprg)) Open7FarbCanClose(*file);
}

void TStartopt::PrgFilewahlsw4Click() {
    if (const auto file = askFile(DensVC)) OpenVCCanClose(*file);
}

// The chosen file goes in front, an earlier choice of it is dropped, and the oldest goes
// when there are more than five; the front entry is selected, so it is the start file.
void TStartopt::OpenCanClose(const std::string& file) {
    // With kRecentFiles of 5, choosing c from [a,b,c,d,e] gives [c,a,b,d,e], and choosing f gives
    // [f,a,b,c,d], dropping e. A name with a line feed leaves the list and start file untouched.
    if (!keepable(file)) return;
    std::vector<std::string> recent{file};
    for (const auto& entry : Prgfilelist.Items())
        if (entry != file && recent.size() < kRecentFiles) recent.push_back(entry);
    Prgfilelist.setItems(std::move(recent));
    // Selecting the front entry and running Hintfileeinst copies the new file into the start-file
    // edit and its hints.
    Prgfilelist.setItemIndex(0);
    Hintfileeinst();
}

void TStartopt::OpenSWCanClose(const std::string& file) {
    showPageFile(0, file);
}

void TStartopt::Open4FarbCanClose(const std::string& file) {
    showPageFile(1, file);
}

void TStartopt::Open7FarbCanClose(const std::string& file) {
    showPageFile(2, file);
}

void TStartopt::OpenVCCanClose(const std::string& file) {
    showPageFile(3, file);
}

// page must be 0 to 3 to index pageEdits_. A null entry in pageOpenButtons means only the edit and
// its hint are set.
void TStartopt::showPageFile(size_t page, const std::string& file) {
    if (!keepable(file)) return;
    pageEdits_[page]->setText(file);
    pageEdits_[page]->setHint(file);
    if (pageOpenButtons[page]) pageOpenButtons[page]->setHint(file);
}

void TStartopt::FormCreate(const ProfileFile& ini) {
    // A one-character code defaults to "0", so a missing flag or length code reads as off or zero;
    // wider values default to empty.
    const auto read = [&ini](const std::string& section, const std::string& key, int width) {
        return ini.GetPrivateProfileString(section, key, width == 1 ? "0" : "", width + 1);
    };
    // Sn is checked first, so Stj ends up chosen only when "Sto" holds exactly "1".
    Sn.setChecked(true);
    if (read("snst", "Sto", 1) == "1") Stj.setChecked(true);
    const std::string fl0 = read("snst", "fl0", 1);
    // The start file and recent list are read only when fl0 is a positive length code. Otherwise
    // any stored recent entries are ignored and the list keeps its items.
    if (fl0 != "0" && lengthOf(fl0) > 0) {
        Choosedprgfile.setText(read("snst", "file", lengthOf(fl0)));
        const int entries = lengthOf(read("snst", "l5", 1));
        std::vector<std::string> recent;
        // However large l5 is, at most kRecentFiles entries are read, each from its own section
        // "snst0", "snst1" and so on, with its own "fl" length code.
        for (int i = 0; i < entries && static_cast<size_t>(i) < kRecentFiles; ++i) {
            const std::string section = "snst" + std::to_string(i);
            recent.push_back(read(section, "file", lengthOf(read(section, "fl", 1))));
        }
        Prgfilelist.setItems(std::move(recent));
        // This is a string comparison: a stored "1" (or any single character above '0') opens the
        // start file while loading, while a missing value or "0" does not.
        if (read("snst", "fl", 1) > "0") PrgFileStartClick();
    }
    const char* pageKeys[] = {"swprg", "4fprg", "7fprg", "VC"};
    for (size_t page = 0; page < pageEdits_.size(); ++page) {
        const std::string key = pageKeys[page];
        // A page whose length code is missing or not positive keeps its edit unchanged.
        const int width = lengthOf(read("snst", key + "l", 1));
        if (width > 0) showPageFile(page, read("snst", key, width));
    }
}

// Opens the start program or document; when the desktop cannot open it, a document is
// shown in the file explorer. A Windows program (".exe") has nothing to fall back to.
void TStartopt::PrgFileStartClick() {
    // At most 255 characters of the start file are handed to the launcher.
    const std::string t = Choosedprgfile.Text().substr(0, 255);
    if (t.empty()) return;
    // Texts of three characters or fewer stop here, which also keeps the four-character substr
    // below in range. A five-character "EXCEL" that fails to open has the ending "XCEL" and is
    // shown in the file explorer.
    if (launcher_.open(t) || t.size() <= 3) return;
    if (t.substr(t.size() - 4) != ".exe") launcher_.showInFileExplorer(t);
}

} // namespace qorva
