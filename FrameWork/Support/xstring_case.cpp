// Initial capitals over Windows-1252 text by our own letter ranges, never the
// process locale: ASCII letters and the Latin-1 letters 0xC0 to 0xFE.
#include "FrameWork/Support/xstring_case.h"

#include <cstring>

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

bool is_white(unsigned char c) { return c == ' ' || (c >= 0x08 && c <= 0x0D); }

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
    word_start = is_white(c);
  }
  out[i] = 0;
  return 0;
}

int initial_caps(char* text) { return initial_caps(text, nullptr); }

}  // namespace xString
