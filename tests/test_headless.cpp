/*
 * Runs the headless program, and a line simulator where needed, as child processes in their own
 * folders, and reads what they print. `runHeadless` starts a run, waits until it reports ready and
 * interrupts it, returning the exit status and standard error. The tests check that settings
 * persist in the ini file across runs. They also check that a line that hangs up is reopened
 * without losing records, that `--port` overrides the stored port, and that an interrupt keeps
 * queued records. Finally, a closed standard output must end the run with exit code 1.
 */
#include "app_world.h"
#include "child_program.h"
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>

using namespace qorva;
using namespace qorva::test;

namespace {

using namespace std::chrono_literals;

// The exit status of one run and everything it wrote to standard error.
struct HeadlessRun {
    int status;
    std::string err;
};

// Runs the headless program in dir until it has pressed START and says so, then ends it
// as Ctrl+C would.
HeadlessRun runHeadless(const std::string& dir, std::vector<std::string> arguments) {
    // The fixed options go in front so the caller's `--set` pairs follow them.
    arguments.insert(arguments.begin(), {"--headless", "--keys", "trace"});
    ChildProgram qorva(QORVA_HEADLESS, arguments, dir);
    const bool ready = qorva.waitForError("Ctrl+C ends\n", 10s);
    const int status = qorva.interrupt(10s);
    // A run that never printed "Ctrl+C ends" within 10 s returns -1, so the caller's check for 0
    // fails and shows the error text.
    return {ready ? status : -1, qorva.err()};
}

} // namespace

TEST(Headless, ASecondRunKeepsWhatTheFirstRunSet) {
    const std::string dir = testing::TempDir() + "headless-twice";
    mkdir(dir.c_str(), 0755);
    const std::string ini = dir + "/qorva.ini";
    // The ini file uses CR LF line endings. Its [snst] and [ports] sections are set before any
    // run, so the checks below can show that runs leave them alone.
    writeText(ini,
              "[snst]\r\nkonfig=2134\r\nkonfig2=7123456\r\n[ports]\r\nCOM5=/dev/null-port\r\n");
    const HeadlessRun first =
        runHeadless(dir, {"--set", "densito=Blatt5", "--set", "Notation=1", "--set", "Ausgabeart=2",
                          "--set", "Commport=4", "--set", "CheckBox5=0", "--set", "Zeitaus=1"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("(/dev/null-port)"), std::string::npos)
        << "COM5 opens the device [ports] names: " << first.err;
    // The second run sets nothing. Its ini must still hold the first run's values, and COM5 must
    // still map to the named device.
    const HeadlessRun second = runHeadless(dir, {});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("(/dev/null-port)"), std::string::npos) << second.err;
    const ProfileFile stored = ProfileFile::load(ini);
    const auto value = [&](const char* section, const char* key) {
        return stored.GetPrivateProfileString(section, key, "<missing>", 99);
    };
    // "5" is what `densito=Blatt5` is stored as under AP.
    EXPECT_EQ(value("allg", "AP"), "5");
    EXPECT_EQ(value("allg", "Notation"), "1");
    EXPECT_EQ(value("allg", "Ausgabeart"), "2");
    EXPECT_EQ(value("allg", "Commport"), "4");
    EXPECT_EQ(value("allg", "Aus"), "01");
    EXPECT_EQ(value("BWDensi", "Reflexion"), "111101");
    EXPECT_EQ(value("snst", "konfig"), "2134");
    EXPECT_EQ(value("snst", "konfig2"), "7123456");
    EXPECT_EQ(value("ports", "COM5"), "/dev/null-port") << "our own section stays";
}

// A USB adapter pulled and plugged back: the line behind a link hangs up and comes back
// as a new pseudo-terminal at the same path. Both are said, and every record from before
// and after is typed once.
TEST(Headless, ALineThatHangsUpIsOpenedAgainAndNothingIsLost) {
    const std::string dir = emptyFolder("headless-hangup");
    const std::string link = dir + "/line";
    std::string records;
    // Six distinct records, 0.011 to 0.016, so each can be found once in the output.
    for (int k = 1; k <= 6; ++k) records += "0.01" + std::to_string(k) + "\r\n";
    writeText(dir + "/records.txt", records);
    // The simulator hangs up after three records and holds the line for 1500 ms, so records arrive
    // both before and after the reopen.
    ChildProgram sim(QORVA_SIM,
                     {"--from", dir + "/records.txt", "--link", link, "--interval", "300",
                      "--hangup-after", "3", "--hold", "1500"},
                     dir);
    ASSERT_TRUE(appearsWithin(link, 10s));
    ChildProgram qorva(QORVA_HEADLESS,
                       {"--headless", "--keys", "sheet", "--port", link, "--set",
                        "Manufacturer=ThirdParty", "--set", "densito=Blatt5", "--set",
                        "CheckBox72=1"},
                       dir);
    EXPECT_TRUE(qorva.waitForError(link + " is back", 20s)) << qorva.err();
    EXPECT_EQ(sim.finish(20s), 0) << sim.err();
    EXPECT_EQ(qorva.interrupt(10s), 0) << qorva.err();
    EXPECT_NE(qorva.err().find("lost " + link + ": "), std::string::npos) << qorva.err();
    for (int k = 1; k <= 6; ++k) {
        const std::string value = "0.01" + std::to_string(k);
        const auto first = qorva.out().find(value);
        EXPECT_NE(first, std::string::npos) << value << " typed: " << qorva.out();
        // Searching again from just past the first hit makes sure the value was typed only once.
        EXPECT_EQ(qorva.out().find(value, first + 1), std::string::npos) << value << " once";
    }
}

// The device named on the command line is opened whatever port the settings file holds,
// and one that is not there yet is waited for.
TEST(Headless, PortWinsOverTheSettingsFileAndIsWaitedFor) {
    // The stored port is a negative number, a value too large for an int, and a valid number.
    // `--port` must win in all three.
    for (const char* stored : {"-1", "99999999999", "3"}) {
        const std::string dir = emptyFolder("headless-port");
        writeText(dir + "/qorva.ini", std::string("[allg]\r\nCommport=") + stored + "\r\n");
        const std::string link = dir + "/line";
        ChildProgram qorva(QORVA_HEADLESS, {"--headless", "--keys", "trace", "--port", link}, dir);
        // The link does not exist yet, so the first open fails and is reported before the
        // simulator creates it.
        EXPECT_TRUE(qorva.waitForError("cannot open " + link + ": ", 10s))
            << stored << ": " << qorva.err();
        ChildProgram sim(QORVA_SIM, {"--link", link, "--count", "0", "--hold", "3000"}, dir);
        EXPECT_TRUE(qorva.waitForError(link + " is back", 10s)) << stored << ": " << qorva.err();
        EXPECT_EQ(qorva.interrupt(10s), 0) << qorva.err();
        // No serial device under /dev/ttyS is named, so the stored port was never tried.
        EXPECT_EQ(qorva.err().find("/dev/ttyS"), std::string::npos) << qorva.err();
    }
}

// Ctrl+C with records queued: the record being typed is finished, and each record is
// either typed or kept in the untyped file, never both, never neither.
TEST(Headless, AnInterruptKeepsTheQueuedRecords) {
    const std::string dir = emptyFolder("headless-queue");
    const std::string link = dir + "/line";
    std::string records;
    // Thirty records, 0.101 to 0.391, sent with no interval so that many are still queued at the
    // interrupt.
    for (int k = 10; k < 40; ++k) records += "0." + std::to_string(k) + "1\r\n";
    writeText(dir + "/records.txt", records);
    ChildProgram sim(
        QORVA_SIM,
        {"--from", dir + "/records.txt", "--link", link, "--interval", "0", "--hold", "10000"},
        dir);
    ASSERT_TRUE(appearsWithin(link, 10s));
    ChildProgram qorva(QORVA_HEADLESS,
                       {"--headless", "--keys", "sheet", "--port", link, "--set",
                        "Manufacturer=ThirdParty", "--set", "densito=Blatt5", "--set",
                        "CheckBox72=1"},
                       dir);
    ASSERT_TRUE(qorva.waitForError("Ctrl+C ends\n", 10s)) << qorva.err();
    std::this_thread::sleep_for(1500ms); // some records typed, the rest still queued
    EXPECT_EQ(qorva.interrupt(10s), 0) << qorva.err();
    std::string kept;
    // The untyped file is found by its "qorva-untyped-" prefix, since the full name is not fixed.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("qorva-untyped-", 0) == 0)
            kept = readText(entry.path().string());
    EXPECT_NE(kept, "") << "records were still queued: " << qorva.err();
    EXPECT_NE(qorva.err().find("queued records were not typed; they are kept in " + dir),
              std::string::npos)
        << qorva.err();
    for (int k = 10; k < 40; ++k) {
        const std::string value = "0." + std::to_string(k) + "1";
        const bool typed = qorva.out().find(value) != std::string::npos;
        const bool isKept = kept.find(value + "\r\n") != std::string::npos;
        // Each value must be either typed or kept. Being in both, or in neither, fails.
        EXPECT_NE(typed, isKept) << value << (typed ? " typed and kept" : " lost");
    }
}

// Standard output closed under the trace: no death by SIGPIPE, a message, the settings
// saved, and exit code 1.
TEST(Headless, AClosedStandardOutputEndsTheProgramCleanly) {
    const std::string dir = emptyFolder("headless-closed-output");
    const std::string link = dir + "/line";
    ChildProgram sim(QORVA_SIM, {"--link", link, "--interval", "50", "--hold", "10000"}, dir);
    ASSERT_TRUE(appearsWithin(link, 10s));
    ChildProgram qorva(QORVA_HEADLESS,
                       {"--headless", "--keys", "trace", "--port", link, "--set",
                        "Manufacturer=ThirdParty", "--set", "densito=Blatt5"},
                       dir);
    ASSERT_TRUE(qorva.waitForError("Ctrl+C ends\n", 10s)) << qorva.err();
    // Once standard output is closed, the program's next trace write goes to a closed pipe.
    qorva.closeOutput();
    EXPECT_EQ(qorva.finish(10s), 1) << qorva.err();
    EXPECT_NE(qorva.err().find("standard output is closed"), std::string::npos) << qorva.err();
    // The settings file is written even though the run ended with an error.
    EXPECT_TRUE(std::filesystem::exists(dir + "/qorva.ini"));
}
