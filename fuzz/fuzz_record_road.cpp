// The whole road of a record in virtual time. The first kHeaderBytes bytes choose the
// device page, layout, notation, date and time, burst, paste keys, AUTO, every output flag
// (marking among them) and both colour orders; the rest is delivered in chunks, with the
// loop run between them, and typed to the end. Promised: no forbidden key, RecBuf empty
// after every record of the other makers' pages, no record dropped by a fault, no key left
// down, no cell written twice.
#include "dialogs/Konfig.h"
#include "dialogs/Konfig2.h"
#include "fuzz_world.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace qorva;
using namespace qorva::fuzz;

namespace {

// The bytes of the header, in order.
enum Header : size_t {
    kPage,
    kLayoutAndNotation, // bits 0-1 layout, bits 2-3 notation
    kSwitches,          // date, time, burst, Ctrl+V, AUTO
    kFlagsOff,          // 13 bytes: bit n - 1 set switches output flag n off
    kFourColourOrder = kFlagsOff + 13,
    kSevenColourOrder, // 2 bytes
    kChunk = kSevenColourOrder + 2,
    kPause, // milliseconds of loop between chunks
    kHeaderBytes
};

// A permutation of the colours 1..size chosen by n, as the order dialogs store it.
std::string colourOrder(size_t size, unsigned n) {
    std::string colours = std::string("1234567").substr(0, size), order;
    for (size_t left = size; left > 0; --left) {
        const size_t pick = n % left;
        n /= static_cast<unsigned>(left);
        order += colours[pick];
        colours.erase(pick, 1);
    }
    return order;
}

// Checks RecBuf after every record the other makers' families type.
class CheckedParsers : public Parsers {
  public:
    using Parsers::Parsers;
    void Testrcv(const RecordText& record) override {
        Parsers::Testrcv(record);
        const std::string& recBuf = ctx_.state.RecBuf;
        require(recBuf.empty() || recBuf == " ", "RecBuf holds \"" + recBuf + "\" after a record");
    }
};

struct RoadWorld : MemoryProgram {
    KeyOracle keys;
    TForm3 fourColours;
    TForm4 sevenColours;
    CheckedParsers parsers{frm.parserContext()};

    RoadWorld() : MemoryProgram(fuzzSettings()) {
        keyboard.add(keys);
        frm.colourPlaces.fourColourOrder = &fourColours;
        frm.colourPlaces.sevenColourOrder = &sevenColours;
        frm.pipeline.setParsers(parsers);
        nameRecords(*this);
    }

    void choose(std::span<const uint8_t> h) {
        showPage(*this, h[kPage] % kPageCount);
        frm.Ausgabeart.setItemIndex(h[kLayoutAndNotation] & 3);
        frm.Notation.setItemIndex((h[kLayoutAndNotation] >> 2 & 3) % 3);
        const uint8_t switches = h[kSwitches];
        frm.Datumaus.setChecked(switches & 1);
        frm.Zeitaus.setChecked(switches & 2);
        frm.Burst.setChecked(switches & 4);
        frm.CTRLV.setChecked(switches & 8);
        for (int n = 1; n <= OutputFlags::kHighestFlag; ++n)
            if (TCheckBox* box = frm.flags.box(n))
                box->setChecked(
                    !(h[kFlagsOff + static_cast<size_t>((n - 1) / 8)] >> (n - 1) % 8 & 1));
        frm.flags.AutoChkbx().setChecked(switches & 16);
        fourColours.FormCreate(colourOrder(4, h[kFourColourOrder]));
        sevenColours.FormCreate(colourOrder(
            7, static_cast<unsigned>(h[kSevenColourOrder] << 8 | h[kSevenColourOrder + 1])));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return -1;
    const std::span<const uint8_t> header(data, kHeaderBytes);
    const std::string stream(reinterpret_cast<const char*>(data) + kHeaderBytes,
                             size - kHeaderBytes);
    RoadWorld w;
    w.choose(header);
    w.frm.Button3.Click();
    const size_t chunk = header[kChunk] == 0 ? stream.size() + 1 : header[kChunk];
    for (size_t at = 0; at < stream.size(); at += chunk) {
        w.deliver(stream.substr(at, chunk));
        w.loop.runUntil(w.loop.now() + header[kPause]);
    }
    settle(w);
    checkTyped(w, w.keys);
    return 0;
}
