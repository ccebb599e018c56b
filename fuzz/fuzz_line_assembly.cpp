// Line assembly: bytes delivered in chunks become monitor lines and queued records. The
// first byte chooses the monitor's line limit, the second the chunk size; nothing is
// parsed. The result is checked against a model of the rules written out here: a line
// ends at LF and keeps CR and the printable bytes, a line longer than the cut length is
// cut and shows the marker, a record is queued when its line with the LF is longer than 5
// and no longer than the longest record, the monitor keeps the newest lines within its
// limit and a tenth.
#include "fuzz_world.h"
#include "pipeline/record_pipeline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

using namespace qorva;
using namespace qorva::fuzz;

namespace {

struct Expected {
    std::vector<std::string> monitor; // every line, the one in progress last
    std::deque<std::string> queue;
    int cutLines = 0;
};

// The monitor's lines before the delivery give the lines kept and the line in progress.
Expected model(std::vector<std::string> monitor, const std::string& stream) {
    Expected out;
    std::string line;
    const bool begun = !monitor.empty();
    if (begun) {
        line = monitor.back();
        monitor.pop_back();
    }
    out.monitor = std::move(monitor);
    bool cut = false;
    const auto shown = [&] { return cut ? line + RecordPipeline::kCutMarker : line; };
    for (const char c : stream) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n') {
            out.monitor.push_back(shown() + "\n");
            const size_t length = line.size() + 1;
            if (!cut && length > 5 && length <= RecordPipeline::kMaxRecordLength)
                out.queue.push_back(line + "\n");
            line.clear();
            cut = false;
        } else if ((b == '\r' || (b >= 32 && b <= 126)) && !cut) {
            if (line.size() < RecordPipeline::kMaxLineLength) {
                line += c;
            } else {
                cut = true;
                ++out.cutLines;
            }
        }
    }
    if (begun || !out.monitor.empty() || !line.empty()) out.monitor.push_back(shown());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return -1;
    const size_t limit = 1 + data[0] % 32, chunk = 1 + data[1];
    const std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);
    MemoryProgram w(fuzzSettings());
    showPage(w, 0);
    w.frm.Button3.Click();
    RecordPipeline& pipeline = w.frm.pipeline;
    pipeline.setMonitorLineLimit(limit);
    const Expected expected = model(w.frm.RSMemo.Lines(), stream);
    for (size_t at = 0; at < stream.size(); at += chunk) w.deliver(stream.substr(at, chunk));

    require(pipeline.RSBUF == expected.queue, "the queue differs from the lines received");
    require(pipeline.receivedRecords() == static_cast<long>(expected.queue.size()),
            "records counted wrongly");
    require(pipeline.cutLines() == expected.cutLines, "cut lines counted wrongly");
    const std::vector<std::string>& monitor = w.frm.RSMemo.Lines();
    require(monitor.size() <= limit + limit / 10 + 1, "the monitor outgrew its limit");
    require(monitor.size() >= std::min(expected.monitor.size(), limit),
            "the monitor dropped lines within its limit");
    require(monitor.size() <= expected.monitor.size(), "the monitor shows lines never received");
    require(std::equal(monitor.rbegin(), monitor.rend(), expected.monitor.rbegin()),
            "the monitor shows other lines than were received");
    return 0;
}
