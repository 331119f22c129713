// Character data (PCDATA) written from plain text and read back as text.
#include "FrameWork/Support/strings/xstring_pcdata.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

namespace xString {

namespace {

constexpr int DEFAULT_SIZE = 4096;
// Room that must be left before each source character is written.
constexpr int64_t PCDATA_RESERVE = 9;
// Longest piece one source character can become ("&#2147483647;").
constexpr int PIECE_SIZE = 16;

struct pcdata_writer {
  const unsigned char* source;
  int64_t source_length;
  int64_t at = 0;  // next source byte
  int flags;
  bool leading;
};

int copy_piece(char* piece, const char* text) {
  const size_t length = std::strlen(text);
  std::memcpy(piece, text, length);
  return static_cast<int>(length);
}

int line_break(char* piece, int flags) {
  return copy_piece(piece, (flags & PCDATA_BR_XHTML) ? "<br />" : "<BR>");
}

// Number of a multibyte form whose lead byte is at w.at; moves past the form,
// or past the lead byte alone (63) when the form is broken.
uint32_t decode_multibyte(pcdata_writer& w) {
  const unsigned char lead = w.source[w.at++];
  int count = 0;
  while (count < 8 && (lead & (0x80 >> count))) ++count;
  if (count < 2 || count > 6 || w.at + count - 1 > w.source_length) return 63;
  uint32_t value = lead & (0xFF >> (count + 1));
  for (int i = 0; i < count - 1; ++i) {
    const unsigned char next = w.source[w.at + i];
    if ((next & 0xC0) != 0x80) return 63;
    value = (value << 6) | (next & 0x3F);
  }
  w.at += count - 1;
  return value;
}

// A byte that no other rule took: dropped (0) or a numeric reference.
int numeric_piece(pcdata_writer& w, char* piece) {
  const unsigned char c = w.source[w.at];
  if (c < 32 && c != 9 && (w.flags & PCDATA_DROP_CONTROLS)) {
    ++w.at;
    return 0;
  }
  uint32_t value = c;
  if ((w.flags & PCDATA_SOURCE_UTF_8) && c >= 0xC0) {
    value = decode_multibyte(w);
  } else {
    ++w.at;
    if ((w.flags & PCDATA_NUMERIC_FORMS) && c >= 0x80) {
      unicode::ansi_char_to_unicode(static_cast<char>(c), &value);  // 31 for the undefined bytes
    }
  }
  if (value == 31) value = 63;
  w.leading = false;
  return std::snprintf(piece, PIECE_SIZE, "&#%d;", static_cast<int>(value));
}

// The piece for the character at w.at (possibly empty), moving past it.
int next_piece(pcdata_writer& w, char* piece) {
  const unsigned char c = w.source[w.at];
  const int flags = w.flags;
  const bool pass_markup = flags & PCDATA_PASS_MARKUP;
  if ((c == '\r' || c == '\n') && (flags & PCDATA_PASS_LINE_ENDS)) {
    ++w.at;
    piece[0] = static_cast<char>(c);
    return 1;
  }
  if (c == '\r' && (flags & PCDATA_CR_TO_BR)) {
    ++w.at;
    w.leading = flags & PCDATA_LEADING_SPACES;
    return line_break(piece, flags);
  }
  if (c == '\\' && (flags & PCDATA_BACKSLASH_ESCAPES) && w.at + 1 < w.source_length &&
      (w.source[w.at + 1] == 'n' || w.source[w.at + 1] == 'r')) {
    const bool is_return = w.source[w.at + 1] == 'r';
    w.at += 2;
    if (!is_return || !(flags & PCDATA_CR_TO_BR)) return 0;
    w.leading = flags & PCDATA_LEADING_SPACES;
    return line_break(piece, flags);
  }
  ++w.at;
  if (c == ' ' && w.leading) return copy_piece(piece, (flags & PCDATA_NUMERIC_FORMS) ? "&#160;" : "&nbsp;");
  if (c == '"' && (flags & PCDATA_QUOTE_ENTITY) && !pass_markup) {
    w.leading = false;
    return copy_piece(piece, "&quot;");
  }
  if (!pass_markup && (c == '&' || c == '<' || c == '>')) {
    w.leading = false;
    return copy_piece(piece, c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
  }
  if (c >= 32 && c <= 127) {
    // Characters copied only because their rule is off keep the leading state.
    if (c != '"' && c != '&' && c != '<' && c != '>' && c != '\\') w.leading = false;
    piece[0] = static_cast<char>(c);
    return 1;
  }
  --w.at;
  return numeric_piece(w, piece);
}

int64_t start_position(const char* destination, const int* position) {
  return position != nullptr ? *position : static_cast<int64_t>(std::strlen(destination));
}

void end_at(char* destination, int* position, int64_t at, int64_t size) {
  if (at < size) destination[at] = 0;
  if (position != nullptr) *position = static_cast<int>(at);
}

}  // namespace

int append_string_as_pcdata(const char* source, char* destination, int* position, int size, int flags) {
  if (destination == nullptr) return ERROR_PARAMETER;
  const int64_t limit = size > 0 ? size : DEFAULT_SIZE;
  int64_t at = start_position(destination, position);
  if (at < 0) return ERROR_PARAMETER;
  pcdata_writer w{reinterpret_cast<const unsigned char*>(source != nullptr ? source : ""), 0, 0, flags,
                  (flags & PCDATA_LEADING_SPACES) != 0};
  w.source_length = static_cast<int64_t>(strnlen(reinterpret_cast<const char*>(w.source), static_cast<size_t>(limit)));
  char piece[PIECE_SIZE];
  while (w.at < w.source_length) {
    if (limit - at < PCDATA_RESERVE) {
      end_at(destination, position, at, limit);
      return ERROR_OVERFLOW;
    }
    const int64_t before = w.at;
    const bool leading_before = w.leading;
    const int length = next_piece(w, piece);
    if (at + length + 1 > limit) {
      w.at = before;
      w.leading = leading_before;
      end_at(destination, position, at, limit);
      return ERROR_OVERFLOW;
    }
    std::memcpy(destination + at, piece, static_cast<size_t>(length));
    at += length;
  }
  end_at(destination, position, at, limit);
  return 0;
}

namespace {

// Resolves "&...;" of the given length: the numeric forms and amp, lt, gt.
// -1 when unknown.
int64_t entity_value(const char* entity, size_t length) {
  const std::string_view name(entity + 1, length - 2);
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name.size() < 2 || name[0] != '#') return -1;
  int base = 10;
  size_t first = 1;
  if (name[1] == 'x' || name[1] == 'X') {
    base = 16;
    first = 2;
  }
  uint32_t value = 0;
  const char* begin = name.data() + first;
  const char* end = name.data() + name.size();
  if (begin == end) return -1;
  const auto [stop, error] = std::from_chars(begin, end, value, base);
  if (error != std::errc() || stop != end || value > 0x10FFFF) return -1;
  return value;
}

// Length of the entity starting at text (an '&'), or 0 when the '&' starts
// none: a ';' must follow within 15 characters with no other '&' before it.
size_t entity_length(const char* text) {
  for (size_t i = 1; i <= 15 && text[i] != 0; ++i) {
    if (text[i] == '&') return 0;
    if (text[i] == ';') return i + 1;
  }
  return 0;
}

// Bytes for one resolved value; 0 when it has no rendering.
int render_value(int64_t value, bool utf_8, char* bytes) {
  if (value <= 0) return 0;  // a NUL would end the text early
  if (!utf_8) {
    if (value < 256) {
      bytes[0] = static_cast<char>(value);
      return 1;
    }
    if (value > 0xFFFF) return 0;
    char byte = 0;
    if (unicode::unicode_char_to_ansi(static_cast<char16_t>(value), &byte) != 0) return 0;
    bytes[0] = byte;
    return 1;
  }
  if (value < 128) {
    bytes[0] = static_cast<char>(value);
    return 1;
  }
  char16_t units[3] = {};
  if (unicode::unicode_to_utf_16(static_cast<uint32_t>(value), units) == 1 && units[0] == 31) return 0;
  const int length = unicode::unicode_to_utf_8(units, bytes, 8);
  return length > 0 ? length : 0;
}

int append_pcdata(const char* source, char* destination, int* position, int size, bool utf_8) {
  if (destination == nullptr) return ERROR_PARAMETER;
  const int64_t limit = size > 0 ? size : DEFAULT_SIZE;
  int64_t at = start_position(destination, position);
  if (at < 0) return ERROR_PARAMETER;
  if (source == nullptr) source = "";
  int failures = 0;
  while (*source != 0) {
    if (at + 2 >= limit) {
      end_at(destination, position, at, limit);
      return ERROR_OVERFLOW;
    }
    const size_t length = *source == '&' ? entity_length(source) : 0;
    if (length == 0) {
      destination[at++] = *source++;
      continue;
    }
    char bytes[8];
    int count = render_value(entity_value(source, length), utf_8, bytes);
    if (count == 0) {
      bytes[0] = '?';
      count = 1;
      ++failures;
    }
    if (at + count + 1 > limit) {
      end_at(destination, position, at, limit);
      return ERROR_OVERFLOW;
    }
    std::memcpy(destination + at, bytes, static_cast<size_t>(count));
    at += count;
    source += length;
  }
  end_at(destination, position, at, limit);
  return failures > 0 ? (ERROR_SOFT | failures) : 0;
}

}  // namespace

int append_pcdata_as_text(const char* source, char* destination, int* position, int size) {
  return append_pcdata(source, destination, position, size, false);
}

int append_pcdata_as_utf(const char* source, char* destination, int* position, int size) {
  return append_pcdata(source, destination, position, size, true);
}

}  // namespace xString
