// Splitting a CSS value into its components in place: NULs are written into
// the caller's text and the component pointers point into it. Nothing here
// allocates.
#include <cstring>

#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"

using namespace css_detail;

namespace {

constexpr int MAX_PARTS = 15;

bool is_split_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A url( or rgb( group from the three letters on: its length, or 0x81000000.
int group_length(const char* text, bool url) {
  const char* p = text + 3;
  while (*p == ' ') ++p;
  if (*p != '(') return NOT_KEYWORD;
  ++p;
  while (*p == ' ') ++p;
  if (url && (*p == '"' || *p == '\'')) {
    const char* close = std::strchr(p + 1, *p);
    if (!close) return NOT_KEYWORD;
    p = close + 1;
  } else {
    while (*p && *p != ')') ++p;
  }
  if (url)
    while (*p == ' ') ++p;
  if (*p != ')') return NOT_KEYWORD;
  return static_cast<int>(p + 1 - text);
}

}  // namespace

int css_validate::shorthand_parse_values_url(const char* text) {
  return text && starts_nc(text, "url") ? group_length(text, true) : NOT_KEYWORD;
}

int css_validate::shorthand_parse_values_rgb(const char* text) {
  return text && starts_nc(text, "rgb") ? group_length(text, false) : NOT_KEYWORD;
}

int css_validate::shorthand_parse_values(char* text, char** parts) {
  if (!text || !*text) return 0;
  char quote = 0;
  char* p = text;
  if (*p == '"' || *p == '\'') quote = *p++;
  int count = 1;
  parts[0] = p;
  // Starts the next component at p (after blanks and an opening quote).
  auto start_next = [&]() -> int {
    while (is_split_space(*p)) ++p;
    if (!*p) return 0;
    if (*p == '"' || *p == '\'') quote = *p++;
    if (count >= MAX_PARTS) return NOT_KEYWORD;
    parts[count++] = p;
    return 1;
  };
  while (*p) {
    int group = 0;
    if (!quote && starts_nc(p, "url")) group = shorthand_parse_values_url(p);
    else if (!quote && starts_nc(p, "rgb")) group = shorthand_parse_values_rgb(p);
    if (group > 0) {
      p += group;
      if (!*p) return count;
      *p++ = 0;
      int rc = start_next();
      if (rc <= 0) return rc < 0 ? rc : count;
      continue;
    }
    const bool ends = quote ? *p == quote : is_split_space(*p);
    if (!ends) {
      ++p;
      continue;
    }
    quote = 0;
    *p++ = 0;
    int rc = start_next();
    if (rc <= 0) return rc < 0 ? rc : count;
  }
  return count;
}

int css_validate::shorthand_split_on_slash(char* text, char** parts) {
  if (!text) return 0;
  char* p = text;
  while (is_blank(*p)) ++p;
  int count = 0;
  parts[count++] = p;
  for (;;) {
    char* slash = std::strchr(p, '/');
    if (slash) *slash = 0;
    parts[count - 1] = trim_both(parts[count - 1]);
    if (!slash) return count;
    p = slash + 1;
    while (is_blank(*p)) ++p;
    if (count >= MAX_PARTS) return NOT_KEYWORD;
    parts[count++] = p;
  }
}

int css_validate::split_on_char(char* text, char** parts, int maximum, char separator) {
  if (!text || !*text) return -1;
  parts[0] = text;
  if (!std::strchr(text, separator) || maximum < 2) return 1;
  int count = 1, depth = 0;
  for (char* p = text + 1; *p && count < maximum; ++p) {
    if (*p == '(') {
      ++depth;
    } else if (*p == ')') {
      if (depth) --depth;
    } else if (*p == separator && depth == 0) {
      *p = 0;
      if (!p[1]) break;
      parts[count++] = p + 1;
    }
  }
  return count;
}

int css_validate::split_on_spaces(char* text, char** parts, int maximum) {
  if (!text || !*text) return -1;
  parts[0] = text;
  if (!std::strchr(text, ' ')) return 1;
  int count = 1;
  char group = 0;  // the closer awaited
  char* pending = nullptr;
  for (char* p = text + 1; *p; ++p) {
    if (pending) {
      *pending = 0;
      pending = nullptr;
    }
    const char c = *p;
    if (group) {
      if (c == group) group = 0;
      continue;
    }
    if (c == '(') group = ')';
    else if (c == '[') group = ']';
    else if (c == '\'') group = '\'';
    else if (c == ' ' && p[1] != ' ') {
      if (!p[1]) return count;
      if (count >= maximum) return -1;
      parts[count++] = p + 1;
      pending = p;
    }
  }
  return count;
}

int css_validate::shorthand_append_es(char* detail, const char* message) {
  if (!detail || !message) return 0;
  const size_t used = std::strlen(detail), length = std::strlen(message);
  if (used + length + 4 > 512) return 0;
  char* p = detail + used;
  if (used) {
    std::memcpy(p, ", ", 2);
    p += 2;
  }
  *p++ = '\'';
  std::memcpy(p, message, length);
  p += length;
  *p++ = '\'';
  *p = 0;
  return 0;
}

int css_validate::shorthand_join_values(char* start, char* end) {
  for (char* p = start; p && p < end; ++p)
    if (!*p) *p = ' ';
  return 0;
}
