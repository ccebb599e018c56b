#include "platform/win32/send_input_keyboard.h"
#include "platform/win32/windows_api.h"

#include <timeapi.h>

namespace qorva {

namespace {

// The keys whose scan codes carry the E0 prefix: the navigation block and the pad's
// divide key.
bool isExtendedKey(unsigned vk) {
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
        return true;
    }
    return false;
}

bool sendKeyInput(WORD vk, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return SendInput(1, &input, sizeof input) == 1;
}

// The integrity level of a process's token (its last sub-authority); -1 when it cannot
// be read.
long integrityOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return -1;
    OwnedHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (!size || !GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size))
        return -1;
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const DWORD count = *GetSidSubAuthorityCount(label->Label.Sid);
    return static_cast<long>(*GetSidSubAuthority(label->Label.Sid, count - 1));
}

// True when the window in front belongs to a process that runs above this one: a
// process this one may not even query, or one with a higher integrity level.
bool foregroundIsElevated() {
    HWND window = GetForegroundWindow();
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId) ||
        processId == GetCurrentProcessId())
        return false;
    OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return GetLastError() == ERROR_ACCESS_DENIED;
    const long theirs = integrityOf(process.get());
    const long ours = integrityOf(GetCurrentProcess());
    return theirs >= 0 && ours >= 0 && theirs > ours;
}

} // namespace

// Probed under Wine: without a wait a window received 63 to 106 of 680 characters, with
// 2 ms all of them. The system's timer ticks every 15.6 ms unless asked for 1 ms, and a
// 2 ms wait would last a tick.
SendInputKeyboard::SendInputKeyboard() {
    setKeyWaitMs(2);
    timeBeginPeriod(1);
}

SendInputKeyboard::~SendInputKeyboard() {
    timeEndPeriod(1);
}

int SendInputKeyboard::scanCode(int vk) const {
    if (const KeyRow* row = FindKey(vk)) return row->scan;
    return static_cast<int>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
}

// VkKeyScanW gives the key in the low byte and the shift state in the high one, -1 when
// the layout has no key for the character.
std::optional<CharKey> SendInputKeyboard::keyForChar(char c) const {
    const wchar_t character = static_cast<unsigned char>(c);
    const SHORT key = VkKeyScanW(character);
    if (key == -1) return std::nullopt;
    return CharKey{key & 0xff, (key >> 8) & 0xff};
}

bool SendInputKeyboard::connected() const {
    const bool held = foregroundIsElevated();
    if (held && !reportedHeld_)
        reportFault("the window in front runs elevated and would drop the keys: the records "
                    "wait until another window is in front");
    reportedHeld_ = held;
    return !held;
}

DesktopKeyboard::SystemKey SendInputKeyboard::systemKey(int vk) const {
    if (vk <= 0 || vk > 0xfe) return {};
    return {static_cast<unsigned>(vk), false};
}

unsigned SendInputKeyboard::shiftCode() const {
    return VK_SHIFT;
}

void SendInputKeyboard::emitKey(unsigned code, bool press) {
    DWORD flags = press ? 0 : KEYEVENTF_KEYUP;
    if (isExtendedKey(code)) flags |= KEYEVENTF_EXTENDEDKEY;
    const auto scan = static_cast<WORD>(scanCode(static_cast<int>(code)));
    if (!sendKeyInput(static_cast<WORD>(code), scan, flags))
        reportFault("the system refused a key event: " + SystemErrorText(GetLastError()));
}

bool SendInputKeyboard::numLockOn() {
    return (GetKeyState(VK_NUMLOCK) & 1) != 0;
}

void SendInputKeyboard::setNumLock(bool on) {
    if (numLockOn() == on) return;
    const auto scan = static_cast<WORD>(MapVirtualKeyW(VK_NUMLOCK, MAPVK_VK_TO_VSC));
    sendKeyInput(VK_NUMLOCK, scan, KEYEVENTF_EXTENDEDKEY);
    sendKeyInput(VK_NUMLOCK, scan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
}

} // namespace qorva
