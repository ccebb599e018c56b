#pragma once
// The measurement journal: every record the line assembly queues is written to the day's
// CSV file before it is queued, and what became of it (typed, held, dropped, kept) after.
// Rows reach the system at once, so a killed program loses none, and the disk at least
// once a second. A start reads the files it keeps and finds the records that were received
// and never finished. A journal that cannot write says so once and goes off: typing never
// waits for it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qorva {

class AppendingFile;
class ClockProvider;
class EventLoop;

// A record the journal shows received and neither typed, dropped nor kept.
struct UnfinishedRecord {
    long number = 0;    // as its state rows name it
    std::string record; // as received
};

class MeasurementJournal {
  public:
    static constexpr int kDefaultKeepDays = 30;
    static constexpr int kSyncIntervalMs = 1000;
    // The largest day file a start reads; a larger one is reported and left alone.
    static constexpr size_t kLargestFile = 256u << 20;
    static constexpr const char* kHeader =
        "Nr,Received,Device,Page,Family,Record,State,At,Port,Window,Detail\r\n";
    static constexpr const char* kFilePrefix = "qorva-journal-";

    MeasurementJournal(EventLoop& loop, const ClockProvider& clock);
    ~MeasurementJournal();
    MeasurementJournal(const MeasurementJournal&) = delete;
    MeasurementJournal& operator=(const MeasurementJournal&) = delete;

    // Where trouble is told (once per fault), and whether the journal is on.
    void setReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // The serial device records come from, asked per record.
    void setDevice(std::function<std::string()> device) { device_ = std::move(device); }
    // The keyboard port typed records went to.
    void setPort(std::string port) { port_ = std::move(port); }
    // The window that had the focus as a record was typed, where the desktop says; asked per
    // typed record.
    void setWindow(std::function<std::string()> window) { window_ = std::move(window); }
    // The clock syncs are paced by, in seconds: the loop's own unless one is given. A run in
    // virtual time far faster than real time gives the system's, so it syncs once a real
    // second and not once a virtual one.
    void setSyncClock(std::function<double()> seconds) { syncClock_ = std::move(seconds); }
    // Runs before a record is written as typed, so the keys it typed have left the program.
    void setBeforeTyped(std::function<void()> flush) { beforeTyped_ = std::move(flush); }

    // Opens folder for this run: made when missing, day files older than keepDays removed.
    // The records the kept files show unfinished, oldest first.
    std::vector<UnfinishedRecord> open(const std::string& folder, int keepDays);
    bool on() const { return file_ != nullptr; }
    // True once it went off after trouble, for the rest of the run.
    bool failed() const { return failed_; }
    const std::string& folder() const { return folder_; }

    // A record the line assembly queues; its number in the journal, 0 while it is off.
    long received(const std::string& record, const std::string& page, const std::string& family);
    void typed(long number);
    void held(long number, const std::string& reason);
    void dropped(long number, const std::string& reason);
    void kept(long number, const std::string& where);
    // The records found unfinished at open, now kept in where.
    void keptUnfinished(const std::vector<UnfinishedRecord>& records, const std::string& where);
    // Puts what was appended on the disk now (at close).
    void sync();

    // The day file of a date, "qorva-journal-YYYY-MM-DD.csv".
    static std::string dayFileName(int year, int month, int day);

  private:
    std::string now() const;
    std::string dayFile() const;
    bool openDayFile();
    void removeOldFiles(int keepDays);
    std::vector<UnfinishedRecord> readUnfinished();
    void stateRow(long number, const char* state, const std::string& detail);
    void append(const std::string& row);
    void goOff(const std::string& problem);
    void syncSoon();
    void syncWhenDue();

    EventLoop& loop_;
    const ClockProvider& clock_;
    std::function<void(const std::string&)> report_;
    std::function<std::string()> device_;
    std::function<std::string()> window_;
    std::function<void()> beforeTyped_;
    std::function<double()> syncClock_;
    double lastSyncAt_ = 0;
    std::string port_;
    std::string folder_;
    std::string openDay_; // the day whose file is open, "YYYY-MM-DD"
    std::unique_ptr<AppendingFile> file_;
    long lastNumber_ = 0;
    // When each record still open was received, by number. Numbers go on across days and
    // runs, so a number names one record in every file kept.
    std::map<long, std::string> receivedAt_;
    int syncTimer_ = 0;
    bool failed_ = false;
};

// Fields of RFC 4180 text, row by row; a last row without its line end is left out, as a
// killed writer may leave it.
std::vector<std::vector<std::string>> ReadCsvRows(const std::string& text);
// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);
// A record on one line: CR, LF, backslash, bytes outside 32..126 and a first character a
// spreadsheet would take for a formula (=, +, -, @) as escapes, and back.
std::string EscapeRecord(const std::string& record);
std::string UnescapeRecord(const std::string& text);

} // namespace qorva
