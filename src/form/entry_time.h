// When a history entry was written (its "time", in UTC), as the form shows it in local time.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace cardsetup {

// "14:02" for an entry of the day `nowMs` (milliseconds since 1970) falls on, else
// "2025-03-01 14:02"; the text as it stands when it is not such a time.
QString EntryTimeShort(const std::string& utcTime, std::int64_t nowMs);

// "2025-03-01 14:02:44", for the history window's list.
QString EntryTimeFull(const std::string& utcTime);

}  // namespace cardsetup
