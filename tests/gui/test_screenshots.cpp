// qorva --screenshots renders every window in each language, and every text the windows
// show has a glyph in the fonts they draw with: a missing font shows as empty boxes.
#include "../child_program.h"
#include "dialogs/language_table.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

using namespace qorva;
using namespace qorva::test;
using namespace std::chrono_literals;

namespace {

std::set<std::string> picturesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Characters of text the font has no glyph for.
QString missingGlyphs(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    QString missing;
    for (const uint c : text.toUcs4()) {
        const char32_t character = c;
        if (c != ' ' && !metrics.inFontUcs4(c)) missing += QString::fromUcs4(&character, 1);
    }
    return missing;
}

} // namespace

TEST(Screenshots, EveryWindowAndPageIsRenderedInBothLanguages) {
    const std::vector<std::string> expected = {
        "MainFrm-TabSheet1.png", "MainFrm-TabSheet2.png", "MainFrm-VARNIKPage.png",
        "MainFrm-LUMAPage.png",  "MainFrm-Blatt1.png",    "MainFrm-Blatt2.png",
        "MainFrm-Blatt3.png",    "MainFrm-Blatt4.png",    "MainFrm-Blatt5.png",
        "Form3-Form3.png",       "Form4-Form4.png",       "Form2-Form2.png",
        "Startopt-Startopt.png"};
    std::map<std::string, QImage> german;
    for (const std::string language : {"de", "en"}) {
        const std::string dir = emptyFolder("screenshots-" + language);
        const std::string shots = dir + "/shots";
        std::filesystem::create_directory(shots);
        // Run in a folder without qorva.ini: a first start, which must not wait for an answer.
        ChildProgram qorva(QORVA_PROGRAM, {"--screenshots", shots, "--lang", language}, dir);
        ASSERT_EQ(qorva.finish(60s), 0) << qorva.err();
        const std::set<std::string> written = picturesIn(shots);
        for (const std::string& name : expected) {
            ASSERT_TRUE(written.count(name)) << language << ": " << name;
            const QImage image(QString::fromStdString(shots + "/" + name));
            EXPECT_GE(image.width(), 200) << name;
            EXPECT_GE(image.height(), 100) << name;
            // The language shows: every window but Info carries texts of the table.
            if (language == "de") {
                german[name] = image;
            } else if (name != "Form2-Form2.png") {
                EXPECT_NE(image, german[name]) << name << " looks the same in both languages";
            }
        }
        EXPECT_EQ(written.size(), expected.size());
    }
}

TEST(Screenshots, EveryTextOfBothLanguagesHasItsGlyphs) {
    const QFont fonts[] = {QApplication::font(),
                           QFontDatabase::systemFont(QFontDatabase::FixedFont)};
    for (const QFont& font : fonts) {
        QString missing;
        for (const TextPair& row : LanguageTable())
            for (const char* text : {row.english, row.german})
                for (const QChar c : missingGlyphs(font, QString::fromUtf8(text)))
                    if (!missing.contains(c)) missing += c;
        EXPECT_EQ(missing.toStdString(), "") << "no glyphs in " << font.family().toStdString();
    }
}

// The folder is made with its parents, as qorva-replay --images makes its folder.
TEST(Screenshots, AMissingFolderIsMadeWithItsParents) {
    const std::string dir = emptyFolder("screenshots-missing");
    const std::string shots = dir + "/new/shots";
    ChildProgram qorva(QORVA_PROGRAM, {"--screenshots", shots, "--lang", "en"}, dir);
    ASSERT_EQ(qorva.finish(60s), 0) << qorva.err();
    EXPECT_EQ(picturesIn(shots).size(), 13u);
}

// What stops the pictures is said with the system's reason, and the program fails.
TEST(Screenshots, AFolderThatCannotBeMadeIsReportedWithTheSystemsReason) {
    const std::string dir = emptyFolder("screenshots-blocked");
    std::ofstream(dir + "/plain-file") << "not a folder";
    const std::string shots = dir + "/plain-file/shots";
    ChildProgram qorva(QORVA_PROGRAM, {"--screenshots", shots}, dir);
    EXPECT_NE(qorva.finish(60s), 0);
    const std::string reason = std::make_error_code(std::errc::not_a_directory).message();
    EXPECT_NE(qorva.err().find("cannot make the folder '" + shots + "': " + reason),
              std::string::npos)
        << qorva.err();
}

TEST(Screenshots, APictureThatCannotBeWrittenIsReportedWithTheSystemsReason) {
    const std::string dir = emptyFolder("screenshots-unwritable");
    const std::string shots = dir + "/shots";
    // A folder where the first picture goes: the file cannot be opened for writing.
    std::filesystem::create_directories(shots + "/MainFrm-TabSheet1.png");
    ChildProgram qorva(QORVA_PROGRAM, {"--screenshots", shots}, dir);
    EXPECT_NE(qorva.finish(60s), 0);
    const std::string reason = std::make_error_code(std::errc::is_a_directory).message();
    EXPECT_NE(qorva.err().find("cannot write " + shots + "/MainFrm-TabSheet1.png: " + reason),
              std::string::npos)
        << qorva.err();
}
