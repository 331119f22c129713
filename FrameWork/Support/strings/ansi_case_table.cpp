// The Windows-1252 case tables, filled from the character functions so the
// two can never differ.
#include "FrameWork/Support/strings/ansi_case_table.h"

#include "FrameWork/Support/strings/xstring_case.h"

namespace xString {

const ansi_case_table_s& ansi_case_table() {
  static const ansi_case_table_s table = [] {
    ansi_case_table_s t{};
    for (int c = 0; c < 256; ++c) {
      t.upper[c] = ansi_upper(static_cast<unsigned char>(c));
      t.lower[c] = ansi_lower(static_cast<unsigned char>(c));
    }
    return t;
  }();
  return table;
}

}  // namespace xString
