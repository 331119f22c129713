// Text helpers of the project database: Windows-1252 lower-casing and
// comparisons that ignore letter case (never the process locale).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "FrameWork/Support/strings/xstring_case.h"

namespace pdb_text {

// EDGAR filing mode: the bit of the application record's flags word.
constexpr uint64_t EDGAR_FILING_MODE = 0x01000000;
// The project file's date form: ISO 8601 in UTC with "Z".
constexpr int PROJECT_DATE_FLAGS = 0x05010128;

// A result of the severe class (0xC0000000 and up).
inline bool is_severe(int result) { return (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u; }

inline std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(c)));
  return out;
}

// Equal ignoring letter case; with `paths` the two delimiters are one.
inline bool equal_nc(std::string_view a, std::string_view b, bool paths = false) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = xString::ansi_lower(static_cast<unsigned char>(a[i]));
    unsigned char y = xString::ansi_lower(static_cast<unsigned char>(b[i]));
    if (paths) {
      if (x == '\\') x = '/';
      if (y == '\\') y = '/';
    }
    if (x != y) return false;
  }
  return true;
}

}  // namespace pdb_text

#include "Platform/win_types.h"

namespace pdb_text {

// A time as the project file writes it: UTC "YYYY-MM-DDTHH:MM:SSZ", a zero
// time "(n/a)". `out` holds 64 bytes.
int file_time_text(FILETIME time, char* out);

}  // namespace pdb_text
