// The measurement journal: a row per record before it is queued and a row for its fate,
// recovery of what a run left untyped, old days removed, and a folder it cannot write.
#include "app_world.h"
#include "child_program.h"
#include "dialogs/Konfig2.h"
#include "pipeline/measurement_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

using namespace qorva;
using namespace qorva::test;

namespace {

constexpr LocalDateTime kNoon{2026, 3, 14, 12, 0, 0};

std::string todaysFile(const std::string& folder) {
    return folder + "/" + MeasurementJournal::dayFileName(2026, 3, 14);
}

// Each record's number and the states written for it, in order.
std::map<long, std::vector<std::string>> statesIn(const std::string& path) {
    std::map<long, std::vector<std::string>> states;
    for (const auto& fields : ReadCsvRows(readText(path)))
        if (fields.size() == 11 && fields[0] != "Nr")
            states[std::atol(fields[0].c_str())].push_back(fields[6]);
    return states;
}

// A program on the PFI page that types each value, keeping its journal in folder.
struct JournalWorld : World {
    explicit JournalWorld(const std::string& folder, int keepDays = 30) : World(kNoon) {
        reports.clear();
        frm.faults.setSink([this](const std::string& message) { reports.push_back(message); });
        onPage(*this, "Blatt5");
        frm.flags.alle(72, 72, true);
        unfinished = frm.journal.open(folder, keepDays);
    }
    std::vector<std::string> reports;
    std::vector<UnfinishedRecord> unfinished;
};

} // namespace

// Any byte survives the journal, and no record opens as a formula in a spreadsheet.
TEST(Journal, RecordsSurviveEscapingAndQuotingWhateverTheirBytes) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    for (const std::string& record :
         {every, std::string("a,\"b\"\\x41\r\n"), std::string(""),
          std::string("=HYPERLINK(\"x\")\r\n"), std::string("-1.2\r\n")}) {
        const std::string escaped = EscapeRecord(record);
        EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
        EXPECT_TRUE(escaped.empty() || std::string("=+-@").find(escaped[0]) == std::string::npos)
            << escaped;
        EXPECT_EQ(UnescapeRecord(escaped), record);
        const auto rows = ReadCsvRows("1," + CsvField(escaped) + ",x\r\n");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"1", escaped, "x"}));
    }
    // A row a killed writer tore, or one whose quote never closes, is left out.
    EXPECT_EQ(ReadCsvRows("a,b\r\n\"c,d\r\ne,f").size(), 1u);
}

// Typed, held while QORVA's own window has the focus, dropped by a parser fault or by
// START, and kept at close: each record has its received row first and its fate after.
TEST(Journal, EveryRecordHasARowForEachThingThatBecameOfIt) {
    const std::string folder = emptyFolder("journal-states");
    {
        JournalWorld w(folder);
        auto& windows = dynamic_cast<NoWindows&>(w.frm.windows);
        w.focus.application = {.known = true,
                               .instance = "libreoffice-calc",
                               .className = "libreoffice-calc",
                               .title = "Shift 3.ods - LibreOffice Calc"};
        typeRecords(w, "K   1.45\r\n");
        windows.active = true;
        w.deliver("K   2.45\r\n");
        w.loop.runUntil(w.loop.now() + 500);
        windows.active = false;
        w.loop.runUntil(w.loop.now() + 2000);
        w.deliver("K   3.45\r\n");
        w.frm.Button4.Click();
        w.frm.Button3.Click(); // START empties the queue
        windows.active = true;
        w.deliver("K   4.45\r\n");
        w.frm.pipeline.keepQueue("untyped.txt");
    }
    const auto states = statesIn(todaysFile(folder));
    const std::map<long, std::vector<std::string>> expected = {{1, {"received", "typed"}},
                                                               {2, {"received", "held", "typed"}},
                                                               {3, {"received", "dropped"}},
                                                               {4, {"received", "kept"}}};
    EXPECT_EQ(states, expected);
    const auto rows = ReadCsvRows(readText(todaysFile(folder)));
    EXPECT_EQ(rows[0][0], "Nr");
    EXPECT_EQ(rows[1][1], "2026-03-14 12:00:00");
    EXPECT_EQ(rows[1][3], "Blatt5");
    EXPECT_EQ(rows[1][5], "K   1.45\\r\\n");
    EXPECT_EQ(rows[2][6], "typed");
    EXPECT_EQ(rows[2][9], "libreoffice-calc: Shift 3.ods - LibreOffice Calc")
        << "the window typed into";
}

// A record its family holds back (a short cyan record waits for Timer4) is written typed
// only once it is typed: a kill before then finds it untyped.
TEST(Journal, ARecordItsFamilyHoldsBackIsWrittenTypedWhenItIsTyped) {
    const std::string folder = emptyFolder("journal-deferred");
    JournalWorld w(folder);
    TForm4 form4;
    form4.FormCreate("1234567");
    w.frm.colourPlaces.sevenColourOrder = &form4;
    onPage(w, "Blatt3");
    w.frm.Button3.Click();
    w.deliver("C 45%\r\n");
    w.loop.runUntil(w.loop.now() + 300);
    ASSERT_TRUE(w.frm.Timer4.Enabled());
    EXPECT_EQ(statesIn(todaysFile(folder))[1], std::vector<std::string>{"received"});
    w.loop.runUntil(w.loop.now() + 1500);
    EXPECT_EQ(w.grid(), "c, 45\n");
    EXPECT_EQ(statesIn(todaysFile(folder))[1], (std::vector<std::string>{"received", "typed"}));
}

// A run that ended without typing everything (killed, crashed): the next start finds the
// records received and never finished, oldest first, and once they are kept elsewhere the
// start after that finds only what came since.
TEST(Journal, AStartFindsWhatTheLastRunLeftUntypedOnce) {
    const std::string folder = emptyFolder("journal-recovery");
    {
        JournalWorld w(folder);
        typeRecords(w, "K   1.45\r\n");
        dynamic_cast<NoWindows&>(w.frm.windows).active = true;
        w.deliver("K   2.45\r\nK   3.45\r\n");
        w.loop.runUntil(w.loop.now() + 500);
        w.frm.pipeline.RSBUF.clear(); // what a kill leaves: no fate written
    }
    JournalWorld second(folder);
    ASSERT_EQ(second.unfinished.size(), 2u);
    EXPECT_EQ(second.unfinished[0].record, "K   2.45\r\n");
    EXPECT_EQ(second.unfinished[1].record, "K   3.45\r\n");
    second.frm.journal.keptUnfinished(second.unfinished, "untyped.txt");
    // Numbers go on from the last run, so each names one record.
    EXPECT_EQ(second.frm.journal.received("K   4.45\r\n", "Blatt5", ""), 4);
    JournalWorld third(folder);
    ASSERT_EQ(third.unfinished.size(), 1u);
    EXPECT_EQ(third.unfinished[0].number, 4);
}

// Days older than the setting go at start; other files in the folder stay.
TEST(Journal, OldDaysAreRemovedAtStart) {
    const std::string folder = emptyFolder("journal-days");
    const std::vector<std::pair<std::string, bool>> files = {
        {MeasurementJournal::dayFileName(2026, 3, 14), true},
        {MeasurementJournal::dayFileName(2026, 3, 8), true},
        {MeasurementJournal::dayFileName(2026, 3, 7), false},
        {MeasurementJournal::dayFileName(2025, 12, 31), false},
        {"qorva-journal-notes.csv", true},
        {"other.csv", true}};
    for (const auto& [name, stays] : files) writeText(folder + "/" + name, "");
    JournalWorld w(folder, 7);
    for (const auto& [name, stays] : files)
        EXPECT_EQ(std::filesystem::exists(folder + "/" + name), stays) << name;
}

// A folder the journal cannot write in, or a full disk: said once, the status bar says the
// journal is off, and every record is typed all the same.
TEST(Journal, AFolderItCannotWriteIsReportedOnceAndTypingGoesOn) {
    // A folder that cannot be made (a file stands in its way, which stops root as well),
    // and a day file on a full disk.
    const std::string blocked = emptyFolder("journal-blocked");
    writeText(blocked + "/journal", "a file, not a folder");
    const std::string full = emptyFolder("journal-full");
    std::filesystem::create_symlink("/dev/full", todaysFile(full));
    for (const std::string& folder : {blocked + "/journal/days", full}) {
        JournalWorld w(folder);
        const std::string grid = typeRecords(w, "K   1.45\r\nK   2.45\r\nK   3.45\r\n");
        EXPECT_NE(grid.find("3.45"), std::string::npos) << folder << "\n" << grid;
        EXPECT_FALSE(w.frm.journal.on()) << folder;
        ASSERT_EQ(w.reports.size(), 1u) << folder;
        EXPECT_NE(w.reports[0].find("the measurement journal is off"), std::string::npos);
        EXPECT_NE(w.frm.StatusBar1.SimpleText().find(TMainFrm::kJournalOff), std::string::npos)
            << w.frm.StatusBar1.SimpleText();
    }
}

namespace {

using namespace std::chrono_literals;

// The values a trace typed, each between two '|' where a cursor key moved on; a value cut
// short by the end of the trace has no '|' after it.
std::string typedValues(const std::string& trace) {
    std::string values = "|";
    std::istringstream lines(trace);
    std::string event;
    int vk = 0, scan = 0;
    while (lines >> event >> vk) {
        if (event == "wait" || !(lines >> scan) || event != "down") continue;
        if (vk >= '0' && vk <= '9')
            values += static_cast<char>(vk);
        else if (vk >= 0x60 && vk <= 0x69)
            values += static_cast<char>('0' + vk - 0x60);
        else if (vk == 0x6E || vk == 0xBE || vk == 0xBC)
            values += '.';
        else if (values.back() != '|')
            values += '|';
    }
    return values;
}

std::string untypedFileIn(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("qorva-untyped-", 0) == 0)
            return readText(entry.path().string());
    return "";
}

} // namespace

// A kill -9 in the middle of a burst: after the next start every record sent is typed or
// in the untyped file, none in both but the one being typed at the kill, none in neither.
TEST(Journal, AKillInTheMiddleOfABurstLosesNoRecord) {
    const std::string dir = emptyFolder("journal-kill");
    const std::string link = dir + "/line";
    std::vector<std::string> values;
    std::string records;
    for (int k = 10; k < 60; ++k) {
        values.push_back("0." + std::to_string(k) + "1");
        records += values.back() + "\r\n";
    }
    writeText(dir + "/records.txt", records);
    ChildProgram sim(
        QORVA_SIM,
        {"--from", dir + "/records.txt", "--link", link, "--interval", "0", "--hold", "20000"},
        dir);
    ASSERT_TRUE(appearsWithin(link, 10s));
    const std::vector<std::string> options = {"--headless",
                                              "--keys",
                                              "trace",
                                              "--port",
                                              link,
                                              "--set",
                                              "Manufacturer=ThirdParty",
                                              "--set",
                                              "densito=Blatt5",
                                              "--set",
                                              "CheckBox72=1"};
    ChildProgram killed(QORVA_HEADLESS, options, dir);
    ASSERT_TRUE(killed.waitForError("Ctrl+C ends\n", 10s)) << killed.err();
    std::this_thread::sleep_for(1500ms); // some records typed, the rest queued
    killed.killHard(10s);

    ChildProgram next(QORVA_HEADLESS, options, dir);
    ASSERT_TRUE(next.waitForError("Ctrl+C ends\n", 10s)) << next.err();
    EXPECT_EQ(next.interrupt(10s), 0) << next.err();
    EXPECT_NE(
        next.err().find("received but not typed when QORVA last ended; they are kept in " + dir),
        std::string::npos)
        << next.err();
    const std::string typed = typedValues(killed.out());
    const std::string kept = untypedFileIn(dir);
    const std::string firstKept = kept.substr(0, kept.find('\n') + 1);
    int keptCount = 0;
    for (const auto& value : values) {
        const bool isTyped = typed.find("|" + value + "|") != std::string::npos;
        const bool isKept = kept.find(value + "\r\n") != std::string::npos;
        keptCount += isKept;
        EXPECT_TRUE(isTyped || isKept) << value << " lost";
        if (isTyped && isKept) {
            EXPECT_EQ(firstKept, value + "\r\n") << value << " typed and kept, not the first kept";
        }
    }
    EXPECT_GT(keptCount, 0) << "the kill came after the burst";
}
