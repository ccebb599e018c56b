// A picture QORVA puts on the Windows clipboard, read back by another process, and its
// caption drawn with GDI's font.
#include "platform/desktop_session.h"
#include "platform/event_loop.h"
#include "platform/mono_bitmap.h"
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Runs the clipboard reader, which writes the clipboard's picture to path; its exit code.
DWORD readClipboardInto(const std::string& path) {
    std::wstring commandLine = WideFromUtf8("\"" QORVA_CLIPBOARD_READER "\" \"" + path + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return GetLastError();
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

// An odd width, so every row is padded, and a pattern that tells rows and columns apart.
TEST(Win32Clipboard, APictureIsReadBackByAnotherProcessPixelForPixel) {
    MonoBitmap picture(37, 11);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((x * 3 + y * 5) % 7 < 3 || x == y) picture.setPixel(x, y, 0);
    VirtualEventLoop loop;
    std::string error;
    const auto desktop = OpenDesktopSession("win32", loop, error);
    ASSERT_NE(desktop, nullptr) << error;
    ASSERT_TRUE(desktop->clipboard().setPicture(picture, error)) << error;
    const std::string path = testing::TempDir() + "clipboard-picture.bmp";
    ASSERT_EQ(readClipboardInto(path), 0u);
    const auto read = LoadBmp(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, picture);
}

TEST(Win32CaptionFont, DrawsTheCaptionInBlackFromTheTopLeftCorner) {
    const auto font = MakeCaptionFont();
    MonoBitmap caption(120, 20);
    font->drawCaption(caption, "A1 Gr\xfcn");
    int black = 0, blackRight = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            if (caption.pixel(x, y) == 0) {
                ++black;
                if (x >= 100) ++blackRight;
            }
    EXPECT_GT(black, 20) << "the caption was drawn";
    EXPECT_EQ(blackRight, 0) << "a short caption stays at the left";
    MonoBitmap blank(120, 20);
    font->drawCaption(blank, "");
    EXPECT_EQ(blank, MonoBitmap(120, 20));
}
