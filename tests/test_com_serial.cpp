// The COM line's own logic on a device whose calls fail as real ports do: what Wine's
// mapped ports never show (a port held by another program, an adapter pulled out, a
// port without modem lines).
#include "platform/win32/com_serial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace qorva;

namespace {

enum class Call { GetState, SetState, Timeouts, Setup, Purge, ClearError, Read, Write, Escape };

struct FakeComm {
    std::map<Call, DWORD> failing; // call -> the error code it fails with
    std::string waiting;           // bytes a read returns
    std::vector<DWORD> escapes;
    DCB state{};
};

class FakeCommDevice : public CommDevice {
  public:
    explicit FakeCommDevice(FakeComm& comm) : comm_(comm) {}
    bool getState(DCB& dcb) override { return ok(Call::GetState) && (dcb = comm_.state, true); }
    bool setState(DCB& dcb) override { return ok(Call::SetState) && (comm_.state = dcb, true); }
    bool setTimeouts(COMMTIMEOUTS&) override { return ok(Call::Timeouts); }
    bool setupComm(DWORD, DWORD) override { return ok(Call::Setup); }
    bool purge(DWORD) override { return ok(Call::Purge); }
    bool clearError(DWORD& errors, COMSTAT& status) override {
        errors = 0;
        status = {};
        status.cbInQue = static_cast<DWORD>(comm_.waiting.size());
        return ok(Call::ClearError);
    }
    bool read(char* buffer, DWORD size, DWORD& done) override {
        if (!ok(Call::Read)) return false;
        done = static_cast<DWORD>(std::min<size_t>(size, comm_.waiting.size()));
        comm_.waiting.copy(buffer, done);
        comm_.waiting.erase(0, done);
        return true;
    }
    bool write(const char*, DWORD size, DWORD& done) override {
        done = size;
        return ok(Call::Write);
    }
    bool escape(DWORD function) override {
        comm_.escapes.push_back(function);
        return ok(Call::Escape);
    }
    DWORD lastError() const override { return lastError_; }

  private:
    bool ok(Call call) {
        const auto failing = comm_.failing.find(call);
        if (failing == comm_.failing.end()) return true;
        lastError_ = failing->second;
        return false;
    }
    FakeComm& comm_;
    DWORD lastError_ = 0;
};

// Ports whose open fails with openError, or opens the fake.
ComSerialPorts portsOn(FakeComm& comm, DWORD openError = 0) {
    return ComSerialPorts([&comm, openError](const std::wstring&, DWORD& error) {
        error = openError;
        return openError ? nullptr : std::make_unique<FakeCommDevice>(comm);
    });
}

} // namespace

TEST(ComSerial, AnOpenThatFailsSaysWhatACallerCanDo) {
    const struct {
        DWORD openError;
        Call failingAfterOpen;
        LineError::Kind kind;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, Call::Read, LineError::Kind::Missing},
        // Another program holds the port: COM ports are opened exclusively.
        {ERROR_ACCESS_DENIED, Call::Read, LineError::Kind::Busy},
        // A name that opens without a line behind it (Wine's mapping to nothing).
        {0, Call::GetState, LineError::Kind::Missing},
    };
    for (const auto& c : cases) {
        FakeComm comm;
        comm.failing[c.failingAfterOpen] = ERROR_INVALID_HANDLE;
        auto ports = portsOn(comm, c.openError);
        EXPECT_EQ(ports.open("COM3"), nullptr);
        EXPECT_EQ(ports.openError().kind, c.kind) << c.openError;
        EXPECT_FALSE(ports.openError().text.empty());
    }
    FakeComm comm;
    auto held = portsOn(comm, ERROR_ACCESS_DENIED);
    held.open("COM3");
    EXPECT_EQ(held.openError().text, "the device is in use by another program");
}

// A pulled USB adapter fails its reads, or first its error clearing; either way the
// line is gone from then on, so the line watch reopens it.
TEST(ComSerial, ARemovedAdapterIsALineGone) {
    for (const Call failing : {Call::Read, Call::ClearError}) {
        FakeComm comm;
        comm.waiting = "12";
        auto ports = portsOn(comm);
        auto line = ports.open("COM4");
        ASSERT_NE(line, nullptr);
        char buffer[8];
        EXPECT_EQ(line->read(buffer, 1), 1);
        comm.failing[failing] = ERROR_DEVICE_REMOVED;
        QueueCounts counts;
        line->clearErrors(counts);
        EXPECT_EQ(line->read(buffer, sizeof buffer), -1);
        EXPECT_EQ(line->error().kind, LineError::Kind::Gone);
        EXPECT_EQ(line->error().call, LineCall::Read);
    }
}

TEST(ComSerial, ModemLinesThatFailAreNotSupported) {
    FakeComm comm;
    auto ports = portsOn(comm);
    auto line = ports.open("COM1");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->setDTR(true));
    EXPECT_TRUE(line->setRTS(false));
    EXPECT_EQ(comm.escapes, (std::vector<DWORD>{SETDTR, CLRRTS}));
    comm.failing[Call::Escape] = ERROR_GEN_FAILURE;
    EXPECT_FALSE(line->setRTS(true));
    EXPECT_EQ(line->error().kind, LineError::Kind::NotSupported);
    EXPECT_EQ(line->error().call, LineCall::RTS);
}

TEST(ComSerial, SettingsBecomeTheDeviceControlBlock) {
    LineSettings s;
    s.bitRate = 4800;
    s.dataBits = 7;
    s.parity = Parity::Mark;
    s.stopBits = StopBits::OneAndHalf;
    s.rtsCtsFlow = true;
    s.xonXoffFlow = true;
    const DCB dcb = DcbFor(s, DCB{});
    EXPECT_EQ(dcb.BaudRate, 4800u);
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.Parity, MARKPARITY);
    EXPECT_EQ(dcb.StopBits, ONE5STOPBITS);
    EXPECT_TRUE(dcb.fParity);
    EXPECT_TRUE(dcb.fOutxCtsFlow);
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_HANDSHAKE));
    EXPECT_TRUE(dcb.fOutX && dcb.fInX);
    EXPECT_TRUE(dcb.fBinary);
    const DCB plain = DcbFor(LineSettings{}, dcb);
    EXPECT_EQ(plain.Parity, NOPARITY);
    EXPECT_EQ(plain.StopBits, ONESTOPBIT);
    EXPECT_FALSE(plain.fParity || plain.fOutxCtsFlow || plain.fOutX || plain.fInX);
    EXPECT_EQ(plain.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
}

TEST(ComSerial, PortNamesOpenInTheDeviceNamespace) {
    EXPECT_EQ(CommDevicePath("COM12"), L"\\\\.\\COM12");
    EXPECT_EQ(CommDevicePath("\\\\.\\COM3"), L"\\\\.\\COM3");
}
