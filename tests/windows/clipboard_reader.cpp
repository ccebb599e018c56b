// Another process's view of the clipboard, for the test of the pictures QORVA puts there:
// the device-independent bitmap on the clipboard, written as a BMP file to the path named.
#include "platform/win32/windows_api.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 || !OpenClipboard(nullptr)) return 2;
    HANDLE data = GetClipboardData(CF_DIB);
    const auto* dib = data ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
    if (!dib) {
        CloseClipboard();
        return 3;
    }
    const DWORD size = static_cast<DWORD>(GlobalSize(data));
    const DWORD palette =
        dib->biBitCount <= 8 ? (dib->biClrUsed ? dib->biClrUsed : 1u << dib->biBitCount) * 4 : 0;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4d42; // "BM"
    header.bfSize = sizeof header + size;
    header.bfOffBits = sizeof header + dib->biSize + palette;
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(dib, size, 1, out) == 1;
    if (out) std::fclose(out);
    GlobalUnlock(data);
    CloseClipboard();
    return written ? 0 : 4;
}
