/*
 * Parses a settings file into its lines (without line ends) and answers lookups by scanning them,
 * matching section and key names regardless of case. Writes edit the line list in place. text()
 * joins the lines again with the byte-order mark and line end style found when the file was
 * parsed, and save() hands that text to ReplaceFileAtomically. load() is parse() on the file's
 * content, with missing or unusable files read as empty.
 */
#include "platform/profile.h"

#include "platform/path_text.h"
#include "platform/system.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace qorva {

namespace {

// Only spaces and tabs are trimmed, so a CR left on a line stays part of its value.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps bytes above 127 valid for tolower. Only single
               // bytes are folded, so non-ASCII UTF-8 names must match exactly.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "[name]" gives name; anything else is no section line.
bool sectionName(const std::string& line, std::string& name) {
    const std::string content = trimmed(line);
    if (content.empty() || content[0] != '[') return false;
    const auto close = content.find(']');
    // "[ Ports ]" gives "Ports"; "[Ports" with no closing bracket still counts, with the rest of
    // the line as the name.
    name = trimmed(content.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// Lines starting with ';' and lines without '=' are not key lines. For `name = "  x "` the key is
// "name" and the value "  x ": the blanks outside the quotes go, and the quotes are taken off.
bool keyLine(const std::string& line, std::string& key, std::string& value) {
    const std::string content = trimmed(line);
    if (content.empty() || content[0] == ';') return false;
    const auto equals = content.find('=');
    if (equals == std::string::npos) return false;
    key = trimmed(content.substr(0, equals));
    value = trimmed(content.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return true;
}

} // namespace

ProfileFile ProfileFile::load(const std::string& path, std::string* problem) {
    std::error_code ignored;
    // A path that cannot be checked is treated as missing too. Either way, problem is left
    // untouched and exists() is false.
    if (!std::filesystem::exists(PathFromUtf8(path), ignored)) return {};
    std::string why;
    const auto text = ReadRegularFile(path, kMaxBytes, why);
    if (!text) {
        if (problem) *problem = why;
        return {};
    }
    ProfileFile file = parse(*text);
    file.existed_ = true;
    return file;
}

ProfileFile ProfileFile::parse(const std::string& text) {
    ProfileFile file;
    size_t start = 0;
    // The UTF-8 byte-order mark is skipped and remembered, so text() writes it back.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        file.bom_ = true;
        start = 3;
    }
    // CRLF is chosen when the text holds any CRLF or has no line feed at all, so an empty or
    // one-line file is saved with CRLF.
    file.crlf_ = text.find('\n') == std::string::npos || text.find("\r\n") != std::string::npos;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines_.push_back(std::move(line));
        // A final line feed does not add an empty last line: start then equals the size and the
        // loop ends.
        start = end + 1;
    }
    return file;
}

ProfileFile::Located ProfileFile::locate(const std::string& section, const std::string& key) const {
    Located at;
    bool inSection = false;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        std::string name, k, v;
        if (sectionName(lines_[static_cast<size_t>(i)], name)) {
            // Stops at the next section header after the matching one; keys in later sections of
            // the same name are never found.
            if (inSection) return at; // the first section of that name counts
            inSection = sameName(name, section);
            if (inSection) at.sectionLine = i, at.sectionEnd = i + 1;
        } else if (inSection && keyLine(lines_[static_cast<size_t>(i)], k, v)) {
            // sectionEnd follows the last key line rather than the last line, so comments or blank
            // lines after the keys stay below an inserted key.
            at.sectionEnd = i + 1;
            if (at.keyLine < 0 && sameName(k, key)) at.keyLine = i;
        }
    }
    return at;
}

std::string ProfileFile::GetPrivateProfileString(const std::string& section, const std::string& key,
                                                 const std::string& fallback, int size) const {
    std::string value = fallback;
    const Located at = locate(section, key);
    if (at.keyLine >= 0) {
        std::string k;
        // A matching key line always parses, so its value replaces the fallback.
        keyLine(lines_[static_cast<size_t>(at.keyLine)], k, value);
    }
    if (size <= 0) return {};
    // With size 5, "COM12345" comes back as "COM1". A size of 0 or less gives an empty string.
    return value.substr(0, static_cast<size_t>(size - 1));
}

namespace {

// True when the value read from "key=value" would differ from value.
bool needsQuotes(const std::string& value) {
    std::string key, read;
    // The value is run through the reader to see what would come back. "  a" reads as "a", and
    // `"a"` as a, so both need quotes. A trailing CR survives keyLine but would be taken as part
    // of a CRLF on the next parse, so it is checked on its own.
    keyLine("k=" + value, key, read);
    return read != value || (!value.empty() && value.back() == '\r');
}

} // namespace

bool ProfileFile::WritePrivateProfileString(const std::string& section, const std::string& key,
                                            const std::string& value) {
    // A line feed anywhere would split the written line in two.
    if ((section + key + value).find('\n') != std::string::npos) return false;
    const Located at = locate(section, key);
    const std::string line = key + "=" + (needsQuotes(value) ? '"' + value + '"' : value);
    if (at.keyLine >= 0) {
        lines_[static_cast<size_t>(at.keyLine)] = line;
    } else if (at.sectionLine >= 0) {
        // The key goes right after the section's last key line, or right after the header when the
        // section has no keys.
        lines_.insert(lines_.begin() + at.sectionEnd, line);
    } else {
        // A missing section is added at the end of the file with the one key.
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
    }
    return true;
}

std::vector<std::pair<std::string, std::string>>
ProfileFile::entries(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> out;
    bool inSection = false;
    for (const auto& line : lines_) {
        std::string name, key, value;
        if (sectionName(line, name))
            inSection = sameName(name, section);
        else if (inSection && keyLine(line, key, value))
            out.emplace_back(key, value);
    }
    return out;
}

std::string ProfileFile::text() const {
    std::string out = bom_ ? "\xEF\xBB\xBF" : "";
    // Every line, the last included, gets the line end, so a saved file always ends with one.
    for (const auto& line : lines_) out += line + (crlf_ ? "\r\n" : "\n");
    return out;
}

std::string ProfileFile::save(const std::string& path) const {
    // Returns ReplaceFileAtomically's result unchanged: empty on success, otherwise the system's
    // reason.
    return ReplaceFileAtomically(path, text());
}

} // namespace qorva
