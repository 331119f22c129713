// LZWDecode as PDF writes it: codes packed most significant bit first,
// 9 to 12 bits wide, clear code 256, end code 257, and the code width
// growing one code early unless EarlyChange is 0. (The shared GIF decoder
// takes its codes in the other bit order.)
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_filter_output.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

constexpr int CLEAR_CODE = 256;
constexpr int END_CODE = 257;
constexpr int FIRST_FREE = 258;
constexpr int TABLE_SIZE = 4096;

struct lzw_table {
  uint16_t prefix[TABLE_SIZE];
  uint8_t suffix[TABLE_SIZE];
  uint8_t first[TABLE_SIZE];
  uint16_t length[TABLE_SIZE];
};

}  // namespace

int pdf_to_objects::process_filter_lzw(const char* data, int length, mem_object* out, int parameters) {
  if (const int result = pdf_output::start(out, "LZWDec", length); result < 0) return result;
  int early = 1;
  if (parameters >= 0 && obj(parameters)->kind == PDF_DICTIONARY) {
    int value = -1;
    if (find_name_in_dictionary(parameters, "EarlyChange", &value, PDF_INTEGER) >= 0)
      early = obj(value)->value.integer == 0 ? 0 : 1;
  }
  std::vector<lzw_table> storage(1);
  lzw_table& table = storage[0];
  for (int n = 0; n < 256; n++) {
    table.prefix[n] = 0;
    table.suffix[n] = uint8_t(n);
    table.first[n] = uint8_t(n);
    table.length[n] = 1;
  }
  const auto* in = reinterpret_cast<const unsigned char*>(data);
  const int64_t total_bits = int64_t(length) * 8;
  int64_t bit = 0;
  int width = 9;
  int next = FIRST_FREE;
  int previous = -1;
  for (;;) {
    if (bit + width > total_bits) break;
    // The next code, most significant bit first.
    int code = 0;
    for (int n = 0; n < width; n++, bit++) code = (code << 1) | ((in[bit >> 3] >> (7 - (bit & 7))) & 1);
    if (code == CLEAR_CODE) {
      width = 9;
      next = FIRST_FREE;
      previous = -1;
      continue;
    }
    if (code == END_CODE) break;
    int string_code = code;
    uint8_t extra = 0;
    bool append_first = false;
    if (code >= next) {
      // Only the code about to be defined may be used before its definition.
      if (code != next || previous < 0) return ERROR_SYNTAX;
      string_code = previous;
      append_first = true;
      extra = table.first[previous];
    }
    const int string_length = table.length[string_code] + (append_first ? 1 : 0);
    if (const int result = pdf_output::reserve(out, string_length); result < 0) return result;
    auto* target = static_cast<unsigned char*>(out->acd.pointer) + out->acd.used;
    int at = table.length[string_code] - 1;
    for (int c = string_code; at >= 0; at--) {
      target[at] = table.suffix[c];
      c = table.prefix[c];
    }
    if (append_first) target[string_length - 1] = extra;
    out->acd.used += string_length;
    if (previous >= 0 && next < TABLE_SIZE) {
      table.prefix[next] = uint16_t(previous);
      table.suffix[next] = target[0];
      table.first[next] = table.first[previous];
      table.length[next] = uint16_t(table.length[previous] + 1);
      next++;
    }
    if (next + early >= (1 << width) && width < 12) width++;
    previous = code;
  }
  return 0;
}
