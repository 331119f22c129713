// Word lists of the number tests: currency codes that may lead an amount,
// ordinal suffixes, footnote marks and the parts of Roman numerals.
#include "FrameWork/Support/strings/xstring_number_data.h"

#include "FrameWork/Support/core/packed_texts.h"

namespace xString::number_data {

namespace {

// "US" and then the ISO 4217 alphabetic codes, in this order. Read when the
// program is compiled only: the codes go into one block.
constexpr const char* currency_code_rows[] = {
    "US", "USD", "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD",
    "BDT", "BGN", "BHD", "BIF", "BMD", "BND", "BOB", "BOV", "BRL", "BSD", "BTN", "BWP", "BYR",
    "BZD", "CAD", "CDF", "CHE", "CHF", "CHW", "CLF", "CLP", "CNY", "COP", "COU", "CRC", "CUC",
    "CUP", "CVE", "CZK", "DJF", "DKK", "DOP", "DZD", "EGP", "ERN", "ETB", "EUR", "FJD", "FKP",
    "GBP", "GEL", "GHS", "GIP", "GMD", "GNF", "GTQ", "GYD", "HKD", "HNL", "HRK", "HTG", "HUF",
    "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD", "JOD", "JPY", "KES", "KGS", "KHR", "KMF",
    "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR", "LRD", "LSL", "LTL", "LYD", "MAD",
    "MDL", "MGA", "MKD", "MMK", "MNT", "MOP", "MRO", "MUR", "MVR", "MWK", "MXN", "MXV", "MYR",
    "MZN", "NAD", "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PAB", "PEN", "PGK", "PHP", "PKR",
    "PLN", "PYG", "QAR", "RON", "RSD", "RUB", "RWF", "SAR", "SBD", "SCR", "SDG", "SEK", "SGD",
    "SHP", "SLL", "SOS", "SRD", "SSP", "STD", "SYP", "SZL", "THB", "TJS", "TMT", "TND", "TOP",
    "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "USN", "USS", "UYI", "UYU", "UZS", "VEF",
    "VND", "VUV", "WST", "XAF", "XAG", "XAU", "XBA", "XBB", "XBC", "XBD", "XCD", "XDR", "XFU",
    "XOF", "XPD", "XPF", "XPT", "XTS", "XXX", "YER", "ZAR", "ZMW", "ZWL",
};
constexpr auto currency_code_texts = CADREL_PACKED_TEXTS(currency_code_rows);
static_assert(currency_code_texts.size() == size_t(currency_code_count), "the header gives the number of codes");

}  // namespace

const char* currency_code(int index) {
  return index >= 0 && index < currency_code_count ? currency_code_texts[size_t(index)] : nullptr;
}

const char* const ordinal_suffixes[4] = {"st", "nd", "rd", "th"};

// Footnote marks in Windows-1252 numbering (the UTF-16 twin uses the same
// codes): ! # * ^, dagger, double dagger, bullet, currency sign, section
// sign, ordinals, degree, superscripts, pilcrow and middle dot.
const unsigned char footnote_marks[] = {'!',  '#',  '*',  '^',  0x86, 0x87, 0x95, 0xA4, 0xA7,
                                        0xAA, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB9, 0xBA, 0};

const char* const roman_tens[10] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
const char* const roman_units[10] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};

}  // namespace xString::number_data
