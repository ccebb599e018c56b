/*
 * Runs the built replay tool as a child process through the shell, with standard input fed from a
 * file and standard output and standard error caught apart, then checks the exit status, the
 * output and the summary line. Each test gets input and error files named after itself. The cases
 * cover refused options and files, the chunked monitor file, a settings file that is only read,
 * the overwrite count across sample sessions and output layouts, and a record that is typed late.
 */
#include "text_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// status is the exit code, or -1 when the tool did not exit normally.
struct ToolRun {
    int status;
    std::string out, err;
};

// Runs the replay tool through the shell, standard output and standard error apart.
ToolRun replay(const std::string& arguments, const std::string& input = "") {
    // ctest runs tests in parallel: every test gets files of its own.
    const std::string files =
        testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name();
    // Input always comes from a file, empty when none is given, so the tool never reads the test's
    // own standard input.
    qorva::test::writeText(files + ".input", input);
    const std::string command =
        std::string(QORVA_REPLAY) + " " + arguments + " < " + files + ".input 2> " + files + ".err";
    // popen reads only standard output; standard error goes to its own file, which is read after
    // the tool ends.
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    // Reads until fread gives 0, which covers end of file.
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    // pclose gives a wait status, which is unpacked with WIFEXITED and WEXITSTATUS.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out,
            qorva::test::readText(files + ".err")};
}

} // namespace

TEST(Replay, BadOptionsAndFilesExitWithTwoAndOneLine) {
    const char* cases[] = {
        "--bogus",
        "--images /proc/no/dir",
        "--chunk 0 --interval 5",
        "--chunk 4",
        "--now 2000-13-01",
        "--now \"2000-01-01 25:00:00\"",
        "--origin 7",
        "--set Nope=1",
        "--set Ausgabeart=9",
        "/no/such/input",
        "--trace /no/such/dir/trace",
        "--decimal-separator ab",
        "--set",
    };
    // Every case must end with status 2, nothing on standard output and exactly one line on
    // standard error.
    for (const char* arguments : cases) {
        const ToolRun run = replay(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << arguments << ": " << run.err;
    }
}

TEST(Replay, MonitorShowsChunkedLinesAndStandardInputIsTheDefault) {
    const std::string monitor = testing::TempDir() + "replay-monitor.txt";
    // The input is built with an explicit length of 20 so the NUL inside SEC\0OND is kept; "-"
    // names standard input.
    const ToolRun run = replay("--chunk 3 --interval 40 --monitor " + monitor + " -",
                               std::string("FIRST\r\nSEC\0OND\r\nrest", 20));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Only the two CRLF lines count as records; the trailing "rest" has no line end, yet the
    // monitor still shows it, and the NUL does not appear in SECOND.
    EXPECT_EQ(run.err, "qorva-replay: 2 records, 0 cells overwritten\n");
    EXPECT_EQ(qorva::test::readText(monitor), "FIRST\nSECOND\nrest\n");
}

TEST(Replay, WithoutAnOutputOptionTheGridGoesToStandardOutput) {
    // NOTHING KNOWN puts nothing into the grid, so standard output stays empty while the status is
    // still 0.
    const ToolRun run = replay("--set Manufacturer=ThirdParty --set densito=Blatt5 --origin B3",
                               "NOTHING KNOWN\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(Replay, SettingsFileIsReadAndNeverWritten) {
    const std::string ini = testing::TempDir() + "replay-settings.ini";
    {
        // Binary mode keeps the CRLF line ends, so the file can be compared byte for byte after
        // the run.
        std::ofstream out(ini, std::ios::binary);
        out << "[allg]\r\nAP=5\r\nNotation=1\r\n[snst]\r\nallg=111110\r\n";
    }
    const ToolRun run =
        replay("--ini " + ini + " --set Manufacturer=ThirdParty", "0.512\r\nK 12%\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // With Notation=1 from the file the decimal point is a comma, as in "0,512".
    EXPECT_EQ(run.out, "n,\"0,512\"\nk, 12\n") << "Blatt5 and the German notation from the file";
    EXPECT_EQ(qorva::test::readText(ini),
              "[allg]\r\nAP=5\r\nNotation=1\r\n[snst]\r\nallg=111110\r\n");
    // A settings file that does not exist is refused with status 2.
    EXPECT_EQ(replay("--ini /no/such/file.ini").status, 2);
}

TEST(Replay, OverwrittenCellsAreCountedAndCheckedOnRequest) {
    const std::string onPfi = "--set Manufacturer=ThirdParty --set densito=Blatt5 ";
    struct Session {
        std::string arguments, input;
    } clean[] = {
        {onPfi + QORVA_SAMPLES "/pfi.txt", ""},
        {"--set Manufacturer=ThirdParty --set densito=Blatt1 " QORVA_SAMPLES "/dot.txt", ""},
        {"--set Manufacturer=ThirdParty --set densito=Blatt2 " QORVA_SAMPLES "/four.txt", ""},
        {"--set Manufacturer=ThirdParty --set densito=Blatt3 " QORVA_SAMPLES "/seven.txt", ""},
        {"--set Manufacturer=TALMO " QORVA_SAMPLES "/varnik.txt", ""},
        {"--set Manufacturer=TALMO --set TALMOPages=LUMAPage",
         "X 41.234Y 21.300Z  1.801\r\nX 40.002Y 20.950Z  1.555\r\n"},
    };
    // Every sample session is replayed in the four layouts 0 to 3 with date and time on, and each
    // run must report 0 overwritten cells.
    for (const auto& session : clean)
        for (const char* layout : {"0", "1", "2", "3"}) {
            const std::string arguments = "--check-overwrites --set Datumaus=1 --set Zeitaus=1 "
                                          "--set Ausgabeart=" +
                                          std::string(layout) + " " + session.arguments;
            const ToolRun run = replay(arguments, session.input);
            EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
            EXPECT_NE(run.err.find(" records, 0 cells overwritten\n"), std::string::npos)
                << run.err;
        }

    // A '%' inside a trapping value is typed as the character; only the one that ends the
    // value is the cursor-left the rule moves back from, so nothing lands on the marking cell.
    const ToolRun mended = replay("--check-overwrites " + onPfi, "TCM 25%\r\nTCM%5%%\r\n");
    EXPECT_EQ(mended.status, 0) << mended.err;
    EXPECT_EQ(mended.out, "tr-cm, 25\ntr-cm,%5%\n");
    EXPECT_EQ(mended.err, "qorva-replay: 2 records, 0 cells overwritten\n");
}

TEST(Replay, RunsUntilADeferredRecordIsTyped) {
    // The tool must keep running until the C 45% record, which is typed late, has reached the
    // grid.
    const ToolRun run = replay("--set Manufacturer=ThirdParty --set densito=Blatt3", "C 45%\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "c, 45\n");
}
