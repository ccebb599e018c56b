/*
 * Lists each device page's family with the road its records take and the factory that builds it;
 * FamilyTable hands the list out as a span over a constant array, so callers look a page up by
 * name.
 */
#include "parsers/family.h"

namespace qorva {

std::unique_ptr<InstrumentFamily> MakeColourDifferenceFamily(const ParserContext&, FieldHelpers&);
std::unique_ptr<InstrumentFamily> MakeXyzFamily(const ParserContext&, FieldHelpers&);
std::unique_ptr<InstrumentFamily> MakeSevenColourFamily(const ParserContext&, FieldHelpers&);
std::unique_ptr<InstrumentFamily> MakePfiFamily(const ParserContext&, FieldHelpers&);
std::unique_ptr<InstrumentFamily> MakeDotAreaFamily(const ParserContext&, FieldHelpers&);
std::unique_ptr<InstrumentFamily> MakeFourColourFamily(const ParserContext&, FieldHelpers&);
std::unique_ptr<InstrumentFamily> MakePlateReaderFamily(const ParserContext&, FieldHelpers&);

namespace {

// Each page appears once; Blatt4 alone reads the raw buffer, so only the plate reader's family
// gets an empty record.
constexpr FamilyRow kFamilies[] = {
    {"VARNIKPage", RecordRoad::QueuedLine, MakeColourDifferenceFamily},
    {"LUMAPage", RecordRoad::QueuedLine, MakeXyzFamily},
    {"Blatt1", RecordRoad::Intake, MakeDotAreaFamily},
    {"Blatt2", RecordRoad::TrimmedIntake, MakeFourColourFamily},
    {"Blatt3", RecordRoad::Intake, MakeSevenColourFamily},
    {"Blatt4", RecordRoad::RawBuffer, MakePlateReaderFamily},
    {"Blatt5", RecordRoad::TrimmedIntake, MakePfiFamily},
};

} // namespace

std::span<const FamilyRow> FamilyTable() {
    return kFamilies;
}

} // namespace qorva
