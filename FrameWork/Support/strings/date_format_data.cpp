// Month and day names of the date writers and parsers.
#include "FrameWork/Support/strings/date_format.h"

namespace date {

// The placeholder at 0 lets month numbers index directly: 12 is December.
const char* const month_names[13] = {"---",  "January", "February",  "March",   "April",    "May",     "June",
                                     "July", "August",  "September", "October", "November", "December"};
const char* const short_month_names[13] = {"---", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Without a placeholder the index is the month less one: "Sept" is at 8.
const char* const press_month_names[12] = {"Jan",  "Feb", "March", "April", "May", "June",
                                           "July", "Aug", "Sept",  "Oct",   "Nov", "Dec"};
// Sunday at 0 matches wDayOfWeek, while day_of_week_ordinal_to_string subtracts one from its 1 to
// 7.
const char* const day_names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const short_day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace date
