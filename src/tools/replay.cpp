// qorva-replay: runs the whole program headless in virtual time on recorded
// instrument bytes and writes what it typed as a key trace, a sheet and a monitor.
#include "platform/desktop_session.h"
#include "platform/path_text.h"
#include "platform/profile.h"
#include "platform/shell_open.h"
#include "platform/system.h"
#include "serial/ComDrv32.h"
#include "shell/application.h"
#include "world/command_line.h"
#include "world/memory_world.h"
#include "world/set_option.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace qorva;
using cli::Fail;

namespace {

// Parsed settings. An input of "-" means standard input. A chunk and interval of 0 mean every byte
// is delivered at once at time 0. The optional paths stay empty unless their option is given.
struct Options {
    std::string input = "-";
    std::vector<std::string> assignments;
    MemoryWorldSettings world;
    long chunk = 0, interval = 0;
    bool checkOverwrites = false;
    std::optional<std::string> trace, grid, monitor, ini, images;
};

// Upper bound for both --chunk and --interval, so a long value can never exceed it.
constexpr long kMostMs = 999999999;

// A date or time pattern holds at least one of its letters.
cli::Take pattern(std::string& target, std::vector<std::string> letters, std::string example) {
    // The whole value is stored unchanged once any listed letter occurs in it. For example,
    // "yyyy-MM" passes on "M" for the date; "mm:ss" passes the time check on "m". The empty string
    // signals success; any other text is the complaint shown to the user.
    return [&target, letters, example](const std::string& value) -> std::string {
        for (const auto& letter : letters)
            if (value.find(letter) != std::string::npos) {
                target = value;
                return {};
            }
        return "a pattern with " + cli::OneOf(letters) + " such as " + example;
    };
}

// The callbacks registered here write into o while line.parse runs, so o is complete only after
// parse returns.
Options parseOptions(int argc, char** argv) {
    Options o;
    cli::CommandLine line("qorva-replay",
                          "Runs the program in virtual time on recorded instrument bytes (INPUT, "
                          "or standard input) and writes what it typed.");
    line.text("--ini", o.ini, "FILE", "settings file to read (never written)");
    AddSetOption(line, o.assignments);
    line.option("--now", "\"YYYY-MM-DD HH:MM:SS\"", "the clock's start",
                [&o](const std::string& value) -> std::string {
                    if (!ParseDateTime(value, o.world.now))
                        return "a date and time as \"YYYY-MM-DD HH:MM:SS\"";
                    return {};
                });
    line.option("--date-format", "PATTERN", "short date format (default dd.MM.yyyy)",
                pattern(o.world.dateFormat, {"d", "M", "y"}, "dd.MM.yyyy"));
    line.option("--time-format", "PATTERN", "long time format (default HH:mm:ss)",
                pattern(o.world.timeFormat, {"h", "H", "m", "s"}, "HH:mm:ss"));
    CLI::Option* chunk =
        line.number("--chunk", o.chunk, 1, kMostMs, "N", "bytes the line receives at a time");
    CLI::Option* interval =
        line.number("--interval", o.interval, 1, kMostMs, "MS", "time between two chunks");
    // The two options require each other. With neither, scheduleDeliveries hands over the whole
    // input as one piece at time 0.
    chunk->needs(interval);
    interval->needs(chunk);
    line.option("--decimal-separator", "C", "what the sheet shows for the pad's Decimal key",
                [&o](const std::string& value) -> std::string {
                    if (value.size() != 1) return "one character";
                    o.world.decimalSeparator = value[0];
                    return {};
                });
    line.option("--origin", "CELL", "the sheet's first cell (default A1)",
                [&o](const std::string& value) -> std::string {
                    const auto cell = ParseCellRef(value);
                    if (!cell) return "a cell such as A1";
                    o.world.origin = *cell;
                    return {};
                });
    line.text("--trace", o.trace, "FILE", "write the key trace here");
    line.text("--grid", o.grid, "FILE", "write the sheet as CSV here");
    line.text("--monitor", o.monitor, "FILE", "write the monitor's lines here");
    line.text("--images", o.images, "DIR", "folder for plate-reader pictures (made when missing)");
    line.flag("--check-overwrites", o.checkOverwrites,
              "name every cell that received a second value and exit 1 when there is any");
    line.text("INPUT", o.input, "FILE|-", "the recorded bytes; - or nothing: standard input");
    line.app().footer("Without --trace, --grid or --monitor the sheet goes to standard output. A "
                      "summary line on standard error counts the records and the cells that "
                      "received a second value.");
    line.parse(argc, argv);
    return o;
}

// A recorded session is read whole; a gigabyte is years of measurements.
constexpr size_t kMaxInputBytes = size_t{1} << 30;

// Standard input is read whole with no size limit, while a named file is capped at kMaxInputBytes.
// Any failure ends the run through Fail with the path and the reason.
std::string readInput(const std::string& input) {
    if (input == "-") {
        std::ostringstream data;
        data << std::cin.rdbuf();
        return data.str();
    }
    std::string problem;
    auto data = ReadRegularFile(input, kMaxInputBytes, problem);
    if (!data) Fail("cannot read '" + input + "': " + problem);
    return std::move(*data);
}

std::ofstream openOutput(const std::string& path) {
    // Binary mode writes line ends exactly as produced, with no translation.
    std::ofstream out(PathFromUtf8(path), std::ios::binary);
    if (!out) Fail("cannot write '" + path + "'");
    return out;
}

// The instrument's bytes reach an in-memory line in pieces at their times; the serial
// component polls it as it polls a real port and hands what it reads to the program.
void scheduleDeliveries(EventLoop& loop, MemorySerialPorts::Device& line, const std::string& data,
                        const Options& options) {
    // A chunk of 0 turns the whole input into one piece. For example, 10 bytes with chunk 4 and
    // interval 50 post pieces of 4, 4 and 2 bytes at times 0, 50 and 100. Empty input posts
    // nothing.
    const size_t chunk = options.chunk > 0 ? static_cast<size_t>(options.chunk) : data.size();
    int64_t at = 0;
    for (size_t offset = 0; offset < data.size(); offset += chunk, at += options.interval) {
        const std::string piece = data.substr(offset, chunk);
        // Each piece is copied into its event, but line is held by reference, so the device must
        // outlive the loop's pending posts.
        loop.post(at, [&line, piece] { line.input += piece; });
    }
}

constexpr const char* kReplayLine = "replay-line";

void writeMonitor(std::ostream& out, const TMemo& memo) {
    auto lines = memo.Lines();
    // A trailing empty entry is dropped so the file does not end with a blank line. Each remaining
    // line loses its CR and LF and gets exactly one "\n".
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (auto line : lines) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        out << line << '\n';
    }
}

// "record 3 \"K   1.45\"": the record's number in the session and its text without the
// line end.
std::string recordLabel(int number, std::string record) {
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
    // For example, number 3 and "K   1.45\r\n" give: record 3 "K   1.45".
    return "record " + std::to_string(number) + " \"" + record + "\"";
}

// Every pasted picture as DIR/picture-NNNN.png, numbered from 0001.
void keepPictures(RecordingClipboard& clipboard, const std::string& folder) {
    // The counter lives in the mutable lambda and is pre-incremented, so the first picture is
    // picture-0001.png. Numbers keep growing across every picture for the whole run.
    clipboard.onPicture = [folder, number = 0](const MonoBitmap& picture) mutable {
        char name[32];
        std::snprintf(name, sizeof name, "/picture-%04d.png", ++number);
        std::ofstream out = openOutput(folder + name);
        WritePng(picture, out, kPictureDotsPerMetre);
    };
}

void reportOverwrite(const Overwrite& lost) {
    cli::Report(CellName(lost.at) + " overwritten: \"" + lost.lost + "\" (" + lost.lostRecord +
                ") by \"" + lost.value + "\" (" + lost.record + ")");
}

// The folder for the plate reader's pictures; made when it is missing.
void makeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(PathFromUtf8(path), error);
    // The is_directory check also fails when the path exists as a regular file, which
    // create_directories may not report as an error.
    if (error || !std::filesystem::is_directory(PathFromUtf8(path), error))
        Fail("cannot make the picture folder '" + path + "'" +
             (error ? ": " + error.message() : ""));
}

} // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    // Captions are drawn as the program draws them.
    const auto captionFont = MakeCaptionFont();
    // The world keeps only a pointer to the font, so captionFont must outlive world; declaring it
    // earlier in main ensures that.
    options.world.captionFont = captionFont.get();
    const std::string data = readInput(options.input);
    std::string iniProblem;
    // The settings file is read here only to fail early with a clear message. The bytes are
    // discarded, and the path itself goes to the application below.
    if (options.ini && !ReadRegularFile(*options.ini, ProfileFile::kMaxBytes, iniProblem))
        Fail("cannot read '" + *options.ini + "': " + iniProblem);
    if (options.images) makeFolder(*options.images);

    // Streams stay closed when their option is absent; they are written only under the same option
    // checks further down.
    std::ofstream traceFile, gridFile, monitorFile;
    if (options.trace) traceFile = openOutput(*options.trace);
    if (options.grid) gridFile = openOutput(*options.grid);
    if (options.monitor) monitorFile = openOutput(*options.monitor);

    MemoryPlatform world(options.world);
    TraceKeyboard trace(traceFile);
    // Key trace output is added to the keyboard only with --trace, so traceFile is never written
    // while closed.
    if (options.trace) world.keyboard.add(trace);
    // Every port number opens the replay's line, whatever [ports] the settings name.
    world.portMap.assignEvery(kReplayLine);
    MemorySerialPorts::Device& line = world.serialPorts.device(kReplayLine);
    if (options.images) keepPictures(world.clipboard, *options.images);

    RecordingLauncher launcher; // a replay opens no programs
    std::ostringstream startupLog;
    QorvaApplication app(world.services(), launcher,
                         ApplicationSettings{options.ini.value_or(""), true}, startupLog);
    TMainFrm& frm = app.frm;
    // Faults raised while running go to the same standard-error reporter as the summary.
    frm.faults.setSink(cli::Report);
    // Applied after the application is built, so --set assignments override values it took from
    // the settings file.
    ApplySetOptions(frm.form, options.assignments);
    int records = 0;
    // Records are numbered from 1 in arrival order. Each one opens a new record on the sheet, so
    // an overwrite can name both the record that lost a cell and the record that replaced it.
    frm.pipeline.setRecordListener([&](const std::string& record) {
        world.sheet.beginRecord(recordLabel(++records, record));
    });
    frm.Button3.Click();
    scheduleDeliveries(world.loop, line, data, options);

    // The run counts as busy while deliveries are still posted, bytes wait on the line, the
    // pipeline buffer holds data, its semaphore is down, or Timer4 runs. Virtual time advances in
    // 100 ms steps until all of these are quiet.
    const auto busy = [&] {
        return world.loop.hasPendingPosts() || !line.input.empty() || !frm.pipeline.RSBUF.empty() ||
               !frm.pipeline.semaphore || frm.Timer4.Enabled();
    };
    while (busy()) world.loop.runUntil(world.loop.now() + 100);
    // Five more virtual seconds let work that starts after the quiet point run before the sheet is
    // closed.
    world.loop.runUntil(world.loop.now() + 5000);
    // The sheet must be finished before it is written or its overwrites are read.
    world.sheet.finish();

    if (options.grid) world.sheet.writeCsv(gridFile);
    if (options.monitor) writeMonitor(monitorFile, frm.RSMemo);
    // Only --trace, --grid and --monitor count here; a run with --images alone still prints the
    // sheet to standard output.
    if (!options.trace && !options.grid && !options.monitor) world.sheet.writeCsv(std::cout);

    const auto& overwrites = world.sheet.overwrites();
    if (options.checkOverwrites)
        for (const auto& lost : overwrites) reportOverwrite(lost);
    cli::Report(std::to_string(records) + " records, " + std::to_string(overwrites.size()) +
                " cells overwritten");
    // The summary line is printed in every case. Exit code 1 happens only when --check-overwrites
    // is given and at least one cell received a second value.
    return options.checkOverwrites && !overwrites.empty() ? 1 : 0;
}
