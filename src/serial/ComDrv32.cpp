/*
 * Drives one serial port for TCommPortDriver: it maps the port enums onto LineSettings, opens the
 * device named by the port map, and polls it on an event-loop timer that runs only while a
 * SerialLine handle is held. Line-option setters store the value and reapply every setting when
 * the port is open, while the port, buffer and queue-size setters are ignored while connected.
 * Each request on the line passes through stillOpenAfter, which reports a failure and says whether
 * a handler closed the port, so every later step checks Connected again. PollPort either forwards
 * whatever arrived or cuts it into fixed-size packets, each timed from the tick its first byte was
 * seen.
 */
#include "serial/ComDrv32.h"

#include <algorithm>
#include <cmath>

namespace qorva {

namespace {

// Indexed directly by TComPortBaudRate, so the 19 entries must stay in enum order and the rate
// must lie in the enum's range. The second table differs in one entry and is used only for timing.
constexpr int kPortBitRates[] = {110,    300,    600,    1200,    2400,   4800,   9600,
                                 14400,  19200,  38400,  56000,   57600,  115200, 128000,
                                 256000, 500000, 625000, 1000000, 1250000};
constexpr int kTimingBitRates[] = {110,    300,    600,    1200,    2400,   4800,   9600,
                                   14400,  19200,  38400,  56000,   57600,  115200, 128000,
                                   250000, 500000, 625000, 1000000, 1250000};

// ptNONE, and any value outside the enum, leaves the switch and maps to Parity::None.
Parity LineParity(TComPortParity parity) {
    switch (parity) {
    case ptODD:
        return Parity::Odd;
    case ptEVEN:
        return Parity::Even;
    case ptMARK:
        return Parity::Mark;
    case ptSPACE:
        return Parity::Space;
    case ptNONE:
        break;
    }
    return Parity::None;
}

StopBits LineStopBits(TComPortStopBits stopBits) {
    switch (stopBits) {
    case sb1HALFBITS:
        return StopBits::OneAndHalf;
    case sb2BITS:
        return StopBits::Two;
    case sb1BITS:
        break;
    }
    return StopBits::One;
}

} // namespace

int PortBitRate(TComPortBaudRate rate) {
    return kPortBitRates[rate];
}
int BitsPerSecond(TComPortBaudRate rate) {
    return kTimingBitRates[rate];
}

int TransmitTimeMs(TComPortBaudRate rate, int n) {
    // Ten bits per byte, so bytes per second is the bit rate over 10. For example, 12 bytes at
    // 9600 gives 12 / 960 * 1000 = 12.5 ms, which rounds to 12.
    const double ms = n / (BitsPerSecond(rate) / 10.0) * 1000.0;
    return static_cast<int>(std::nearbyint(ms)); // the default rounding mode rounds halves to even
}

TCommPortDriver::TCommPortDriver(EventLoop& loop, SerialPorts& ports, const PortMap& portMap)
    : loop_(loop), ports_(ports), portMap_(portMap), tempInBuffer_(inBufSize_) {}

TCommPortDriver::~TCommPortDriver() {
    Disconnect();
}

bool TCommPortDriver::Connect() {
    if (Connected()) return true;
    // Settings are applied only after a successful open, and the poll timer starts only if the
    // line survives them.
    handle_ = ports_.open(DevicePath());
    if (!handle_) return false;
    ApplyComPortSettings();
    // A device found gone while its settings were applied is closed by its watcher.
    if (!Connected()) return false;
    startPollTimer();
    return true;
}

void TCommPortDriver::Disconnect() {
    if (!Connected()) return;
    // The timer lambda captures this, so the timer stops before the handle goes and before the
    // destructor returns.
    stopPollTimer();
    handle_.reset();
}

void TCommPortDriver::startPollTimer() {
    pollTimer_ = loop_.startTimer(pollingDelay_, [this] { PollPort(); });
}

void TCommPortDriver::stopPollTimer() {
    // A timer id of 0 means no timer is running.
    if (pollTimer_) loop_.stopTimer(pollTimer_);
    pollTimer_ = 0;
}

void TCommPortDriver::ApplyComPortSettings() {
    if (!Connected()) return;
    LineSettings settings;
    settings.bitRate = PortBitRate(baudRate_);
    settings.rtsCtsFlow = hwHandshaking_ == hhRTSCTS;
    settings.xonXoffFlow = swHandshaking_ == shXONXOFF;
    // With the default 2048-byte input queue, XON is sent once 512 bytes remain.
    settings.xonLimit = inBufSize_ / 4;
    settings.xoffLimit = 1;
    // The enum starts at 5 bits, so db5BITS (0) becomes 5 and db8BITS (3) becomes 8.
    settings.dataBits = dataBits_ + 5;
    settings.parity = LineParity(parity_);
    settings.stopBits = LineStopBits(stopBits_);
    if (!stillOpenAfter(handle_->applySettings(settings))) return;
    if (!stillOpenAfter(handle_->setDTR(enableDTROnOpen_))) return;
    // RTS is cleared only without RTS/CTS flow, because that flow control drives RTS itself.
    if (hwHandshaking_ != hhRTSCTS && !stillOpenAfter(handle_->setRTS(false))) return;
    FlushBuffers(true, true);
    // FlushBuffers may itself lose the line, so Connected is checked again before the queue sizes
    // are set.
    if (Connected()) stillOpenAfter(handle_->setQueueSizes(inBufSize_, outBufSize_));
}

// A failed request is told by its kind: a device gone is a line error, anything else
// leaves the line usable. False when the port is closed afterwards.
bool TCommPortDriver::stillOpenAfter(bool succeeded) {
    if (succeeded) return true;
    const LineError error = handle_->error();
    const auto& event = error.kind == LineError::Kind::Gone ? OnLineError : OnLineRefused;
    if (event) event(DevicePath(), error);
    return Connected();
}

void TCommPortDriver::applyIfConnected() {
    if (Connected()) ApplyComPortSettings();
}

void TCommPortDriver::FlushBuffers(bool inBuf, bool outBuf) {
    if (!Connected()) return;
    // A purge discards any partial packet, so its first-byte time is dropped with it.
    firstByteOfPacketTime_ = kNoTime;
    stillOpenAfter(handle_->purge(inBuf, outBuf));
}

uint16_t TCommPortDriver::OutFreeSpace() {
    if (!Connected()) return 65535;
    QueueCounts counts;
    handle_->clearErrors(counts);
    // 65535 is the "no usable count" value: the port is closed, or more bytes are waiting than the
    // queue size, which would otherwise wrap the subtraction.
    if (counts.waitingOut > outBufSize_) return 65535;
    return static_cast<uint16_t>(outBufSize_ - counts.waitingOut);
}

// Waits for room in 1 ms steps of the event loop rather than spinning, so a full queue
// neither burns a core nor stops virtual time.
int32_t TCommPortDriver::SendData(const char* DataPtr, int32_t DataSize) {
    if (!Connected()) return 0;
    int32_t result = 0;
    int64_t start = loop_.now();
    while (DataSize > 0 && Connected()) {
        const uint16_t room = OutFreeSpace();
        // A full queue (0) or an unusable count (65535) takes the wait path.
        if (room != 0 && room != 65535) {
            const int n = std::min<int32_t>(DataSize, room);
            const int written = std::max(handle_->write(DataPtr, n), 0);
            result += written;
            DataPtr += written;
            DataSize -= written;
            // The timeout is measured from the last write that made progress, not from the start
            // of the call. It returns -1 even when some bytes already went out.
            if (written > 0) start = loop_.now();
            if (written > 0) continue;
        }
        if (loop_.now() - start > outputTimeout_) return -1;
        loop_.delay(1);
    }
    return result;
}

bool TCommPortDriver::SendString(const std::string& s) {
    // True only when every byte was written, so a timeout (-1) or a disconnect partway through
    // gives false.
    return SendData(s.data(), static_cast<int32_t>(s.size())) == static_cast<int32_t>(s.size());
}

// The characters' low bytes are sent, one byte per character.
bool TCommPortDriver::SendZString(const char16_t* s) {
    std::string bytes;
    // A null pointer yields an empty string.
    for (; s && *s; ++s) bytes += static_cast<char>(*s & 0xFF);
    return SendString(bytes);
}

void TCommPortDriver::ToggleDTR(bool onOff) {
    if (Connected()) stillOpenAfter(handle_->setDTR(onOff));
}

void TCommPortDriver::ToggleRTS(bool onOff) {
    if (Connected()) stillOpenAfter(handle_->setRTS(onOff));
}

void TCommPortDriver::attachComHandle(std::unique_ptr<SerialLine> line) {
    if (line.get() == handle_.get()) return;
    // The previous line is closed. The new one is used as it is, with no settings applied, and
    // polling starts immediately.
    Disconnect();
    if (!line) return;
    handle_ = std::move(line);
    startPollTimer();
}

std::unique_ptr<SerialLine> TCommPortDriver::detachComHandle() {
    if (Connected()) stopPollTimer();
    // Moving out of handle_ leaves it null, so the driver then reads as disconnected without the
    // line being closed.
    return std::move(handle_);
}

void TCommPortDriver::setComPort(TComPortNumber v) {
    // Changing the port while open would make DevicePath name a device other than the open one.
    if (!Connected()) comPort_ = v;
}

void TCommPortDriver::setComPortSpeed(TComPortBaudRate v) {
    baudRate_ = v;
    applyIfConnected();
}
void TCommPortDriver::setComPortDataBits(TComPortDataBits v) {
    dataBits_ = v;
    applyIfConnected();
}
void TCommPortDriver::setComPortStopBits(TComPortStopBits v) {
    stopBits_ = v;
    applyIfConnected();
}
void TCommPortDriver::setComPortParity(TComPortParity v) {
    parity_ = v;
    applyIfConnected();
}
void TCommPortDriver::setComPortHwHandshaking(TComPortHwHandshaking v) {
    hwHandshaking_ = v;
    applyIfConnected();
}
void TCommPortDriver::setComPortSwHandshaking(TComPortSwHandshaking v) {
    swHandshaking_ = v;
    applyIfConnected();
}

void TCommPortDriver::setComPortInBufSize(uint16_t v) {
    if (Connected()) return;
    inBufSize_ = v;
    tempInBuffer_.assign(inBufSize_, 0);
    // Reapplying the packet size keeps the input buffer larger than a packet. For example, setting
    // 100 with a 300-byte packet grows the buffer to 600.
    setPacketSize(packetSize_);
}

void TCommPortDriver::setComPortOutBufSize(uint16_t v) {
    if (!Connected()) outBufSize_ = v;
}

void TCommPortDriver::setPacketSize(int16_t v) {
    const bool connected = Connected();
    if (connected) stopPollTimer();
    if (v <= 0) {
        packetSize_ = -1;
    } else {
        if (v > inBufSize_) {
            // The largest int16_t, 32767, doubles to 65534, which still fits the uint16_t.
            inBufSize_ = static_cast<uint16_t>(2 * v);
            tempInBuffer_.assign(inBufSize_, 0);
        }
        packetSize_ = v;
    }
    if (connected) startPollTimer();
}

void TCommPortDriver::setPacketTimeout(int32_t v) {
    // A timeout below the polling delay is raised. For example, with a 50 ms delay, 20 becomes
    // 300. Zero or a negative value turns the timeout off as -1.
    if (v <= 0)
        packetTimeout_ = -1;
    else if (v < pollingDelay_)
        packetTimeout_ = pollingDelay_ + 250;
    else
        packetTimeout_ = v;
}

void TCommPortDriver::setComPortPollingDelay(uint16_t v) {
    if (v == pollingDelay_) return;
    const bool connected = Connected();
    if (connected) stopPollTimer();
    pollingDelay_ = v;
    if (connected) startPollTimer();
    // Rechecks the stored timeout against the new delay. A disabled timeout (-1) stays disabled.
    setPacketTimeout(packetTimeout_);
}

// The error is copied: the watcher may close the line it belongs to.
void TCommPortDriver::lineFailed() {
    const LineError error = handle_->error();
    if (OnLineError) OnLineError(DevicePath(), error);
}

void TCommPortDriver::PollPort() {
    if (!Connected()) return;
    QueueCounts counts;
    handle_->clearErrors(counts);
    int q = counts.waitingIn;
    char* buffer = tempInBuffer_.data();
    if (packetSize_ <= 0) {
        // Stream mode hands over whatever a single read returns, up to the buffer size.
        const int n = handle_->read(buffer, inBufSize_);
        if (n > 0 && OnReceiveData) OnReceiveData(this, buffer, n);
        if (n < 0) lineFailed();
        return;
    }
    const int p = packetSize_;
    if (q >= p) {
        uint32_t t = tick();
        do {
            const int n = handle_->read(buffer, p);
            // ElapsedTime is measured from when the first byte was seen to this tick.
            if (n < 0) return lineFailed();
            // A packet found whole before any tick saw its first byte counts from now.
            const uint32_t start = firstByteOfPacketTime_ == kNoTime ? t : firstByteOfPacketTime_;
            if (n > 0 && OnReceivePacket)
                OnReceivePacket(this, buffer, n, static_cast<int32_t>(t - start));
            // A receive handler may have disconnected the driver.
            if (!Connected()) return;
            // Later packets in the same poll are timed as if they had arrived one transmit time
            // apart. At 9600 with p=12 and q=24, first seen at 980 and t=1000, both packets report
            // 20: t becomes 1012 and the first-byte time becomes 992.
            if (p < q) {
                const uint32_t d = static_cast<uint32_t>(TransmitTimeMs(baudRate_, p));
                t += d;
                firstByteOfPacketTime_ = start + d;
            }
            q -= p;
            // If a partial packet remains, it keeps the advanced first-byte time.
            if (q == 0) firstByteOfPacketTime_ = kNoTime;
        } while (q >= p);
        return;
    }
    const uint32_t now = tick();
    if (packetTimeout_ > 0 && firstByteOfPacketTime_ != kNoTime &&
        now - firstByteOfPacketTime_ > static_cast<uint32_t>(packetTimeout_)) {
        const int n = handle_->read(buffer, q);
        if (n < 0) return lineFailed();
        // In pmDiscard the overdue partial packet is still read out, then dropped.
        if (n > 0 && packetMode_ == pmPass && OnReceivePacket)
            OnReceivePacket(this, buffer, n, static_cast<int32_t>(now - firstByteOfPacketTime_));
        firstByteOfPacketTime_ = kNoTime;
        return;
    }
    // The packet clock starts at the first poll that sees bytes, so its resolution is one polling
    // delay.
    if (q > 0 && firstByteOfPacketTime_ == kNoTime) firstByteOfPacketTime_ = now;
}

} // namespace qorva
