#pragma once
// What the settings targets share: the whole program reading a settings file, and the
// state of its controls written out, to compare two starts.
#include "fuzz_world.h"
#include "platform/shell_open.h"
#include "shell/application.h"

#include <sstream>
#include <string>
#include <unistd.h>

namespace qorva::fuzz {

// A settings file of this process's own, in memory where the system offers it.
inline std::string scratchSettingsPath() {
    const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/qorva-fuzz-" + std::to_string(getpid()) + ".ini";
}

struct ProgramStart : MemoryPlatform {
    RecordingLauncher launcher;
    std::ostringstream log;
    QorvaApplication app;

    explicit ProgramStart(const std::string& path, bool readOnly = false)
        : app(services(), launcher, ApplicationSettings{path, readOnly, false}, log) {}
};

// Every value a control holds (checks, chosen items, pages, texts and lists), one line
// each, named by form and control.
inline void writeValues(const TControl& control, const std::string& form, std::string& out) {
    const std::string name = form + "." + control.Name() + "=";
    if (const auto* box = dynamic_cast<const TCheckBox*>(&control))
        out += name + (box->Checked() ? "1" : "0") + "\n";
    else if (const auto* radio = dynamic_cast<const TRadioButton*>(&control))
        out += name + (radio->Checked() ? "1" : "0") + "\n";
    else if (const auto* group = dynamic_cast<const TRadioGroup*>(&control))
        out += name + std::to_string(group->ItemIndex()) + "\n";
    else if (const auto* combo = dynamic_cast<const TComboBox*>(&control))
        out += name + std::to_string(combo->ItemIndex()) + " " + combo->Text() + "\n";
    else if (const auto* pages = dynamic_cast<const TPageControl*>(&control))
        out += name + std::to_string(pages->ActivePageIndex()) + "\n";
    else if (const auto* edit = dynamic_cast<const TEdit*>(&control))
        out += name + edit->Text() + "\n";
    else if (const auto* list = dynamic_cast<const TListBox*>(&control))
        for (const std::string& item : list->Items()) out += name + item + "\n";
    for (const TControl* child : control.Children()) writeValues(*child, form, out);
}

inline std::string controlValues(QorvaApplication& app) {
    std::string out;
    for (const TForm* form :
         {&app.frm.form, &app.form3.form, &app.form4.form, &app.form2.form, &app.startopt.form})
        writeValues(*form, form->Name(), out);
    for (const auto& [ordinal, path] : app.frm.portMap.assigned())
        out += "COM" + std::to_string(ordinal + 1) + "=" + path + "\n";
    return out;
}

} // namespace qorva::fuzz
