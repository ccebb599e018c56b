#include "gui/qt/gui_program.h"
#include "gui/view.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/picture_services.h"
#include "platform/port_map.h"
#include "platform/system.h"
#include "shell/application.h"

#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace qorva {

using namespace gui;

namespace {

constexpr double kShownGoalSeconds = 0.5;
constexpr double kMemoryGoalMb = 80;
constexpr double kMedianGoalMs = 100;
constexpr double kMaximumGoalMs = 170;
constexpr int kRunSeconds = 60;
constexpr double kRecordTimeoutSeconds = 5;
// A seven-colour density record, about the longest line an instrument sends in a shift.
const std::string kMonitorLine = "C1.234M1.111Y2.222O0.333G0.444B0.555K1.666\r";

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

// Notes when the first key of a record goes out.
struct FirstKeyClock : KeyboardPort {
    double firstKeyAt = 0;
    void sendKey(const KeyEvent&) override {
        if (firstKeyAt == 0) firstKeyAt = steadySeconds();
    }
};

// Counts the paint events of every widget, to show that the window repaints.
class PaintCounter : public QObject {
  public:
    long paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

PortMap everyPortOn(const std::string& device) {
    PortMap map;
    map.assignEvery(device);
    return map;
}

// A settings file of its own with the language stored, so the start asks nothing and
// the run leaves no file behind.
struct SettingsFolder {
    SettingsFolder()
        : path(std::filesystem::temp_directory_path() /
               ("qorva-window-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
        std::ofstream(file(), std::ios::binary) << "[allg]\r\nSprache=2\r\n";
    }
    ~SettingsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file() const { return (path / "qorva.ini").string(); }
    std::filesystem::path path;
};

// QORVA as `qorva` starts it, offscreen, every port number on the instrument's line, the
// keys going to a clock. The Qt application is made first, as the program makes it.
struct WindowProgram {
    WindowProgram(const std::string& device, const std::string& settings)
        : portMap(everyPortOn(device)),
          app(PlatformServices{session.loop(), keys, layout, *clock, *ports, portMap,
                               session.beeper(), clipboard, font, PicturePaste::defaultTemplates(),
                               &session.windows()},
              *launcher, ApplicationSettings{settings, true, false}, log),
          window(app.frm.windowContents(), {}) {
        session.windows().setMainWindow(app.frm.form, window);
    }
    ~WindowProgram() { session.windows().releaseWindows(); }

    GuiSession session{"offscreen"};
    FirstKeyClock keys;
    UsKeyLayout layout;
    std::unique_ptr<ClockProvider> clock = MakeSystemClock();
    std::unique_ptr<SerialPorts> ports = MakeSystemSerialPorts();
    PortMap portMap;
    RecordingClipboard clipboard;
    BlankCaptionFont font;
    std::unique_ptr<ShellLauncher> launcher = MakeSystemLauncher();
    std::ostringstream log;
    QorvaApplication app;
    MainWindow window;
};

// Shows the main window and runs the loop until it has been painted.
void showUntilPainted(WindowProgram& program) {
    PaintCounter firstPaint;
    program.window.installEventFilter(&firstPaint);
    program.window.show();
    EventLoop& loop = program.session.loop();
    while (firstPaint.paints == 0) loop.runUntil(loop.now() + 1);
    program.window.removeEventFilter(&firstPaint);
}

// The monitor filled to lines, the last one empty for the line being assembled, as the
// pipeline leaves it, and shown.
void fillMonitor(WindowProgram& program, size_t lines) {
    TMemo& monitor = program.app.frm.RSMemo;
    if (!monitor.Lines().empty()) monitor.removeLastLine();
    while (monitor.Lines().size() + 1 < lines) monitor.appendLine(kMonitorLine);
    monitor.appendLine("");
    program.session.loop().runUntil(program.session.loop().now() + 100);
}

// Records at pauses of 0 to 100 ms for kRunSeconds, each timed from its last byte
// written to its first key event. False, with the reason printed, when a record is not
// typed in time or the line refuses it.
bool timeRecords(WindowProgram& program, InstrumentLine& instrument, std::vector<double>& ms) {
    EventLoop& loop = program.session.loop();
    TMainFrm& frm = program.app.frm;
    std::mt19937 random(1);
    const double end = steadySeconds() + kRunSeconds;
    for (int k = 0; steadySeconds() < end; ++k) {
        loop.runUntil(loop.now() + std::uniform_int_distribution<int>(0, 100)(random));
        program.keys.firstKeyAt = 0;
        if (!instrument.write("0.0" + std::to_string(10 + k % 90) + "\r\n", 1000)) {
            std::printf("the line refused a record: %s\n", instrument.lastError().c_str());
            return false;
        }
        const double written = steadySeconds();
        while (program.keys.firstKeyAt == 0 || !frm.pipeline.semaphore ||
               !frm.pipeline.RSBUF.empty()) {
            if (steadySeconds() - written > kRecordTimeoutSeconds) {
                std::printf("record %d was not typed within %.0f s (status bar: %s)\n", k + 1,
                            kRecordTimeoutSeconds, frm.StatusBar1.SimpleText().c_str());
                return false;
            }
            loop.runUntil(loop.now() + 1);
        }
        ms.push_back((program.keys.firstKeyAt - written) * 1000);
    }
    return true;
}

void printStart(double fromProcess, double fromApplication) {
    std::printf("start to main window painted (offscreen): %.3f s from process start, %.3f s "
                "from the Qt application's construction; goal < %.1f s: %s\n",
                fromProcess, fromApplication, kShownGoalSeconds,
                verdict(fromProcess < kShownGoalSeconds));
}

void printMemory(size_t lines) {
    const double mb = static_cast<double>(ResidentKilobytes()) / 1024;
    std::printf("resident memory with %zu monitor lines of %zu bytes shown: %.1f MB; goal < %.0f "
                "MB: %s\n",
                lines, kMonitorLine.size(), mb, kMemoryGoalMb, verdict(mb < kMemoryGoalMb));
}

void printLatencies(std::vector<double> ms, long paints, size_t monitorLines) {
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], maximum = ms.back();
    std::printf("%d s of records on a pseudo-terminal with the window repainting (%ld paint "
                "events, monitor at %zu lines): %zu records, last byte to first key median "
                "%.1f ms (goal <= %.0f ms: %s), maximum %.1f ms (goal <= %.0f ms: %s)\n",
                kRunSeconds, paints, monitorLines, ms.size(), median, kMedianGoalMs,
                verdict(median <= kMedianGoalMs), maximum, kMaximumGoalMs,
                verdict(maximum <= kMaximumGoalMs));
}

} // namespace

int WindowBenchmark() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    std::string error;
    const auto instrument = CreatePseudoTerminalInstrument(error);
    if (!instrument) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    const SettingsFolder settings;
    const double constructing = steadySeconds();
    WindowProgram program(instrument->path(), settings.file());
    showUntilPainted(program);
    printStart(SecondsSinceProcessStart(), steadySeconds() - constructing);

    TMainFrm& frm = program.app.frm;
    const size_t limit = frm.pipeline.monitorLineLimit();
    fillMonitor(program, limit);
    printMemory(frm.RSMemo.Lines().size());

    // The monitor on screen, the records on the MOLDRIX Q5 page, typing started; the
    // monitor is a few hundred lines short of its batch trim, so the trim falls inside
    // the run. The window steps back as another application's would take the focus:
    // nothing is typed while one of QORVA's windows is active.
    frm.PageControl1.setActivePageIndex(frm.TabSheet1.PageIndex());
    frm.Manufacturer.setActivePageIndex(frm.ThirdParty.PageIndex());
    frm.densito.setActivePageIndex(frm.Blatt5.PageIndex());
    fillMonitor(program, limit + limit / 10 - 200);
    frm.Button3.Click();
    if (!frm.CommPortDriver1.Connected()) {
        std::printf("cannot open %s\n", instrument->path().c_str());
        return 1;
    }
    QApplication::setActiveWindow(nullptr);
    PaintCounter counter;
    QApplication::instance()->installEventFilter(&counter);
    std::vector<double> latencies;
    const bool complete = timeRecords(program, *instrument, latencies);
    QApplication::instance()->removeEventFilter(&counter);
    if (!latencies.empty()) printLatencies(latencies, counter.paints, frm.RSMemo.Lines().size());
    printMemory(frm.RSMemo.Lines().size());
    return complete ? 0 : 1;
}

} // namespace qorva
