// Inline XBRL transformation formats as codes: 0x38000000 OR the place of
// the name in the iXBRL DTD's format keyword list (1 "ixt:booleanfalse" to
// 173 "ixt-sec:numnan"; 0 is the marker "-@implied@-").
#pragma once
#include <cstdint>

constexpr uint32_t IX_FORMAT_CLASS = 0x38000000u;
constexpr int IX_FORMAT_COUNT = 173;

class ixbrl_formats {
 public:
  // 0 and the code of a name (exact, case-sensitive), or ERROR_EOD.
  static int name_to_code(const char* name, uint32_t* code);
  // The name of a code whose low 16 bits are 1 to 173, or null.
  static const char* code_to_name(uint32_t code);
  // The same into a buffer: 0, or ERROR_EOD with an empty text.
  static int code_to_name(uint32_t code, char* output, int size);
};
