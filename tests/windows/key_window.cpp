// A window that keeps every character it is typed, for the test that types into it under
// Wine: each character goes to the file named on the command line at once, in UTF-8.
#include "platform/win32/windows_api.h"

#include <cstdio>

namespace {

std::FILE* received = nullptr;

LRESULT CALLBACK keepCharacters(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR: {
        const std::wstring character(1, static_cast<wchar_t>(wParam));
        const std::string utf8 = qorva::Utf8FromWide(character);
        std::fwrite(utf8.data(), 1, utf8.size(), received);
        std::fflush(received);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !(received = std::fopen(argv[1], "wb"))) return 2;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = keepCharacters;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QorvaKeyWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"QorvaKeyWindow", L"keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 2;
    SetForegroundWindow(window);
    SetFocus(window);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
