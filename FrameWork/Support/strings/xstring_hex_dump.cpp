// Hexadecimal dumps of byte buffers for diagnostic files, the trace log and
// scripts: an offset column, spaced byte pairs and a character column.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace xString {

namespace {

// Room for the longest line: an offset column of two 8-digit halves, 16
// spaced pairs with breaks, the character column and the line end.
constexpr int LINE_SIZE = 256;

int offset_column(int flags, int offset, char* out) {
  switch (flags & HD_INDEX_MASK) {
    case HD_INDEX_16_BITS:
      return snprintf(out, 16, "%04X: ", static_cast<unsigned>(offset) & 0xFFFF);
    case HD_INDEX_8_BITS:
      return snprintf(out, 16, "%02X: ", static_cast<unsigned>(offset) & 0xFF);
    case HD_INDEX_32_BITS:
      return snprintf(out, 24, "%04X %04X: ", static_cast<unsigned>(offset >> 16),
                      static_cast<unsigned>(offset) & 0xFFFF);
    default:
      return 0;
  }
}

// Steps 2 to 4: one line of n bytes (w of them on a full line).
int build_line(const unsigned char* bytes, int n, int w, int g, int offset, int flags, bool more, char* line) {
  int used = offset_column(flags, offset, line);
  hex_to_byte_string(bytes, line + used, n, g);
  used += static_cast<int>(strlen(line + used));
  if (flags & HD_ADD_TEXT) {
    const int missing = w - n;
    int pad = 1 + 3 * missing + (g > 0 ? missing / g : 0);
    memset(line + used, ' ', static_cast<size_t>(pad));
    used += pad;
    for (int i = 0; i < n; ++i) line[used++] = bytes[i] < 32 ? '.' : static_cast<char>(bytes[i]);
  }
  if (more) {
    line[used++] = '\r';
    if (flags & HD_ADD_LF) line[used++] = '\n';
  }
  line[used] = 0;
  return used;
}

int line_width(int flags) {
  switch (flags & HD_WIDTH_MASK) {
    case HD_WIDTH_4:
      return 4;
    case HD_WIDTH_8:
      return 8;
    default:
      return 16;
  }
}

}  // namespace

int hex_dump(const char* bytes, char* text, int length, int flags, int base, int size) {
  if (length <= 0) return 0;
  if (bytes == nullptr || text == nullptr || size < 0) return ERROR_PARAMETER;
  const int w = line_width(flags);
  const int g = (flags & HD_8_BREAK) ? 8 : (flags & HD_4_BREAK) ? 4 : 0;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  size_t end = size > 0 ? strnlen(text, static_cast<size_t>(size)) : strlen(text);
  char line[LINE_SIZE];
  for (int offset = 0; offset < length; offset += w) {
    const int n = length - offset < w ? length - offset : w;
    const int shown_offset = static_cast<int>(static_cast<unsigned>(offset) + static_cast<unsigned>(base));
    const int used = build_line(data + offset, n, w, g, shown_offset, flags, offset + n < length, line);
    if (size > 0 && end + static_cast<size_t>(used) >= static_cast<size_t>(size)) return ERROR_OVERFLOW;
    memcpy(text + end, line, static_cast<size_t>(used) + 1);
    end += static_cast<size_t>(used);
  }
  return 0;
}

int hex_dump_under_title(const char* title, const char* data, int length, int options,
                         const std::function<int(const std::string&)>& write) {
  if (!data || length <= 0) return 0;
  const int shown = length < 512 ? length : 512;
  // A line of at least 4 bytes holds at most LINE_SIZE characters.
  std::string dump(static_cast<size_t>(shown / 4 + 1) * LINE_SIZE + 1, '\0');
  int result = hex_dump(data, dump.data(), shown, options, 0, static_cast<int>(dump.size()));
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
