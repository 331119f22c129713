// The fixed American English word tables behind the number word readers and
// writers.
#include "FrameWork/Support/strings/xstring_number_words_data.h"

namespace xString::number_words {

const char* const units[20] = {"zero",    "one",     "two",       "three",    "four",
                               "five",    "six",     "seven",     "eight",    "nine",
                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};

const char* const tens[8] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

const char* const ordinal_units[20] = {
    "zeroth",     "first",     "second",     "third",       "fourth",     "fifth",      "sixth",
    "seventh",    "eighth",    "ninth",      "tenth",       "eleventh",   "twelfth",    "thirteenth",
    "fourteenth", "fifteenth", "sixteenth",  "seventeenth", "eighteenth", "nineteenth"};

const char* const ordinal_tens[8] = {"twentieth", "thirtieth",  "fortieth",  "fiftieth",
                                     "sixtieth",  "seventieth", "eightieth", "ninetieth"};

const scale_word scales[8] = {{"trillion", 1000000000000ull}, {"billion", 1000000000ull},
                              {"million", 1000000ull},        {"thousand", 1000ull},
                              {"trillions", 1000000000000ull}, {"billions", 1000000000ull},
                              {"millions", 1000000ull},       {"thousands", 1000ull}};

// "eighty" and "eighteen" are parked as digits so that "eight" does not split
// them; " ty" and " teen" mend the splits inside "sixty", "seventeen" and
// the like.
const split_step splits[] = {
    {"trillions", "trillion "}, {"billions", "billion "}, {"millions", "million "},
    {"thousands", "thousand "}, {"hundreds", "hundred "},  {"trillion", "trillion "},
    {"billion", "billion "},    {"million", "million "},   {"thousand", "thousand "},
    {"hundred", "hundred "},    {"ninety", "ninety "},     {"eighty", "80 "},
    {"seventy", "seventy "},    {"sixty", "sixty "},       {"fifty", "fifty "},
    {"forty", "forty "},        {"thirty", "thirty "},     {"twenty", "twenty "},
    {"nineteen", "nineteen "},  {"eighteen", "18 "},       {"seventeen", "seventeen "},
    {"sixteen", "sixteen "},    {"fifteen", "fifteen "},   {"fourteen", "fourteen "},
    {"thirteen", "thirteen "},  {"twelve", "twelve "},     {"eleven", "eleven "},
    {"ten", "ten "},            {"nine", "nine "},         {"eight", "eight "},
    {"seven", "seven "},        {"six", "six "},           {"five", "five "},
    {"four", "four "},          {"three", "three "},       {"two", "two "},
    {"one", "one "},            {"80", "eighty"},          {"18", "eighteen"},
    {" ty", "ty"},              {" teen", "teen"},         {nullptr, nullptr}};

}  // namespace xString::number_words
