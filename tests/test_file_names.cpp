// File names are UTF-8 inside the program: the settings, the monitor, a picture and the
// untyped records are written and read in a folder named with umlauts.
#include "app_world.h"
#include "platform/mono_bitmap.h"
#include "platform/path_text.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "shell/monitor_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qorva;
using namespace qorva::test;

namespace {

// Each test gets a folder named after itself, with umlauts at both levels. It is removed and
// recreated, so an earlier run leaves nothing behind.
std::string umlautFolder() {
    const std::string folder = testing::TempDir() + "Messdaten Ü/" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() +
                               " Dichte äöß";
    std::filesystem::remove_all(PathFromUtf8(folder));
    std::filesystem::create_directories(PathFromUtf8(folder));
    return folder;
}

std::string read(const std::string& path) {
    std::string problem;
    // Reads at most 1 MiB (1 << 20 bytes). On failure it returns text naming the problem, so a
    // mismatch shows why.
    return ReadRegularFile(path, 1 << 20, problem).value_or("unreadable: " + problem);
}

} // namespace

TEST(FileNames, SettingsAndUntypedRecordsLiveInAFolderWithUmlauts) {
    const std::string folder = umlautFolder();
    {
        AppWorld w(folder + "/qorva.ini");
        w.frm.Manufacturer.setActivePageIndex(1);
        w.frm.densito.setFromText("Blatt5");
        w.frm.Commport.setItemIndex(0);
        w.frm.Button3.Click();
        const std::string sent = "0.011\r\n0.012\r\n0.013\r\n";
        // Three values arrive on the Blatt5 page, and the test expects them to be saved in exactly
        // one file beginning "qorva-untyped-" inside the umlaut folder.
        w.frm.pipeline.CommPortDriver1ReceiveData(sent.data(), static_cast<int>(sent.size()));
        w.app.Close();
    }
    AppWorld again(folder + "/qorva.ini");
    EXPECT_EQ(again.frm.densito.ActivePage()->Name(), "Blatt5");
    int untypedFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder)))
        untypedFiles += Utf8FromPath(entry.path().filename()).rfind("qorva-untyped-", 0) == 0;
    EXPECT_EQ(untypedFiles, 1);
}

TEST(FileNames, TheMonitorAndAPictureAreWrittenAndReadUnderUmlauts) {
    const std::string folder = umlautFolder();
    const std::string monitor = folder + "/Monitor Größe.txt";
    // An empty string means the file was written.
    ASSERT_EQ(WriteMonitorFile(monitor, {"C1.23", "M0.98"}), "");
    EXPECT_EQ(read(monitor), "C1.23\nM0.98\n");

    // A 40 by 3 picture with one pixel cleared at (5, 1). The bitmap loaded back must equal it
    // pixel for pixel.
    MonoBitmap picture(40, 3);
    picture.setPixel(5, 1, 0);
    const std::string bmp = folder + "/Platte ü.bmp";
    {
        std::ofstream out(PathFromUtf8(bmp), std::ios::binary);
        WriteBmp(picture, out, kPictureDotsPerMetre);
    }
    std::string error;
    const auto loaded = LoadBmp(bmp, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, picture);
}
