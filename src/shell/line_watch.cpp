#include "shell/line_watch.h"

#include "shell/main_frm.h"

namespace qorva {

namespace {

// A device that is missing, busy or gone may come back by itself; one the user may not
// open, or that cannot be a serial line, will not.
bool worthWaitingFor(LineError::Kind kind) {
    return kind != LineError::Kind::NoPermission && kind != LineError::Kind::NotSupported;
}

std::string whyNotRetried(LineError::Kind kind) {
    return kind == LineError::Kind::NoPermission
               ? "; the user may not open it, so it is not tried again"
               : "; it cannot serve as a serial line, so it is not tried again";
}

bool isModemLine(LineCall call) {
    return call == LineCall::DTR || call == LineCall::RTS;
}

} // namespace

LineWatch::LineWatch(TMainFrm& frm, SerialPorts& ports, Report report)
    : frm_(frm), ports_(ports), report_(std::move(report)) {
    TCommPortDriver& port = frm_.CommPortDriver1;
    port.OnLineError = [this](const std::string& device, const LineError& error) {
        lineFailed(device, error);
    };
    port.OnLineRefused = [this](const std::string& device, const LineError& error) {
        requestRefused(device, error);
    };
    // START in the window or in the headless program: a line that did not open is waited
    // for.
    frm_.OnStarted = [this] { started(); };
    // STOP ends the waiting: the program does not open a line the user closed.
    frm_.OnStopping = [this] { wait(State::Watching); };
}

LineWatch::~LineWatch() {
    frm_.CommPortDriver1.OnLineError = nullptr;
    frm_.CommPortDriver1.OnLineRefused = nullptr;
    frm_.OnStarted = nullptr;
    frm_.OnStopping = nullptr;
    if (timer_) frm_.loop.stopTimer(timer_);
}

void LineWatch::say(const std::string& message) {
    frm_.StatusBar1.setSimpleText(message);
    if (report_) report_(message);
}

void LineWatch::wait(State state) {
    state_ = state;
    if (state_ == State::Watching) {
        if (timer_) frm_.loop.stopTimer(timer_);
        timer_ = 0;
    } else if (!timer_) {
        timer_ = frm_.loop.startTimer(kRetryMs, [this] { retry(); });
    }
}

void LineWatch::started() {
    if (frm_.CommPortDriver1.Connected() || state_ != State::Watching) return;
    if (!openRefusedForGood()) {
        say("cannot open " + frm_.CommPortDriver1.DevicePath() + ": " + ports_.openError().text +
            "; trying again every second");
        wait(State::WaitingToOpen);
    }
}

// A device the user may not open, or that is no serial line, is reported and not waited
// for.
bool LineWatch::openRefusedForGood() {
    const LineError& error = ports_.openError();
    if (worthWaitingFor(error.kind)) return false;
    say("cannot open " + frm_.CommPortDriver1.DevicePath() + ": " + error.text +
        whyNotRetried(error.kind));
    wait(State::Watching);
    return true;
}

// Everything read before the failure has been delivered; what follows comes after the
// line is back.
void LineWatch::lineFailed(const std::string& device, const LineError& error) {
    if (state_ != State::Watching) return;
    frm_.CommPortDriver1.Disconnect();
    say("lost " + device + ": " + error.text + "; trying again every second");
    wait(State::Reopening);
}

// The line stays in use. Refused line settings are a fault of the session; any other
// refusal is said once, since every open repeats it (a pseudo-terminal has no modem lines
// and works without them).
void LineWatch::requestRefused(const std::string& device, const LineError& error) {
    if (error.call == LineCall::Settings) {
        frm_.faults.report("the line settings were refused by " + device);
        return;
    }
    const std::string message =
        isModemLine(error.call) && error.kind == LineError::Kind::NotSupported
            ? device + " has no modem lines (" + error.text + "); it is read without them"
            : device + ": " + LineCallName(error.call) + " failed: " + error.text;
    if (refusalsSaid_.insert(message).second && report_) report_(message);
}

// Once the device opens, a program that runs takes it as it is; one that never started
// presses START.
void LineWatch::retry() {
    TCommPortDriver& port = frm_.CommPortDriver1;
    if (port.Connected()) return wait(State::Watching);
    if (!port.Connect()) {
        openRefusedForGood();
        return;
    }
    wait(State::Watching);
    if (frm_.running()) {
        frm_.StatusBar1.setSimpleText(TMainFrm::kConnected);
    } else {
        port.Disconnect();
        frm_.Button3.Click();
    }
    if (report_) report_(port.DevicePath() + " is back");
}

} // namespace qorva
