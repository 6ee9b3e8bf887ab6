/*
 * Builds the single line one run leaves in the journal. FormatJournalLine appends tab-separated
 * NAME=VALUE fields in a fixed order, making each value single-line with Field and showing absent
 * counts as "-". IsoLocalTime formats a timestamp; it finds the zone offset by turning the local
 * and universal broken-down times into seconds with DaysFromCivil and subtracting.
 */
#include "journal.h"

#include <cstdio>

namespace host {
namespace {

// A value that cannot break the line into fields or lines.
std::string Field(const std::string& value) {
    // Every byte below 0x20 becomes a space, tab, CR and LF included; bytes from 0x80 up are kept,
    // so UTF-8 text survives.
    std::string out = value;
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n' || (static_cast<unsigned char>(c) < 0x20))
            c = ' ';
    return out;
}

std::string Count(bool counted, long long value) {
    return counted ? std::to_string(value) : std::string("-");
}

// Days since 1970-01-01 of a civil date, for the offset between local and universal time.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts the year from March, so a leap day is the year's last day. Example: 2000-03-01 gives
    // era 5, yoe 0, doy 0, and 5*146097-719468 = 11017.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Reads the broken-down time as if it were universal time, so subtracting two results yields their
// offset, daylight saving included.
long long SecondsOf(const std::tm& t) {
    return DaysFromCivil(t.tm_year + 1900LL, static_cast<unsigned>(t.tm_mon + 1),
                         static_cast<unsigned>(t.tm_mday)) *
               86400 +
           t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec;
}

}  // namespace

std::string IsoLocalTime(std::time_t when) {
    std::tm local{}, utc{};
#if defined(_WIN32)
    localtime_s(&local, &when);
    gmtime_s(&utc, &when);
#else
    localtime_r(&when, &local);
    gmtime_r(&when, &utc);
#endif
    // strftime's %z is "+0100" on one system and a zone name on another: the offset is
    // worked out here.
    const long long offset = SecondsOf(local) - SecondsOf(utc);
    // Local 14:03 with universal 13:03 gives 3600 s, 60 minutes and "+01:00"; an offset of -19800
    // s gives "-05:30".
    const long long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02lld:%02lld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

// Every field is always written, empty ones as "name=", so a line's field order never changes.
std::string FormatJournalLine(const JournalEntry& e) {
    std::string line;
    const auto add = [&](const char* name, const std::string& value) {
        if (!line.empty()) line += '\t';
        line += name;
        line += '=';
        line += Field(value);
    };
    add("start", IsoLocalTime(e.start));
    add("end", IsoLocalTime(e.end));
    add("command", e.command);
    add("status", std::to_string(e.status));
    add("config", e.config);
    add("exchange", e.exchange);
    add("driver", e.driver);
    add("version", e.version);
    add("goods", Count(e.counted, e.goods));
    add("sent", Count(e.counted, e.sent));
    add("written", Count(e.counted, e.written));
    add("without_record", Count(e.counted, e.withoutRecord));
    add("kept_back", Count(e.counted, e.keptBack));
    add("not_reported", Count(e.counted, e.notReported));
    add("error", e.error);
    return line + "\n";
}

}  // namespace host
