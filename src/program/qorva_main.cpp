// qorva: the program. With no option it opens its window; `qorva --screenshots DIR`
// renders every window to DIR and exits. `qorva --headless` runs it without a window on the
// real-time event loop: the serial port opened as start-up does, START pressed, keys typed into the
// chosen keyboard port, until Ctrl+C or a termination request closes it as the window's close does.
// The system and the window come from the backends the build chose.
#include "gui/view.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/desktop_session.h"
#include "platform/keyboard.h"
#include "platform/picture_services.h"
#include "platform/port_map.h"
#include "platform/profile.h"
#include "platform/sheet_preview.h"
#include "platform/system.h"
#include "shell/application.h"
#include "shell/main_frm.h"
#include "shell/settings_file.h"
#include "world/command_line.h"
#include "world/set_option.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace qorva;
using cli::Fail;

namespace {

// The desktop ports this build has, then the two that need no desktop.
std::vector<std::string> keyChoices() {
    std::vector<std::string> choices = DesktopKeyNames();
    choices.insert(choices.end(), {"trace", "sheet"});
    return choices;
}

struct Options {
    bool headless = false;
    std::optional<std::string> screenshots; // the folder the windows are rendered to
    std::vector<std::string> assignments;
    std::optional<std::string> port;
    std::string keys;                  // empty: chosen by the desktop
    std::string language;              // "de" or "en"; empty: the stored one
    std::optional<std::string> target; // the application keys go to; unset: the stored one
    bool userConfig = false;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    cli::CommandLine line("qorva", "Reads a measuring instrument on a serial line and types "
                                   "its measurements into the focused application.");
    line.flag("--headless", options.headless, "run without a window");
    line.text(
        "--screenshots", options.screenshots, "DIR",
        "render every window and page to DIR/<form>-<page>.png (DIR made when missing) and exit");
    AddSetOption(line, options.assignments);
    line.text("--port", options.port, "PATH", "the device the chosen port opens");
    line.choice("--keys", options.keys, keyChoices(),
                "where keys go (default: the desktop's X display or Wayland session)");
    line.choice("--lang", options.language, {"de", "en"},
                "the interface language of this run (stored at close like a choice in Info)");
    line.text("--target", options.target, "NAME",
              "type only while this application has the focus (its WM_CLASS instance or "
              "class, or its Wayland app id; empty: any); records wait meanwhile");
    line.flag("--user-config", options.userConfig,
              "keep qorva.ini and the untyped records in the user's configuration folder "
              "instead of the start folder (the desktop menu starts QORVA so)");
    line.parse(argc, argv);
    if (options.screenshots) {
        if (options.headless) Fail("--screenshots renders the windows; it takes no --headless");
        options.keys = "sheet";
    }
    return options;
}

// qorva.ini in the start folder, or in the user's configuration folder for a start from
// the desktop's menu, whose start folder is the home folder.
std::string settingsPath(const Options& options) {
    if (!options.userConfig) return "qorva.ini";
    std::string problem;
    const std::string folder = UserConfigurationFolder(problem);
    if (folder.empty()) Fail(problem);
    return folder + "/qorva.ini";
}

// The keyboard port: a trace or sheet preview on standard output, or the desktop's.
struct Keys {
    SheetPreview sheet;
    TraceKeyboard trace{std::cout};
    std::unique_ptr<DesktopSession> desktop;
    UsKeyLayout usLayout;
    TerminalBeeper terminalBeeper{std::cerr};

    bool traced = false;

    KeyboardPort& port() {
        if (desktop) return desktop->keyboard();
        return traced ? static_cast<KeyboardPort&>(trace) : sheet;
    }
    const KeyLayout& layout() const {
        return desktop && desktop->keyboard().layout() ? *desktop->keyboard().layout() : usLayout;
    }
};

void openKeys(Keys& keys, Options& options, EventLoop& loop, const ProfileFile& ini) {
    keys.traced = options.keys == "trace";
    if (options.keys == "trace" || options.keys == "sheet") return;
    std::string error;
    keys.desktop = OpenDesktopSession(options.keys, loop, error);
    if (!keys.desktop) {
        if (options.keys.empty()) error += "; choose --keys " + cli::OneOf(keyChoices());
        Fail(error);
    }
    if (!keys.desktop->choice().empty()) cli::Report(keys.desktop->choice());
    if (!keys.desktop->focusUnknownBecause().empty())
        cli::Report(keys.desktop->focusUnknownBecause());
    options.keys = keys.desktop->keysName();
    DesktopKeyboard& keyboard = keys.desktop->keyboard();
    // Some targets take a cell only well after a cursor move: the port waits as long as the
    // focused application was measured to need, or as set ([keys] MoveWait, in ms); each
    // port waits after every key event so no target is flooded ([keys] KeyWait).
    if (const auto moveWait = ReadMoveWait(ini)) keyboard.setMoveSettleMs(*moveWait);
    keyboard.setKeyWaitMs(ReadKeyWait(ini, keyboard.keyWaitMs()));
    keyboard.setFaultSink(cli::Report);
}
} // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);

    const std::string settingsFile = settingsPath(options);
    const ProfileFile ini = ProfileFile::load(settingsFile);
    // The settings' [ports] are read with the main window's settings; a device named on
    // the command line wins over them.
    PortMap portMap;
    if (options.port) portMap.assignEvery(*options.port);

    // The window's loop runs the core over the view's events; without a window the plain
    // real-time loop runs it.
    std::unique_ptr<View> window;
    if (!options.headless) {
        window = MakeView(options.screenshots.has_value());
        if (!window) Fail("this build has no window; run it with --headless");
    }
    const auto realTimeLoop = MakeRealTimeEventLoop();
    EventLoop& loop = window ? window->loop() : *realTimeLoop;
    // From here on a quit request closes the program as its window's close does, even when
    // it arrives while start-up still runs; the headless program only notes it and ends
    // between two records, so the one being typed is finished with its pauses.
    DeliverQuitRequests(window ? &loop : nullptr);

    Keys keys;
    openKeys(keys, options, loop, ini);
    RecordingClipboard keptPictures;
    PictureClipboard& clipboard = keys.desktop ? keys.desktop->clipboard() : keptPictures;
    Beeper& beeper = window         ? window->beeper()
                     : keys.desktop ? keys.desktop->beeper()
                                    : keys.terminalBeeper;
    const auto clock = MakeSystemClock();
    const auto serialPorts = MakeSystemSerialPorts();
    const auto serialDevices = MakeSystemSerialDevices();
    const auto captionFont = MakeCaptionFont();
    const auto launcher = MakeSystemLauncher();
    QorvaApplication app(
        PlatformServices{loop, keys.port(), keys.layout(), *clock, *serialPorts, portMap, beeper,
                         clipboard, *captionFont, PicturePaste::defaultTemplates(),
                         window ? &window->windows() : nullptr,
                         window ? serialDevices.get() : nullptr,
                         keys.desktop ? &keys.desktop->focus() : nullptr},
        *launcher,
        ApplicationSettings{settingsFile, options.screenshots.has_value(),
                            !options.screenshots && options.language.empty(), !options.screenshots},
        std::cerr);
    TMainFrm& frm = app.frm;
    frm.faults.setSink(cli::Report);
    frm.journal.setPort(options.keys);
    // A record is written as typed only once its keys have left the program.
    frm.journal.setBeforeTyped([] { std::cout.flush(); });
    ApplySetOptions(frm.form, options.assignments);
    frm.setTarget(options.target ? *options.target : ReadTarget(ini));
    if (!options.language.empty()) app.chooseLanguage(options.language == "en");
    if (window && options.screenshots) {
        std::string error;
        if (!window->screenshots(frm.windowContents(), app.everyView(), *options.screenshots,
                                 error))
            Fail(error);
        return 0;
    }
    if (window) {
        window->run(frm.windowContents(), [&app] { app.Close(); });
        return 0;
    }
    frm.Button3.Click();
    std::cerr << "qorva: " << frm.StatusBar1.SimpleText() << " (" << frm.CommportPath.Caption()
              << "); Ctrl+C ends\n";

    // Short slices: a quit request is seen within one, and typing is never cut inside it.
    // What was typed into the trace goes out each slice, so a closed output is seen at once.
    while (!QuitRequested() && std::cout.flush()) loop.runUntil(loop.now() + 50);

    const bool outputLost = !std::cout;
    if (outputLost) cli::Report("standard output is closed; the program ends");
    app.Close();
    if (options.keys == "sheet") {
        keys.sheet.finish();
        keys.sheet.writeCsv(std::cout);
    }
    return outputLost ? 1 : 0;
}
