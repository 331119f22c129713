// The words that address lines capitalise or keep in lower case, and the
// company marks and name suffixes that person names are split by.
#include "FrameWork/Support/strings/xstring_names_data.h"

namespace xString::names_data {

const char* const capitalised_words[] = {"co",         "corp",        "inc", "bancorp", "banshares",
                                         "bancshares", "bankshares",  "rd",  "rd.",     "fwy",
                                         "fwy.",       ""};

const char* const lower_case_words[] = {"c/o", "f/l", "de", ""};

const char* const company_endings[] = {", lp",  ", lp.", ", l.p.", ", llp", ", llp.", ", l.l.p.", ", llc", ", llc.",
                                       ", l.l.c.", ", inc", ", inc.", ", ltd", ", ltd.", ""};

const char* const company_words[] = {"lp",   "lp.",      "l.p.",        "llc",     "llc.",    "l.l.c.", "llp",
                                     "llp.", "l.l.p.",   "inc",         "inc.",    "corp",    "corp.",  "ltd",
                                     "ltd.", "holdings", "partnership", "limited", "company", ""};

const char* const name_suffixes[] = {"junior", "jr",     "jr.", "cfa",   "cpa", "esq", "esquire", "senior", "sr",
                                     "sr.",    "first",  "second", "third", "1st", "2nd", "3rd",  "the",    ""};

}  // namespace xString::names_data
