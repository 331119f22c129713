// uudecoding of lines, whole texts and files, and quoted-printable escapes.
// The uu decoder forgives what mail transport does to lines: stripped
// trailing blanks, dash escapes and dot stuffing.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/encoding_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace encoding {

namespace {

constexpr int kMaxUuLine = 256;
constexpr int kFileNameSize = 260;

// Steps 2 and 3: transport repairs, then trailing white space removed; the
// payload is a part of the line itself.
std::string_view uu_payload(const char* line, size_t length) {
  if (length >= 3 && line[0] == '-' && line[1] == ' ' && line[2] == '-') {
    line += 2;
    length -= 2;
  } else if (length == 22 && line[0] == '.' && line[1] == '.') {
    ++line;
    --length;
  }
  std::string_view payload(line + 1, length - 1);
  while (!payload.empty() && detail::is_trailing_space(payload.back())) payload.remove_suffix(1);
  return payload;
}

int uu_value(char c) {
  if (c < ' ' || c > '`') return -1;
  return c == '`' ? 0 : c - ' ';
}

}  // namespace

int uu_decode_line(const char* line, uint8_t* bytes, int* count) {
  if (count) *count = 0;
  if (!line || !bytes || !count) return ERROR_PARAMETER;
  size_t length = std::strlen(line);
  if (length == 0 || length > kMaxUuLine || line[0] < ' ' || line[0] > '_') return ERROR_SYNTAX;
  int wanted = line[0] - ' ';
  const std::string_view payload = uu_payload(line, length);
  // Only the groups the count needs are read, and missing characters count
  // as zero: the caller advances by the count, so every counted byte must
  // be written, and no more than the count's 63 bytes.
  size_t groups = static_cast<size_t>(wanted + 2) / 3;
  for (size_t g = 0; g < groups; ++g) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
      const size_t at = g * 4 + i;
      int v = uu_value(at < payload.size() ? payload[at] : '`');
      if (v < 0) return ERROR_SYNTAX;
      bits = (bits << 6) | static_cast<uint32_t>(v & 63);
    }
    bytes[g * 3] = static_cast<uint8_t>(bits >> 16);
    bytes[g * 3 + 1] = static_cast<uint8_t>(bits >> 8);
    bytes[g * 3 + 2] = static_cast<uint8_t>(bits);
  }
  *count = wanted;
  return 0;
}

namespace {

bool equals_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    if (x != *b) return false;
  }
  return *a == 0 && *b == 0;
}

void trim_trailing(char* line) {
  size_t n = std::strlen(line);
  while (n > 0 && detail::is_trailing_space(line[n - 1])) line[--n] = 0;
}

// Step 4: "begin <mode> <name>"; false when the line is already data.
bool read_begin_line(const char* line, char* file_name) {
  const char* p = line;
  while (detail::is_lead_space(*p)) ++p;
  char word[6] = {};
  for (int i = 0; i < 5; ++i) word[i] = p[i];
  if (!equals_no_case(word, "begin") || (p[5] && !detail::is_lead_space(p[5]))) return false;
  p += 5;
  while (detail::is_lead_space(*p)) ++p;
  while (*p && !detail::is_lead_space(*p)) ++p;  // the file mode
  while (detail::is_lead_space(*p)) ++p;
  if (file_name) {
    std::strncpy(file_name, p, kFileNameSize - 1);
    file_name[kFileNameSize - 1] = 0;
  }
  return true;
}

// Step 5 for one data line: 0 to go on, 1 at "end", or an error.
int decode_data_line(char* line, mem_acd_s* acd) {
  if (equals_no_case(line, "end")) return 1;
  if (line[0] == 0 || std::strcmp(line, "`") == 0) return 0;
  if (acd->allocated - acd->used < 100) {
    int result = mem::realloc(acd, 0);
    if (result < 0) return result;
    if (acd->allocated - acd->used < 100 && (result = mem::realloc(acd, 100)) < 0) return result;
  }
  // Blanks read as the zero character, and a full line cut short by the
  // transport is filled up to its 62 characters.
  char data[kMaxUuLine + 64];
  size_t n = 0;
  for (; line[n] && n < sizeof data - 1; ++n) data[n] = line[n] == ' ' ? '`' : line[n];
  if (line[n]) return ERROR_SYNTAX;  // longer than any line uu_decode_line takes
  if (data[0] == 'M')
    while (n < 62) data[n++] = '`';
  data[n] = 0;
  int count = 0;
  int result = uu_decode_line(data, static_cast<uint8_t*>(acd->pointer) + acd->used, &count);
  if (result < 0) return result;
  acd->used += count;
  return 0;
}

}  // namespace

int uu_decode_image(const char* text, mem_acd_s* acd, char* file_name) {
  if (!text || !acd) return ERROR_PARAMETER;
  int length = static_cast<int>(std::strlen(text));
  int result = detail::prepare_block(acd, "Decode", "UUEncoding", std::max(length / 4 * 3, 100));
  if (result < 0) return result;
  acd->used = 0;
  if (file_name) *file_name = 0;
  xStringPool reader("Decode");
  reader.set_pool_pointer(const_cast<char*>(text), length, length);
  reader.set_max_read_size(255);
  char line[256];
  int number = 0;
  bool first = true;
  for (;;) {
    int read = reader.read_line(line);
    if (read == ERROR_EOD) break;
    ++number;
    trim_trailing(line);
    if (first) {
      if (line[0] == 0) continue;
      first = false;
      if (read_begin_line(line, file_name)) continue;
    }
    result = decode_data_line(line, acd);
    if (result == 1) return acd->used;
    if (result == ERROR_SYNTAX) return ERROR_CANCEL | number;
    if (result < 0) return result;
  }
  if (first) return ERROR_EOD | 1;
  return ERROR_OVERFLOW | number;
}

int uu_decode_file(const char* input_name, const char* output_name) {
  if (!input_name || !output_name) return ERROR_PARAMETER;
  xStringPool text("Decode");
  int result = text.append_from_file(input_name);
  if (result < 0) return result | ERROR_DT_SOURCE;
  if (text.get_pool_size() <= 0) return ERROR_EOD;
  std::string image(text.get_string_pointer(0), static_cast<size_t>(text.get_pool_size()));
  mem_acd_s block{};
  result = uu_decode_image(image.c_str(), &block, nullptr);
  if (result >= 0) {
    int written = mem::write_data_to_file(&block, output_name);
    result = written < 0 ? (written | ERROR_DT_DESTINATION) : block.allocated;
  }
  mem::release(&block);
  return result;
}

int decode_quoted_print(char* text, char* output) {
  if (!text) return ERROR_PARAMETER;
  char* out = output ? output : text;
  const char* in = text;
  while (*in) {
    if (in[0] == '=' && in[1] && in[2]) {
      int high = xString::hex_char_to_nybble(in[1]);
      int low = xString::hex_char_to_nybble(in[2]);
      if (high >= 0 && low >= 0) {
        *out++ = static_cast<char>(high << 4 | low);
        in += 3;
        continue;
      }
    }
    *out++ = *in++;
  }
  *out = 0;
  return 0;
}

}  // namespace encoding
