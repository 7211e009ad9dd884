/*
 * Packs a calendar moment into the 32-bit DOS stamp that ZIP headers use, and parses fixed-layout
 * text into such a moment. Parsing checks only the layout and that each field is numeric. Ranges
 * and real calendar dates are checked by EncodeDosDateTime, so parsed values must go through it
 * before use.
 */
#include "zipwrite/DosDateTime.h"

#include <charconv>

namespace orvik {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers must pass a month from 1 to 12, because the month indexes kDays directly;
    // EncodeDosDateTime checks the month before it calls this.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ReadNumber(std::string_view text, size_t at, size_t digits, int& value) {
    if (at + digits > text.size())
        return false;
    const char* first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + digits, value);
    // The whole field width must be consumed, so "2a" fails. from_chars does accept a leading
    // minus sign, and the encoder's ranges then reject the negative value.
    return error == std::errc() && end == first + digits;
}

}  // namespace

std::optional<uint32_t> EncodeDosDateTime(const TCalendarTime& t) {
    if (t.year < 1980 || t.year > 2107 || t.month < 1 || t.month > 12)
        return std::nullopt;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month))
        return std::nullopt;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    // The year offset takes bits 9-15, the month bits 5-8 and the day bits 0-4; 2024-03-15 gives
    // 44<<9 | 3<<5 | 15 = 22639.
    uint32_t date = uint32_t(t.year - 1980) << 9 | uint32_t(t.month) << 5 | uint32_t(t.day);
    // Seconds are stored halved; 13:45:31 gives 13<<11 | 45<<5 | 15 = 28079.
    uint32_t time = uint32_t(t.hour) << 11 | uint32_t(t.minute) << 5 | uint32_t(t.second / 2);
    return date << 16 | time;
}

std::optional<TCalendarTime> ParseCalendarTime(std::string_view text) {
    // Layout: YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    TCalendarTime t{};
    if (!ReadNumber(text, 0, 4, t.year) || !ReadNumber(text, 5, 2, t.month) || !ReadNumber(text, 8, 2, t.day) ||
        !ReadNumber(text, 11, 2, t.hour) || !ReadNumber(text, 14, 2, t.minute) || !ReadNumber(text, 17, 2, t.second))
        return std::nullopt;
    return t;
}

}  // namespace orvik
