#pragma once
// From received bytes to parsed records: line assembly into the monitor, the record
// queue, the dispatch of one record per parse tick under the parse guard, the watchdog
// over RecBuf, and the plate reader's raw buffer.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace qorva {

class EventLoop;
class FaultLog;
class MeasurementJournal;
class Parsers;
class TButton;
class TCheckBox;
class TMemo;
class TPageControl;
class TTabSheet;
struct ParseState;

// What the pipeline reads and writes: the monitor, the running state (START disabled),
// the burst setting, the device pages, the loop, the parsers' shared text and where
// faults are reported.
struct PipelineContext {
    TMemo& RSMemo;
    const TButton& Button3;
    const TCheckBox& Burst;
    const TPageControl& Manufacturer;
    const TPageControl& TALMOPages;
    const TPageControl& densito;
    EventLoop& loop;
    ParseState& state;
    Parsers& parsers;
    FaultLog& faults;
};

enum class RecordRoad;

class RecordPipeline {
  public:
    // The longest record the parsers take; longer lines belong to no instrument.
    static constexpr int kMaxRecordLength = 255;
    // A line is cut at this length (the monitor shows kCutMarker after it), so a line
    // without an end costs no more than its bytes.
    static constexpr size_t kMaxLineLength = 1024;
    static constexpr const char* kCutMarker = " [...]";
    static constexpr size_t kDefaultMonitorLines = 100000;

    explicit RecordPipeline(const PipelineContext& context);
    ~RecordPipeline();
    RecordPipeline(const RecordPipeline&) = delete;
    RecordPipeline& operator=(const RecordPipeline&) = delete;

    void CommPortDriver1ReceiveData(const char* DataPtr, int DataSize);
    void ParseTimerTimer();
    void WatchdogTimer();
    // Timer4's tick: the records the families deferred, typed under the parse guard. While
    // a parse runs the timer is left on, and ticks again.
    void Timer4Timer();
    // Focus entering one of the device pages Blatt1..Blatt5.
    void BlattEnter();
    // The parsers the dispatch calls; the main window's own unless replaced.
    void setParsers(Parsers& parsers) { parsers_ = &parsers; }
    // While held() gives a reason nothing is typed: the records wait in the queue, in order,
    // and the parse timer tries again on its next tick. nullptr: typing may go on.
    void setTypingHold(std::function<const char*()> held) { typingHeld_ = std::move(held); }
    // True once the keyboard port can type no more. A record whose typing it cut stays at
    // the head of the queue, to be kept at close with the records behind it.
    void setKeysLost(std::function<bool()> lost) { keysLost_ = std::move(lost); }
    // True while a family holds back a record it took, to type it on Timer4 or in front of
    // the next record; the journal writes it typed only then.
    void setDeferralPending(std::function<bool()> pending) {
        deferralPending_ = std::move(pending);
    }
    // Where every queued record is written before it is queued, and its fate after.
    void setJournal(MeasurementJournal* journal) { journal_ = journal; }
    // Empties the queue: each record is written in the journal as dropped, for the reason.
    void clearQueue(const std::string& reason);
    // Empties the queue of records kept elsewhere (the untyped file where).
    void keepQueue(const std::string& where);
    // Told each queued record just before a parser takes it, so a caller can name the
    // record behind the keys that follow.
    void setRecordListener(std::function<void(const std::string&)> listener) {
        recordListener_ = std::move(listener);
    }

    // Typing is on exactly while START is disabled.
    bool running() const;
    // Records queued since the start, and those the parsers took without a fault.
    long receivedRecords() const { return receivedRecords_; }
    long typedRecords() const { return handedRecords_ - droppedRecords_; }
    // Records a parser failed on: each was dropped, counted and reported.
    int droppedRecords() const { return droppedRecords_; }
    // Lines that reached kMaxLineLength and lost the rest.
    int cutLines() const { return cutLines_; }
    // The monitor keeps at most this many lines, dropping the oldest.
    void setMonitorLineLimit(size_t lines) { monitorLineLimit_ = std::max<size_t>(lines, 1); }
    size_t monitorLineLimit() const { return monitorLineLimit_; }

    std::deque<std::string> RSBUF;
    std::string Fs;
    bool semaphore = true;

  private:
    void completeLine(std::string& line);
    void addToLine(std::string& line, char b);
    void keepMonitorBounded();
    void dispatch();
    // Removes the record with this serial from the head of the queue, if it is still there.
    void removeHead(long serial);
    void dropFailedRecord(const std::string& reason);
    void takeNextRecordAtOnce();
    void announce(const std::string& record);
    // Runs a parser's work; the fault's reason when it failed, empty when it did not.
    static std::string faultOf(const std::function<void()>& work);
    const TTabSheet* familyPage() const;
    RecordRoad road() const;
    bool fillsRawBuffer() const;
    bool keysLost() const { return keysLost_ && keysLost_(); }
    const char* typingHeld() const { return typingHeld_ ? typingHeld_() : nullptr; }
    void noteHeld(const char* reason);
    void journalTyped(long number);
    void journalDeferredTyped();
    long headNumber() const { return numbers_.empty() ? 0 : numbers_.front().journal; }

    PipelineContext ctx_;
    Parsers* parsers_;
    int droppedRecords_ = 0;
    int cutLines_ = 0;
    long receivedRecords_ = 0;
    long handedRecords_ = 0;
    bool cutting_ = false; // the line in progress has been cut; bytes wait for its end
    size_t monitorLineLimit_ = kDefaultMonitorLines;
    int nextRecordPost_ = 0; // the pending burst dispatch, 0 when none
    std::function<void(const std::string&)> recordListener_;
    std::function<const char*()> typingHeld_;
    std::function<bool()> keysLost_;
    std::function<bool()> deferralPending_;
    MeasurementJournal* journal_ = nullptr;
    // Beside each queued record: its serial in this run, and its journal number (0 when
    // not journaled). The serial tells the typed record from one queued after START
    // emptied the queue during its typing.
    struct QueuedNumbers {
        long serial;
        long journal;
    };
    std::deque<QueuedNumbers> numbers_;
    long heldNumber_ = 0;     // the last record written as held
    long deferredNumber_ = 0; // the record a family holds back, not yet written as typed
};

} // namespace qorva
