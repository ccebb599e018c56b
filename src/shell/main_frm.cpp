/*
 * Builds the main window's controls in the constructor, each added to the form under its parent,
 * then hides some, wires events and starts the parse and watchdog timers. Handlers forward timer
 * ticks, received data and page entry to the record pipeline, and drive the serial component.
 * START empties the queue and opens the line, STOP closes it, and port, device and bit-rate
 * changes close and reopen it. The pipeline and key sink ask back through callbacks whether typing
 * must wait; typingHold answers and keeps the status bar in step. OnStarted and OnStopping let
 * another object follow START and STOP.
 */
#include "shell/main_frm.h"

#include "platform/move_wait.h"

#include "shell/monitor_file.h"

namespace qorva {

namespace {

// Sets caption and hint and returns the same control, so a reference member can be bound straight
// from form.add in one expression; the hint defaults to empty.
template <class T> T& built(T& control, const char* caption, const char* hint = "") {
    control.setCaption(caption);
    control.setHint(hint);
    return control;
}

// Chains like built: fills the group's items, picks the starting item and returns the group for
// binding to a member.
TRadioGroup& radioGroup(TRadioGroup& group, std::vector<std::string> items, int itemIndex) {
    group.setItems(std::move(items));
    group.setItemIndex(itemIndex);
    return group;
}

// Fifteen items, "1" to "15"; item i stands for port number i + 1, and showPortDevices asks the
// port map about each by its 0-based ordinal.
std::vector<std::string> portItems() {
    std::vector<std::string> items;
    for (int n = 1; n <= 15; ++n) items.push_back(std::to_string(n));
    return items;
}

// Nine bit rates in the same order as kBitRateOfItem, which selectedBitRate indexes by item; the
// leading spaces are part of each item's text.
TComboBox& bitRateList(TComboBox& list) {
    list.setItems({"  1200", "  2400", "  4800", "  9600", "  14400", "  19200", "  38400",
                   "  57600", "  115200"});
    list.setText("9600 (Default)");
    return list;
}

// Must stay parallel to the list in bitRateList: item 3, "  9600", maps to br9600.
constexpr TComPortBaudRate kBitRateOfItem[] = {br1200,  br2400,  br4800,  br9600,  br14400,
                                               br19200, br38400, br57600, br115200};

} // namespace

// Members are built in declaration order, so the controls exist before CommPortDriver1 and
// pictures. windows falls back to noWindows_ when the platform gives none, which needs noWindows_
// declared above it.
TMainFrm::TMainFrm(const PlatformServices& platform)
    : loop(platform.loop), keyboard(platform.keyboard), layout(platform.layout),
      clock(platform.clock), beeper(platform.beeper), portMap(platform.portMap),
      serialDevices_(platform.serialDevices), focus_(platform.focus),
      windows(platform.windows ? *platform.windows : noWindows_),
      Button3(built(form.add<TButton>("Button3", nullptr), "START")),
      Button4(built(form.add<TButton>("Button4", nullptr), "STOP")),
      PageControl1(form.add<TPageControl>("PageControl1", nullptr)),
      TabSheet1(built(form.add<TTabSheet>("TabSheet1", &PageControl1), "Interface")),
      Commport(radioGroup(built(form.add<TRadioGroup>("Commport", &TabSheet1), "Comm Port",
                                "Mit MOLDRIX verbundener Port"),
                          portItems(), 0)),
      CommportPath(form.add<TLabel>("CommportPath", &TabSheet1)),
      CommportDevice(built(form.add<TButton>("CommportDevice", &TabSheet1), "Device...",
                           "Gerät für die gewählte Portnummer wählen")),
      Label2(built(form.add<TLabel>("Label2", &TabSheet1), "BAUD RATE")),
      BaudRate(bitRateList(
          built(form.add<TComboBox>("BaudRate", &TabSheet1), "", "Baud Rate einstellen"))),
      BitBtn12(built(form.add<TButton>("BitBtn12", &TabSheet1), "Connect")),
      RSMemo(form.add<TMemo>("RSMemo", &TabSheet1)),
      TabSheet2(built(form.add<TTabSheet>("TabSheet2", &PageControl1), "Copy Paste Settings")),
      Ausgabeart(radioGroup(
          built(form.add<TRadioGroup>("Ausgabeart", &TabSheet2), "Neue Messung in",
                "Ausgabe des nächsten Meßwertes in neue Zeile, Spalte, Zeilen mit Tabsprung "
                "oder nächstes Tab-Feld"),
          {"Neue Zeile", "Neue Spalte", "Neue Z. >TAB", "Nächstes Tab-Feld"}, 0)),
      Notation(radioGroup(built(form.add<TRadioGroup>("Notation", &TabSheet2), "Notation",
                                "Ausgabeformat für gebrochen rationale Zahlen"),
                          {"English: 1.25", "Deutsch: 1,25", "Automatisch"}, 2)),
      Datumaus(built(form.add<TCheckBox>("Datumaus", &TabSheet2), "Datumausgabe",
                     "Ausgabe des Datums in ein eigenes Feld")),
      Zeitaus(built(form.add<TCheckBox>("Zeitaus", &TabSheet2), "Zeitausgabe",
                    "Ausgabe der aktuellen Messzeit in ein eigenes Feld")),
      Burst(built(form.add<TCheckBox>("Burst", &TabSheet2), "Burst",
                  "Gespeicherte Messungen ohne Wartezeit nacheinander ausgeben")),
      TabSheet3(built(form.add<TTabSheet>("TabSheet3", &PageControl1), "Device Setting")),
      Manufacturer(form.add<TPageControl>("Manufacturer", &TabSheet3)),
      TALMO(built(form.add<TTabSheet>("TALMO", &Manufacturer), "TALMO")),
      TALMOPages(form.add<TPageControl>("TALMOPages", &TALMO)),
      VARNIKPage(built(form.add<TTabSheet>("VARNIKPage", &TALMOPages), "VARNIK deltaE")),
      LUMAPage(built(form.add<TTabSheet>("LUMAPage", &TALMOPages), "LUMA")),
      ThirdParty(built(form.add<TTabSheet>("ThirdParty", &Manufacturer), "Third Party Devices")),
      densito(form.add<TPageControl>("densito", &ThirdParty)),
      Blatt1(built(form.add<TTabSheet>("Blatt1", &densito), "Moldrix 11,12,13,14; Sorvalin")),
      Blatt2(built(form.add<TTabSheet>("Blatt2", &densito), "MOLDRIX 21,22,23,24,25,Q9,(Q3)")),
      Blatt3(built(form.add<TTabSheet>("Blatt3", &densito), "    MOLDRIX 7000    ")),
      Blatt4(built(form.add<TTabSheet>("Blatt4", &densito), "  PLAXEN  ")),
      Blatt5(built(form.add<TTabSheet>("Blatt5", &densito), "MOLDRIX Q5/Q3/Q2/QX")),
      StatusBar1(form.add<TStatusBar>("StatusBar1", nullptr)),
      Label5(built(form.add<TLabel>("Label5", &Blatt4), "Bild einfügen mit:")),
      CTRLV(built(form.add<TRadioButton>("CTRLV", &Blatt4), "CTRL +  V")),
      SHIFTEINFG(built(form.add<TRadioButton>("SHIFTEINFG", &Blatt4), "SHIFT + EINFG")),
      SWPrgst(built(form.add<TButton>("SWPrgst", &Blatt1), "Prg/Filestart")),
      F4Prgst(built(form.add<TButton>("F4Prgst", &Blatt2), "Prg/Filestart")),
      F7Prgst(built(form.add<TButton>("F7Prgst", &Blatt3), "Öffne MX7000-file")),
      VCPrgst(built(form.add<TButton>("VCPrgst", &Blatt4), "Öffne PLAXEN-file")),
      ParseTimer(form.add<TTimer>("ParseTimer", nullptr, loop, 100)),
      Watchdog(form.add<TTimer>("Watchdog", nullptr, loop, 3000)),
      Timer4(form.add<TTimer>("Timer4", nullptr, loop, 1000)),
      MainMenu1(form.add<TMainMenu>("MainMenu1", nullptr)),
      Settings1(built(form.add<TMenuItem>("Settings1", &MainMenu1), "Settings")),
      Interface1(built(form.add<TMenuItem>("Interface1", &Settings1), "Interface")),
      CopyPasteSettings1(
          built(form.add<TMenuItem>("CopyPasteSettings1", &Settings1), "Copy&Paste Settings")),
      DeviceSettings1(built(form.add<TMenuItem>("DeviceSettings1", &Settings1), "Device Settings")),
      Help1(built(form.add<TMenuItem>("Help1", &MainMenu1), "Help")),
      Exit1(built(form.add<TMenuItem>("Exit1", &MainMenu1), "Exit")),
      BitBtn1(built(form.add<TButton>("BitBtn1", nullptr), "Schließen", "Exit MAUDEX")),
      Infobtn(built(form.add<TButton>("Infobtn", nullptr), "&Manual")),
      Startoptioneinst(
          built(form.add<TButton>("Startoptioneinst", nullptr), "StartOpt.", "Startoption")),
      BitBtn11(built(form.add<TButton>("BitBtn11", &TabSheet1), "Save")),
      Clear(built(form.add<TButton>("Clear", &TabSheet1), "Clear")),
      RxMemo(form.add<TMemo>("RxMemo", &TabSheet1)),
      BitBtn3(built(form.add<TButton>("BitBtn3", &Blatt2), "KONFIGURIEREN")),
      BitBtn4(built(form.add<TButton>("BitBtn4", &Blatt3), "KONFIGURIEREN")),
      BitBtn2(built(form.add<TButton>("BitBtn2", &Blatt5), "Konfigurieren")),
      BitBtn5(built(form.add<TButton>("BitBtn5", &Blatt5), "Prg/Filestart")),
      BitBtn6(built(form.add<TButton>("BitBtn6", &Blatt5), "Prg/File wählen",
                    "welche mit \"Prg/Filestart\" geöffnet wird")),
      BitBtn7(built(form.add<TButton>("BitBtn7", &Blatt1), "Prg/File wählen",
                    "welche mit \"Prg/Filestart\" geöffnet wird")),
      BitBtn8(built(form.add<TButton>("BitBtn8", &Blatt2), "Prg/File wählen",
                    "welche mit \"Prg/Filestart\" geöffnet wird")),
      BitBtn9(built(form.add<TButton>("BitBtn9", &Blatt3), "Wähle das file",
                    "welche mit \"Öffne MX7000-file\" geöffnet wird")),
      BitBtn10(built(form.add<TButton>("BitBtn10", &Blatt4), "Wähle PLAXEN-file",
                     "welche mit \"Öffne PLAXEN-file\" geöffnet wird")),
      CommPortDriver1(loop, platform.serialPorts, platform.portMap),
      pictures(PicturePasteContext{keys, keyboard, platform.clipboard, platform.captionFont, clock,
                                   Datumaus, Zeitaus, CTRLV, StatusBar1, faults,
                                   platform.pictureTemplates}) {
    form.setCaption("QORVA v01.22");
    Commport.Columns = 3;
    Manufacturer.TabsOnRight = true;
    densito.TabsPerRow = 3;
    form.InitialWidth = 860;
    form.InitialHeight = 640;
    for (TButton* main : {&Button3, &Button4, &BitBtn1}) main->Layout.large = true;
    // STOP starts disabled; Button3Click and Button4_XClick then enable START and STOP opposite to
    // each other.
    Button4.setEnabled(false);
    PageControl1.setActivePageIndex(2);
    CommPortDriver1.setComPort(pnCOM1);
    SHIFTEINFG.setChecked(true);
    // Built but never shown: the manual and start-option buttons, the second monitor,
    // the launch buttons and the PFI page's order button.
    for (TControl* hidden : std::initializer_list<TControl*>{
             &Infobtn, &Startoptioneinst, &RxMemo, &SWPrgst, &F4Prgst, &F7Prgst, &VCPrgst, &BitBtn2,
             &BitBtn5, &BitBtn6, &BitBtn7, &BitBtn8, &BitBtn9, &BitBtn10})
        hidden->setVisible(false);
    // Runs after the port is set, so the path label shows the device of that port before any
    // click.
    showPortDevices();
    wireEvents();
    // The timers are enabled only after wireEvents has set their OnTimer handlers.
    ParseTimer.setEnabled(true);
    Watchdog.setEnabled(true);
}

// Connects each control event to its handler or to the pipeline. It also gives the pipeline,
// journal and key sink the callbacks through which they ask about typing holds, the device path
// and the focused window.
void TMainFrm::wireEvents() {
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4_XClick(); };
    ParseTimer.OnTimer = [this] { pipeline.ParseTimerTimer(); };
    // The pointer handed back points into holdReason_, a member, so it stays valid after the call
    // until the next call overwrites the string; nullptr means typing may go on.
    pipeline.setTypingHold([this]() -> const char* {
        const TypingHold hold = typingHold();
        holdReason_ = holdText(hold);
        return hold == TypingHold::None ? nullptr : holdReason_.c_str();
    });
    // A keyboard port that reports itself disconnected counts as keys lost for the pipeline.
    pipeline.setKeysLost([this] { return !keyboard.connected(); });
    // A running Timer4 counts as a deferral still pending.
    pipeline.setDeferralPending([this] { return Timer4.Enabled(); });
    pipeline.setJournal(&journal);
    journal.setDevice([this] { return CommPortDriver1.DevicePath(); });
    journal.setWindow([this] { return focusedWindow(); });
    journal.setReport([this](const std::string& message) { journalTrouble(message); });
    // A record in the middle of typing waits for the focus; keys for a lost port are dropped
    // by the port, since the wait would never end.
    keys.setTypingHold([this] {
        const TypingHold hold = typingHold();
        // Only these two holds make the key sink wait; calling typingHold here also updates the
        // status bar.
        return hold == TypingHold::OwnWindow || hold == TypingHold::OtherApplication;
    });
    Watchdog.OnTimer = [this] { pipeline.WatchdogTimer(); };
    Timer4.OnTimer = [this] { pipeline.Timer4Timer(); };
    Commport.OnClick = [this] { CommportClick(); };
    CommportDevice.OnClick = [this] { CommportDeviceClick(); };
    BaudRate.OnChange = [this] { BaudRateChange(); };
    BitBtn12.OnClick = [this] { BitBtn12Click(); };
    Clear.OnClick = [this] { ClearClick(); };
    BitBtn11.OnClick = [this] { BitBtn11Click(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    // The Exit menu item and the Schließen button share one handler.
    Exit1.OnClick = [this] { BitBtn1Click(); };
    Interface1.OnClick = [this] { Interface1Click(); };
    CopyPasteSettings1.OnClick = [this] { CopyPasteSettings1Click(); };
    DeviceSettings1.OnClick = [this] { DeviceSettings1Click(); };
    // The driver pointer is ignored; data and size go straight to the pipeline.
    CommPortDriver1.OnReceiveData = [this](TCommPortDriver*, const char* DataPtr,
                                           int32_t DataSize) {
        pipeline.CommPortDriver1ReceiveData(DataPtr, DataSize);
    };
    // Entering any of the five third-party device pages tells the pipeline.
    for (TTabSheet* page : {&Blatt1, &Blatt2, &Blatt3, &Blatt4, &Blatt5})
        page->OnEnter = [this] { pipeline.BlattEnter(); };
}

TComPortBaudRate TMainFrm::selectedBitRate() const {
    const int item = BaudRate.ItemIndex();
    // An ItemIndex below 0 falls back to br9600; otherwise item i picks kBitRateOfItem[i].
    return item >= 0 ? kBitRateOfItem[item] : br9600;
}

// Port number i + 1 for item i; with no item chosen the component keeps its port.
void TMainFrm::selectChosenPort() {
    if (Commport.ItemIndex() >= 0)
        CommPortDriver1.setComPort(static_cast<TComPortNumber>(Commport.ItemIndex()));
    // Runs even when no item is chosen, so the notes and the path label match the port the
    // component keeps.
    showPortDevices();
}

// One note per port item, ordinals 0 to 14, each the device the port map gives for it, then the
// path of the component's current port under the numbers.
void TMainFrm::showPortDevices() {
    std::vector<std::string> devices;
    for (int ordinal = 0; ordinal < static_cast<int>(Commport.Items().size()); ++ordinal)
        devices.push_back(portMap.pathFor(ordinal));
    Commport.setItemNotes(std::move(devices));
    CommportPath.setCaption(CommPortDriver1.DevicePath());
}

// The common ending of a reopen: status text for the outcome, and a beep only on failure.
void TMainFrm::reportOpen(bool opened) {
    StatusBar1.setSimpleText(opened ? kConnected : kConnectError);
    if (!opened) beeper.MessageBeep(48);
}

// The queue is emptied before any open, with a reason for the pipeline's report. The line is
// opened, then closed and opened again at the chosen bit rate. A failed first open beeps with its
// own call; a failed second open goes through reportOpen. The text from the second open is what
// the status bar is left showing.
void TMainFrm::Button3Click() {
    pipeline.clearQueue("START emptied the queue");
    if (CommPortDriver1.Connect()) {
        Button3.setEnabled(false);
        Button4.setEnabled(true);
        StatusBar1.setSimpleText(kConnected);
    } else {
        StatusBar1.setSimpleText(kConnectError);
        beeper.MessageBeep(0);
    }
    CommPortDriver1.Disconnect();
    CommPortDriver1.setComPortSpeed(selectedBitRate());
    if (CommPortDriver1.Connect()) {
        StatusBar1.setSimpleText(kConnected);
        Button4.setEnabled(true);
        Button3.setEnabled(false);
    } else {
        reportOpen(false);
    }
    // While typing runs and the journal has failed, the status text adds that the journal is off.
    if (running() && journal.failed())
        StatusBar1.setSimpleText(std::string(kConnected) + "; " + kJournalOff);
    RSMemo.appendLine("");
    // OnStarted comes last, after both opens, so a listener sees the line as it was left.
    if (OnStarted) OnStarted();
}

void TMainFrm::Button4_XClick() {
    // OnStopping runs before the line closes, so a listener can end its waiting first. The partial
    // receive buffer is then emptied, so the next START does not join old bytes to new ones.
    if (OnStopping) OnStopping();
    StatusBar1.setSimpleText(kDisconnected);
    CommPortDriver1.Disconnect();
    Button3.setEnabled(true);
    Button4.setEnabled(false);
    parseState.RSbuffer.clear();
}

void TMainFrm::CommportClick() {
    // The line is closed before the port changes and opened again after, with the outcome in the
    // status bar.
    CommPortDriver1.Disconnect();
    selectChosenPort();
    reportOpen(CommPortDriver1.Connect());
}

void TMainFrm::CommportDeviceClick() {
    const int ordinal = Commport.ItemIndex();
    // Without a chosen port number there is nothing to assign a device to.
    if (ordinal < 0) return;
    // The dialog gets the devices present, or an empty list when the platform gives no device
    // list, plus the item's text and its current path.
    const auto device = windows.askSerialDevice(
        serialDevices_ ? serialDevices_->present() : std::vector<SerialDeviceInfo>{},
        Commport.Items()[static_cast<size_t>(ordinal)], portMap.pathFor(ordinal));
    // A cancelled dialog or an empty device changes nothing. Otherwise the map entry for this
    // ordinal is replaced, and CommportClick reopens the line on it.
    if (!device || device->empty()) return;
    portMap.assign(ordinal, *device);
    CommportClick();
}

void TMainFrm::BaudRateChange() {
    CommPortDriver1.Disconnect();
    // The speed is changed while the line is closed, then the line is opened again.
    CommPortDriver1.setComPortSpeed(selectedBitRate());
    reportOpen(CommPortDriver1.Connect());
}

// The DTR and RTS requests come before the open, on a closed port, where they change
// nothing: the port opens with DTR on and RTS off.
void TMainFrm::BitBtn12Click() {
    CommPortDriver1.Disconnect();
    selectChosenPort();
    CommPortDriver1.setComPortSpeed(selectedBitRate());
    CommPortDriver1.ToggleDTR(true);
    CommPortDriver1.ToggleDTR(false);
    CommPortDriver1.ToggleRTS(true);
    // A 10 ms pause through the event loop before the open.
    loop.delay(10);
    reportOpen(CommPortDriver1.Connect());
}

void TMainFrm::ClearClick() {
    RSMemo.clear();
}

void TMainFrm::BitBtn11Click() {
    const auto file = windows.askSaveFileName(FileFilter{kMonitorFilter, 1}, "txt");
    // A cancelled dialog writes nothing; WriteMonitorFile returns an empty string on success, and
    // any other text is shown to the user.
    if (!file) return;
    if (const std::string error = WriteMonitorFile(*file, RSMemo.Lines()); !error.empty())
        windows.showMessage(error);
}

void TMainFrm::BitBtn1Click() {
    // Closes through the window system, which is noWindows_ in a run without a window.
    windows.close(form);
}

void TMainFrm::Interface1Click() {
    // Each menu item activates its page by that page's own index, so it follows the pages if they
    // are reordered.
    PageControl1.setActivePageIndex(TabSheet1.PageIndex());
}

void TMainFrm::CopyPasteSettings1Click() {
    PageControl1.setActivePageIndex(TabSheet2.PageIndex());
}

void TMainFrm::DeviceSettings1Click() {
    PageControl1.setActivePageIndex(TabSheet3.PageIndex());
}

std::string TMainFrm::WaitingForTarget(const std::string& target) {
    // For a target named editor: "Waiting for editor to have the focus; the measurements are
    // kept".
    return "Waiting for " + target + " to have the focus; the measurements are kept";
}

// Only a desktop that names the focused application can tell that the target lacks it;
// where it does not, keys go to whatever has the focus.
bool TMainFrm::targetLacksTheFocus() const {
    // No target or no focus source means no hold for this reason, and so does a desktop answer
    // marked unknown.
    if (target_.empty() || !focus_) return false;
    const FocusedApplication focused = focus_->focused();
    return focused.known && !IsApplication(focused, target_);
}

// The application that has the focus and its window's title, as the desktop names them;
// empty where it does not.
std::string TMainFrm::focusedWindow() const {
    if (!focus_) return "";
    const FocusedApplication focused = focus_->focused();
    if (!focused.known || focused.instance.empty()) return "";
    // The instance alone when the title is empty, else "instance: title", for example "editor:
    // notes.txt".
    return focused.title.empty() ? focused.instance : focused.instance + ": " + focused.title;
}

// Keys sent while QORVA's own window has the focus would tick its boxes and press its
// buttons, and keys sent while another application than the target has it would land
// there, so typing waits; a keyboard port that can type no more holds the records too, so
// they are kept at close.
TMainFrm::TypingHold TMainFrm::holdNow() const {
    // Checked in this order, so a lost keyboard outranks the own window, which outranks another
    // application.
    if (!keyboard.connected()) return TypingHold::KeysLost;
    if (windows.ownWindowActive()) return TypingHold::OwnWindow;
    if (targetLacksTheFocus()) return TypingHold::OtherApplication;
    return TypingHold::None;
}

std::string TMainFrm::holdText(TypingHold hold) const {
    switch (hold) {
    case TypingHold::KeysLost:
        return kKeysLost;
    case TypingHold::OwnWindow:
        return kWaitingForFocus;
    case TypingHold::OtherApplication:
        return WaitingForTarget(target_);
    case TypingHold::None:
        break;
    }
    // None gives an empty text.
    return "";
}

// The status bar says why while records wait, and shows its earlier text again once
// typing goes on; a wait for the target begins with one beep, so the operator looks up.
TMainFrm::TypingHold TMainFrm::typingHold() {
    const TypingHold hold = holdNow();
    // A hold is shown only when it differs from the one shown and records wait in RSBUF or behind
    // a running Timer4. The status text is saved only when no hold was shown before, so moving
    // from one hold to another keeps the original text. When typing goes on, that text comes back
    // only if the bar still shows the hold's text, so a message written meanwhile stays.
    if (hold != TypingHold::None && hold != holding_ &&
        (!pipeline.RSBUF.empty() || Timer4.Enabled())) {
        if (holding_ == TypingHold::None) statusBeforeWaiting_ = StatusBar1.SimpleText();
        if (hold == TypingHold::OtherApplication) beeper.MessageBeep(0);
        holding_ = hold;
        holdShown_ = holdText(hold);
        StatusBar1.setSimpleText(holdShown_);
    } else if (hold == TypingHold::None && holding_ != TypingHold::None) {
        if (StatusBar1.SimpleText() == holdShown_) StatusBar1.setSimpleText(statusBeforeWaiting_);
        holding_ = TypingHold::None;
    }
    // Returns the hold as it is now, even when the status bar was left unchanged.
    return hold;
}

// Trouble of the journal is reported once; while it is off the status bar says so, since
// the records are then kept in memory only.
void TMainFrm::journalTrouble(const std::string& message) {
    faults.report(message);
    if (!journal.on()) StatusBar1.setSimpleText(message);
}

MainWindowContents TMainFrm::windowContents() {
    // Infobtn and Startoptioneinst are listed in the top row although the constructor hides them.
    return {form,
            MainMenu1,
            PageControl1,
            StatusBar1,
            {&Button3, &Button4, &BitBtn1, &Infobtn, &Startoptioneinst}};
}

} // namespace qorva
