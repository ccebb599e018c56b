#pragma once
// The monitor saved as a text file, one line per monitor line.
#include <string>
#include <vector>

namespace qorva {

// Writes lines to path, replacing an existing file: a new file beside it, then renamed
// over it, so a failed write leaves the old file. Returns an empty text on success,
// otherwise the message for the user: "Cannot create file "path". reason".
std::string WriteMonitorFile(const std::string& path, const std::vector<std::string>& lines);

} // namespace qorva
