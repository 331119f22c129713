// Proposing a transformation for a displayed value: the text is tried
// against a fixed chain of whole-text patterns per kind of data, and the
// first that fits names the format.
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/ixbrl/ixbrl_transformation_patterns.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace {

// Turns a displayed text and the kind of data expected in it into a format code. chain_of lists
// the tests of a kind, compiled_chain compiles the lists of all kinds once and keeps them, and the
// UTF-16 lookup walks the list of its kind. The UTF-8 lookup converts its text and hands over to
// that one. Several patterns can fit the same text, so the order within a list is part of the
// result.
constexpr uint32_t FORMAT_CODE = IX_FORMAT_CLASS;

// One test of a chain: a pattern (case-sensitive unless marked) and the
// format it proposes.
struct test_s {
  std::u16string pattern;
  uint32_t format;
  bool with_case = true;
  bool words_option = false;  // tried only with option 1
};

// Tests using these names are case-sensitive, so "march" does not fit. M must stay above the
// constants joined from it, because they are initialized in order of definition.
const std::u16string M =
    u"(January|February|March|April|May|June|July|August|September|October|November|December|Jan|Feb|Mar|Apr|May|"
    u"Jun|Jul|Aug|Sep|Oct|Nov|Dec|JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC|JANUARY|FEBRUARY|MARCH|APRIL|MAY|"
    u"JUNE|JULY|AUGUST|SEPTEMBER|OCTOBER|NOVEMBER|DECEMBER)";
const std::u16string D =
    u"(jan|feb|mar|apr|maj|jun|jul|aug|sep|okt|nov|dec|JAN|FEB|MAR|APR|MAJ|JUN|JUL|AUG|SEP|OKT|NOV|DEC|Jan|Feb|Mar|Apr|"
    u"Maj|Jun|Jul|Aug|Sep|Okt|Nov|Dec)";

const std::u16string DAY_MONTH_YEAR = u"[0-9]{1,2}[^0-9]+[0-9]{1,2}[^0-9]+([0-9]{1,2}|[0-9]{4})";
const std::u16string DAY_MONTH = u"[0-9]{1,2}[^0-9]+[0-9]{1,2}";
const std::u16string MONTH_YEAR = u"[0-9]{1,2}[^0-9]+([0-9]{1,2}|[0-9]{4})";
// The gap takes any non-digits, so "Sept. 5" fits as "Sep", "t. " and "5". The optional letters at
// the end take the "rd" of "March 3rd".
const std::u16string MONTHNAME_DAY = M + u"[^0-9]+[0-9]{1,2}[a-zA-Z]{0,2}";
const std::u16string DAY_MONTHNAME = u"[0-9]{1,2}[^0-9]+" + M;
const std::u16string MONTHNAME_YEAR = M + u"[^0-9]+([0-9]{1,2}|[0-9]{4})";
const std::u16string YEAR_MONTHNAME = u"([0-9]{1,2}|[0-9]{4})[^0-9]+" + M;
const std::u16string WHITE = u"[ \t\n\r]*";

std::vector<test_s> chain_of(int kind) {
  switch (kind) {
    case IXS_KIND_BALLOT_BOX:
      return {{u"^" + WHITE + u"([\u2610-\u2612])" + WHITE, 0xA4}};
    case IXS_KIND_YES_NO_BOX:
      return {{u"^" + WHITE + u"([\u2610-\u2612])" + WHITE + u"$", 0xA5}};
    // "3/20" stops at DAY_MONTH with 0x5E, while "3/2020" fails there and gets 0x73 from
    // MONTH_YEAR. "20-03-15" is taken by the first test as 0x71, but "2020-03-15" goes on to 0x82.
    // "2020 Q1" reaches the last test, which ignores case.
    case IXS_KIND_DATE:
      return {{DAY_MONTH_YEAR, 0x71},
              {M + u"[^0-9]+[0-9]{1,2}[^0-9]+([0-9]{1,2}|[0-9]{4})", 0x72},
              {u"[0-9]{1,2}[^0-9]+" + M + u"[^0-9]+([0-9]{1,2}|[0-9]{4})", 0x63},
              {MONTHNAME_DAY, 0x70},
              {DAY_MONTHNAME, 0x60},
              {MONTHNAME_YEAR, 0x75},
              {YEAR_MONTHNAME, 0x84},
              {DAY_MONTH, 0x5E},
              {DAY_MONTH_YEAR, 0x61},
              {DAY_MONTH, 0x6F},
              {MONTH_YEAR, 0x73},
              {u"([0-9]{1,2}|[0-9]{4})[^0-9]+[0-9]{1,2}[^0-9]+[0-9]{1,2}", 0x82},
              {u"(.*(1st|first|q1|2nd|second|q2|3rd|third|q3|4th|fourth|last|q4)|[0-9]{4}){2}", 0xA3, false}};
    // The order differs from the date chain: "3/4" gives 0x6F here and 0x5E there. The six
    // trailing characters of the last test let "15. september" fit as "sep" plus "tember".
    case IXS_KIND_DAY_MONTH:
      return {{MONTHNAME_DAY, 0x70},
              {DAY_MONTH, 0x6F},
              {DAY_MONTHNAME, 0x60},
              {DAY_MONTH, 0x5E},
              {u"[0-9]{1,2}[^0-9]+" + D + u"[^0-9]{0,6}", 0x5F}};
    case IXS_KIND_MONTH_YEAR:
      return {{MONTHNAME_YEAR, 0x75},
              {MONTH_YEAR, 0x73},
              {D + u"[^0-9]+([0-9]{1,2}|[0-9]{4})", 0x74},
              {YEAR_MONTHNAME, 0x84}};
    // "1,234.50" gives 0x95, "5 dollars 20 cents" 0x99, "12,34,567" 0x96 and "1.234,50" 0x91.
    // "1.234" also gives 0x95, because the first test reads the point as a decimal point.
    case IXS_KIND_NUMBER:
      return {{u"[0-9]{1,3}((,| |\u00A0)?[0-9]{3})*(\\.[0-9]+)?", 0x95},
              {u"^([0]|([1-9][0-9]{0,2}([.,\uFF0C\uFF0E]?[0-9]{3})*))[^0-9,.\uFF0C\uFF0E]+([0-9]{1,2})"
               u"[^0-9,.\uFF0C\uFF0E]*$",
               0x99},
              {u"[0-9]{1,3}|([0-9]{1,2}(,| |\u00A0))?([0-9]{2}(,| |\u00A0))*[0-9]{3}(\\.[0-9]+)?|[0-9]+(\\.[0-9]+)?",
               0x96},
              {u"^(([0-9]{1,2}[, \u00A0])?([0-9]{2}[, \u00A0])*[0-9]{3})([^0-9]+)([0-9]{1,2})([^0-9]*)$|"
               u"^([0-9]+)([^0-9]+)([0-9]{1,2})([^0-9]*)$",
               0x9A},
              {u"[0-9]{1,3}((\\.| |\u00A0)?[0-9]{3})*(,[0-9]+)?", 0x91},
              {ixbrl_patterns::number_words, 0xA2, true, true}};
    case IXS_KIND_DASH:
      return {{u"^" + WHITE +
                   u"([-]|-|\u2212|\u058A|\u05BE|\u2010|\u2011|\u2012|\u2013|\u2014|\u2015|\uFE58|\uFE63|\uFF0D)" +
                   WHITE + u"$",
               0x9B}};
    // The sum needs these five kinds to stay consecutive and in the order of their formats: weeks
    // is 16, so 0x9C + 2 gives 0x9E.
    case IXS_KIND_DURATION_YEARS:
    case IXS_KIND_DURATION_MONTHS:
    case IXS_KIND_DURATION_WEEKS:
    case IXS_KIND_DURATION_DAYS:
    case IXS_KIND_DURATION_HOURS:
      return {{u"[+\\-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)", 0x9Cu + static_cast<uint32_t>(kind - IXS_KIND_DURATION_YEARS)}};
    case IXS_KIND_DURATION_WORDS:
      return {{ixbrl_patterns::duration_words, 0xA1}};
    case IXS_KIND_EXCHANGE:
      return {{ixbrl_patterns::exchange_names, 0xA6}};
    case IXS_KIND_STATE:
      return {{ixbrl_patterns::state_names, 0xA7}};
    case IXS_KIND_COUNTRY:
      return {{ixbrl_patterns::country_names, 0xA8}};
    case IXS_KIND_EDGAR_STATE_COUNTRY:
      return {{ixbrl_patterns::edgar_names, 0xA9}};
    case IXS_KIND_FILER_CATEGORY:
      return {{u"(([Ll]arge[\\s\u00A0]+[Aa]ccelerated[\\s\u00A0]+[Ff]iler)|([Aa]ccelerated[\\s\u00A0]+[Ff]iler)|"
               u"([Nn]on[^\\w]+[Aa]ccelerated[\\s\u00A0]+[Ff]iler))",
               0xAA}};
    // compiled_chain asks for every number below KIND_COUNT, so kinds without tests need an empty
    // list.
    default:
      return {};
  }
}

// A kind's chain with its patterns compiled, made on first use.
struct compiled_test {
  const xString::trusted_regex* pattern;
  uint32_t format;
  bool words_option;
};

// Must stay one above the highest kind, now IXS_KIND_FILER_CATEGORY at 24, or the lookup refuses
// the new kind.
constexpr int KIND_COUNT = 25;

// The kind indexes the array unchecked, so the caller must have tested its range.
const std::vector<compiled_test>& compiled_chain(int kind) {
  static std::vector<compiled_test> chains[KIND_COUNT];
  // Initialization of a local static runs once even with concurrent first calls, and the chains
  // are not changed afterwards.
  static const bool made = [] {
    for (int k = 0; k < KIND_COUNT; ++k)
      for (const test_s& t : chain_of(k))
        chains[k].push_back({xString::regex_trusted(t.pattern.c_str(), t.with_case ? 1 : 0), t.format, t.words_option});
    return true;
  }();
  (void)made;
  return chains[kind];
}

}  // namespace

int ixbrl_support::get_transformation_for_data(const char16_t* text, int kind, uint32_t* code, int option) {
  if (code) *code = 0;
  // These kinds are decided without the text, so it may be null here.
  if (kind == IXS_KIND_FALSE || kind == IXS_KIND_TRUE || kind == IXS_KIND_NO_CONTENT) {
    if (code) *code = FORMAT_CODE | (kind == IXS_KIND_FALSE ? 0x01 : kind == IXS_KIND_TRUE ? 0x02 : 0x89);
    return 0;
  }
  if (text == nullptr || kind < 0 || kind >= KIND_COUNT) return ERROR_EOD;
  for (const compiled_test& test : compiled_chain(kind)) {
    if (test.words_option && option != 1) continue;
    // Any result other than 1 counts as no fit, and the next test is tried.
    if (xString::regex_match(test.pattern, text) == 1) {
      if (code) *code = FORMAT_CODE | test.format;
      return 0;
    }
  }
  return ERROR_EOD;
}

int ixbrl_support::get_transformation_for_data(const char* text, int kind, uint32_t* code, int option) {
  if (code) *code = 0;
  // Unlike the UTF-16 form, this one refuses a null text for every kind.
  if (text == nullptr) return ERROR_EOD;
  size_t characters = 0;
  // Counts the bytes that are not UTF-8 continuation bytes, so a two-byte "é" counts once.
  for (const char* p = text; *p; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++characters;
  if (characters >= 512) return ERROR_EOD;
  char16_t wide[1024] = {0};  // 511 characters, each at most a surrogate pair
  // A failed conversion returns the same code as a text that fits no test.
  if (unicode::utf_8_to_unicode(text, wide, 1024) < 0) return ERROR_EOD;
  return get_transformation_for_data(wide, kind, code, option);
}
