#include "pipeline/record_pipeline.h"

#include "parsers/family.h"
#include "parsers/parse_state.h"
#include "parsers/parsers.h"
#include "pipeline/measurement_journal.h"
#include "platform/controls.h"
#include "platform/event_loop.h"
#include "platform/fault_log.h"

#include <exception>
#include <utility>

namespace qorva {

RecordPipeline::RecordPipeline(const PipelineContext& context)
    : ctx_(context), parsers_(&context.parsers) {}

RecordPipeline::~RecordPipeline() {
    if (nextRecordPost_) ctx_.loop.stopTimer(nextRecordPost_);
}

bool RecordPipeline::running() const {
    return !ctx_.Button3.Enabled();
}

// The device page whose family takes the records: the inner page of the active sheet.
const TTabSheet* RecordPipeline::familyPage() const {
    return ctx_.Manufacturer.ActivePageIndex() <= 0 ? ctx_.TALMOPages.ActivePage()
                                                    : ctx_.densito.ActivePage();
}

RecordRoad RecordPipeline::road() const {
    return parsers_->roadOf(familyPage());
}

// The raw buffer fills while the chosen densito page reads it, on either sheet; a record
// typed on the maker's sheet empties it.
bool RecordPipeline::fillsRawBuffer() const {
    return parsers_->roadOf(ctx_.densito.ActivePage()) == RecordRoad::RawBuffer;
}

void RecordPipeline::completeLine(std::string& line) {
    line += '\n';
    ctx_.RSMemo.setLastLine(line);
    const bool queueing = road() != RecordRoad::RawBuffer;
    const int length = static_cast<int>(line.size());
    if (running() && queueing && length > 5 && length <= kMaxRecordLength) {
        // Written ahead: the journal holds the record before the queue does.
        const TTabSheet* page = familyPage();
        const long number =
            journal_ && page ? journal_->received(line, page->Name(), page->Caption()) : 0;
        if (RSBUF.empty()) numbers_.clear(); // the queue was freed from outside (at close)
        RSBUF.push_back(line);
        numbers_.push_back({++receivedRecords_, number});
    }
    ctx_.RSMemo.appendLine("");
    keepMonitorBounded();
    line.clear();
    cutting_ = false;
}

void RecordPipeline::addToLine(std::string& line, char b) {
    if (cutting_) return;
    if (line.size() < kMaxLineLength) {
        line += b;
        return;
    }
    line += kCutMarker;
    cutting_ = true;
    ++cutLines_;
}

// Lines go in batches of a tenth of the limit, so the monitor is not shifted per record.
void RecordPipeline::keepMonitorBounded() {
    const size_t lines = ctx_.RSMemo.Lines().size();
    if (lines <= monitorLineLimit_ + monitorLineLimit_ / 10) return;
    ctx_.RSMemo.removeFirstLines(lines - monitorLineLimit_);
}

void RecordPipeline::CommPortDriver1ReceiveData(const char* DataPtr, int DataSize) {
    const bool cutBefore = cutting_;
    std::string line;
    if (!Fs.empty()) {
        line.swap(Fs);
    } else if (!ctx_.RSMemo.Lines().empty()) {
        line = ctx_.RSMemo.Lines().back();
    }
    for (int k = 0; k < DataSize; ++k) {
        const auto b = static_cast<unsigned char>(DataPtr[k]);
        if (b == 10)
            completeLine(line);
        else if (b == 13 || (b >= 32 && b <= 126))
            addToLine(line, static_cast<char>(b));
    }
    if (!line.empty()) {
        // A line cut before this delivery shows its marker already and changes no more.
        if (!cutBefore) ctx_.RSMemo.setLastLine(line);
        Fs = std::move(line);
    }
    if (fillsRawBuffer() && DataSize > 0)
        ctx_.state.RSbuffer.append(DataPtr, static_cast<size_t>(DataSize));
}

void RecordPipeline::removeHead(long serial) {
    if (RSBUF.empty() || numbers_.empty() || numbers_.front().serial != serial) return;
    RSBUF.pop_front();
    numbers_.pop_front();
}

void RecordPipeline::clearQueue(const std::string& reason) {
    if (journal_)
        for (const auto& numbers : numbers_) journal_->dropped(numbers.journal, reason);
    RSBUF.clear();
    numbers_.clear();
}

void RecordPipeline::keepQueue(const std::string& where) {
    if (journal_) {
        for (const auto& numbers : numbers_) journal_->kept(numbers.journal, where);
        journal_->sync();
    }
    RSBUF.clear();
    numbers_.clear();
}

void RecordPipeline::announce(const std::string& record) {
    ++handedRecords_;
    if (recordListener_) recordListener_(record);
}

// One record on the road the active family reads. The record is copied: START may clear
// the queue while it is typed.
void RecordPipeline::dispatch() {
    Parsers& parsers = *parsers_;
    const TTabSheet* page = familyPage();
    const RecordRoad road = parsers.roadOf(page);
    if (road == RecordRoad::RawBuffer) {
        clearQueue("the plate reader's page reads no lines");
        parsers.ProcessPlateReader();
        return;
    }
    if (RSBUF.empty()) return;
    const std::string record = RSBUF.front();
    const QueuedNumbers numbers = numbers_.front();
    const bool keysLostBefore = keysLost();
    announce(record);
    if (road == RecordRoad::QueuedLine)
        parsers.typeQueuedLine(*page, record);
    else
        parsers.Testrcv(record);
    if (!keysLostBefore && keysLost()) {
        --handedRecords_;
        if (journal_) journal_->held(numbers.journal, "the keys were lost while it was typed");
        heldNumber_ = numbers.journal;
        return;
    }
    journalTyped(numbers.journal);
    removeHead(numbers.serial);
    ctx_.state.RSbuffer.clear();
}

std::string RecordPipeline::faultOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& fault) {
        return fault.what();
    } catch (...) {
        return "unknown fault";
    }
    return "";
}

// A record a family held back is typed in front of the next record or on Timer4; it is
// written typed once the family holds it no more.
void RecordPipeline::journalTyped(long number) {
    if (!journal_) return;
    journalDeferredTyped();
    if (deferralPending_ && deferralPending_())
        deferredNumber_ = number;
    else
        journal_->typed(number);
}

void RecordPipeline::journalDeferredTyped() {
    if (!journal_ || !deferredNumber_) return;
    if (deferralPending_ && deferralPending_()) return;
    journal_->typed(std::exchange(deferredNumber_, 0));
}

// Each record that waits is written as held once, with the reason.
void RecordPipeline::noteHeld(const char* reason) {
    const long number = headNumber();
    if (!journal_ || !number || number == heldNumber_) return;
    heldNumber_ = number;
    journal_->held(number, reason);
}

void RecordPipeline::ParseTimerTimer() {
    if (!semaphore) return;
    if (const char* reason = typingHeld()) return noteHeld(reason);
    semaphore = false;
    // A parser that fails on a malformed record must not stop the pipeline: the guard
    // is freed and the record dropped, so the queue keeps moving.
    if (const std::string fault = faultOf([this] { dispatch(); }); !fault.empty())
        dropFailedRecord(fault);
    semaphore = true;
    takeNextRecordAtOnce();
}

void RecordPipeline::Timer4Timer() {
    if (!semaphore || typingHeld()) return;
    semaphore = false;
    if (const std::string fault = faultOf([this] { parsers_->Timer4Timer(); }); !fault.empty()) {
        ++droppedRecords_;
        ctx_.faults.report("deferred record dropped after a parser fault (" + fault + ")");
        if (journal_ && deferredNumber_)
            journal_->dropped(std::exchange(deferredNumber_, 0), "parser fault: " + fault);
    }
    journalDeferredTyped();
    semaphore = true;
    takeNextRecordAtOnce();
}

// In a burst the next queued record is taken as soon as the last one is typed, through
// the loop, so timers, deliveries and a quit are served between records; the key sink's
// waits still pace the keys.
void RecordPipeline::takeNextRecordAtOnce() {
    if (!ctx_.Burst.Checked() || RSBUF.empty() || nextRecordPost_) return;
    nextRecordPost_ = ctx_.loop.post(0, [this] {
        nextRecordPost_ = 0;
        ParseTimerTimer();
    });
}

void RecordPipeline::dropFailedRecord(const std::string& reason) {
    ++droppedRecords_;
    const bool fromQueue = road() != RecordRoad::RawBuffer;
    const bool queued = fromQueue && !RSBUF.empty();
    const std::string record = queued ? RSBUF.front() : ctx_.state.RSbuffer;
    ctx_.faults.report("record dropped after a parser fault (" + reason +
                       "): " + EscapeRecord(record));
    if (!queued) return;
    if (journal_) journal_->dropped(numbers_.front().journal, "parser fault: " + reason);
    removeHead(numbers_.front().serial);
}

void RecordPipeline::WatchdogTimer() {
    ParseState& state = ctx_.state;
    if (state.RecBuf.size() > 1 && state.RecBuf == state.RecBufSeen) {
        if (state.RecBufStale == state.RecBufSeen) {
            if (state.RecBuf == "00.0") state.RecBuf.clear();
        } else {
            state.RecBufStale = state.RecBufSeen;
        }
        CommPortDriver1ReceiveData(nullptr, 0);
    }
    state.RecBufSeen = state.RecBuf;
}

void RecordPipeline::BlattEnter() {
    ctx_.state.RSbuffer.clear();
}

} // namespace qorva
