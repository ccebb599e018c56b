/*
 * Writes each record the line assembly queues, and what later became of it, as CSV rows in one
 * file per local day, and on start rebuilds which records were received but never finished. open
 * makes the folder, removes day files past the keep window, replays the kept files in date order
 * to restore lastNumber_ and the unfinished set, then opens today's file. received and the state
 * methods build rows through row, CsvField and EscapeRecord and pass them to append, which reopens
 * the file when the day changes and arms one pacing sync timer. Any open, write or sync failure
 * goes through goOff, which drops the file so on() turns false, and reports only the first time.
 */
#include "pipeline/measurement_journal.h"

#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qorva {

namespace {

// Days since 1970-01-01 of a civil date.
long daysSinceEpoch(int year, int month, int day) {
    // January and February count as months 11 and 12 of the year before, so the leap day falls
    // last; eras are 400-year cycles of 146097 days. For 1970-01-01 the year becomes 1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 584388 + 135080 - 719468 gives 0.
    year -= month <= 2;
    // Subtracting 399 first makes the division round down for negative years.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The day of a journal file's name; false for a name that is no journal file.
bool dayOfFile(const std::string& name, long& days) {
    int year = 0, month = 0, day = 0;
    char tail[8] = {};
    const std::string prefix = MeasurementJournal::kFilePrefix;
    // The part after the prefix must be exactly the 14 characters of "YYYY-MM-DD.csv".
    if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + 14) return false;
    if (std::sscanf(name.c_str() + prefix.size(), "%4d-%2d-%2d%4s", &year, &month, &day, tail) !=
            4 ||
        std::string(tail) != ".csv")
        return false;
    days = daysSinceEpoch(year, month, day);
    return true;
}

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string dayText(const LocalDateTime& t) {
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day);
}

// Fields never hold a line end, so every row is one line and a torn row harms no other.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string row(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t k = 0; k < fields.size(); ++k)
        line += (k ? "," : "") + CsvField(oneLine(fields[k]));
    return line + "\r\n";
}

// The fields of one line; false when its quotes do not close.
bool parseCsvLine(const std::string& line, std::vector<std::string>& fields) {
    // One empty field to start, so an empty line gives one empty field and "a,,b" gives three.
    fields.assign(1, "");
    bool quoted = false;
    for (size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (k + 1 < line.size() && line[k + 1] == '"')
                fields.back() += line[++k];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return !quoted;
}

bool isFinal(const std::string& state) {
    return state == "typed" || state == "dropped" || state == "kept";
}

// Indexes follow the order of kHeader; kColumns is its field count of 11.
enum Column { kNr, kReceived, kDevice, kPage, kFamily, kRecord, kState, kColumns = 11 };

} // namespace

std::string CsvField(const std::string& text) {
    // A field with no comma, quote or line end goes out unchanged; a"b goes out as "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::vector<std::vector<std::string>> ReadCsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    // Only lines ending in LF are taken, so a last line a killed writer left without one is never
    // read.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line whose quotes do not close is skipped; the lines after it are still read.
        if (parseCsvLine(line, fields)) rows.push_back(fields);
    }
    return rows;
}

// A spreadsheet takes a cell that begins with one of these for a formula; a record from the
// line must never run as one.
bool beginsFormula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@';
}

std::string EscapeRecord(const std::string& record) {
    std::string shown;
    for (const char c : record) {
        const auto b = static_cast<unsigned char>(c);
        // Only the first character is checked: "-12.5" becomes \x2D12.5 while "1-2" keeps its
        // minus.
        if (shown.empty() && beginsFormula(c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            shown += hex;
        } else if (b == '\r') {
            shown += "\\r";
        } else if (b == '\n') {
            shown += "\\n";
        } else if (b == '\\') {
            shown += "\\\\";
        } else if (b < 32 || b > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string UnescapeRecord(const std::string& text) {
    std::string record;
    for (size_t k = 0; k < text.size(); ++k) {
        // A lone backslash at the very end is kept as it stands.
        if (text[k] != '\\' || k + 1 == text.size()) {
            record += text[k];
            continue;
        }
        const char code = text[++k];
        if (code == 'r') {
            record += '\r';
        } else if (code == 'n') {
            record += '\n';
        } else if (code == 'x' && k + 2 < text.size()) {
            record += static_cast<char>(std::strtol(text.substr(k + 1, 2).c_str(), nullptr, 16));
            k += 2;
        } else {
            // This covers a doubled backslash and any other escaped character, which stands for
            // itself.
            record += code;
        }
    }
    return record;
}

MeasurementJournal::MeasurementJournal(EventLoop& loop, const ClockProvider& clock)
    : loop_(loop), clock_(clock) {}

MeasurementJournal::~MeasurementJournal() {
    // The timer's callback captures this, so it is stopped before the final sync.
    if (syncTimer_) loop_.stopTimer(syncTimer_);
    sync();
}

std::string MeasurementJournal::dayFileName(int year, int month, int day) {
    return kFilePrefix + dayText(LocalDateTime{year, month, day}) + ".csv";
}

std::string MeasurementJournal::now() const {
    const LocalDateTime t = clock_.now();
    return dayText(t) + " " + twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" +
           twoDigits(t.second);
}

std::string MeasurementJournal::dayFile() const {
    const LocalDateTime t = clock_.now();
    return folder_ + "/" + dayFileName(t.year, t.month, t.day);
}

std::vector<UnfinishedRecord> MeasurementJournal::open(const std::string& folder, int keepDays) {
    folder_ = folder;
    // On failure file_ stays empty, so the journal is off and no unfinished records are returned.
    if (const std::string problem = MakeFolders(folder); !problem.empty()) {
        goOff("cannot make the folder " + folder + " (" + problem + ")");
        return {};
    }
    // Old files go before reading, so their unfinished records are never reported. A keepDays
    // below 1 is raised to 1, which keeps today's file alone.
    removeOldFiles(std::max(keepDays, 1));
    std::vector<UnfinishedRecord> unfinished = readUnfinished();
    openDayFile();
    return unfinished;
}

// A file dated keepDays days before today or earlier goes: today and the days before it
// make keepDays.
void MeasurementJournal::removeOldFiles(int keepDays) {
    const LocalDateTime t = clock_.now();
    const long today = daysSinceEpoch(t.year, t.month, t.day);
    for (const auto& name : FileNamesIn(folder_)) {
        long day = 0;
        // With keepDays 30 a file 30 days old goes and one 29 days old stays; files dated after
        // today give a negative difference and stay.
        if (!dayOfFile(name, day) || today - day < keepDays) continue;
        if (const std::string problem = RemoveFile(folder_ + "/" + name); !problem.empty())
            goOff("cannot remove the old journal " + name + " (" + problem + ")");
    }
}

std::vector<UnfinishedRecord> MeasurementJournal::readUnfinished() {
    std::vector<std::string> names;
    for (const auto& name : FileNamesIn(folder_)) {
        long day = 0;
        if (dayOfFile(name, day)) names.push_back(name);
    }
    // Zero-padded dates make name order date order, so a later state row overrides an earlier one.
    std::sort(names.begin(), names.end());
    // Keyed by number, so the result comes out oldest first.
    std::map<long, std::string> open;
    for (const auto& name : names) {
        std::string problem;
        // A file that cannot be read is reported and skipped; the journal stays on.
        const auto text = ReadRegularFile(folder_ + "/" + name, kLargestFile, problem);
        if (!text) {
            if (report_) report_("the journal " + name + " is not read: " + problem);
            continue;
        }
        for (const auto& fields : ReadCsvRows(*text)) {
            if (fields.size() != kColumns) continue;
            const long number = std::atol(fields[kNr].c_str());
            // The header row's "Nr" gives 0 here and is skipped.
            if (number <= 0) continue;
            // Raised over every kept file, so numbers go on across days and runs.
            lastNumber_ = std::max(lastNumber_, number);
            // A held row neither opens nor closes a record.
            if (fields[kState] == "received")
                open[number] = UnescapeRecord(fields[kRecord]);
            else if (isFinal(fields[kState]))
                open.erase(number);
        }
    }
    std::vector<UnfinishedRecord> unfinished;
    for (auto& [number, record] : open) unfinished.push_back({number, std::move(record)});
    return unfinished;
}

bool MeasurementJournal::openDayFile() {
    file_.reset();
    const std::string path = dayFile();
    // Checked before opening so the header is written only into a new file.
    const bool isNew = !PathExists(path);
    std::string problem;
    file_ = OpenAppendingFile(path, problem);
    if (!file_) {
        goOff("cannot open " + path + " (" + problem + ")");
        return false;
    }
    // Set before the header goes in, otherwise append would see another day and reopen the file
    // again.
    openDay_ = dayText(clock_.now());
    if (isNew) append(kHeader);
    return on();
}

long MeasurementJournal::received(const std::string& record, const std::string& page,
                                  const std::string& family) {
    // Checked again after the append, which may have turned the journal off; lastNumber_ then
    // stays unchanged.
    if (!on()) return 0;
    const long number = lastNumber_ + 1;
    const std::string at = now();
    append(row({std::to_string(number), at, device_ ? device_() : "", page, family,
                EscapeRecord(record), "received", "", "", "", ""}));
    if (!on()) return 0;
    lastNumber_ = number;
    receivedAt_[number] = at;
    return number;
}

void MeasurementJournal::stateRow(long number, const char* state, const std::string& detail) {
    // A 0 from received while the journal was off is ignored here.
    if (number <= 0 || !on()) return;
    std::string receivedAt;
    if (const auto found = receivedAt_.find(number); found != receivedAt_.end()) {
        receivedAt = found->second;
        // A held record keeps its time, so its later typed or dropped row still shows it; records
        // from an earlier run find none and leave Received empty.
        if (isFinal(state)) receivedAt_.erase(found);
    }
    const bool isTyped = std::string(state) == "typed";
    append(row({std::to_string(number), receivedAt, "", "", "", "", state, now(),
                isTyped ? port_ : "", isTyped && window_ ? window_() : "", detail}));
}

void MeasurementJournal::typed(long number) {
    // Runs even when the journal is off or the number is 0.
    if (beforeTyped_) beforeTyped_();
    stateRow(number, "typed", "");
}

void MeasurementJournal::held(long number, const std::string& reason) {
    stateRow(number, "held", reason);
}

void MeasurementJournal::dropped(long number, const std::string& reason) {
    stateRow(number, "dropped", reason);
}

void MeasurementJournal::kept(long number, const std::string& where) {
    stateRow(number, "kept", where);
}

void MeasurementJournal::keptUnfinished(const std::vector<UnfinishedRecord>& records,
                                        const std::string& where) {
    for (const auto& record : records) kept(record.number, where);
    // Forces the kept rows to the disk at once rather than waiting for the timer.
    sync();
}

void MeasurementJournal::append(const std::string& text) {
    // At a day change the new file is opened first; if that fails the row is lost and the journal
    // is off.
    if (dayText(clock_.now()) != openDay_ && !openDayFile()) return;
    if (const std::string problem = file_->append(text); !problem.empty())
        return goOff("cannot write " + dayFile() + " (" + problem + ")");
    syncSoon();
}

void MeasurementJournal::syncSoon() {
    // Only one timer is pending at a time, however many rows are appended.
    if (!syncTimer_)
        syncTimer_ = loop_.post(kSyncIntervalMs, [this] {
            // Cleared before syncWhenDue so that its call to syncSoon can post again.
            syncTimer_ = 0;
            syncWhenDue();
        });
}

void MeasurementJournal::syncWhenDue() {
    // With a sync clock, a timer firing after 1000 virtual ms when only 0.01 real seconds have
    // passed posts again instead of syncing.
    if (syncClock_ && syncClock_() - lastSyncAt_ < kSyncIntervalMs / 1000.0) return syncSoon();
    sync();
}

void MeasurementJournal::sync() {
    if (!file_) return;
    // Taken before the sync, so a failing sync still resets the pacing.
    if (syncClock_) lastSyncAt_ = syncClock_();
    if (const std::string problem = file_->sync(); !problem.empty())
        goOff("cannot put " + dayFile() + " on the disk (" + problem + ")");
}

void MeasurementJournal::goOff(const std::string& problem) {
    // The file is dropped on every fault, while failed_ stays set for the rest of the run, so only
    // the first fault is reported.
    file_.reset();
    if (failed_) return;
    failed_ = true;
    if (report_) report_("the measurement journal is off: " + problem + "; typing goes on");
}

} // namespace qorva
