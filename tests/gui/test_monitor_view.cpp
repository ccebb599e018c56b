// The monitor's rows follow every kind of change of its lines, one change at a time.
#include "gui_world.h"
#include "shell/monitor_file.h"

using namespace qorva;
using namespace qorva::test;

namespace {

// Builds the expected text in the same form `shownLines` yields: `MonitorLine` of each model line,
// joined by newlines.
QString modelLines(const TMemo& memo) {
    QStringList lines;
    for (const auto& line : memo.Lines())
        lines << QString::fromStdString(std::string(MonitorLine(line)));
    return lines.join('\n');
}

TEST(MonitorView, RowsFollowEveryChangeOfTheLines) {
    GuiWorld w;
    TMemo& memo = w.frm.RSMemo;
    auto* view = w.widget<QAbstractItemView>("RSMemo");
    ASSERT_TRUE(view);
    // Steps run in order, each on the lines left by the one before. For example, 31 lines, then
    // the last removed, leaves 30; dropping the oldest 12 leaves 18; one append makes 19.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"cleared", [&] { memo.clear(); }},
        {"first line", [&] { memo.appendLine("0.012\r"); }},
        {"more lines",
         [&] {
             for (int k = 0; k < 30; ++k) memo.appendLine("line " + std::to_string(k) + "\r");
         }},
        {"last line changed", [&] { memo.setLastLine("partial"); }},
        {"last line removed", [&] { memo.removeLastLine(); }},
        {"oldest dropped", [&] { memo.removeFirstLines(12); }},
        {"appended after the drop", [&] { memo.appendLine(""); }},
        {"cleared again", [&] { memo.clear(); }},
        {"one line", [&] { memo.appendLine("x"); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        // Lets queued view updates run before the rows are compared.
        QApplication::processEvents();
        EXPECT_EQ(shownLines(view), modelLines(memo)) << name;
    }
}

} // namespace
