#include "platform/system.h"
#include "platform/win32/windows_api.h"

namespace qorva {

namespace {

// One of the user's locale strings; fallback when the system gives none.
std::string userLocaleText(LCTYPE type, const char* fallback) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH * 4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, std::size(text)) <= 1)
        return fallback;
    return Utf8FromWide(text);
}

// The machine's local time and the user's short date and long time formats, which use
// the same pattern letters as the program.
class WindowsClock : public ClockProvider {
  public:
    WindowsClock()
        : dateFormat_(userLocaleText(LOCALE_SSHORTDATE, "dd.MM.yyyy")),
          timeFormat_(userLocaleText(LOCALE_STIMEFORMAT, "HH:mm:ss")) {}
    LocalDateTime now() const override {
        SYSTEMTIME local{};
        GetLocalTime(&local);
        return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
    }
    std::string shortDateFormat() const override { return dateFormat_; }
    std::string longTimeFormat() const override { return timeFormat_; }

  private:
    std::string dateFormat_, timeFormat_;
};

} // namespace

std::unique_ptr<ClockProvider> MakeSystemClock() {
    return std::make_unique<WindowsClock>();
}

} // namespace qorva
