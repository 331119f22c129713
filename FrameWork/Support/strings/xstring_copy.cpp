// Transforming copies of 8-bit texts. In place, members whose output can grow
// build it in a temporary and copy it back.
#include "FrameWork/Support/strings/xstring_copy.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_leader.h"

namespace xString {
namespace {

constexpr int no_limit = 1048575;
// In-place escape copies keep the limit of their work area.
constexpr size_t escape_limit = 8190;

bool is_word_space(unsigned char c) { return c == ' ' || (c >= 8 && c <= 13 && c != 11); }
using char_class_detail::is_letter;

template <typename Char>
int truncate_copy(const Char* text, Char* output, int size) {
  if (!output || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = no_limit;
  size_t n = 0;
  for (; text && text[n]; ++n) {
    if (n + 1 >= static_cast<size_t>(size)) {
      output[n] = 0;
      return ERROR_OVERFLOW;
    }
    output[n] = text[n];
  }
  output[n] = 0;
  return static_cast<int>(n);
}

// A direct copy: each source character maps to one or no output character;
// at most size - 1 (size below 1: no limit), ERROR_OVERFLOW when cut.
template <typename Map>
int map_copy(const char* text, char* output, int size, Map map) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  char* out = output ? output : const_cast<char*>(text);
  size_t limit = size > 0 ? static_cast<size_t>(size) - 1 : SIZE_MAX;
  size_t n = 0;
  for (const char* p = text; *p; ++p) {
    int c = map(static_cast<unsigned char>(*p));
    if (c < 0) continue;
    if (n >= limit) {
      out[n] = 0;
      return ERROR_OVERFLOW;
    }
    out[n++] = static_cast<char>(c);
  }
  out[n] = 0;
  return 0;
}

// Copies a temporary result to the output, or back over the text.
int deliver(const std::string& built, const char* text, char* output) {
  char* out = output ? output : const_cast<char*>(text);
  std::memcpy(out, built.c_str(), built.size() + 1);
  return 0;
}

}  // namespace

int copy_and_truncate(const char* text, char* output, int size) { return truncate_copy(text, output, size); }
int copy_and_truncate(const char16_t* text, char16_t* output, int size) { return truncate_copy(text, output, size); }
int copy_string(const char* text, char* output, int size) { return truncate_copy(text, output, size); }
int copy_string(const char16_t* text, char16_t* output, int size) { return truncate_copy(text, output, size); }
int copy_string(uint64_t text_address, char* output, int size) {
  return truncate_copy(reinterpret_cast<const char*>(static_cast<uintptr_t>(text_address)), output, size);
}

int copy_add_newlines(const char* text, char* output, int size) {
  if (!text || !*text) {
    if (output) *output = 0;
    return 0;
  }
  std::string built;
  const size_t limit = size > 0 ? static_cast<size_t>(size) : SIZE_MAX;
  int result = 0;
  for (const char* p = text; *p; ++p) {
    if (built.size() + 2 >= limit) {
      result = ERROR_OVERFLOW;
      break;
    }
    if (*p == '\r' || *p == '\n') {
      // The other line-end character right after makes one pair.
      if ((p[1] == '\r' || p[1] == '\n') && p[1] != *p) ++p;
      built += "\r\n";
    } else {
      built += *p;
    }
  }
  deliver(built, text, output);
  return result | static_cast<int>(built.size());
}

int copy_delete_newlines(const char* text, char* output, int size) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  const size_t limit = size > 0 ? static_cast<size_t>(size) - 1 : SIZE_MAX;
  std::string built;
  for (const char* p = text; *p && built.size() < limit; ++p)
    if (*p != '\n') built += *p;
  deliver(built, text, output);
  return static_cast<int>(built.size());
}

int copy_from_escape_characters(const char* text, char* output) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  static constexpr char names[] = "\\bfnrt";
  static constexpr char codes[] = "\\\b\f\n\r\t";
  std::string built;
  for (const char* p = text; *p; ++p) {
    if (!output && built.size() >= escape_limit) return ERROR_OVERFLOW;
    if (*p != '\\') {
      built += *p;
      continue;
    }
    const char* name = p[1] ? std::strchr(names, p[1]) : nullptr;
    if (!name) {
      // The output ends after what was written; in place the text stays.
      if (output) deliver(built, text, output);
      return ERROR_SOFT | static_cast<int>(p - text);
    }
    built += codes[name - names];
    ++p;
  }
  return deliver(built, text, output);
}

int copy_to_escape_characters(const char* text, char* output) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  std::string built;
  for (const char* p = text; *p; ++p) {
    if (!output && built.size() >= escape_limit) return ERROR_OVERFLOW;
    switch (*p) {
      case '\b': built += "\\b"; break;
      case '\t': built += "\\t"; break;
      case '\n': built += "\\n"; break;
      case '\f': built += "\\f"; break;
      case '\r': built += "\\r"; break;
      case '\\': built += "\\\\"; break;
      default: built += *p;
    }
  }
  return deliver(built, text, output);
}

int copy_from_underbars(const char* text, char* output, int size) {
  return map_copy(text, output, size, [](unsigned char c) { return c == '_' ? ' ' : static_cast<int>(c); });
}

int copy_to_underbars(const char* text, char* output, int size) {
  return map_copy(text, output, size, [](unsigned char c) { return is_word_space(c) ? '_' : static_cast<int>(c); });
}

int copy_no_codes(const char* text, char* output, int size) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  char* out = output ? output : const_cast<char*>(text);
  const size_t limit = size > 0 ? static_cast<size_t>(size) - 1 : SIZE_MAX;
  size_t n = 0;
  for (const char* p = text; *p; ++p) {
    out[n++] = static_cast<unsigned char>(*p) < 32 ? '.' : *p;
    // The limit is tested once written, without looking ahead.
    if (n >= limit) {
      out[n] = 0;
      return ERROR_OVERFLOW;
    }
  }
  out[n] = 0;
  return 0;
}

int copy_soft_breaks_to_spaces(const char* text, char* output, int size) {
  return map_copy(text, output, size, [](unsigned char c) { return c == '\n' ? ' ' : static_cast<int>(c); });
}

int copy_to_lexicon(const char* text, char* output, int size) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  if (size <= 0) size = no_limit;
  char* out = output ? output : const_cast<char*>(text);
  const size_t limit = size >= 2 ? static_cast<size_t>(size) - 2 : 0;
  size_t n = 0;
  for (const char* p = text; *p; ++p) {
    if (n >= limit) {
      out[n] = 0;
      return ERROR_OVERFLOW;
    }
    unsigned char c = static_cast<unsigned char>(*p);
    if (is_letter(c)) out[n++] = *p;
    else if (c == '-' || c == '/' || c == '\\') out[n++] = ' ';
  }
  out[n] = 0;
  return 0;
}

int copy_from_underlines(const char* text, char* output) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  // The output is never longer than the text, so in place writes behind.
  char* out = output ? output : const_cast<char*>(text);
  size_t n = 0;
  for (const char* p = text; *p && *p != '\t'; ++p)
    if (*p != '&' || p[1] == '&') out[n++] = *p;
  out[n] = 0;
  return 0;
}

namespace {

// The in-place work area of the underline and punctuation copies.
constexpr int work_size = 1024;

// 0, or ERROR_PARAMETER + 3 after a report for a size the work area (in
// place) or no buffer at all can take.
int check_work_size(const char* name, char* output, int size) {
  if (size < 0 || (!output && size > work_size)) {
    mb::internal(name, 1, size);
    return ERROR_PARAMETER + 3;
  }
  return 0;
}

}  // namespace

int copy_to_underlines(const char* text, char* output, int size) {
  if (int bad = check_work_size("xString::copy_to_underlines", output, size)) return bad;
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  if (size == 0) size = work_size - 1;
  std::string built;
  const char* p = text;
  for (; *p && built.size() + 1 < static_cast<size_t>(size); ++p) {
    if (*p == '&') {
      // Both ampersands or neither: the pair must leave room for the NUL.
      if (built.size() + 2 >= static_cast<size_t>(size)) break;
      built += "&&";
    } else {
      built += *p;
    }
  }
  if (*p) {
    // Cut after as many characters as were read from the text.
    built.resize(std::min(built.size(), static_cast<size_t>(p - text)));
    deliver(built, text, output);
    return ERROR_OVERFLOW;
  }
  return deliver(built, text, output);
}

int copy_no_punctuation(const char* text, char* output, int size) {
  if (int bad = check_work_size("xString::copy_no_punctuation", output, size)) return bad;
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  if (size == 0) size = work_size - 1;
  const size_t limit = static_cast<size_t>(size > 0 ? size - 1 : 0);
  std::string built;
  for (const char* p = text; *p; ++p) {
    if (built.size() >= limit) {
      deliver(built, text, output);
      return ERROR_OVERFLOW;
    }
    unsigned char c = static_cast<unsigned char>(*p);
    if (is_letter(c) || (c >= '0' && c <= '9')) {
      built += *p;
    } else if (is_word_space(c)) {
      while (is_word_space(static_cast<unsigned char>(p[1]))) ++p;
      if (!built.empty() && built.back() != ' ') built += ' ';
    }
  }
  return deliver(built, text, output);
}

int copy_no_spaces(const char* text, char* output, int size) {
  if (int bad = check_work_size("xString::copy_no_spaces", output, size)) return bad;
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  if (size == 0) size = work_size - 1;
  const size_t limit = static_cast<size_t>(size > 0 ? size - 1 : 0);
  std::string built;
  int result = 0;
  for (const char* p = text; *p && result == 0; ++p) {
    if (*p == ' ') continue;
    built += *p;
    if (built.size() >= limit) result = ERROR_OVERFLOW;
  }
  deliver(built, text, output);
  return result;
}

int copy_nbsp_to_spaces(const char* text, char* output, int size) {
  if (!output || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = 256;
  size_t n = 0;
  for (const char* p = text; p && *p;) {
    if (n >= static_cast<size_t>(size)) {
      output[n] = 0;
      return ERROR_OVERFLOW;
    }
    int entity = is_non_breaking_space_entity(p);
    if (entity > 0) {
      output[n++] = ' ';
      p += entity;
    } else if (static_cast<unsigned char>(p[0]) == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0) {
      output[n++] = ' ';
      p += 2;
    } else {
      output[n++] = *p++;
    }
  }
  output[n] = 0;
  return 0;
}

int expand_tabs(const char* text, char* output, int size, int width, char fill) {
  if (!output || size < 1) return ERROR_PARAMETER;
  if (width <= 0) width = 8;
  if (fill == 0) fill = ' ';
  const int limit = size - 1;
  int n = 0;
  int column = 0;
  auto put = [&](char c) {
    output[n++] = c;
    column = (c == '\r' || c == '\n') ? 0 : column + 1;
    return n >= limit;
  };
  if (limit == 0) {
    *output = 0;
    return ERROR_OVERFLOW;
  }
  for (const char* p = text; p && *p; ++p) {
    bool full = false;
    if (*p == '\t') {
      full = put(fill == ' ' ? ' ' : '\t');
      while (!full && column % width != 0) full = put(fill);
    } else {
      full = put(*p);
    }
    if (full) {
      output[limit] = 0;
      return ERROR_OVERFLOW;
    }
  }
  output[n] = 0;
  return n;
}

}  // namespace xString
