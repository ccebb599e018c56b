/*
 * Checks ProfileFile, which parses Windows-style profile text, answers GetPrivateProfileString
 * reads with a fallback and a width, rewrites values in place through WritePrivateProfileString,
 * and saves or loads the text as a file. Each test parses a literal, calls reads or writes on the
 * result, and compares either the returned strings or the whole of text() afterwards, so untouched
 * lines are checked byte for byte. A fresh parse of text() is the round trip that proves written
 * values read back unchanged.
 */
#include "platform/profile.h"
#include "text_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qorva;

namespace {

// Names the file after the running test, so tests run in parallel each get their own file under
// the test temporary folder.
std::string tempPath(const std::string& name) {
    return testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() +
           name;
}

} // namespace

TEST(Profile, ReadsWindowsStyleFiles) {
    // The text opens with a UTF-8 byte order mark and a comment, and repeats section allg later
    // with AP=1; the first case reads 5, so the earlier entry is the one returned.
    const ProfileFile ini =
        ProfileFile::parse("\xEF\xBB\xBF; written by hand\r\n[ALLG]\r\nAp = 5\r\n"
                           "Commport=12\r\n[snst]\r\nfile=C:\\Programme\\Tabelle \xE4.xls\r\n"
                           "quoted=\"x y\"\r\n[allg]\r\nAP=1\r\n");
    struct Case {
        const char *section, *key, *fallback;
        // A buffer width in the manner of the Windows call: at most size minus one characters come
        // back, so "12" read with size 2 gives "1", and size 0 gives the empty string even where a
        // value exists.
        int size;
        std::string expected;
    } cases[] = {
        {"allg", "AP", "3", 2, "5"}, // case-insensitive names, spaces around '='
        {"allg", "commport", "1", 3, "12"},
        {"allg", "Commport", "1", 2, "1"}, // the read width cuts the value
        {"allg", "Missing", "dflt", 9, "dflt"},
        {"nosection", "AP", "3", 2, "3"},
        {"snst", "file", "", 256, "C:\\Programme\\Tabelle \xE4.xls"}, // code-page bytes kept
        {"snst", "quoted", "", 9, "x y"},
        {"allg", "AP", "3", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetPrivateProfileString(c.section, c.key, c.fallback, c.size), c.expected)
            << c.section << "/" << c.key;
    // Bare line feeds are accepted, and section and key names match without regard to case.
    EXPECT_EQ(ProfileFile::parse("[a]\nk=v\n").GetPrivateProfileString("A", "K", "", 9), "v");
}

TEST(Profile, WritesInPlaceAndKeepsEverythingElse) {
    ProfileFile ini =
        ProfileFile::parse("; comment\r\n[allg]\r\nAP=3\r\nOther=x\r\n[mine]\r\nkeep=1\r\n");
    // The existing line is rewritten with the key as spelt in this call ("ap=5" replaces "AP=3"),
    // a new key goes after the last line of its section, and an unknown section is appended at the
    // end, all with the file's CRLF line ends.
    ini.WritePrivateProfileString("ALLG", "ap", "5");
    ini.WritePrivateProfileString("allg", "New", "7");
    ini.WritePrivateProfileString("snst", "fl", "0");
    EXPECT_EQ(
        ini.text(),
        "; "
        "comment\r\n[allg]\r\nap=5\r\nOther=x\r\nNew=7\r\n[mine]\r\nkeep=1\r\n[snst]\r\nfl=0\r\n");

    ProfileFile lf = ProfileFile::parse("[a]\nk=1\n");
    // A file with bare line feeds keeps them when a value is rewritten.
    lf.WritePrivateProfileString("a", "k", "2");
    EXPECT_EQ(lf.text(), "[a]\nk=2\n");

    const std::string path = tempPath(".ini");
    // Removed first so that load sees no file; save returns an empty string on success and a
    // message when the folder does not exist.
    std::remove(path.c_str());
    EXPECT_FALSE(ProfileFile::load(path).exists());
    ASSERT_EQ(ini.save(path), "");
    EXPECT_TRUE(ProfileFile::load(path).exists());
    EXPECT_EQ(test::readText(path), ini.text());
    EXPECT_NE(ini.save("/no/such/dir/qorva.ini"), "");
}

// Values as file dialogs may return them: each reads back as written, and a line feed,
// which would end the line and start keys of its own, is refused.
TEST(Profile, EveryValueReadsBackAsWritten) {
    const std::string values[] = {
        " leading", "trailing\t",      "\"quoted\"",      "\"", "cr at end\r", "in\rside",
        "x = y",    "; not a comment", "[not a section]", ""};
    // Each value is written and read back once in CRLF text and once in text with bare line feeds,
    // always through a fresh parse of text().
    for (const bool crlf : {true, false}) {
        ProfileFile ini = ProfileFile::parse(crlf ? "[a]\r\n" : "[a]\n");
        for (size_t k = 0; k < std::size(values); ++k)
            ASSERT_TRUE(ini.WritePrivateProfileString("a", "k" + std::to_string(k), values[k]));
        const ProfileFile again = ProfileFile::parse(ini.text());
        for (size_t k = 0; k < std::size(values); ++k)
            EXPECT_EQ(again.GetPrivateProfileString("a", "k" + std::to_string(k), "-", 99),
                      values[k])
                << (crlf ? "CRLF " : "LF ") << k;
    }
    ProfileFile ini = ProfileFile::parse("[a]\r\nk=old\r\n");
    // A line feed in a value or in a section name makes the write return false and leaves the text
    // exactly as it was.
    EXPECT_FALSE(ini.WritePrivateProfileString("a", "k", "/home/x\n[allg]\nAP=1"));
    EXPECT_FALSE(ini.WritePrivateProfileString("a\nb", "k", "v"));
    EXPECT_EQ(ini.text(), "[a]\r\nk=old\r\n");
}
