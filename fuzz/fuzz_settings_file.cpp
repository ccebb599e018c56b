// The settings file: any bytes, as a hand-edited file may hold, start the program in a
// valid state (every choice within its items, complete colour orders, at most five recent
// files), and the file the close writes starts it again with the same controls.
#include "fuzz_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace qorva;
using namespace qorva::fuzz;

namespace {

void checkChoices(const TControl& control) {
    const auto within = [&control](int index, size_t items, int lowest = 0) {
        require(index >= lowest && index < static_cast<int>(items),
                control.Name() + " chose item " + std::to_string(index) + " of " +
                    std::to_string(items));
    };
    if (const auto* group = dynamic_cast<const TRadioGroup*>(&control))
        within(group->ItemIndex(), group->Items().size());
    else if (const auto* combo = dynamic_cast<const TComboBox*>(&control))
        // Item -1: the combo box holds a text of its own (a typed bit rate, or a stored
        // index beyond its items).
        within(combo->ItemIndex(), combo->Items().size(), -1);
    else if (const auto* pages = dynamic_cast<const TPageControl*>(&control))
        within(pages->ActivePageIndex(), pages->Children().size());
    for (const TControl* child : control.Children()) checkChoices(*child);
}

void checkOrder(const ColourOrderDialog& order, const std::string& identity) {
    std::string digits = order.digits();
    std::sort(digits.begin(), digits.end());
    require(digits == identity, "colour order " + order.digits() + " is incomplete");
}

void checkValid(QorvaApplication& app) {
    checkChoices(app.frm.form);
    checkOrder(app.form3, "1234");
    checkOrder(app.form4, "1234567");
    require(app.startopt.Prgfilelist.Items().size() <= TStartopt::kRecentFiles,
            "more recent files than the list keeps");
    require(app.frm.pipeline.monitorLineLimit() >= 1, "a monitor without lines");
}

// The recent list is read only with a start file; without one it stays in the file but
// is not shown at the next start.
std::string shownAtTheNextStart(QorvaApplication& app) {
    std::string values = controlValues(app);
    if (!app.startopt.Choosedprgfile.Text().empty()) return values;
    std::string kept;
    std::istringstream lines(values);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Startopt.Prgfilelist=", 0) != 0) kept += line + "\n";
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = scratchSettingsPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string firstValues;
    {
        ProgramStart first(path);
        checkValid(first.app);
        firstValues = shownAtTheNextStart(first.app);
        first.app.Close();
    }
    ProgramStart second(path);
    checkValid(second.app);
    const std::string secondValues = shownAtTheNextStart(second.app);
    if (secondValues != firstValues)
        fail("saved and loaded again, the controls differ:\n" + firstValues + "---\n" +
             secondValues);
    std::remove(path.c_str());
    return 0;
}
