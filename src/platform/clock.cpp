/*
 * Parses, moves and formats local calendar times. The calendar fields become seconds on the chrono
 * system clock only for arithmetic. ParseDateTime checks text into a LocalDateTime,
 * AddMilliseconds and LoopClock::now move one forward, and FormatDateTime expands runs of pattern
 * letters through field. PatternFromStrftime turns C library formats into those pattern letters,
 * and SeparatorOf picks a pattern's first plain literal.
 */
#include "platform/clock.h"

#include "platform/event_loop.h"

#include <chrono>
#include <cstdio>

namespace qorva {

namespace {

using namespace std::chrono;

// No time-zone shift is applied; the seconds serve only for arithmetic and for finding the
// weekday.
sys_seconds toSeconds(const LocalDateTime& t) {
    const sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} /
                         std::chrono::day{static_cast<unsigned>(t.day)};
    return day + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

bool isPatternLetter(char c) {
    return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
           c == 't';
}

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::string field(char letter, size_t count, const LocalDateTime& t) {
    // One letter prints the number bare and two or more pad it, so day 5 is "5" for d and "05" for
    // dd.
    const auto digits = [count](int v) { return count >= 2 ? twoDigits(v) : std::to_string(v); };
    switch (letter) {
    case 'd':
        if (count <= 2) return digits(t.day);
        {
            // Three or more d's name the weekday, found from the date itself; c_encoding counts
            // Sunday as 0, the order of kDayNames, and ddd cuts the name to three letters.
            const weekday wd{sys_days{floor<days>(toSeconds(t))}};
            const std::string name = kDayNames[wd.c_encoding()];
            return count == 3 ? name.substr(0, 3) : name;
        }
    case 'M':
        if (count <= 2) return digits(t.month);
        {
            const std::string name = kMonthNames[(t.month - 1) % 12];
            return count == 3 ? name.substr(0, 3) : name;
        }
    case 'y':
        // y gives the last two digits bare (2005 gives "5"), yy pads them ("05"), and three or
        // more give the whole year.
        if (count <= 2) return count == 1 ? std::to_string(t.year % 100) : twoDigits(t.year % 100);
        return std::to_string(t.year);
    case 'h':
        // Twelve-hour clock: hour 0 shows as 12 and hour 13 as 1.
        return digits(t.hour % 12 == 0 ? 12 : t.hour % 12);
    case 'H':
        return digits(t.hour);
    case 'm':
        return digits(t.minute);
    case 's':
        return digits(t.second);
    case 't': {
        const std::string marker = t.hour < 12 ? "AM" : "PM";
        // A single t keeps only "A" or "P".
        return count == 1 ? marker.substr(0, 1) : marker;
    }
    }
    return {};
}

} // namespace

bool ParseDateTime(const std::string& text, LocalDateTime& out) {
    LocalDateTime t;
    char tail = 0;
    // %c catches any character after the seconds and makes sscanf return 7, so text with a
    // trailing rest fails; out is left untouched on every failure.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &tail) != 6)
        return false;
    // ok() rejects impossible dates such as 2023-02-30 or month 13.
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 ||
        t.second < 0)
        return false;
    out = t;
    return true;
}

LocalDateTime AddMilliseconds(const LocalDateTime& start, int64_t ms) {
    // ms / 1000 truncates toward zero: 1999 ms adds one second, and -1500 ms takes one away.
    const sys_seconds moved = toSeconds(start) + seconds{ms / 1000};
    // floor rounds down even before the epoch, so the remainder lies within one day and hh_mm_ss
    // yields hours 0 to 23.
    const sys_days day = floor<days>(moved);
    const year_month_day ymd{day};
    const hh_mm_ss clock{moved - day};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(clock.hours().count());
    t.minute = static_cast<int>(clock.minutes().count());
    t.second = static_cast<int>(clock.seconds().count());
    return t;
}

std::string FormatDateTime(const std::string& pattern, const LocalDateTime& when) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // pattern, and i then passes the end, which ends the loop.
        if (c == '\'' || c == '"') {
            const size_t close = pattern.find(c, i + 1);
            const size_t end = close == std::string::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // A run of one letter is a single field: on 2024-03-05, "dd.MM.yyyy" gives "05.03.2024".
        size_t count = 1;
        while (i + count < pattern.size() && pattern[i + count] == c) ++count;
        out += field(c, count, when);
        i += count;
    }
    return out;
}

char SeparatorOf(const std::string& pattern) {
    for (char c : pattern)
        if (!isPatternLetter(c) && c != '\'' && c != '"' && c != ' ') return c;
    return 0;
}

LoopClock::LoopClock(const EventLoop& loop, LocalDateTime start, std::string dateFormat,
                     std::string timeFormat)
    : loop_(loop), start_(start), dateFormat_(std::move(dateFormat)),
      timeFormat_(std::move(timeFormat)) {}

LocalDateTime LoopClock::now() const {
    // The loop's now() is taken as milliseconds elapsed since start_.
    return AddMilliseconds(start_, loop_.now());
}

std::string PatternFromStrftime(const std::string& format, const std::string& fallback) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // A lone % at the end or an unknown conversion gives up on the whole format and returns
        // fallback.
        if (++i >= format.size()) return fallback;
        switch (format[i]) {
        case 'd':
            out += "dd";
            break;
        case 'e':
            out += "d";
            break;
        case 'm':
            out += "MM";
            break;
        case 'b':
            out += "MMM";
            break;
        case 'B':
            out += "MMMM";
            break;
        case 'Y':
            out += "yyyy";
            break;
        case 'y':
            out += "yy";
            break;
        case 'H':
            out += "HH";
            break;
        case 'I':
            out += "hh";
            break;
        case 'M':
            out += "mm";
            break;
        case 'S':
            out += "ss";
            break;
        case 'p':
            out += "tt";
            break;
        case 'D':
            out += "MM/dd/yy";
            break;
        case 'T':
            out += "HH:mm:ss";
            break;
        case 'R':
            out += "HH:mm";
            break;
        case 'r':
            out += "hh:mm:ss tt";
            break;
        case '%':
            out += '%';
            break;
        default:
            return fallback;
        }
    }
    // An empty format also yields fallback.
    return out.empty() ? fallback : out;
}

} // namespace qorva
