// Letter case over Windows-1252, UTF-8 and UTF-16 text by our own letter
// ranges, never the process locale.
#include "FrameWork/Support/strings/xstring_case.h"

#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

namespace xString {
namespace {

// Latin-1 capitals 0xC0-0xDE map to 0xE0-0xFE, except the multiplication
// (0xD7) and division (0xF7) signs; 0xDF and 0xFF have no capital here.
bool is_upper_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool is_lower_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

bool is_white_with_vt(unsigned char c) { return c == ' ' || (c >= 0x08 && c <= 0x0D); }

}  // namespace

int initial_caps(const char* text, char* output) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  char* out = output ? output : const_cast<char*>(text);
  bool word_start = true;
  size_t i = 0;
  for (; text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (word_start && is_lower_letter(c)) c = static_cast<unsigned char>(c - 0x20);
    else if (!word_start && is_upper_letter(c)) c = static_cast<unsigned char>(c + 0x20);
    out[i] = static_cast<char>(c);
    word_start = is_white_with_vt(c);
  }
  out[i] = 0;
  return 0;
}

int initial_caps(char* text) { return initial_caps(text, nullptr); }

}  // namespace xString

namespace xString {
namespace {

// The Windows-1252 capitals outside Latin-1 and their small letters.
struct case_pair {
  unsigned char upper, lower;
};
constexpr case_pair ansi_extra_pairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

bool is_case_letter(unsigned char c) { return is_upper_letter(c) || is_lower_letter(c) || c == 0xDF || c == 0xFF; }

}  // namespace

unsigned char ansi_lower(unsigned char c) {
  if (is_upper_letter(c)) return static_cast<unsigned char>(c + 0x20);
  for (const case_pair& p : ansi_extra_pairs)
    if (c == p.upper) return p.lower;
  return c;
}

unsigned char ansi_upper(unsigned char c) {
  if (is_lower_letter(c)) return static_cast<unsigned char>(c - 0x20);
  for (const case_pair& p : ansi_extra_pairs)
    if (c == p.lower) return p.upper;
  return c;
}

char16_t unicode_lower(char16_t c) {
  if (c < 0x100) return c == 0xD7 || c == 0xDF ? c : static_cast<char16_t>(is_upper_letter(static_cast<unsigned char>(c)) ? c + 0x20 : c);
  if (c == 0x178) return 0xFF;
  if (c == 0x130 || c == 0x131) return c;  // dotted and dotless i pair with ASCII
  // Latin Extended-A alternates capital and small, with the run 0x139-0x148
  // and 0x179-0x17E shifted by one; the dotless i (0x131) and kra have none.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c : static_cast<char16_t>(c + 1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  return c;
}

char16_t unicode_upper(char16_t c) {
  if (c < 0x100) {
    if (c == 0xFF) return 0x178;
    return is_lower_letter(static_cast<unsigned char>(c)) ? static_cast<char16_t>(c - 0x20) : c;
  }
  if (c == 0x130 || c == 0x131) return c;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : static_cast<char16_t>(c - 1);
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

int title(const char* text, char* output) {
  if (!text) {
    if (output) *output = 0;
    return 0;
  }
  char* out = output ? output : const_cast<char*>(text);
  bool letter_seen = false;
  size_t i = 0;
  for (; text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_white_with_vt(c)) {
      letter_seen = false;
    } else if (is_case_letter(c)) {
      if (!letter_seen && is_lower_letter(c)) c = static_cast<unsigned char>(c - 0x20);
      else if (letter_seen && is_upper_letter(c)) c = static_cast<unsigned char>(c + 0x20);
      letter_seen = true;
    }
    out[i] = static_cast<char>(c);
  }
  out[i] = 0;
  return 0;
}

namespace {

template <typename Map>
void map_ansi(char* text, Map map) {
  for (; *text; ++text) *text = static_cast<char>(map(static_cast<unsigned char>(*text)));
}

template <typename Map>
int map_utf_8(char* text, Map map) {
  // Room for the text as UTF-16 plus a margin, as the text's own buffer has.
  const size_t length = std::strlen(text);
  std::unique_ptr<char16_t[]> wide(new (std::nothrow) char16_t[length + 10]);
  if (!wide) return ERROR_MEMORY;
  int units = unicode::utf_8_to_unicode(text, wide.get(), static_cast<int>(length + 10));
  if (units < 0) return ERROR_MEMORY;
  for (char16_t* p = wide.get(); *p; ++p) *p = map(*p);
  // Case pairs here have forms of the same UTF-8 length, so the text fits.
  unicode::unicode_to_utf_8(wide.get(), text, static_cast<int>(length + 1));
  return 0;
}

}  // namespace

int make_lower_case(char* text, int utf_8) {
  if (!text) return 0;
  if (utf_8) return map_utf_8(text, unicode_lower);
  map_ansi(text, ansi_lower);
  return 0;
}

int make_upper_case(char* text, int utf_8) {
  if (!text) return 0;
  if (utf_8) return map_utf_8(text, unicode_upper);
  map_ansi(text, ansi_upper);
  return 0;
}

int make_lower_case(char16_t* text) {
  for (; text && *text; ++text) *text = unicode_lower(*text);
  return 0;
}

int make_upper_case(char16_t* text) {
  for (; text && *text; ++text) *text = unicode_upper(*text);
  return 0;
}

}  // namespace xString
