/*
 * These tests check how the program's settings file is read, written and guarded. Each test builds
 * an AppWorld on a settings path and sets or reads the controls it fills. A test that needs the
 * file written calls app.Close(). It then either builds a second world on the same path or reads
 * single keys back with ProfileFile. Covered cases are defaults, a full round trip, odd stored
 * values, what the writer keeps, random input, the [monitor], [ports] and [keys] readers, records
 * still queued at close, files that cannot be used, reports of values not understood, and
 * read-only or leftover temporary files.
 */
#include "app_world.h"
#include "platform/port_map.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

using namespace qorva;
using namespace qorva::test;

namespace {

// Making a link needs a privilege on Windows (Wine has none): callers leave out or
// replace what needs one where it cannot be made.
bool linkMade(const std::string& target, const std::string& link) {
    // The error_code overload of create_symlink reports failure instead of throwing, so a missing
    // privilege becomes a false return and the caller falls back.
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

// Reads one key through the same ProfileFile reader the program uses. The "<missing>" default
// tells an absent key apart from an empty value, and 300 is the size argument passed to the
// reader.
std::string stored(const std::string& path, const char* section, const char* key) {
    return ProfileFile::load(path).GetPrivateProfileString(section, key, "<missing>", 300);
}

} // namespace

// No file is written here, so the world starts from built-in defaults and logs a first start.
TEST(Settings, NoFileGivesTheDefaults) {
    AppWorld w(settingsPath());
    TMainFrm& f = w.frm;
    EXPECT_EQ(f.densito.ActivePage(), &f.Blatt3);
    EXPECT_EQ(f.BaudRate.ItemIndex(), 5);
    EXPECT_EQ(f.Notation.ItemIndex(), 2);
    EXPECT_EQ(f.Ausgabeart.ItemIndex(), 0);
    EXPECT_EQ(f.Commport.ItemIndex(), 1);
    EXPECT_FALSE(f.Datumaus.Checked() || f.Zeitaus.Checked());
    EXPECT_FALSE(f.Burst.Checked()) << "records keep the pace of the parse tick";
    EXPECT_EQ(f.pipeline.monitorLineLimit(), RecordPipeline::kDefaultMonitorLines);
    // Every flag box that exists starts checked; numbers with no box, where box(n) is null, pass.
    for (int n = 1; n <= 56; ++n) EXPECT_TRUE(f.flags.checked(n) || !f.flags.box(n)) << n;
    EXPECT_TRUE(f.SHIFTEINFG.Checked());
    EXPECT_EQ(w.app.form3.digits(), "1234");
    EXPECT_EQ(w.app.form4.digits(), "1234567");
    EXPECT_EQ(f.parseState.RSbuffer, std::string(36, ' '));
    // The beeper records the start beep and then a second beep, which the message ties to COM2
    // being missing.
    EXPECT_EQ(w.beeper.beeps, (std::vector<int>{0, 48})) << "the start beep, then COM2 is missing";
    EXPECT_NE(w.log.str().find("first start"), std::string::npos);
    EXPECT_TRUE(w.launcher.opened.empty());
}

// The first world changes controls and writes them on Close; a second world on the same path must
// show the same controls.
TEST(Settings, EveryKeyWrittenAndReadBackGivesTheSameControls) {
    const std::string path = settingsPath();
    // Starting with no file keeps keys from an earlier test out of the comparison.
    std::remove(path.c_str());
    {
        AppWorld w(path);
        TMainFrm& f = w.frm;
        f.densito.setActivePageIndex(4);
        f.BaudRate.setItemIndex(8);
        f.Notation.setItemIndex(1);
        f.Ausgabeart.setItemIndex(3);
        f.Commport.setItemIndex(6);
        f.Zeitaus.setChecked(true);
        f.Burst.setChecked(true);
        for (int n : {2, 9, 13, 20, 29, 39, 45, 47, 50, 51, 56}) f.flags.box(n)->setChecked(false);
        f.CTRLV.setChecked(true);
        w.app.form3.ea(2); // Cyan first: "2134"
        // The expected digits below show the effect: "1234567" comes back as "7234561", with the
        // first and seventh places exchanged.
        w.app.form4.crc(1, 7);
        w.app.form2.englisch.setChecked(true);
        w.app.startopt.Stj.setChecked(true);
        w.app.startopt.Choosedprgfile.setText("/home/shop/Tabelle.ods");
        w.app.startopt.Prgfilelist.setItems({"/home/shop/Tabelle.ods", "/home/shop/alt.ods"});
        w.app.startopt.Dens7Farbprg.setText("/opt/mx7000/messung.ods");
        w.app.Close();
    }
    AppWorld again(path);
    TMainFrm& f = again.frm;
    EXPECT_EQ(f.densito.ActivePageIndex(), 4);
    EXPECT_EQ(f.BaudRate.ItemIndex(), 8);
    EXPECT_EQ(f.Notation.ItemIndex(), 1);
    EXPECT_EQ(f.Ausgabeart.ItemIndex(), 3);
    EXPECT_EQ(f.Commport.ItemIndex(), 6);
    EXPECT_FALSE(f.Datumaus.Checked());
    EXPECT_TRUE(f.Zeitaus.Checked());
    EXPECT_TRUE(f.Burst.Checked());
    for (int n = 1; n <= 56; ++n) {
        if (!f.flags.box(n)) continue;
        // Besides the boxes turned off above, 54 follows 13 and 40 to 44 follow 39 when read back,
        // as the two stored Messfkt strings confirm.
        const bool off = n == 2 || n == 9 || n == 13 || n == 20 || n == 29 || n == 39 || n == 45 ||
                         n == 47 || n == 50 || n == 51 || n == 56 || n == 54 ||
                         (n >= 40 && n <= 44);
        EXPECT_EQ(f.flags.checked(n), !off) << n;
    }
    EXPECT_TRUE(f.CTRLV.Checked());
    EXPECT_EQ(again.app.form3.digits(), "2134");
    EXPECT_EQ(again.app.form4.digits(), "7234561");
    EXPECT_TRUE(again.app.form2.englisch.Checked());
    EXPECT_TRUE(again.app.startopt.Stj.Checked());
    EXPECT_EQ(again.launcher.opened, std::vector<std::string>{"/home/shop/Tabelle.ods"});
    EXPECT_EQ(again.app.startopt.Prgfilelist.Items().size(), 2u);
    EXPECT_EQ(again.app.startopt.Dens7Farbprg.Text(), "/opt/mx7000/messung.ods");
    EXPECT_EQ(f.F7Prgst.Hint(), "/opt/mx7000/messung.ods");
    // These pin the exact on-disk strings, one character per flag with '1' for on.
    EXPECT_EQ(stored(path, "FarbDensi", "Messfkt"), "1011111010") << "54 follows 13";
    EXPECT_EQ(stored(path, "MX7000", "Messfkt"), "1111111110000001") << "40..44 follow 39";
}

// Each case writes a raw file, loads a world from it and runs its own checks. Values out of range
// are clamped or cleared as each case name states; for example, Commport=77 gives the last item,
// index 14.
TEST(Settings, StoredValuesAndTheirEdgeCases) {
    struct Case {
        const char* name;
        std::string file;
        std::function<void(AppWorld&)> check;
    } cases[] = {
        {"Commport 12 selects port 13", "[allg]\r\nCommport=12\r\n",
         [](AppWorld& w) { EXPECT_EQ(w.frm.Commport.ItemIndex(), 12); }},
        {"a port index above 14 selects port 15", "[allg]\r\nCommport=77\r\n",
         [](AppWorld& w) { EXPECT_EQ(w.frm.Commport.ItemIndex(), 14); }},
        {"Baudrate -1 reads as '-': item 0", "[allg]\r\nBaudrate=-1\r\n",
         [](AppWorld& w) { EXPECT_EQ(w.frm.BaudRate.ItemIndex(), 0); }},
        {"Baudrate 9: no item", "[allg]\r\nBaudrate=9\r\n",
         [](AppWorld& w) { EXPECT_EQ(w.frm.BaudRate.ItemIndex(), -1); }},
        {"AP other than 1, 2, 4, 5", "[allg]\r\nAP=x\r\n",
         [](AppWorld& w) { EXPECT_EQ(w.frm.densito.ActivePageIndex(), 2); }},
        {"Notation beyond its items: the last", "[allg]\r\nNotation=7\r\nAusgabeart=a\r\n",
         [](AppWorld& w) {
             // Notation=7 lies beyond its three items and takes the last, index 2. Ausgabeart=a is
             // no number and gives item 0.
             EXPECT_EQ(w.frm.Notation.ItemIndex(), 2);
             EXPECT_EQ(w.frm.Ausgabeart.ItemIndex(), 0);
         }},
        {"MX7000 Messfkt position 16 is flag 53", "[MX7000]\r\nMessfkt=1111111111111110\r\n",
         [](AppWorld& w) {
             // The sixteenth character of the MX7000 Messfkt string drives flag 53, and earlier
             // positions keep their '1'.
             EXPECT_FALSE(w.frm.flags.checked(53));
             EXPECT_TRUE(w.frm.flags.checked(45));
         }},
        {"a short flag string leaves the rest as built", "[BWDensi]\r\nReflexion=00\r\n",
         [](AppWorld& w) {
             // Only the two characters present are applied; flags 3 to 6 keep the checked state
             // they were built with.
             EXPECT_FALSE(w.frm.flags.checked(1) || w.frm.flags.checked(2));
             EXPECT_TRUE(w.frm.flags.checked(3) && w.frm.flags.checked(6));
         }},
        {"fl0 = '0' skips the start file and the recent list",
         "[snst]\r\nfl=1\r\nfl0=0\r\nfile=/x/y.ods\r\nl5=1\r\n[snst0]\r\nfl=6\r\nfile=/a.ods\r\n",
         [](AppWorld& w) {
             // With fl0 '0' no start file is opened and the recent list stays empty, even though
             // fl, file and [snst0] are present.
             EXPECT_TRUE(w.launcher.opened.empty());
             EXPECT_TRUE(w.app.startopt.Prgfilelist.Items().empty());
             EXPECT_EQ(w.app.startopt.Choosedprgfile.Text(), "");
         }},
        {"length codes size the reads",
         "[snst]\r\nfl0=:\r\nfile=0123456789abc\r\nswprgl=A\r\n"
         "swprg=/opt/dot/area.ods/extra\r\n",
         [](AppWorld& w) {
             // A length is stored as one character, '0' plus the length. ':' allows 10 characters,
             // so "0123456789abc" is cut to ten, and 'A' allows 17, which keeps
             // "/opt/dot/area.ods" and drops "/extra".
             EXPECT_EQ(w.app.startopt.Choosedprgfile.Text(), "0123456789");
             EXPECT_EQ(w.app.startopt.SWDensPrg.Text(), "/opt/dot/area.ods");
         }},
        {"Sto 0 with a start file and fl 1 opens it anyway",
         "[snst]\r\nSto=0\r\nfl=1\r\nfl0=6\r\nfile=/a.ods\r\n",
         [](AppWorld& w) {
             // Sto=0 does not stop the start file from opening when fl is 1 and a file is named,
             // and Sn ends up checked.
             EXPECT_EQ(w.launcher.opened, std::vector<std::string>{"/a.ods"});
             EXPECT_TRUE(w.app.startopt.Sn.Checked());
         }},
        {"stored orders with duplicates", "[snst]\r\nkonfig=1123\r\nkonfig2=1123456\r\n",
         [](AppWorld& w) {
             // A repeated digit gives way to the missing one. "1123" becomes "4123" and "1123456"
             // becomes "7123456": the first of the pair is replaced.
             EXPECT_EQ(w.app.form3.digits(), "4123");
             EXPECT_EQ(w.app.form4.digits(), "7123456");
         }},
        {"Windows style: BOM, mixed case, CRLF, German language",
         "\xEF\xBB\xBF[ALLG]\r\nap=5\r\nSPRACHE=2\r\naus=11\r\n[plaxen]\r\ninfo=0001\r\n",
         [](AppWorld& w) {
             // The byte order mark, the upper- and lower-case section and key names and the CRLF
             // endings are all accepted. ap=5 selects page index 4, and aus=11 checks both date
             // and time.
             EXPECT_EQ(w.frm.densito.ActivePageIndex(), 4);
             EXPECT_TRUE(w.frm.Datumaus.Checked() && w.frm.Zeitaus.Checked());
             EXPECT_FALSE(w.frm.flags.checked(47));
             EXPECT_TRUE(w.frm.CTRLV.Checked());
             EXPECT_TRUE(w.app.form2.deutsch.Checked());
         }},
    };
    // writeText replaces the whole file for each case, so no case sees another's keys.
    for (const auto& c : cases) {
        const std::string path = settingsPath();
        writeText(path, c.file);
        AppWorld w(path, true);
        // The trace attaches the case name to any failure raised inside check.
        SCOPED_TRACE(c.name);
        c.check(w);
    }
}

// After a save, the comment line, an unknown section and untouched keys must still be in place,
// and new values must be in their stored forms.
TEST(Settings, TheWriterKeepsItsFormats) {
    const std::string path = settingsPath();
    writeText(path,
              "; my notes\r\n[snst]\r\nl5=2\r\n[snst1]\r\nfl=1\r\nfile=x\r\n[unknown]\r\na=b\r\n");
    {
        AppWorld w(path);
        // Free text in the baud rate box selects no item, which is stored as -1.
        w.frm.BaudRate.setText("typed");
        // 20 characters gives the length code 'D', which is '0' plus 20.
        w.app.startopt.Dens4Farbprg.setText(std::string(20, 'p'));
        // 13 characters gives '0' plus 13, which is '=', so the line reads "VCl==".
        w.app.startopt.DensVC.setText(std::string(13, 'v'));
        w.app.Close();
    }
    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("; my notes\r\n", 0), 0u);
    EXPECT_NE(text.find("[unknown]\r\na=b\r\n"), std::string::npos);
    EXPECT_EQ(stored(path, "allg", "Baudrate"), "-1");
    EXPECT_EQ(stored(path, "snst", "4fprgl"), "D");
    EXPECT_NE(text.find("VCl==\r\n"), std::string::npos) << "13 characters: two equals signs";
    // No start file is chosen, so fl and fl0 are written as 0 and file is written empty, while l5
    // and [snst1] keep what the file held.
    EXPECT_EQ(stored(path, "snst", "fl"), "0");
    EXPECT_EQ(stored(path, "snst", "fl0"), "0");
    EXPECT_NE(text.find("\r\nfile=\r\n"), std::string::npos);
    EXPECT_EQ(stored(path, "snst", "l5"), "2") << "left as it was";
    EXPECT_EQ(stored(path, "snst1", "file"), "x");
    // The file had no Sprache key, so the saved language is English, written as 1.
    EXPECT_EQ(stored(path, "allg", "Sprache"), "1") << "a file without the key reads English";
}

// Any bytes in any length load into a valid state.
TEST(Settings, RandomFilesAlwaysLoadIntoAValidState) {
    // The fixed seed makes every round repeatable, and a failure prints the text that caused it.
    std::mt19937 random(5);
    const std::string keys[] = {"AP",     "Baudrate",  "Notation", "Ausgabeart", "Commport",
                                "Aus",    "Reflexion", "Messfkt",  "Farben",     "Info",
                                "konfig", "konfig2",   "fl",       "fl0",        "file",
                                "l5",     "swprgl",    "Sto"};
    const std::string sections[] = {"allg",   "BWDensi", "FarbDensi", "MX7000",
                                    "Plaxen", "snst",    "snst0"};
    const std::string path = settingsPath();
    for (int round = 0; round < 600; ++round) {
        std::string text;
        const int lines = std::uniform_int_distribution<int>(0, 30)(random);
        for (int k = 0; k < lines; ++k) {
            // Each line is one of three kinds. Case 0 writes a section header. Case 3 writes up to
            // 300 raw bytes with no line end, which joins with the next line. Cases 1 and 2 write
            // a known key with up to 20 random bytes and a bare LF.
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
                text += "[" + sections[random() % std::size(sections)] + "]\r\n";
                break;
            case 3: {
                const int n = std::uniform_int_distribution<int>(0, 300)(random);
                for (int b = 0; b < n; ++b) text += static_cast<char>(random() % 256);
                break;
            }
            default: {
                std::string value;
                const int n = std::uniform_int_distribution<int>(0, 20)(random);
                for (int b = 0; b < n; ++b) value += static_cast<char>(random() % 256);
                text += keys[random() % std::size(keys)] + "=" + value + "\n";
            }
            }
        }
        writeText(path, text);
        AppWorld w(path, true);
        for (const auto* order : {static_cast<const ColourOrderDialog*>(&w.app.form3),
                                  static_cast<const ColourOrderDialog*>(&w.app.form4)}) {
            std::string digits = order->digits();
            std::sort(digits.begin(), digits.end());
            // Whatever was read, each colour order must hold every digit exactly once; sorting
            // turns the check into a plain comparison.
            ASSERT_EQ(digits, order->size() == 4 ? "1234" : "1234567") << text;
        }
        ASSERT_GE(w.frm.Notation.ItemIndex(), 0);
        ASSERT_GE(w.frm.Ausgabeart.ItemIndex(), 0);
        ASSERT_GE(w.frm.Commport.ItemIndex(), 0);
        // An upper bound only: -1, meaning no item, stays allowed, as the Baudrate 9 case shows.
        ASSERT_LT(w.frm.BaudRate.ItemIndex(), 9);
        // The recent-file list never grows past five entries, however many keys the file names.
        ASSERT_LE(w.app.startopt.Prgfilelist.Items().size(), 5u);
    }
}

TEST(Settings, TheMonitorLimitIsANumberAboveZeroOrTheDefault) {
    const struct {
        const char* stored;
        size_t limit;
    } cases[] = {{"500", 500},
                 {"0", RecordPipeline::kDefaultMonitorLines},
                 {"12x", RecordPipeline::kDefaultMonitorLines},
                 {"-5", RecordPipeline::kDefaultMonitorLines}};
    for (const auto& c : cases) {
        const std::string path = settingsPath();
        // Only a whole number above zero is taken; "0", "12x" and "-5" all leave
        // kDefaultMonitorLines.
        writeText(path, std::string("[monitor]\r\nLines=") + c.stored + "\r\n");
        AppWorld w(path, true);
        EXPECT_EQ(w.frm.pipeline.monitorLineLimit(), c.limit) << c.stored;
    }
}

// [ports] names the device behind a port number; keys that name no port from COM1 to
// COM16, empty paths and other sections leave the system's built-in devices.
TEST(Settings, ThePortsSectionNamesDevices) {
    const struct {
        const char* file;
        std::map<int, std::string> named; // port ordinal (0 is COM1) -> device
    } cases[] = {
        {"[ports]\r\nCOM3=/dev/ttyUSB0\r\n", {{2, "/dev/ttyUSB0"}}},
        {"[Ports]\ncom16=/dev/last\nCom1=/dev/first\n", {{15, "/dev/last"}, {0, "/dev/first"}}},
        {"[ports]\r\nCOM17=/dev/x\r\nCOM0=/dev/x\r\nCOMX=/dev/x\r\nLPT1=/dev/x\r\nCOM3=\r\n", {}},
        {"[allg]\r\nCOM4=/dev/elsewhere\r\n", {}},
    };
    for (const auto& c : cases) {
        PortMap ports;
        // The map is read from parsed text, with no file involved. Section and key names match
        // without regard to case, and both CRLF and bare LF line ends work.
        ReadPortMap(ProfileFile::parse(c.file), ports);
        for (int ordinal = 0; ordinal < 16; ++ordinal) {
            const auto named = c.named.find(ordinal);
            // An ordinal the case does not name must keep the system default, so one wrong key
            // cannot move another port.
            EXPECT_EQ(ports.pathFor(ordinal),
                      named != c.named.end() ? named->second : DefaultDevicePath(ordinal))
                << c.file;
        }
    }
}

// Without a usable MoveWait the wait measured for the focused application holds: a typo
// must not turn the wait off.
TEST(Settings, MoveWaitIsWholeMillisecondsOrUnset) {
    const struct {
        const char* file;
        std::optional<int> ms;
    } cases[] = {
        {"", std::nullopt},
        {"[keys]\r\nMoveWait=250\r\n", 250},
        {"[KEYS]\nmovewait=40\n", 40},
        {"[keys]\r\nMoveWait=0\r\n", 0},
        {"[keys]\r\nMoveWait=12ms\r\n", 12},
        {"[keys]\r\nMoveWait=slow\r\n", std::nullopt},
        {"[keys]\r\nMoveWait=-40\r\n", std::nullopt},
        {"[keys]\r\nMoveWait=1234567\r\n", 12345},
        {"[allg]\r\nMoveWait=250\r\n", std::nullopt},
    };
    // As the cases show, leading digits are taken and trailing text is ignored ("12ms" gives 12).
    // A value with no leading digit or with a minus sign gives no value. A long run keeps only its
    // first five digits ("1234567" gives 12345). The key counts only in [keys].
    for (const auto& c : cases) EXPECT_EQ(ReadMoveWait(ProfileFile::parse(c.file)), c.ms) << c.file;
}

// The port's own key wait stands unless a number replaces it: a typo must not switch the
// pace off.
TEST(Settings, KeyWaitIsWholeMillisecondsOrThePortsOwn) {
    const struct {
        const char* file;
        int ms;
    } cases[] = {
        {"", 5},
        {"[keys]\r\nKeyWait=0\r\n", 0},
        {"[keys]\r\nKeyWait=12ms\r\n", 12},
        {"[keys]\r\nKeyWait=fast\r\n", 5},
        {"[keys]\r\nKeyWait=-1\r\n", 5},
        {"[keys]\r\nKeyWait=\r\n", 5},
        {"[keys]\r\nKeyWait=123456\r\n", 1234},
    };
    // The 5 passed in is the port's own wait and comes back unless leading digits replace it;
    // "123456" keeps its first four digits, 1234.
    for (const auto& c : cases)
        EXPECT_EQ(ReadKeyWait(ProfileFile::parse(c.file), 5), c.ms) << c.file;
}

// Closing with records queued loses none: they are kept, as received, in a file beside
// the settings that the simulator can send again, and the close says how many.
TEST(Settings, RecordsStillQueuedAtCloseAreKeptBesideTheSettings) {
    // A directory of its own lets the scan below find the kept file by its prefix alone.
    const std::string dir = testing::TempDir() + "untyped-at-close";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AppWorld w(dir + "/qorva.ini");
    w.frm.Manufacturer.setActivePageIndex(1);
    w.frm.densito.setFromText("Blatt5");
    w.frm.Commport.setItemIndex(0);
    w.frm.Button3.Click();
    std::string sent;
    // Eight short records, "0.010\r\n" to "0.017\r\n", sent as one delivery.
    for (int k = 0; k < 8; ++k) sent += "0.01" + std::to_string(k) + "\r\n";
    w.frm.pipeline.CommPortDriver1ReceiveData(sent.data(), static_cast<int>(sent.size()));
    // After 150 ms some records are typed and some remain queued. The queue is copied before Close
    // so it can be compared with the kept file.
    w.loop.runUntil(w.loop.now() + 150);
    const std::deque<std::string> queued = w.frm.pipeline.RSBUF;
    ASSERT_FALSE(queued.empty());
    ASSERT_LT(queued.size(), 8u) << "one is typed";
    w.app.Close();
    std::string kept;
    // The kept file's name only has a fixed prefix, so the directory is scanned for it.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("qorva-untyped-", 0) == 0)
            kept = readText(entry.path().string());
    std::string expected;
    for (const auto& record : queued) expected += record;
    EXPECT_EQ(kept, expected);
    // The kept bytes must equal the tail of what was sent, with no reordering or re-encoding.
    EXPECT_EQ(sent.substr(sent.size() - kept.size()), kept) << "the last records, as received";
    EXPECT_NE(w.log.str().find(std::to_string(queued.size()) + " queued records were not typed"),
              std::string::npos)
        << w.log.str();
}

// A settings file that cannot be used never stops the start: the defaults, one message
// naming the file and the reason, and the file left as it is at close.
TEST(Settings, AFileThatCannotBeUsedGivesTheDefaultsAndIsLeftAlone) {
    const std::string dir = testing::TempDir() + "unusable-settings";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make; // false: the system cannot make it
        const char* reason;
    } cases[] = {
        {"a folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
         "is not a regular file"},
        {"a link to dev-zero", [](const std::string& p) { return linkMade("/dev/zero", p); },
         "is not a regular file"},
        {"2 MiB",
         [](const std::string& p) {
             // 2 << 20 is 2097152 bytes, twice the 1048576-byte limit named in the reason.
             writeText(p, std::string(2 << 20, 'x'));
             return true;
         },
         "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name + ".ini";
        // Cases the system cannot make, such as a link without the privilege, are skipped.
        if (!c.make(path)) continue;
        // symlink_status looks at the path itself, so a link is compared as a link and not by its
        // target.
        const auto before = std::filesystem::symlink_status(path).type();
        {
            AppWorld w(path);
            EXPECT_EQ(w.frm.BaudRate.ItemIndex(), 5) << c.name;
            EXPECT_NE(w.log.str().find(path + " " + c.reason + ": it is not used"),
                      std::string::npos)
                << c.name << ": " << w.log.str();
            w.app.Close();
            EXPECT_NE(w.log.str().find("was not used; the settings are not saved"),
                      std::string::npos)
                << c.name << ": " << w.log.str();
        }
        // Close must neither replace the path nor leave a ".new" temporary file beside it.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + ".new")) << c.name;
    }
    const std::string big = dir + "/2 MiB.ini";
    // The large file keeps its full size, which shows it was not rewritten at close.
    EXPECT_EQ(std::filesystem::file_size(big), size_t{2} << 20) << "not replaced";
}

// Garbage loads by the reading rules, and every value not taken as written is reported
// with the value used instead.
TEST(Settings, GarbageLoadsByTheRulesAndWhatIsNotUnderstoodIsReported) {
    const std::string path = settingsPath();
    std::string garbage;
    // 4096 fixed bytes of noise come before the real sections; the CRLF after them makes [allg]
    // start a fresh line.
    for (int k = 0; k < 4096; ++k) garbage += static_cast<char>((k * 7919) % 256);
    writeText(path, garbage + "\r\n[allg]\r\nBaudrate=x\r\nCommport=99999999999\r\nAP=9\r\n"
                              "Notation=1\r\n[BWDensi]\r\nReflexion=1x1101\r\n");
    AppWorld w(path);
    EXPECT_EQ(w.frm.BaudRate.ItemIndex(), 0);
    // Commport=99999999999 is reported as "99" below, so only two characters are read, and the
    // index is clamped to the last item.
    EXPECT_EQ(w.frm.Commport.ItemIndex(), static_cast<int>(w.frm.Commport.Items().size()) - 1);
    EXPECT_EQ(w.frm.densito.ActivePageIndex(), 2);
    EXPECT_EQ(w.frm.Notation.ItemIndex(), 1);
    // Each report names the section, the key, the value as read and the value used. AP=9 falls
    // back to 3, which is page index 2.
    const std::vector<std::string> reported = {
        "[allg] Baudrate=x is not understood; 0 is used",
        "[allg] Commport=99 is not understood; " +
            std::to_string(w.frm.Commport.Items().size() - 1) + " is used",
        "[allg] AP=9 is not understood; 3 is used",
        "[BWDensi] Reflexion=1x1101 is not understood; 0 for each character but 1"};
    for (const std::string& said : reported)
        EXPECT_NE(w.log.str().find(path + ": " + said), std::string::npos) << said << "\n"
                                                                           << w.log.str();
    // Notation=1 was read as written, so it must not appear in the log at all.
    EXPECT_EQ(w.log.str().find("Notation"), std::string::npos) << "understood: not reported";
}

// A file its owner made read-only is not replaced; a temporary file a killed save left
// (here a link that would write through to another file) is removed, not written into.
TEST(Settings, ReadOnlyFilesStayAndLeftTemporaryFilesGo) {
    const std::string path = settingsPath();
    writeText(path, "[allg]\r\nBaudrate=3\r\n");
    // permissions() with these bits replaces the mode, which takes away the owner's write right.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    {
        AppWorld w(path);
        w.frm.BaudRate.setItemIndex(7);
        w.app.Close();
        EXPECT_NE(w.log.str().find(path + " is read-only; the settings are not saved"),
                  std::string::npos)
            << w.log.str();
    }
    EXPECT_EQ(readText(path), "[allg]\r\nBaudrate=3\r\n");

    // Write access comes back so the second part can save, and only the leftover ".new" is being
    // tested.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    const std::string victim = settingsPath("-victim");
    writeText(victim, "untouched");
    // A link from ".new" to the victim stands in for the file left by a killed save. Where no link
    // can be made, a regular file is left instead.
    std::filesystem::remove(path + ".new");
    if (!linkMade(victim, path + ".new")) writeText(path + ".new", "left by a killed save");
    {
        AppWorld w(path);
        w.app.Close();
    }
    // The victim stays unchanged and ".new" is gone, so the link was removed rather than written
    // through.
    EXPECT_EQ(readText(victim), "untouched");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_NE(readText(path).find("Baudrate=3"), std::string::npos);
}
