// The Windows desktop: keys through SendInput, pictures on the clipboard as a device-
// independent bitmap, captions drawn with GDI's font, and the system's sounds.
#include "platform/desktop_session.h"
#include "platform/win32/foreground_focus.h"
#include "platform/win32/send_input_keyboard.h"
#include "platform/win32/windows_api.h"

#include <cstring>

namespace qorva {

namespace {

// A 1-bit device-independent bitmap with a black and white palette: the header, the
// palette and the rows, bottom row first, each padded to four bytes.
std::string dibOf(const MonoBitmap& bitmap) {
    const int stride = ((bitmap.width() + 31) / 32) * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = bitmap.width();
    header.biHeight = bitmap.height();
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * bitmap.height());
    header.biXPelsPerMeter = header.biYPelsPerMeter = kPictureDotsPerMetre;
    header.biClrUsed = 2;
    const RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    dib.append(reinterpret_cast<const char*>(palette), sizeof palette);
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(stride), '\0');
        const auto bits = bitmap.row(y);
        std::memcpy(row.data(), bits.data(), bits.size());
        dib += row;
    }
    return dib;
}

class DibClipboard : public PictureClipboard {
  public:
    bool setPicture(const MonoBitmap& bitmap, std::string& error) override {
        const std::string dib = dibOf(bitmap);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        if (!memory) return failed(error, "no memory for the picture");
        std::memcpy(GlobalLock(memory), dib.data(), dib.size());
        GlobalUnlock(memory);
        if (!OpenClipboard(nullptr)) {
            GlobalFree(memory);
            return failed(error, "the clipboard is held by another program");
        }
        EmptyClipboard();
        const bool taken = SetClipboardData(CF_DIB, memory) != nullptr;
        const DWORD reason = GetLastError();
        CloseClipboard();
        if (taken) return true;
        GlobalFree(memory);
        return failed(error, SystemErrorText(reason));
    }

  private:
    static bool failed(std::string& error, std::string reason) {
        error = std::move(reason);
        return false;
    }
};

// The default GUI font, drawn into a 1-bit bitmap of the caption's size: its black
// pixels become the caption's.
class GdiCaptionFont : public CaptionFont {
  public:
    void drawCaption(MonoBitmap& bitmap, const std::string& text) const override {
        if (text.empty() || bitmap.width() <= 0 || bitmap.height() <= 0) return;
        HDC dc = CreateCompatibleDC(nullptr);
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD palette[2];
        } info{};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = bitmap.width();
        info.header.biHeight = -bitmap.height(); // top row first
        info.header.biPlanes = 1;
        info.header.biBitCount = 1;
        info.palette[1] = {255, 255, 255, 0};
        void* bits = nullptr;
        HBITMAP surface = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                           &bits, nullptr, 0);
        if (!dc || !surface) {
            if (surface) DeleteObject(surface);
            if (dc) DeleteDC(dc);
            return;
        }
        HGDIOBJ oldBitmap = SelectObject(dc, surface);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        PatBlt(dc, 0, 0, bitmap.width(), bitmap.height(), WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        const std::wstring wide(text.begin(), text.end()); // bytes as Latin-1
        TextOutW(dc, 0, 0, wide.c_str(), static_cast<int>(wide.size()));
        GdiFlush();
        const int stride = ((bitmap.width() + 31) / 32) * 4;
        const auto* drawn = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (!(drawn[y * stride + x / 8] & (0x80 >> (x % 8)))) bitmap.setPixel(x, y, 0);
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(surface);
        DeleteDC(dc);
    }
};

class SystemBeeper : public Beeper {
  public:
    void MessageBeep(int code) override { ::MessageBeep(code == 48 ? MB_ICONEXCLAMATION : MB_OK); }
};

class WindowsDesktopSession : public DesktopSession {
  public:
    explicit WindowsDesktopSession(std::string choice) : choice_(std::move(choice)) {
        keyboard_.setFocusSource(&focus_);
    }
    DesktopKeyboard& keyboard() override { return keyboard_; }
    const std::string& keysName() const override { return keysName_; }
    PictureClipboard& clipboard() override { return clipboard_; }
    Beeper& beeper() override { return beeper_; }
    FocusSource& focus() override { return focus_; }
    const std::string& focusUnknownBecause() const override { return focusKnown_; }
    const std::string& choice() const override { return choice_; }

  private:
    ForegroundWindowFocus focus_;
    SendInputKeyboard keyboard_;
    const std::string keysName_ = "win32";
    const std::string focusKnown_; // Windows always names the foreground window's program
    std::string choice_;
    DibClipboard clipboard_;
    SystemBeeper beeper_;
};

} // namespace

std::vector<std::string> DesktopKeyNames() {
    return {"win32"};
}

std::unique_ptr<DesktopKeyboard> OpenDesktopKeyboard(const std::string& name, std::string& error) {
    if (name == "win32") return std::make_unique<SendInputKeyboard>();
    error = "this build has no " + name + " keyboard port";
    return nullptr;
}

std::unique_ptr<DesktopSession> OpenDesktopSession(const std::string& keys, EventLoop&,
                                                   std::string& error) {
    if (!keys.empty() && keys != "win32") {
        error = "this build has no " + keys + " keyboard port";
        return nullptr;
    }
    return std::make_unique<WindowsDesktopSession>(
        keys.empty() ? "keys through win32: the focused window of the desktop" : "");
}

std::unique_ptr<CaptionFont> MakeCaptionFont() {
    return std::make_unique<GdiCaptionFont>();
}

} // namespace qorva
