/*
 * Tests how the main window starts, stops and reopens its serial line, and how the line watch
 * reacts when a line fails or refuses a request. Most tests drive in-memory ports on a virtual
 * event loop, advanced with runUntil or runFor, so polling, retries and timers run without real
 * waiting. Between steps a device's present, hungUp, failing and input fields are changed to play
 * a line that vanishes, comes back or refuses a call. Results are read from the status bar, from
 * the log counted by said, and from the typed grid. One test uses a real pseudo-terminal instead
 * and waits on the kernel for the bytes.
 */
#include "app_world.h"
#include "platform/posix/posix_serial.h"
#include "pty_pair.h"
#include "world.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::test;

TEST(Connection, StartStopAndTheStatusTexts) {
    World w;
    // The device behind COM1 is made absent before START, so the open fails: the status bar shows
    // the connect error, two beeps are recorded, START stays available and STOP stays off.
    w.serialPorts.device(w.portMap.pathFor(pnCOM1)).present = false;
    w.frm.Button3.Click();
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnectError);
    EXPECT_EQ(w.beeper.beeps, (std::vector<int>{0, 48}));
    EXPECT_TRUE(w.frm.Button3.Enabled());
    EXPECT_FALSE(w.frm.Button4.Enabled());

    w.serialPorts.device(w.portMap.pathFor(pnCOM1)).present = true;
    // Bit-rate item 5 is chosen before START, so the open itself must carry 19200.
    w.frm.BaudRate.setItemIndex(5);
    w.frm.Button3.Click();
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnected);
    EXPECT_TRUE(w.frm.running());
    EXPECT_TRUE(w.frm.Button4.Enabled());
    EXPECT_EQ(w.line(pnCOM1).settings.bitRate, 19200);

    // STOP both closes the driver and ends the running state.
    w.frm.Button4.Click();
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kDisconnected);
    EXPECT_FALSE(w.frm.CommPortDriver1.Connected());
    EXPECT_FALSE(w.frm.running());
}

TEST(Connection, PortAndBitRateChangesReopenWithoutTouchingTheRunningState) {
    World w;
    // Choosing a port opens it at once, without START: COM2 has no device, so the status shows the
    // connect error and one beep is recorded.
    w.frm.Commport.setItemIndex(1); // as start-up does: COM2
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnectError) << "COM2 is not there";
    EXPECT_EQ(w.beeper.beeps, std::vector<int>{48});
    w.frm.Commport.setItemIndex(0);
    w.frm.Button3.Click();
    ASSERT_TRUE(w.frm.running());

    // Touching COM7 here makes it a device the memory ports know, unlike COM9 below, which is
    // never touched and so fails to open.
    w.line(pnCOM7);
    w.frm.Commport.setItemIndex(6);
    EXPECT_TRUE(w.line(pnCOM7).open);
    EXPECT_FALSE(w.line(pnCOM1).open);
    // The path caption follows the port map: item 6 is COM7, shown as /dev/ttyS6.
    EXPECT_EQ(w.frm.CommportPath.Caption(), "/dev/ttyS6");
    EXPECT_TRUE(w.frm.running());

    w.frm.Commport.setItemIndex(8); // COM9 is missing: error, still running
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnectError);
    EXPECT_TRUE(w.frm.Button4.Enabled());

    // Back on COM7, each bit-rate change reopens the line: typed text that matches no item gives
    // 9600, and item 8 gives 115200.
    w.frm.Commport.setItemIndex(6);
    w.frm.BaudRate.setText("12345");
    EXPECT_EQ(w.line(pnCOM7).settings.bitRate, 9600) << "typed text: no item, 9600";
    w.frm.BaudRate.setItemIndex(8);
    EXPECT_EQ(w.line(pnCOM7).settings.bitRate, 115200);
}

TEST(Connection, AHangUpLosesNothingAndConnectWorksWhenTheLineIsBack) {
    World w;
    onPage(w, "Blatt5");
    w.frm.Button3.Click();
    MemorySerialPorts::Device& line = w.line(pnCOM1);
    line.input = "REC-1\r\nREC-2\r\n";
    // runUntil takes an absolute virtual time; by 60 both records have been polled into RSBUF.
    w.loop.runUntil(60); // polled and queued
    EXPECT_EQ(w.frm.pipeline.RSBUF.size(), 2u);
    line.hungUp = true;
    w.loop.runUntil(1000);
    // The hang-up must not drop records already queued: by 1000 the parse timer has emptied RSBUF.
    EXPECT_TRUE(w.frm.pipeline.RSBUF.empty()) << "queued records are still parsed";
    // While the line is still hung up, BitBtn12's connect fails without ending the running state;
    // once the line is back, the same click connects.
    w.frm.BitBtn12.Click();
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnectError);
    EXPECT_TRUE(w.frm.running());
    line.hungUp = false;
    w.frm.BitBtn12.Click();
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnected);
    line.input = "0.012\r\n";
    // Later waits add to now(), since runUntil is absolute.
    w.loop.runUntil(w.loop.now() + 400);
    EXPECT_EQ(w.grid(), "n,0.012\n");
}

// A record the port has read is typed even when the line hangs up right after, and the
// program keeps running on the dead line.
TEST(Connection, APseudoTerminalThatHangsUpLosesNothingReadBeforeIt) {
    PtyPair pty;
    // The test stops here if no pseudo-terminal could be created.
    ASSERT_TRUE(pty.ok());
    MemoryPlatform platform;
    PosixSerialPorts posix;
    // COM1 is mapped to the slave path, so the program opens the pseudo-terminal as its port while
    // the test writes on the master side.
    platform.portMap.assign(pnCOM1, pty.slavePath());
    TMainFrm frm(platform.services(posix));
    frm.Manufacturer.setActivePageIndex(1);
    frm.densito.setFromText("Blatt5");
    frm.Button3.Click();
    ASSERT_TRUE(frm.CommPortDriver1.Connected());
    ASSERT_TRUE(pty.write("0.012\r\n"));
    // The kernel passes the seven bytes of "0.012\r\n" on its own time, so the test waits until
    // the driver's handle reports all seven waiting; otherwise the poll at 60 could find nothing.
    ASSERT_TRUE(WaitForInput(*frm.CommPortDriver1.ComHandle(), 7));
    platform.loop.runUntil(60); // polled and queued
    ASSERT_EQ(frm.pipeline.RSBUF.size(), 1u);
    // The hang-up comes only once the record sits in RSBUF, so the grid shows that queued data
    // outlives the line.
    pty.hangUp();
    platform.loop.runUntil(1000);
    EXPECT_EQ(platform.grid(), "n,0.012\n");
    EXPECT_TRUE(frm.running());
}

namespace {

// The whole program on the PFI page, with the line on COM1.
struct WatchedLine : AppWorld {
    WatchedLine() : AppWorld(settingsPath(), true) {
        frm.Manufacturer.setActivePageIndex(1);
        frm.densito.setFromText("Blatt5");
        frm.Commport.setItemIndex(0);
    }
    MemorySerialPorts::Device& device() { return line(pnCOM1); }
    // Counts every occurrence of text in the log; the search resumes one past each hit, so
    // overlapping hits count too ("aa" in "aaa" gives 2). Tests use it to check that a message is
    // said exactly once.
    int said(const std::string& text) const {
        int count = 0;
        for (size_t at = log.str().find(text); at != std::string::npos;
             at = log.str().find(text, at + 1))
            ++count;
        return count;
    }
    // Relative to the current virtual time, unlike runUntil.
    void runFor(int ms) { loop.runUntil(loop.now() + ms); }
};

} // namespace

// A lost line is said once with its reason, opened again every second until it is back,
// and every record from before and after is typed.
TEST(LineWatch, AHungUpLineIsOpenedAgainUntilItIsBack) {
    WatchedLine w;
    w.frm.Button3.Click();
    // The settings of the first open are kept to compare with the reopened line.
    const LineSettings settings = w.device().settings;
    w.device().input = "0.011\r\n";
    w.runFor(500);
    w.device().hungUp = true;
    // 5.5 seconds of hang-up spans several one-second retries, yet the loss is said only once.
    w.runFor(5500);
    EXPECT_EQ(w.said("lost /dev/ttyS0: the line hung up; trying again every second"), 1)
        << w.log.str();
    EXPECT_NE(w.frm.StatusBar1.SimpleText().find("lost /dev/ttyS0"), std::string::npos);
    EXPECT_FALSE(w.frm.CommPortDriver1.Connected());
    w.device().hungUp = false;
    // 1.5 seconds after the line returns is more than one retry period, so a reopen has happened.
    w.runFor(1500);
    EXPECT_EQ(w.said("/dev/ttyS0 is back"), 1) << w.log.str();
    EXPECT_EQ(w.frm.StatusBar1.SimpleText(), TMainFrm::kConnected);
    w.device().input = "0.012\r\n";
    EXPECT_EQ(w.device().settings.bitRate, settings.bitRate) << "opened with the same settings";
    EXPECT_EQ(w.device().settings.parity, settings.parity);
    w.runFor(500);
    EXPECT_EQ(w.grid(), "n,0.011\nn,0.012\n");
}

TEST(LineWatch, ADeviceMissingAtStartIsWaitedForAndStartedWhenItComes) {
    WatchedLine w;
    // With the device absent, START fails at once and the retry message is logged before any loop
    // time passes.
    w.device().present = false;
    w.frm.Button3.Click();
    EXPECT_FALSE(w.frm.CommPortDriver1.Connected());
    EXPECT_EQ(w.said("cannot open /dev/ttyS0: no such device; trying again every second"), 1)
        << w.log.str();
    w.runFor(3500);
    w.device().present = true;
    w.runFor(1500);
    EXPECT_TRUE(w.frm.running());
    EXPECT_EQ(w.said("/dev/ttyS0 is back"), 1) << w.log.str();
    w.device().input = "0.012\r\n";
    w.runFor(500);
    EXPECT_EQ(w.grid(), "n,0.012\n");
}

// What the line watch makes of each kind of error an open at START gives: a device that
// may come back is waited for, one that will not is said once and left alone.
TEST(LineWatch, AnOpenIsTriedAgainOnlyWhenTheDeviceMayComeBack) {
    using Kind = LineError::Kind;
    // Missing, Busy, Gone and Other are waited for; NoPermission and NotSupported are said once
    // and given up.
    const std::string retried = "; trying again every second";
    struct Case {
        Kind kind;
        std::string said;
        bool waitedFor;
    } cases[] = {
        {Kind::Missing, "no such device" + retried, true},
        {Kind::Busy, "the device is in use" + retried, true},
        {Kind::Gone, "the line hung up" + retried, true},
        {Kind::Other, "failed" + retried, true},
        {Kind::NoPermission,
         "permission denied; the user may not open it, so it is not tried again", false},
        {Kind::NotSupported,
         "not supported; it cannot serve as a serial line, so it is not tried again", false},
    };
    for (const Case& c : cases) {
        WatchedLine w;
        // Every open fails with this kind until the failing map is cleared.
        w.device().failing[LineCall::Open] = c.kind;
        w.frm.Button3.Click();
        // 2.5 seconds spans at least two retry periods for the waited-for kinds, yet each message
        // is said once.
        w.runFor(2500);
        EXPECT_EQ(w.said("cannot open /dev/ttyS0: " + c.said), 1) << w.log.str();
        EXPECT_EQ(w.app.lineWatch.waiting(), c.waitedFor) << c.said;
        w.device().failing.clear();
        // Once the fault is cleared, only the kinds still waited for get connected; the given-up
        // ones stay closed.
        w.runFor(1500);
        EXPECT_EQ(w.frm.CommPortDriver1.Connected(), c.waitedFor) << c.said;
    }
}

TEST(LineWatch, ADeviceBackWithoutPermissionIsNoLongerWaitedFor) {
    WatchedLine w;
    w.device().present = false;
    w.frm.Button3.Click();
    w.runFor(1500);
    w.device().present = true;
    // The device returns but refuses the open for permission, so the watch says so once and stops
    // waiting.
    w.device().failing[LineCall::Open] = LineError::Kind::NoPermission;
    w.runFor(3000);
    EXPECT_EQ(w.said("not tried again"), 1) << w.log.str();
    EXPECT_FALSE(w.app.lineWatch.waiting());
    EXPECT_FALSE(w.frm.CommPortDriver1.Connected());
}

// Requests the open line refuses: a device found gone is waited for; anything else is
// said once, however often the line is opened (three times here), and the line stays in
// use. A line without modem lines (a pseudo-terminal, also under Wine) is read as any
// other.
TEST(LineWatch, RequestsTheOpenLineRefusesLeaveItInUse) {
    using Kind = LineError::Kind;
    const std::string noModemLines =
        "/dev/ttyS0 has no modem lines (not supported); it is read without them";
    struct Case {
        LineCall call;
        Kind kind;
        std::string said;
        int times;
    } cases[] = {
        {LineCall::DTR, Kind::NotSupported, noModemLines, 1},
        {LineCall::RTS, Kind::NotSupported, noModemLines, 1},
        {LineCall::DTR, Kind::Other, "/dev/ttyS0: DTR failed: failed", 1},
        {LineCall::Purge, Kind::Busy, "/dev/ttyS0: purge failed: the device is in use", 1},
        {LineCall::QueueSizes, Kind::Other, "/dev/ttyS0: queue sizes failed: failed", 1},
        {LineCall::Settings, Kind::Other, "the line settings were refused by /dev/ttyS0", 3},
    };
    for (const Case& c : cases) {
        WatchedLine w;
        // The fault sink writes into the same log, so refusals reported by the form are counted
        // with the line watch's messages.
        w.frm.faults.setSink([&w](const std::string& message) { w.log << message << '\n'; });
        w.device().failing[c.call] = c.kind;
        // START, STOP and START again make the refused request on two opens: refused settings are
        // said every time, three times in all, while every other refusal is said once.
        w.frm.Button3.Click();
        w.frm.Button4.Click();
        w.frm.Button3.Click();
        EXPECT_EQ(w.said(c.said), c.times) << w.log.str();
        EXPECT_TRUE(w.frm.running()) << c.said;
        // None of these refusals makes the watch wait, since the line stays open and is read.
        EXPECT_FALSE(w.app.lineWatch.waiting()) << c.said;
        w.device().input = "0.012\r\n";
        w.runFor(500);
        EXPECT_EQ(w.grid(), "n,0.012\n") << c.said;
    }
}

TEST(LineWatch, ARequestThatFindsTheDeviceGoneIsALostLine) {
    WatchedLine w;
    w.frm.Button3.Click();
    // A Gone error on purge, reached here through FlushBuffers, is treated as a lost line, not as
    // a refused request.
    w.device().failing[LineCall::Purge] = LineError::Kind::Gone;
    w.frm.CommPortDriver1.FlushBuffers(true, true);
    EXPECT_EQ(w.said("lost /dev/ttyS0: the line hung up; trying again every second"), 1)
        << w.log.str();
    EXPECT_TRUE(w.app.lineWatch.waiting());
    w.device().failing.clear();
    w.runFor(1500);
    EXPECT_EQ(w.said("/dev/ttyS0 is back"), 1) << w.log.str();
    EXPECT_TRUE(w.frm.CommPortDriver1.Connected());
}

// A long recording read in small pieces, with more arriving between the reads, comes out
// whole and in order.
TEST(MemoryLine, ReadsALongInputInOrder) {
    MemorySerialPorts ports;
    MemorySerialPorts::Device& device = ports.device("line");
    const auto line = ports.open("line");
    std::string sent, received;
    char buffer[7];
    // Every third step skips the read, so input piles up and each read of up to seven bytes must
    // keep order while more is appended behind it.
    for (int k = 0; k < 5000; ++k) {
        const std::string piece = std::to_string(k) + ",";
        device.input += piece;
        sent += piece;
        if (k % 3 != 0) received.append(buffer, static_cast<size_t>(line->read(buffer, 7)));
    }
    // The rest is drained until the device has no input left.
    while (!device.input.empty())
        received.append(buffer, static_cast<size_t>(line->read(buffer, 7)));
    EXPECT_EQ(received, sent);
}

// STOP while the line is away ends the waiting: the program does not open a port the
// user closed.
TEST(LineWatch, StopEndsTheWaiting) {
    WatchedLine w;
    w.frm.Button3.Click();
    w.device().hungUp = true;
    // After 1.5 seconds of hang-up the watch is waiting; STOP here must end that, so the line
    // coming back is never reopened.
    w.runFor(1500);
    w.frm.Button4.Click();
    w.device().hungUp = false;
    w.runFor(3000);
    EXPECT_FALSE(w.frm.CommPortDriver1.Connected());
    EXPECT_FALSE(w.app.lineWatch.waiting());
    EXPECT_EQ(w.said("is back"), 0) << w.log.str();
}
