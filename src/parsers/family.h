#pragma once
// An instrument family: the parser of one device page. Each family lives in a file of
// its own and is listed once in the table of families.cpp, by the page it serves and what
// it reads.
#include "platform/record_text.h"

#include <memory>
#include <span>
#include <string>

namespace qorva {

class ColourPlaces;
class EventLoop;
class FieldHelpers;
class KeySink;
class OutputFlags;
class PicturePaste;
class TPageControl;
class TStatusBar;
class TTimer;
struct ParseState;

// What the parsers read: the shared text, the key sink, the flags and colour orders,
// and the device pages, each read when a record needs it.
struct ParserContext {
    ParseState& state;
    KeySink& keys;
    const OutputFlags& flags;
    EventLoop& loop;
    const ColourPlaces& colours;
    const TPageControl& TALMOPages;
    const TPageControl& densito;
    // The window's one-shot deferral timer of the seven-colour family.
    TTimer& Timer4;
    // The plate reader's pictures and the status text that reports them.
    PicturePaste& pictures;
    TStatusBar& StatusBar1;
};

// What a family reads, and so the road each record takes to it.
enum class RecordRoad {
    // The queued record through the intake: RecBuf normalised, and the raw copy.
    Intake,
    // The queued record through the intake: RecBuf the trimmed copy, before the intake's
    // normalisation (empty for a record that starts with "D").
    TrimmedIntake,
    // The queued line as it arrived, past the intake.
    QueuedLine,
    // The raw buffer RSbuffer, every byte received; no line is queued for the family.
    RawBuffer,
};

// One record as a family takes it.
struct FamilyRecord {
    // The queued line as it arrived, or, through the intake, its raw copy: RecBuf right
    // after the front cut. Empty on the raw buffer's road.
    RecordText raw;
    // The colour letters whose flags are on, for the rules that end every record; only
    // the PFI page sets them.
    std::string colourSet;
};

class InstrumentFamily {
  public:
    virtual ~InstrumentFamily() = default;
    // Types what the record holds of the quantities ticked on the family's page. The
    // plate reader's family works on the raw buffer instead and gets an empty record.
    virtual void typeRecord(FamilyRecord& record) = 0;
    // Types a record the family held back from an earlier call, if one waits. The next
    // record of any page calls it before it is typed, and so does the family's timer.
    virtual void typeDeferred() {}
};

struct FamilyRow {
    const char* page; // the tab sheet whose family this is
    RecordRoad reads;
    std::unique_ptr<InstrumentFamily> (*make)(const ParserContext&, FieldHelpers&);
};

std::span<const FamilyRow> FamilyTable();

} // namespace qorva
