#pragma once
// TStartopt, the start options: the program or document opened when QORVA starts, the
// recent choices, and one program or document per device page.
#include "platform/controls.h"
#include "platform/shell_open.h"
#include "platform/window_system.h"

#include <array>
#include <optional>

namespace qorva {

class ProfileFile;

class TStartopt {
  public:
    TStartopt(ShellLauncher& launcher, WindowSystem& windows);

    // What every file dialog of the window offers.
    static constexpr const char* kFilter =
        "Programme|*.exe|Excel Dateien|*.xls;*.xlw;*.xlb;*.xlt;*.prn;*.wks;*.wk4;*.wk3|"
        "Word Dokumente|*.doc;*.dot;*.rtf;*.wri;*.wps|Text Dokumente|*.txt|"
        "Access Dateien|*.mdn;*.maf|Alle Dateien|*.*";
    static constexpr size_t kRecentFiles = 5;

    TForm form{"Startopt"};
    // The start program or document and its recent choices.
    TGroupBox& StartPanel;
    TLabel& Label1;
    TRadioButton& Sn;
    TRadioButton& Stj;
    TButton& Excelbutton;
    TButton& PrgFilewahl;
    TButton& StartPrgFile;
    TEdit& Choosedprgfile;
    TLabel& Label3;
    TListBox& Prgfilelist;
    // One program or document per device page, each under its page's name and a line
    // naming the main window's button that opens it.
    TGroupBox& PagesPanel;
    TLabel& SWDensPrgLabel;
    TLabel& Label7;
    TEdit& SWDensPrg;
    TButton& PrgFilewahlsw;
    TLabel& Dens4FarbprgLabel;
    TLabel& Label10;
    TEdit& Dens4Farbprg;
    TButton& PrgFilewahlsw2;
    TLabel& Dens7FarbprgLabel;
    TLabel& Label9;
    TEdit& Dens7Farbprg;
    TButton& PrgFilewahlsw3;
    TLabel& DensVCLabel;
    TLabel& Label13;
    TEdit& DensVC;
    TButton& PrgFilewahlsw4;
    TButton& BitBtn2;

    // The main window's open buttons of the four pages (SWPrgst, F4Prgst, F7Prgst,
    // VCPrgst): each one's hint names its page's program or document.
    std::array<TButton*, 4> pageOpenButtons{};

    // Loads the options from the settings file; may open the start program at once.
    void FormCreate(const ProfileFile& ini);
    void PrgFileStartClick();
    void SnClick();
    void StjClick();
    void ExcelbuttonClick();
    // The selected recent entry becomes the start file and the hints.
    void Hintfileeinst();
    // Each asks for a file; a confirmed one becomes the start file or the page's entry.
    void PrgFilewahlClick();
    void PrgFilewahlswClick();
    void PrgFilewahlsw2Click();
    void PrgFilewahlsw3Click();
    void PrgFilewahlsw4Click();
    // A confirmed start file goes to the front of the recent list. A file name with a line
    // feed, which the settings file cannot keep, is not taken.
    void OpenCanClose(const std::string& file);
    void OpenSWCanClose(const std::string& file);
    void Open4FarbCanClose(const std::string& file);
    void Open7FarbCanClose(const std::string& file);
    void OpenVCCanClose(const std::string& file);

    // The filter row a dialog opens with for the file named by text.
    static int FilterIndex(const std::string& text);

  private:
    std::optional<std::string> askFile(const TEdit& edit);
    // The page's edit shows file, and its hint and the open button's hint name it.
    void showPageFile(size_t page, const std::string& file);

    ShellLauncher& launcher_;
    WindowSystem& windows_;
    const std::array<TEdit*, 4> pageEdits_;
};

} // namespace qorva
