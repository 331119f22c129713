// The byte-size writers: one writer per binary unit, the automatic choice
// between them, and the combined form with the exact count.
#include "FrameWork/Support/strings/xstring_byte_units.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/strings/xstring_unit_words_data.h"

namespace xString {

namespace {

// Turns a 64-bit byte count into short readable text. A count split into two 32-bit halves is
// joined first, then the automatic or requested unit picks a writer. Each writer puts the number
// at the start of the caller's buffer, adds commas and only then appends the unit word, so a bad
// case option is found after the number is already there. The kilo- to terabyte writers share one
// body driven by a table entry, while plain bytes have their own because their default spacing
// differs.
constexpr int BAD_OPTION = ERROR_PARAMETER | 3;

// One binary unit: its shift, its writer's name for reports, its words.
struct binary_unit {
  int shift;
  // When false, the option is ignored and whole units are rounded down.
  bool fraction_up;  // ITBU_FRACTION_UP applies
  const char* writer;
  const char* const* words;  // lower, initial, upper case
};

const binary_unit kilobytes = {10, true, "xString::int_to_kb", unit_words::kilobyte_words};
const binary_unit megabytes = {20, true, "xString::int_to_mb", unit_words::megabyte_words};
const binary_unit gigabytes = {30, false, "xString::int_to_gb", unit_words::gigabyte_words};
const binary_unit terabytes = {40, false, "xString::int_to_tb", unit_words::terabyte_words};
using unit_words::byte_words;

// The index of the case option into a word list, or -1.
int case_index(int options) {
  // No case option at all means lower case, since that value is 0; an undefined combination such
  // as 0x300 gives -1.
  switch (options & ITBU_CASE_MASK) {
    case ITBU_CASE_LOWER: return 0;
    case ITBU_CASE_INITIAL: return 1;
    case ITBU_CASE_UPPER: return 2;
    default: return -1;
  }
}

// Appends the blank (when asked) and the unit word; reports a bad case.
int append_unit(char* out, int options, const char* const* words, bool blank, const char* writer) {
  // Returns before the case is looked at, so a bad case option goes unreported when no unit is
  // wanted.
  if (options & ITBU_NO_UNITS) return 0;
  const int index = case_index(options);
  if (index < 0) {
    mb::internal(writer, 1, BAD_OPTION);
    return BAD_OPTION;
  }
  if (blank) std::strcat(out, " ");
  std::strcat(out, words[index]);
  return 0;
}

// The number part of a unit writer: one or two decimals, or whole units.
void write_quotient(uint64_t count, char* out, int options, const binary_unit& unit) {
  const double value = static_cast<double>(count) / static_cast<double>(uint64_t{1} << unit.shift);
  // Tenths win when both decimal options are set, and rounding up plays no part with decimals.
  // They round to nearest, so 1,048,575 bytes in kilobytes becomes 1024.0 before the commas.
  if (options & ITBU_USE_10THS) {
    std::snprintf(out, 32, "%.1f", value);
  } else if (options & ITBU_USE_100THS) {
    std::snprintf(out, 32, "%.2f", value);
  } else {
    uint64_t whole = count >> unit.shift;
    // The bits below the shift are what the division drops: 1,536 >> 10 is 1 with 512 left over,
    // so rounding up gives 2, while 2,048 stays 2.
    const bool remainder = (count & ((uint64_t{1} << unit.shift) - 1)) != 0;
    if (unit.fraction_up && (options & ITBU_FRACTION_UP) && remainder) ++whole;
    std::snprintf(out, 32, "%" PRIu64, whole);
  }
  number_with_comma(out, nullptr);
}

int write_unit(uint64_t count, char* out, int options, const binary_unit& unit) {
  if (out == nullptr) return ERROR_PARAMETER;
  write_quotient(count, out, options, unit);
  // Only the explicit option puts a blank here; the automatic setting gives "2kb", whereas the
  // bytes writer separates its word unless told never to.
  const bool blank = (options & ITBU_SPACE_MASK) == ITBU_SPACE_ALWAYS;
  return append_unit(out, options, unit.words, blank, unit.writer);
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined;
// high 1 and low 0 give 4,294,967,296.
uint64_t join_halves(uint32_t low, uint32_t high) { return (uint64_t{high} << 32) | low; }

bool holds_bytes_word(const char* text) {
  for (const char* word : byte_words)
    if (std::strstr(text, word) != nullptr) return true;
  return false;
}

}  // namespace

int int_to_bytes(uint64_t count, char* out, int options) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::snprintf(out, 32, "%" PRIu64, count);
  number_with_comma(out, nullptr);
  const bool blank = (options & ITBU_SPACE_MASK) != ITBU_SPACE_NEVER;
  return append_unit(out, options, byte_words, blank, "xString::int_to_bytes");
}

int int_to_bytes(uint32_t low, uint32_t high, char* out, int options) {
  return int_to_bytes(join_halves(low, high), out, options);
}

int int_to_kb(uint64_t count, char* out, int options) { return write_unit(count, out, options, kilobytes); }
int int_to_mb(uint64_t count, char* out, int options) { return write_unit(count, out, options, megabytes); }
int int_to_gb(uint64_t count, char* out, int options) { return write_unit(count, out, options, gigabytes); }
int int_to_tb(uint64_t count, char* out, int options) { return write_unit(count, out, options, terabytes); }

int int_to_binary_units(uint64_t count, char* out, int options) {
  if (out == nullptr) return ERROR_PARAMETER;
  int unit = options & ITBU_UNIT_MASK;
  if (unit == ITBU_UNIT_AUTO) {
    // The limits are exclusive: 1,023 stays in bytes and 1,024 is the first count in kilobytes.
    if (count < (uint64_t{1} << 10)) unit = ITBU_UNIT_BYTES;
    else if (count < (uint64_t{1} << 20)) unit = ITBU_UNIT_K_BYTES;
    else if (count < (uint64_t{1} << 30)) unit = ITBU_UNIT_M_BYTES;
    else if (count < (uint64_t{1} << 40)) unit = ITBU_UNIT_G_BYTES;
    else unit = ITBU_UNIT_T_BYTES;
  }
  switch (unit) {
    case ITBU_UNIT_BYTES: return int_to_bytes(count, out, options);
    case ITBU_UNIT_K_BYTES: return int_to_kb(count, out, options);
    case ITBU_UNIT_M_BYTES: return int_to_mb(count, out, options);
    case ITBU_UNIT_G_BYTES: return int_to_gb(count, out, options);
    case ITBU_UNIT_T_BYTES: return int_to_tb(count, out, options);
    default:
      // No writer has run yet, so the buffer is ended here rather than left with its old content.
      out[0] = 0;
      mb::internal("xString::int_to_binary_units", 1, BAD_OPTION);
      return BAD_OPTION;
  }
}

int int_to_binary_units(uint32_t low, uint32_t high, char* out, int options) {
  return int_to_binary_units(join_halves(low, high), out, options);
}

int int_to_binary_combo(uint64_t count, char* out, int options) {
  // Any unit the caller asked for is replaced by the automatic choice; the other options stay.
  const int result = int_to_binary_units(count, out, (options & ~ITBU_UNIT_MASK) | ITBU_UNIT_AUTO);
  if (result < 0 || holds_bytes_word(out)) return result;
  char bytes[64];
  // Options of 0 give lower case and a blank in the parentheses, whatever style the caller chose
  // for the first part.
  int_to_bytes(count, bytes, 0);
  std::strcat(out, " (");
  std::strcat(out, bytes);
  std::strcat(out, ")");
  return 0;
}

}  // namespace xString
