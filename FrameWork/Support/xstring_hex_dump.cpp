// Hexadecimal dumps of byte buffers for diagnostic files and the trace log.
#include <cstdio>

#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/xstring_hex.h"

namespace xString {

namespace {

char* dump_line(const unsigned char* bytes, int offset, int count, char* out) {
  static const char digits[] = "0123456789ABCDEF";
  out += snprintf(out, 8, "%04X: ", static_cast<unsigned>(offset) & 0xFFFF);
  for (int n = 0; n < 16; n++) {
    if (n < count) {
      *out++ = digits[bytes[n] >> 4];
      *out++ = digits[bytes[n] & 15];
    } else {
      *out++ = ' ';
      *out++ = ' ';
    }
    *out++ = ' ';
  }
  *out++ = ' ';
  for (int n = 0; n < count; n++) *out++ = (bytes[n] >= 0x20 && bytes[n] < 0x7F) ? static_cast<char>(bytes[n]) : '.';
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

}  // namespace

int hex_dump(const char* data, char* output, int length, int, int, int) {
  if (!output || (!data && length > 0)) return ERROR_PARAMETER;
  *output = 0;
  if (length < 0 || length > HEX_DUMP_MAX) return ERROR_OVERFLOW;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  char* out = output;
  for (int offset = 0; offset < length; offset += 16) {
    int count = length - offset < 16 ? length - offset : 16;
    out = dump_line(bytes + offset, offset, count, out);
  }
  *out = 0;
  return 0;
}

}  // namespace xString
