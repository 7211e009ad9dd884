// DOS date-time stamps as ZIP headers carry them: date in the high 16 bits,
// time (two-second resolution) in the low 16 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvik {

struct TCalendarTime {
    int year, month, day, hour, minute, second;
};

// Nothing when the moment cannot be stored (before 1980, after 2107, or not
// a real calendar date); odd seconds round down.
std::optional<uint32_t> EncodeDosDateTime(const TCalendarTime& time);

// Parses "YYYY-MM-DDTHH:MM:SS" (a space may replace the T).
std::optional<TCalendarTime> ParseCalendarTime(std::string_view text);

// 1980-01-01 00:00:00, the earliest stamp the format has.
constexpr uint32_t kEarliestDosDateTime = (0u << 25 | 1u << 21 | 1u << 16);

}  // namespace orvik
