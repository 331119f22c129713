// Tag pieces of markup text: qualified names and attributes split in the
// caller's buffers, never beyond the sizes given.
#include "FrameWork/Support/strings/xstring_sgml.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace xString {

namespace {

using detail::is_white;

// Copies what fits and still terminates it when cut: four characters into size 4 leave three and
// return false. A size of 0 or less writes nothing.
bool copy_fits(char* out, int size, const char* from, size_t length) {
  if (size <= 0) return false;
  bool fits = length < static_cast<size_t>(size);
  if (!fits) length = static_cast<size_t>(size - 1);
  std::memcpy(out, from, length);
  out[length] = 0;
  return fits;
}

char* skip_white(char* p) {
  while (*p && is_white(*p)) ++p;
  return p;
}

bool ends_name(char c) { return c == 0 || is_white(c) || c == '=' || c == '>' || c == '/' || c == '?'; }

}  // namespace

// Works backwards from the final '>', so "<br / >" gives 1, while a tag with anything after its
// '>' gives 0.
int sgml_is_empty_element(const char* tag) {
  if (!tag) return 0;
  size_t n = std::strlen(tag);
  if (n < 2 || tag[n - 1] != '>') return 0;
  size_t i = n - 1;
  while (i > 0 && is_white(tag[i - 1])) --i;
  return i > 0 && tag[i - 1] == '/' ? 1 : 0;
}

// The first colon divides the name: "a:b:c" gives "a" and "b:c", and "/x:y" gives "x" and "/y". A
// local_size of 1 is refused because an end tag needs room for both '/' and the terminator.
int sgml_get_qname_parts(const char* name, char* prefix, int prefix_size, char* local, int local_size) {
  if (!name || !prefix || !local || prefix_size <= 0 || local_size <= 1) return ERROR_PARAMETER;
  prefix[0] = 0;
  local[0] = 0;
  bool end_tag = name[0] == '/';
  const char* rest = end_tag ? name + 1 : name;
  const char* colon = std::strchr(rest, ':');
  bool ok = true;
  if (colon) {
    ok = copy_fits(prefix, prefix_size, rest, static_cast<size_t>(colon - rest));
    rest = colon + 1;
  }
  if (end_tag) local[0] = '/';
  int offset = end_tag ? 1 : 0;
  // The copy stands before "&& ok" so that the local name is written even when the prefix was cut.
  ok = copy_fits(local + offset, local_size - offset, rest, std::strlen(rest)) && ok;
  return ok ? 0 : ERROR_OVERFLOW;
}

int sgml_get_attributes(char* text, sgml_attrib_s* attributes, int max, int* count) {
  if (count) *count = 0;
  if (!text || !attributes || max < 0) return ERROR_PARAMETER;
  int found = 0;
  char* p = text;
  for (;;) {
    p = skip_white(p);
    if (*p == 0 || *p == '>' || *p == '/' || *p == '?') break;
    if (*p == '=') return ERROR_SYNTAX;
    char* name = p;
    while (!ends_name(*p)) ++p;
    // The cut is put off until the '=' has been looked for, because name_end may be the '='
    // itself; in a=1 an early NUL would hide it.
    char* name_end = p;
    p = skip_white(p);
    char* value = nullptr;
    if (*p == '=') {
      p = skip_white(p + 1);
      if (*p == '"' || *p == '\'') {
        char quote = *p++;
        value = p;
        while (*p && *p != quote) ++p;
        // Without a closing quote the value runs to the end of the text and p stays on the NUL,
        // which ends the loop.
        if (*p) *p++ = 0;
      } else {
        value = p;
        while (*p && !is_white(*p) && *p != '>' && !(p[0] == '/' && p[1] == '>')) ++p;
        // A '>' cut here ends the attributes: the loop then meets the NUL.
        if (*p) *p++ = 0;
      }
    }
    if (found == max) return ERROR_OVERFLOW;
    // Cutting the name may overwrite a '>' right after it; that too ends
    // the attributes.
    *name_end = 0;
    // An attribute without a value points at the NUL that ends its own name, so value is never
    // null and reads as "".
    attributes[found++] = sgml_attrib_s{name, value ? value : name_end};
    // Updated for each entry, so the caller also knows how many are usable after ERROR_OVERFLOW or
    // ERROR_SYNTAX.
    if (count) *count = found;
  }
  return found;
}

// Only the stored name loses its prefix, so "x:id" is found by "id" but not by "x:id" when
// ignore_prefix is set. An exclude of -1 leaves nothing out.
int sgml_find_attribute(const sgml_attrib_s* attributes, int count, const char* name, int exclude,
                        int ignore_prefix) {
  if (!attributes || !name) return ERROR_EOD;
  for (int i = 0; i < count; ++i) {
    if (i == exclude) continue;
    const char* candidate = attributes[i].name;
    if (ignore_prefix) {
      const char* colon = std::strchr(candidate, ':');
      if (colon) candidate = colon + 1;
    }
    if (std::strcmp(candidate, name) == 0) return i;
  }
  return ERROR_EOD;
}

// To visit all matches, pass the last index plus 1 as start; a start at or past count gives
// ERROR_EOD.
int sgml_find_attribute_by_value(const sgml_attrib_s* attributes, int count, const char* pattern, int start) {
  if (start < 0) return ERROR_RANGE;
  if (!attributes || !pattern) return ERROR_EOD;
  bool wild = std::strpbrk(pattern, "*?") != nullptr;
  for (int i = start; i < count; ++i) {
    const char* value = attributes[i].value;
    // Both comparisons report a match as 0.
    if (wild ? is_wild_match(value, pattern) == 0 : std::strcmp(value, pattern) == 0) return i;
  }
  return ERROR_EOD;
}

}  // namespace xString
