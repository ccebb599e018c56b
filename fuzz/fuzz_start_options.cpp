// The start options: file names of any bytes but NUL, as file dialogs may return them,
// chosen as the start file or a page's file, with the other actions of the window between.
// The input is a list of steps separated by NUL, each an action byte and a file name. The
// recent list keeps at most five names, each once, the newest choice first; the settings
// written at close give the same start file, recent list and page files at the next start.
#include "fuzz_settings.h"
#include "platform/profile.h"
#include "shell/settings_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace qorva;
using namespace qorva::fuzz;

namespace {

void step(TStartopt& start, char action, const std::string& name) {
    switch (static_cast<unsigned char>(action) % 9) {
    case 0: {
        const std::vector<std::string> before = start.Prgfilelist.Items();
        start.OpenCanClose(name);
        // A name with a line feed cannot be kept in the settings file and is not taken.
        if (name.find('\n') != std::string::npos)
            require(start.Prgfilelist.Items() == before, "a name with a line feed was taken");
        else
            require(start.Prgfilelist.Items().front() == name &&
                        start.Choosedprgfile.Text() == name,
                    "a chosen file is not the start file");
        break;
    }
    case 1:
        start.OpenSWCanClose(name);
        break;
    case 2:
        start.Open4FarbCanClose(name);
        break;
    case 3:
        start.Open7FarbCanClose(name);
        break;
    case 4:
        start.OpenVCCanClose(name);
        break;
    case 5:
        start.ExcelbuttonClick();
        break;
    case 6:
        start.Sn.setChecked(true);
        break;
    case 7:
        start.Stj.setChecked(true);
        break;
    default:
        start.Prgfilelist.setItemIndex(name.empty() ? -1
                                                    : static_cast<unsigned char>(name[0]) %
                                                          (start.Prgfilelist.Items().size() + 1));
        start.Hintfileeinst();
        break;
    }
    const auto& recent = start.Prgfilelist.Items();
    require(recent.size() <= TStartopt::kRecentFiles, "more than five recent files");
    require(std::set<std::string>(recent.begin(), recent.end()).size() == recent.size(),
            "a recent file listed twice");
}

std::string startFileValues(const TStartopt& start) {
    std::string out = start.Stj.Checked() ? "yes\n" : "no\n";
    for (const TEdit* edit :
         {&start.SWDensPrg, &start.Dens4Farbprg, &start.Dens7Farbprg, &start.DensVC})
        out += edit->Text() + "\n";
    // Without a start file the recent list is kept in the file but not read.
    if (start.Choosedprgfile.Text().empty()) return out;
    out += start.Choosedprgfile.Text() + "\n";
    for (const std::string& entry : start.Prgfilelist.Items()) out += entry + "\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    ProgramStart first("/nonexistent/qorva-fuzz.ini", true);
    TStartopt& start = first.app.startopt;
    for (size_t at = 0; at < input.size();) {
        const size_t end = std::min(input.find('\0', at), input.size());
        const std::string segment = input.substr(at, end - at);
        if (!segment.empty()) step(start, segment[0], segment.substr(1));
        at = end + 1;
    }
    QorvaApplication& app = first.app;
    ProfileFile ini;
    WriteSettings(SettingsWindows{app.frm, app.form4, app.form3, app.form2, app.startopt}, ini);
    RecordingLauncher launcher;
    NoWindows windows;
    TStartopt again(launcher, windows);
    again.FormCreate(ProfileFile::parse(ini.text()));
    if (startFileValues(again) != startFileValues(start))
        fail("saved and loaded again, the start options differ:\n" + startFileValues(start) +
             "---\n" + startFileValues(again));
    return 0;
}
