/*
 * Tests TCommPortDriver against a pseudo-terminal, with the driver's polling run on a virtual
 * event loop. PortWorld maps COM1 to the pty's slave side and records every OnReceiveData chunk
 * and every OnReceivePacket packet with its elapsed time. A test connects, writes on the pty's
 * master side through send, which returns only once the bytes wait at the open line, and then
 * calls tick to advance the loop by one polling delay so that the driver's poll hands the bytes
 * on. Further tests cover connection rules, queue purges, packet cutting, setter limits, send
 * timeouts, adopted handles and the group named for a port without permission.
 */
#include "platform/event_loop.h"
#include "platform/port_map.h"
#include "platform/posix/posix_serial.h"
#include "platform/serial_line.h"
#include "pty_pair.h"
#include "serial/ComDrv32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace qorva;
using qorva::test::PtyPair;
using qorva::test::WaitForInput;

namespace {

// The component on COM1 of a pseudo-terminal, in virtual time; every event recorded.
struct PortWorld {
    PtyPair pty;
    VirtualEventLoop loop;
    PosixSerialPorts ports;
    PortMap portMap;
    // Declared after loop, ports and portMap, which it is given, so those members are constructed
    // first.
    TCommPortDriver driver{loop, ports, portMap};
    std::vector<std::string> data;
    std::vector<std::pair<std::string, int>> packets;

    PortWorld() {
        // COM1 must be mapped before the driver can open it on Connect.
        portMap.assign(pnCOM1, pty.slavePath());
        driver.setComPort(pnCOM1);
        driver.OnReceiveData = [this](TCommPortDriver*, const char* p, int32_t n) {
            data.emplace_back(p, static_cast<size_t>(n));
        };
        driver.OnReceivePacket = [this](TCommPortDriver*, const char* p, int32_t n,
                                        int32_t elapsed) {
            packets.emplace_back(std::string(p, static_cast<size_t>(n)), elapsed);
        };
    }
    // One polling period of virtual time, enough for one poll of the port.
    void tick() { loop.runUntil(loop.now() + driver.ComPortPollingDelay()); }
    // The instrument sends bytes, and the test goes on once they wait at the open port.
    void send(const std::string& bytes) {
        SerialLine* line = driver.ComHandle();
        ASSERT_NE(line, nullptr);
        // clearErrors fills in the queue counts, giving the number of bytes already waiting before
        // the write.
        QueueCounts before;
        line->clearErrors(before);
        ASSERT_TRUE(pty.write(bytes));
        // Waiting until the count has grown by the written size keeps a following tick from
        // polling before the pty has passed the bytes on.
        ASSERT_TRUE(WaitForInput(*line, before.waitingIn + static_cast<int>(bytes.size())));
    }
};

} // namespace

TEST(SerialPort, DeliversInOrderAcrossPollTicks) {
    PortWorld w;
    ASSERT_TRUE(w.pty.ok());
    ASSERT_TRUE(w.driver.Connect());
    w.tick();
    EXPECT_TRUE(w.data.empty()) << "a tick with nothing waiting raises no event";
    w.send("first ");
    w.tick();
    w.send("second");
    w.tick();
    EXPECT_EQ(w.data, (std::vector<std::string>{"first ", "second"}));

    w.data.clear();
    w.send(std::string(3000, 'x'));
    w.tick();
    ASSERT_EQ(w.data.size(), 1u);
    // One poll delivers at most 2048 bytes: 3000 waiting bytes come out as 2048, then 952 on the
    // next tick.
    EXPECT_EQ(w.data[0].size(), 2048u);
    w.tick();
    ASSERT_EQ(w.data.size(), 2u);
    EXPECT_EQ(w.data[1].size(), 952u);
}

TEST(SerialPort, OpeningMissingHeldAndTwice) {
    PortWorld w;
    ASSERT_TRUE(w.driver.Connect());
    EXPECT_TRUE(w.driver.Connect()) << "already open counts as success";
    SerialLine* line = w.driver.ComHandle();
    EXPECT_TRUE(w.driver.Connect());
    EXPECT_EQ(w.driver.ComHandle(), line) << "not reopened";

    PosixSerialPorts others;
    // While the driver holds the port, a second open of the same path fails.
    EXPECT_EQ(others.open(w.pty.slavePath()), nullptr) << "a port held by another open";

    w.driver.setComPort(pnCOM5);
    EXPECT_EQ(w.driver.ComPort(), pnCOM1) << "ComPort is ignored while connected";
    w.driver.Disconnect();
    EXPECT_NE(others.open(w.pty.slavePath()), nullptr) << "free again after Disconnect";

    w.portMap.assign(pnCOM5, "/dev/no-such-port");
    w.driver.setComPort(pnCOM5);
    // A mapping to a path that does not exist makes Connect fail.
    EXPECT_FALSE(w.driver.Connect());
    EXPECT_FALSE(w.driver.Connected());
    w.driver.Disconnect();
    EXPECT_FALSE(w.driver.Connected());
    // Unconnected, the driver reports 65535 free output bytes, SendData sends 0, and the DTR and
    // RTS toggles run without an open line.
    EXPECT_EQ(w.driver.OutFreeSpace(), 65535);
    EXPECT_EQ(w.driver.SendData("x", 1), 0);
    w.driver.ToggleDTR(true);
    w.driver.ToggleRTS(true);
}

TEST(SerialPort, ChangingLineSettingsWhileOpenPurgesBothQueues) {
    PortWorld w;
    ASSERT_TRUE(w.driver.Connect());
    w.send("stale bytes");
    // Changing the speed while open purges the queues, so the stale bytes never reach
    // OnReceiveData.
    w.driver.setComPortSpeed(br19200);
    w.tick();
    EXPECT_TRUE(w.data.empty());
    w.send("fresh");
    w.tick();
    EXPECT_EQ(w.data, std::vector<std::string>{"fresh"});
}

TEST(SerialPort, PacketModeCutsPacketsAndAdvancesTheirStart) {
    PortWorld w;
    ASSERT_TRUE(w.driver.Connect());
    w.driver.setPacketSize(10);
    w.send("0123456789abcdefghijKLMNO");
    w.tick(); // first sight of the bytes: 25 waiting, two packets at once
    // The expected times here and below fit 10 bits per byte rounded to the nearest millisecond:
    // 100 bits at 9600 bit/s is about 10.4 ms, 10 bits at 110 is about 90.9 ms, and 320 bits at
    // 250000 is 1.28 ms.
    const int d = TransmitTimeMs(br9600, 10);
    EXPECT_EQ(d, 10);
    ASSERT_EQ(w.packets.size(), 2u);
    EXPECT_EQ(w.packets[0].first, "0123456789");
    EXPECT_EQ(w.packets[1].first, "abcdefghij");
    // Both packets are cut in the same poll and so carry the same elapsed value.
    EXPECT_EQ(w.packets[0].second, w.packets[1].second);
    // In packet mode no OnReceiveData event is raised.
    EXPECT_TRUE(w.data.empty());

    w.packets.clear();
    w.driver.setPacketTimeout(120);
    w.driver.setPacketMode(pmPass);
    // Up to six ticks, stopping at the first packet.
    for (int k = 0; k < 6 && w.packets.empty(); ++k) w.tick();
    ASSERT_EQ(w.packets.size(), 1u) << "the 5 left over pass at their timeout";
    EXPECT_EQ(w.packets[0].first, "KLMNO");
    // A packet passed at its timeout carries an elapsed time beyond the 120 ms timeout.
    EXPECT_GT(w.packets[0].second, 120);

    w.packets.clear();
    w.driver.setPacketMode(pmDiscard);
    w.send("short");
    // In discard mode the incomplete "short" is thrown away at the timeout instead of being passed
    // on.
    for (int k = 0; k < 6; ++k) w.tick();
    EXPECT_TRUE(w.packets.empty()) << "discarded at the timeout";
    w.driver.setPacketSize(5);
    w.send("again");
    w.tick();
    // With size 5 only "again" makes a packet; had "short" been kept, there would be two.
    EXPECT_EQ(w.packets.size(), 1u) << "the discarded bytes are gone";
}

TEST(SerialPort, SetterRules) {
    PortWorld w;
    w.driver.setPacketSize(0);
    // Sizes of zero or below turn packet cutting off, which reads back as -1.
    EXPECT_EQ(w.driver.PacketSize(), -1);
    w.driver.setPacketSize(-7);
    EXPECT_EQ(w.driver.PacketSize(), -1);
    w.driver.setPacketSize(3000);
    EXPECT_EQ(w.driver.PacketSize(), 3000);
    // A packet size of 3000 raises the input buffer to 6000, twice the packet size.
    EXPECT_EQ(w.driver.ComPortInBufSize(), 6000);
    w.driver.setPacketTimeout(20);
    // A timeout of 20 reads back as 300, and 0 switches the timeout off as -1.
    EXPECT_EQ(w.driver.PacketTimeout(), 300);
    w.driver.setPacketTimeout(0);
    EXPECT_EQ(w.driver.PacketTimeout(), -1);
    w.driver.setPacketTimeout(60);
    w.driver.setComPortPollingDelay(100);
    EXPECT_EQ(w.driver.PacketTimeout(), 350) << "the timeout stays above the poll period";
    ASSERT_TRUE(w.driver.Connect());
    w.driver.setComPortInBufSize(100);
    w.driver.setComPortOutBufSize(100);
    // Buffer sizes set while connected are ignored: input stays 6000 and output 2048.
    EXPECT_EQ(w.driver.ComPortInBufSize(), 6000);
    EXPECT_EQ(w.driver.ComPortOutBufSize(), 2048);
    EXPECT_EQ(TransmitTimeMs(br256000, 32), 1) << "timing reckons 250000 bit/s";
    EXPECT_EQ(TransmitTimeMs(br110, 1), 91);
    // br256000 opens the port at 256000 bit/s, while timing reckons with 250000.
    EXPECT_EQ(BitsPerSecond(br256000), 250000);
    EXPECT_EQ(PortBitRate(br256000), 256000);
}

TEST(SerialPort, SendingAndTheOutputTimeout) {
    PortWorld w;
    ASSERT_TRUE(w.driver.Connect());
    EXPECT_TRUE(w.driver.SendString("hello"));
    // What SendString writes reaches the pty's master side.
    EXPECT_EQ(w.pty.read(5), "hello");

    w.driver.setOutputTimeout(200);
    // A 64 KiB block overfills the output queue because nothing reads from the master side.
    const std::string block(1 << 16, 'z'); // the peer never reads: the queue fills up
    const int64_t before = w.loop.now();
    // SendData gives -1 once the output timeout runs out, after the virtual clock has moved at
    // least 200 ms.
    EXPECT_EQ(w.driver.SendData(block.data(), static_cast<int32_t>(block.size())), -1);
    EXPECT_GE(w.loop.now() - before, 200);
}

TEST(SerialPort, OddBitRatesAndLineSettingsApply) {
    PortWorld w;
    ASSERT_TRUE(w.driver.Connect());
    // Each rate, odd ones included, is set while open; the line settings below are switched on and
    // then back off.
    for (TComPortBaudRate rate : {br14400, br56000, br128000, br256000, br625000, br125Mbit, br110})
        w.driver.setComPortSpeed(rate);
    w.driver.setComPortParity(ptMARK);
    w.driver.setComPortStopBits(sb2BITS);
    w.driver.setComPortDataBits(db7BITS);
    w.driver.setComPortHwHandshaking(hhRTSCTS);
    w.driver.setComPortSwHandshaking(shXONXOFF);
    w.driver.setComPortDataBits(db8BITS);
    w.driver.setComPortParity(ptNONE);
    w.driver.setComPortHwHandshaking(hhNONE);
    w.driver.setComPortSwHandshaking(shNONE);
    w.send("still works");
    w.tick();
    // After all these changes the line still delivers what the pty sends.
    EXPECT_EQ(w.data, std::vector<std::string>{"still works"});
}

TEST(SerialPort, AttachedAndDetachedHandles) {
    PortWorld w;
    PosixSerialPorts ports;
    // attachComHandle adopts a line opened by another PosixSerialPorts, and the driver then counts
    // as connected.
    w.driver.attachComHandle(ports.open(w.pty.slavePath()));
    ASSERT_TRUE(w.driver.Connected());
    w.send("adopted\n"); // no settings are applied: the line is still in line mode
    w.tick();
    EXPECT_EQ(w.data, std::vector<std::string>{"adopted\n"});
    // detachComHandle hands ownership back through the unique_ptr and leaves the driver
    // unconnected.
    std::unique_ptr<SerialLine> detached = w.driver.detachComHandle();
    EXPECT_FALSE(w.driver.Connected());
    ASSERT_TRUE(w.pty.write("not polled\n"));
    ASSERT_TRUE(WaitForInput(*detached, 11));
    // The driver no longer polls the detached line, so data keeps its single entry while the 11
    // bytes wait at that line.
    w.tick();
    EXPECT_EQ(w.data.size(), 1u);
    char buffer[32];
    EXPECT_EQ(detached->read(buffer, sizeof buffer), 11) << "the detached line stays open";
}

// A port the user may not open names the group to join: the device's own group where
// that group may read and write it, dialout otherwise.
TEST(SerialPort, APortWithoutPermissionNamesTheGroupToJoin) {
    // Changing a file's group with chown needs root, so the test is skipped for other users.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file a group";
    const std::string device = testing::TempDir() + "group-device";
    std::ofstream{device};
    // Plain group ids handed to chown; SerialGroupFor is expected to name them uucp and dialout.
    const gid_t uucp = 10, dialout = 20;
    struct Case {
        gid_t group;
        mode_t mode;
        const char* expected;
    };
    // Group uucp with 0660 may read and write, so uucp is named; 0600 gives the group no access,
    // and group 0 with 0660 as well as write-only 0620 both give dialout.
    for (const Case& c : {Case{uucp, 0660, "uucp"}, Case{uucp, 0600, "dialout"},
                          Case{0, 0660, "dialout"}, Case{dialout, 0620, "dialout"}}) {
        ASSERT_EQ(chown(device.c_str(), 0, c.group), 0);
        ASSERT_EQ(chmod(device.c_str(), c.mode), 0);
        EXPECT_EQ(SerialGroupFor(device), c.expected) << c.group << " " << c.mode;
    }
}
