#pragma once
// The record parsers: the intake of the other makers' records, the families chosen by
// the active device page, and the rules that end every record of the other makers.
#include "parsers/family.h"
#include "parsers/field_helpers.h"

#include <memory>
#include <string>
#include <vector>

namespace qorva {

class TTabSheet;

class Parsers {
  public:
    explicit Parsers(const ParserContext& context);
    virtual ~Parsers();

    // Other makers' instruments: one queued record, typed by the family of the active
    // densito page and the rules that end every record.
    virtual void Testrcv(const RecordText& record);
    // The maker's own instruments: the queued line, unchanged, typed by the family of
    // their page.
    virtual void typeQueuedLine(const TTabSheet& page, const std::string& record);
    // The plate reader: works on RSbuffer.
    virtual void ProcessPlateReader();
    // Timer4's tick: the records the families deferred are typed now.
    virtual void Timer4Timer();

    // What the family of page reads; a page without a family takes the intake, so the
    // rules that end every record still run.
    RecordRoad roadOf(const TTabSheet* page) const;

    // The intake: takes the record into RecBuf and makes of it what the road asks for.
    // False when the family sections are not to run (an incomplete text, or an image text
    // handed on).
    bool intake(const RecordText& record, RecordRoad road, FamilyRecord& views);

    FieldHelpers fields;

  protected:
    ParserContext ctx_;

  private:
    void takeIntoRecBuf(const RecordText& record, bool& image);
    void imageTransfer(const RecordText& record);
    struct Family {
        std::string page;
        RecordRoad reads;
        std::unique_ptr<InstrumentFamily> parser;
    };
    const Family* familyOf(const TTabSheet* page) const;
    void typeDeferredRecords();

    std::vector<Family> families_;
};

} // namespace qorva
