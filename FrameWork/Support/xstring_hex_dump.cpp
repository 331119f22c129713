// Hexadecimal dumps of byte buffers for diagnostic files and the trace log.
#include <cstdio>
#include <cstring>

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

int hex_dump_under_title(const char* title, const char* data, int length, int options,
                         const std::function<int(const std::string&)>& write) {
  if (!data || length <= 0) return 0;
  const int shown = length < 512 ? length : 512;
  std::string dump(static_cast<size_t>(shown / 16 + 2) * HEX_DUMP_LINE, '\0');
  int result = hex_dump(data, dump.data(), shown, options);
  if (result < 0) return result;
  const std::string indent(title ? strspn(title, " \t") + 8 : 8, ' ');
  for (const char* line = dump.c_str(); *line;) {
    size_t end = strcspn(line, "\r\n\f");
    if (end > 0 && (result = write(indent + std::string(line, end))) < 0) return result;
    line += end;
    line += strspn(line, "\r\n\f");
  }
  return 0;
}

}  // namespace xString
