// The programs' command lines, and what the simulator says when the line refuses a write.
#include "child_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace qorva::test;
using namespace std::chrono_literals;

namespace {

// Builds a readable command for failure messages: the program's file name without its folder, then
// each argument in single quotes, so an empty argument shows as ''.
std::string commandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text = std::filesystem::path(program).filename().string();
    for (const auto& argument : arguments) text += " '" + argument + "'";
    return text;
}

} // namespace

// A bad option or value ends the program with exit code 2 and one line naming the
// option, the value and what is allowed, before anything has happened: no beep, no
// first-start notice, no file, no pseudo-terminal.
TEST(Programs, BadCommandLinesAreRefusedBeforeAnythingHappens) {
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        // Each piece is searched for on its own, so their order within the line is not checked.
        std::vector<std::string> said; // all in the one line
    } cases[] = {
        {QORVA_HEADLESS,
         {"--headless", "--keys", "trace", "--set", "Nope=1"},
         {"--set", "'Nope=1'", "NAME=VALUE"}},
        {QORVA_HEADLESS,
         {"--headless", "--keys", "trace", "--set", "Ausgabeart=9"},
         {"--set", "'Ausgabeart=9'", "Ausgabeart=-1 to Ausgabeart=3"}},
        {QORVA_HEADLESS,
         {"--headless", "--keys", "braille"},
         {"--keys", "'braille'", "trace or sheet"}},
        {QORVA_HEADLESS, {"--headless", "--keys", "trace", "--port", ""}, {"--port", "''"}},
        {QORVA_HEADLESS, {"--headless", "--verbose"}, {"'--verbose'", "--help"}},
        {QORVA_REPLAY,
         {"--trace", "trace.txt", "--date-format", ""},
         {"--date-format", "''", "dd.MM.yyyy"}},
        {QORVA_REPLAY,
         {"--trace", "trace.txt", "--time-format", "now"},
         {"--time-format", "'now'", "HH:mm:ss"}},
        {QORVA_REPLAY,
         {"--trace", "trace.txt", "--chunk", "0x10", "--interval", "5"},
         {"--chunk", "'0x10'", "a whole number from 1 to"}},
        {QORVA_REPLAY,
         {"--trace", "trace.txt", "--set", "densito=Blatt9"},
         {"--set", "'densito=Blatt9'", "Blatt1", "Blatt5"}},
        {QORVA_REPLAY,
         {"--trace", "trace.txt", "--set", "CheckBox5=yes"},
         {"--set", "'CheckBox5=yes'", "CheckBox5=0 or CheckBox5=1"}},
        {QORVA_REPLAY, {"--trace", "trace.txt", "--interval"}, {"--interval", "MS"}},
        {QORVA_REPLAY, {"--trace", "trace.txt", "/"}, {"'/'", "is not a regular file"}},
        {QORVA_REPLAY, {"--trace", "trace.txt", "no-such.txt"}, {"'no-such.txt'", "No such file"}},
        {QORVA_REPLAY, {"--trace", "trace.txt", "--ini", "/", "-"}, {"'/'", "not a regular file"}},
        {QORVA_SIM, {"--link", "line", "--noise", "101"}, {"--noise", "'101'", "0 to 100"}},
        {QORVA_SIM, {"--link", "line", "--count", "-1"}, {"--count", "'-1'", "from 0 to"}},
        {QORVA_SIM, {"--link", "line", "--interval", "1.5"}, {"--interval", "'1.5'", "whole"}},
        {QORVA_SIM,
         {"--link", "line", "--family", "mx"},
         {"--family", "'mx'", "varnik, luma, pfi, dot, four, seven or plate"}},
        {QORVA_SIM, {"--link", "line", "--device", "/dev/null"}, {"--device", "--link"}},
    };
    for (const auto& c : cases) {
        // A fresh empty folder serves as the working directory, so any file the program made would
        // fail the check at the end of the loop.
        const std::string dir = emptyFolder("programs-bad-command-line");
        const std::string what = commandLine(c.program, c.arguments);
        ChildProgram child(c.program, c.arguments, dir);
        // The program must end with exit code 2 within ten seconds.
        EXPECT_EQ(child.finish(10s), 2) << what;
        EXPECT_EQ(child.out(), "") << what;
        // Exactly one line feed on standard error: the refusal is a single line, not a usage page.
        EXPECT_EQ(std::count(child.err().begin(), child.err().end(), '\n'), 1)
            << what << ": " << child.err();
        for (const auto& said : c.said)
            EXPECT_NE(child.err().find(said), std::string::npos)
                << what << " says " << said << ": " << child.err();
        // An empty folder shows that no file was written before the refusal.
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << what << " made nothing";
    }
}

// A session the line takes ends with 0 and says nothing; one it refuses is reported
// with the record and the reason, and ends with 1.
TEST(Programs, TheSimulatorReportsWritesTheLineRefuses) {
    // /dev/null takes every write and /dev/full refuses them, so the two devices give one session
    // that succeeds and one that fails.
    const struct {
        const char* device;
        int status;
        const char* said;
    } cases[] = {
        {"/dev/null", 0, ""},
        {"/dev/full", 1, "qorva-sim: record 1 could not be sent to /dev/full: "},
    };
    for (const auto& c : cases) {
        // GTEST_SKIP returns from the whole test, so a missing device also skips every case after
        // it.
        if (!std::filesystem::exists(c.device)) GTEST_SKIP() << "no " << c.device << " here";
        // Three records with no interval and no hold, so the session ends quickly.
        ChildProgram sim(QORVA_SIM,
                         {"--device", c.device, "--count", "3", "--interval", "0", "--hold", "0"},
                         emptyFolder("programs-sim-writes"));
        EXPECT_EQ(sim.finish(10s), c.status) << c.device;
        // rfind from position 0 matches only at the start, so standard error must begin with the
        // expected text; the empty text for /dev/null matches anything.
        EXPECT_EQ(sim.err().rfind(c.said, 0), 0u) << c.device << ": " << sim.err();
        // The line count equals the status: no line for a session that succeeds, one report line
        // when a record is refused.
        EXPECT_EQ(std::count(sim.err().begin(), sim.err().end(), '\n'), c.status) << sim.err();
    }
}
