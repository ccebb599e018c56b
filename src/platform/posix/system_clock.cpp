#include "platform/system.h"

#include <clocale>
#include <ctime>
#include <langinfo.h>

namespace qorva {

namespace {

// The machine's local time and the user's locale formats (LC_TIME).
class PosixClock : public ClockProvider {
  public:
    // Formats are read once, in the constructor, after setlocale has taken LC_TIME from the
    // environment, so nl_langinfo reports the user's formats. The second argument is the pattern
    // used as the fallback.
    PosixClock() {
        std::setlocale(LC_TIME, "");
        dateFormat_ = PatternFromStrftime(nl_langinfo(D_FMT), "dd.MM.yyyy");
        timeFormat_ = PatternFromStrftime(nl_langinfo(T_FMT), "HH:mm:ss");
    }
    LocalDateTime now() const override {
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        // localtime_r fills a local tm and shares no static buffer with other threads.
        localtime_r(&seconds, &local);
        LocalDateTime t;
        // tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
        t.year = local.tm_year + 1900;
        t.month = local.tm_mon + 1;
        t.day = local.tm_mday;
        t.hour = local.tm_hour;
        t.minute = local.tm_min;
        t.second = local.tm_sec;
        return t;
    }
    std::string shortDateFormat() const override { return dateFormat_; }
    std::string longTimeFormat() const override { return timeFormat_; }

  private:
    std::string dateFormat_, timeFormat_;
};

} // namespace

std::unique_ptr<ClockProvider> MakeSystemClock() {
    return std::make_unique<PosixClock>();
}

} // namespace qorva
