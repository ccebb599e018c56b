#pragma once
// Everything a system backend supplies (platform/posix, platform/win32; the build chooses
// one with QORVA_SYSTEM): the real-time loop and its wake-up, serial ports with the devices
// present and the instrument's end of a line, the launcher, the clock with the user's date
// and time formats, the file store, the program folder, the device of a port number, the
// resident memory, and quit requests. Nothing outside the backend includes a system header.
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/serial_devices.h"
#include "platform/serial_line.h"
#include "platform/shell_open.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qorva {

// --- time ---------------------------------------------------------------------------

// The event loop in real time: it sleeps until the next deadline or a wake-up.
std::unique_ptr<EventLoop> MakeRealTimeEventLoop();

// Wakes a loop that waits in another toolkit (a view's loop watches handle()). wake() is
// safe from a signal handler; the loop calls drain() once it woke.
class LoopWakeup {
  public:
    virtual ~LoopWakeup() = default;
    virtual void wake() = 0;
    virtual void drain() = 0;
    // What the toolkit waits on: a file descriptor, or the system's event handle; -1
    // when the system gave none (waits then end only at their deadlines).
    virtual intptr_t handle() const = 0;
};
std::unique_ptr<LoopWakeup> MakeLoopWakeup();

// The machine's local time and the user's short date and long time formats.
std::unique_ptr<ClockProvider> MakeSystemClock();

// --- serial lines ----------------------------------------------------------------------

std::unique_ptr<SerialPorts> MakeSystemSerialPorts();
// The serial devices present, as the system describes them.
std::unique_ptr<SerialDeviceList> MakeSystemSerialDevices();
// The device the system names for a port number (ordinal 0 is COM1).
std::string DefaultDevicePath(int ordinal);

// The instrument's end of a serial line, for the simulator, the benchmark and the tests:
// a pseudo-terminal of its own (the program opens path()), or an existing device. Every
// wait is for the bytes themselves, bounded by a timeout in milliseconds (negative: no
// bound).
class InstrumentLine {
  public:
    virtual ~InstrumentLine() = default;
    // The device the program opens: the pseudo-terminal's other side, or the device.
    virtual const std::string& path() const = 0;
    // Writes all of bytes, waiting for room while the queue is full; false when the line
    // refuses them or no room comes in time (lastError() says why).
    virtual bool write(const std::string& bytes, int timeoutMs = -1) = 0;
    // What the program sent: count bytes, or fewer when they do not come in time.
    virtual std::string read(size_t count, int timeoutMs) = 0;
    // Waits until a program holds the pseudo-terminal's other side open; false in time.
    virtual bool waitForPeer(int timeoutMs) = 0;
    // Closes this end: the program's side of a pseudo-terminal sees a hang-up.
    virtual void hangUp() = 0;
    virtual const std::string& lastError() const = 0;
};
// nullptr and the system's reason when there is none to be had.
std::unique_ptr<InstrumentLine> CreatePseudoTerminalInstrument(std::string& error);
std::unique_ptr<InstrumentLine> OpenInstrumentDevice(const std::string& path, std::string& error);

// --- the desktop's shell ---------------------------------------------------------------

std::unique_ptr<ShellLauncher> MakeSystemLauncher();

// --- files -------------------------------------------------------------------------------
// Paths are UTF-8; the backend converts them where a file is opened.

// The whole content of a regular file of at most limit bytes; nothing, and the reason in
// problem, for a file that is missing, unreadable, not a regular file (a folder, a device,
// a pipe) or larger than limit. Never blocks and never reads more than limit + 1 bytes.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& problem);

// Writes content beside path, flushes it to disk and puts it in place of path: a crash
// leaves the old file or the new one. A temporary file a killed save left behind is
// removed first. An empty text when the file was written; else the system's reason.
std::string ReplaceFileAtomically(const std::string& path, const std::string& content);

// A file that only grows at its end, for a journal that must survive the program: each
// append reaches the system at once, so a killed program loses nothing appended; sync()
// waits until everything appended is on the disk, so a power cut loses nothing synced.
class AppendingFile {
  public:
    virtual ~AppendingFile() = default;
    // An empty text when all of bytes were written; else the system's reason (a full disk).
    virtual std::string append(const std::string& bytes) = 0;
    virtual std::string sync() = 0;
};
// Opens path for appending, made when missing; nullptr and the system's reason in problem
// when it cannot be opened.
std::unique_ptr<AppendingFile> OpenAppendingFile(const std::string& path, std::string& problem);

// Makes folder and the folders above it where they are missing. An empty text when the
// folder exists afterwards; else the system's reason.
std::string MakeFolders(const std::string& folder);
// The names of the regular files directly in folder; none when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);
// Removes a file. An empty text when it is gone; else the system's reason.
std::string RemoveFile(const std::string& path);
// True when something (a file, a folder) exists at path.
bool PathExists(const std::string& path);

// Gives the file the system's hidden attribute where it has one.
void MarkFileHidden(const std::string& path);

// The user's home folder, where file dialogs start when no file is named.
std::string HomeDirectory();

// Where a start from the desktop's menu keeps the settings file and what lies beside it:
// the user's configuration folder for QORVA, made when it is missing; empty with the
// reason in problem when it cannot be made.
std::string UserConfigurationFolder(std::string& problem);

// The folder that holds the running program, where its data files are installed; "."
// when the system cannot tell.
std::string ProgramDirectory();

// --- the process -----------------------------------------------------------------------

// In kB, as the system reports it; -1 when it does not.
long ResidentKilobytes();
// Seconds since the system started this process, to the system's tick.
double SecondsSinceProcessStart();

// From now on a quit request (Ctrl+C, a termination request, a console closed) sets the
// flag QuitRequested() reads and, when a loop is given, asks it to quit. Outputs closed
// are ignored as below.
void DeliverQuitRequests(EventLoop* loop);
// A closed output (a pipe whose reader ended) becomes a failed write, not the end of the
// program.
void IgnoreClosedOutputs();
bool QuitRequested();

} // namespace qorva
