/*
 * Builds the file text by passing each line through MonitorLine and ending it with a newline, then
 * wraps any ReplaceFileAtomically failure in the user message.
 */
#include "shell/monitor_file.h"

#include "platform/controls.h"
#include "platform/system.h"

namespace qorva {

std::string WriteMonitorFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += MonitorLine(line);
        text += '\n';
    }
    if (const std::string problem = ReplaceFileAtomically(path, text); !problem.empty())
        return "Cannot create file \"" + path + "\". " + problem;
    return {};
}

} // namespace qorva
