// The unit words that durations written in words may use, with the amount
// each one names.
#include "FrameWork/Support/strings/date_duration_detail.h"

namespace date::detail {

// unit_of_word drops periods, lowers the word and compares it whole, so "Yrs." finds "yrs" and
// every entry must be lower case without periods. The scan ends at the null word, which must stay
// last. A word not listed here is taken as part of the amount.
const duration_unit_word duration_unit_words[] = {
    {"year", DURATION_YEARS},     {"years", DURATION_YEARS},     {"y", DURATION_YEARS},
    {"yr", DURATION_YEARS},       {"yrs", DURATION_YEARS},       {"a", DURATION_YEARS},
    {"month", DURATION_MONTHS},   {"months", DURATION_MONTHS},   {"mo", DURATION_MONTHS},
    {"mos", DURATION_MONTHS},     {"mth", DURATION_MONTHS},      {"mths", DURATION_MONTHS},
    {"week", DURATION_WEEKS},     {"weeks", DURATION_WEEKS},     {"wk", DURATION_WEEKS},
    {"wks", DURATION_WEEKS},      {"day", DURATION_DAYS},        {"days", DURATION_DAYS},
    {"d", DURATION_DAYS},         {"hour", DURATION_HOURS},      {"hours", DURATION_HOURS},
    {"h", DURATION_HOURS},        {"hr", DURATION_HOURS},        {"hrs", DURATION_HOURS},
    {"minute", DURATION_MINUTES}, {"minutes", DURATION_MINUTES}, {"min", DURATION_MINUTES},
    {"second", DURATION_SECONDS}, {"seconds", DURATION_SECONDS}, {"s", DURATION_SECONDS},
    {"sec", DURATION_SECONDS},    {nullptr, DURATION_AMOUNTS},
};

// Found as substrings, so " min" also finds " minutes". Case tells 'M' for months from 'm' for
// minutes in amount_of_letter.
const duration_search_word duration_search_words[] = {
    {" day", 'D'}, {" month", 'M'}, {" year", 'Y'}, {" week", 'W'}, {" hour", 'h'}, {" min", 'm'}, {" sec", 's'},
};
// Must equal the rows above; the search loop relies on it.
const int duration_search_word_count = 7;

}  // namespace date::detail
