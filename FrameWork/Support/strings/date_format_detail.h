// Library-internal helpers shared by the date writers: names that answer
// out-of-range fields with "---", "Err" or "Error" instead of failing.
#pragma once

namespace date::detail {

const char* full_month_name(int month);   // "---" for 0, "Error" above 12
const char* short_month_name(int month);  // "---" for 0, "Err" above 12
const char* full_day_name(int day);       // "" for 7, "Error" above 7
const char* short_day_name(int day);      // "Err" above 6

}  // namespace date::detail
