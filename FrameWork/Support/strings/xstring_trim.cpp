// End and start trimming of 8-bit, UTF-16 and attribute-array lines in
// place, with the no-break and entity-aware variants used for markup text.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_pointer.h"

namespace xString {
namespace {

// The short set (no FF) and the full set.
template <typename Char>
bool is_short_space(Char c) {
  return c == 8 || c == 9 || c == 10 || c == 13 || c == ' ';
}
template <typename Char>
bool is_full_space(Char c) {
  return is_short_space(c) || c == 12;
}

// Length of the trimmed region: up to the terminator, or within length.
template <typename Char>
size_t region_length(const Char* text, int length) {
  size_t n = 0;
  if (length > 0) {
    while (n < static_cast<size_t>(length) && text[n]) ++n;
  } else {
    while (text[n]) ++n;
  }
  return n;
}

// Moves [start, end) to the front, terminates and gives the new length.
template <typename Char>
int close_up(Char* text, size_t start, size_t end) {
  if (start > 0 && end > start) std::memmove(text, text + start, (end - start) * sizeof(Char));
  if (end < start) end = start;
  text[end - start] = 0;
  return static_cast<int>(end - start);
}

// The checks before a trim that may write: ERROR_SOFT for a text that cannot
// be trimmed, else 0.
template <typename Char>
int check_text(const Char* text, int length, bool read_check) {
  if (read_check && length <= 0 && (is_bad_string_pointer(text, 256) || !*text)) return ERROR_SOFT;
  if (!text) return ERROR_SOFT;
  if (is_bad_write_pointer(text, static_cast<uint64_t>(region_length(text, length) + 1) * sizeof(Char)))
    return ERROR_SOFT;
  return 0;
}

bool is_utf_8_nbsp_end(const char* text, size_t end) {
  return end >= 2 && static_cast<unsigned char>(text[end - 2]) == 0xC2 && static_cast<unsigned char>(text[end - 1]) == 0xA0;
}

// Bytes of a no-break space form at p: the pair 0xC2 0xA0 or 0xA0 alone.
size_t nbsp_at(const char* p) {
  if (static_cast<unsigned char>(p[0]) == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0) return 2;
  return static_cast<unsigned char>(p[0]) == 0xA0 ? 1 : 0;
}

// Removes no-break forms and short-set characters from the end of 8-bit text.
size_t trim_end_nb(const char* text, size_t end) {
  while (end > 0) {
    unsigned char c = static_cast<unsigned char>(text[end - 1]);
    if (is_utf_8_nbsp_end(text, end)) end -= 2;
    else if (c == 0xA0 || is_short_space(c)) --end;
    else break;
  }
  return end;
}

// Length of a space entity that ends just before end, or 0: the "&" is
// looked for at most 22 characters back.
size_t entity_before(const char* text, size_t end) {
  if (end == 0 || text[end - 1] != ';') return 0;
  size_t semicolon = end - 1;
  size_t floor = semicolon > 22 ? semicolon - 22 : 0;
  for (size_t at = semicolon; at-- > floor;) {
    if (text[at] == '&') {
      // No ';' lies between, so the recogniser reads exactly this entity.
      size_t n = end - at;
      return static_cast<size_t>(is_non_breaking_space_entity(text + at)) == n ? n : 0;
    }
    if (text[at] == ';') return 0;
  }
  return 0;
}

}  // namespace

int trim_padding(char16_t* text, int length) {
  if (check_text(text, length, true)) return ERROR_SOFT;
  size_t end = region_length(text, length);
  while (end > 0 && is_short_space(text[end - 1])) --end;
  size_t start = 0;
  while (start < end && is_full_space(text[start])) ++start;
  int n = close_up(text, start, end);
  return n == 0 ? ERROR_SOFT : n;
}

int trim_padding_nb(char* text, int length) {
  if (check_text(text, length, true)) return ERROR_SOFT;
  size_t end = trim_end_nb(text, region_length(text, length));
  size_t start = 0;
  while (start < end) {
    size_t nb = nbsp_at(text + start);
    if (nb && start + nb <= end) start += nb;
    else if (is_short_space(text[start])) ++start;
    else break;
  }
  return close_up(text, start, end);
}

int trim_padding_nb(char16_t* text, int length) {
  if (check_text(text, length, false)) return ERROR_SOFT;
  auto space = [](char16_t c) { return c == 0xA0 || is_short_space(c); };
  size_t end = region_length(text, length);
  while (end > 0 && space(text[end - 1])) --end;
  size_t start = 0;
  while (start < end && space(text[start])) ++start;
  return close_up(text, start, end);
}

int trim_padding_nb_pcdata(char* text, int length) {
  if (check_text(text, length, false)) return ERROR_SOFT;
  size_t end = region_length(text, length);
  for (;;) {
    size_t entity = entity_before(text, end);
    if (entity) {
      end -= entity;
      continue;
    }
    if (end > 0 && text[end - 1] == ';') break;
    size_t trimmed = trim_end_nb(text, end);
    if (trimmed == end) break;
    end = trimmed;
  }
  size_t start = 0;
  while (start < end) {
    // The entity is only taken when it lies wholly inside the trimmed text.
    char saved = text[end];
    text[end] = 0;
    size_t entity = static_cast<size_t>(is_non_breaking_space_entity(text + start));
    size_t nb = nbsp_at(text + start);
    text[end] = saved;
    if (entity) start += entity;
    else if (nb) start += nb;
    else if (is_short_space(text[start])) ++start;
    else break;
  }
  return close_up(text, start, end);
}

int trim(char* text, int* cr_count) {
  if (cr_count) *cr_count = 0;
  if (!text) return ERROR_SOFT;
  size_t end = std::strlen(text);
  while (end > 0 && is_full_space(text[end - 1])) {
    if (text[--end] == 13 && cr_count) ++*cr_count;
  }
  text[end] = 0;
  return static_cast<int>(end);
}

int trim(char16_t* text, int* cr_count) {
  if (cr_count) *cr_count = 0;
  if (!text) return ERROR_SOFT;
  size_t end = region_length(text, 0);
  while (end > 0 && is_short_space(text[end - 1])) {
    if (text[--end] == 13 && cr_count) ++*cr_count;
  }
  text[end] = 0;
  return static_cast<int>(end);
}

int trim(uint32_t* attributes, int count) {
  if (!attributes) return 0;
  if (count <= 0) {
    count = 0;
    while (attributes[count]) ++count;
  }
  constexpr uint32_t blank = 0x40000000;
  while (count > 1 && attributes[count - 1] == blank) --count;
  if (count > 0 && (attributes[count - 1] & ~blank) == 0) --count;
  return count;
}

int trim_get_trimmed_size(const char* text, int length) {
  if (!text) return 0;
  size_t end = region_length(text, length);
  while (end > 0 && is_short_space(text[end - 1])) --end;
  return static_cast<int>(end);
}

int trim_get_trimmed_size(const char16_t* text, int length) {
  if (!text) return 0;
  size_t end = region_length(text, length);
  while (end > 0 && is_short_space(text[end - 1])) --end;
  return static_cast<int>(end);
}

int trim_non_breaking_spaces(char* text, int length) {
  if (check_text(text, length, true)) return ERROR_SOFT;
  size_t end = region_length(text, length);
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) == 0xA0) --end;
  text[end] = 0;
  return static_cast<int>(end);
}

}  // namespace xString
