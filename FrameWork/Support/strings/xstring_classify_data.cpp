// The word lists that give a word its lexicon value, and the check-box and
// bullet forms of list markers.
#include "FrameWork/Support/strings/xstring_classify_data.h"

namespace xString::classify_data {

const char* const month_names[] = {"January", "February", "March",    "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December",
                                   "Jan",     "Feb",      "Mar",      "Apr",     "May",      "Jun",
                                   "Jul",     "Aug",      "Sep",      "Oct",     "Nov",      "Dec",
                                   ""};

const char* const day_names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                 "Sun",    "Mon",    "Tue",     "Wed",       "Thu",      "Fri",    "Sat",
                                 ""};

const char* const honorifics[] = {"Dr.", "Mr.", "Mrs.", "Ms.", "Miss", "Rev.", "Fr.", "Mo.", ""};

const char* const check_boxes[] = {"[_]", "(_)", "[X]", "(X)", ""};

// "#", "*", "-", ".", "o", the daggers, the bullet, both dashes, the
// currency sign, the section sign and the pilcrow.
const unsigned char bullets[] = {'#', '*', '-', '.', 'o', 0x86, 0x87, 0x95, 0x96, 0x97, 0xA4, 0xA7, 0xB6, 0};

const char16_t bullets_wide[] = {u'#',    u'*',    u'-',    u'.',  u'o',  0x2020, 0x2021,
                                 0x2022, 0x2013, 0x2014, 0xA4, 0xA7, 0xB6,   0};

}  // namespace xString::classify_data
