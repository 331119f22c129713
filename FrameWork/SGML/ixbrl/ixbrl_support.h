// ixbrl_support: the Inline XBRL tools. Here the proposal of a format
// (transformation) for a displayed value of an expected kind.
#pragma once
#include <cstdint>

// Kinds of data a caller expects, for get_transformation_for_data.
constexpr int IXS_KIND_FALSE = 1;
constexpr int IXS_KIND_TRUE = 2;
constexpr int IXS_KIND_BALLOT_BOX = 3;
constexpr int IXS_KIND_YES_NO_BOX = 4;
constexpr int IXS_KIND_DATE = 5;
constexpr int IXS_KIND_DAY_MONTH = 6;
constexpr int IXS_KIND_MONTH_YEAR = 7;
constexpr int IXS_KIND_NO_CONTENT = 8;
constexpr int IXS_KIND_NUMBER = 9;
constexpr int IXS_KIND_DASH = 10;
constexpr int IXS_KIND_DURATION_YEARS = 14;
constexpr int IXS_KIND_DURATION_MONTHS = 15;
constexpr int IXS_KIND_DURATION_WEEKS = 16;
constexpr int IXS_KIND_DURATION_DAYS = 17;
constexpr int IXS_KIND_DURATION_HOURS = 18;
constexpr int IXS_KIND_DURATION_WORDS = 19;
constexpr int IXS_KIND_EXCHANGE = 20;
constexpr int IXS_KIND_STATE = 21;
constexpr int IXS_KIND_COUNTRY = 22;
constexpr int IXS_KIND_EDGAR_STATE_COUNTRY = 23;
constexpr int IXS_KIND_FILER_CATEGORY = 24;

class ixbrl_support {
 public:
  // The format for the text: 0 with *code 0x38000000 plus the format's
  // index in the Inline XBRL format list, or ERROR_EOD when no test of the
  // kind's chain fits. Option 1 lets a number be given in words. The UTF-8
  // form takes texts shorter than 512 characters.
  static int get_transformation_for_data(const char16_t* text, int kind, uint32_t* code, int option);
  static int get_transformation_for_data(const char* text, int kind, uint32_t* code, int option);
};
