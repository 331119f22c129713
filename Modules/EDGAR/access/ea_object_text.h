// What the archive object's three sources share: the tag search without
// regard to case, the trimming and cutting of lines, and the fixed sizes
// and file types of an archive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/strings/xstring_shorten.h"

namespace ea_text {

inline constexpr int EA_HEADER_LINE = 255;      // header lines are cut to this
inline constexpr int EA_RC_PARAMETER_LINE = 512;
inline constexpr int EA_KIND_LINES = 15;
inline constexpr int EA_CREATE_WRITE = 0x20001;  // create or replace, for writing
inline const std::string EA_DELIMITER(50, '#');
inline constexpr uint32_t FT_PDF_CODE = 0x1211;
inline constexpr uint32_t FT_EXCEL_CODE = 0x2201;
inline constexpr uint32_t FT_GIF_CODE = 0x3005;
inline constexpr uint32_t FT_JPEG_CODE = 0x3006;
inline constexpr uint32_t FT_ZIP_CODE = 0x5003;
inline constexpr uint32_t FT_XML_CODE = 0x2901;
inline constexpr uint32_t FT_XSD_CODE = 0x2902;

inline char ea_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of `tag` in `text` without regard to case, or npos. A tag
// that starts with a character other than a letter (every tag of an
// archive) is found by jumping from one such character to the next.
inline size_t ea_find_nocase(std::string_view text, const char* tag) {
  const size_t n = std::strlen(tag);
  if (n == 0 || text.size() < n) return std::string_view::npos;
  const char first = tag[0];
  const bool letter = ea_lower(first) != first || (first >= 'a' && first <= 'z');
  const char* data = text.data();
  const size_t last = text.size() - n;
  for (size_t i = 0; i <= last; ++i) {
    if (!letter) {
      const void* hit = std::memchr(data + i, first, last - i + 1);
      if (!hit) return std::string_view::npos;
      i = static_cast<size_t>(static_cast<const char*>(hit) - data);
    }
    size_t k = 0;
    while (k < n && ea_lower(data[i + k]) == ea_lower(tag[k])) ++k;
    if (k == n) return i;
  }
  return std::string_view::npos;
}

inline bool ea_has(const std::string& text, const char* tag) { return text.find(tag) != std::string::npos; }

inline bool ea_blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  return true;
}

inline std::string ea_trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t' || text[a] == '\r')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r')) --b;
  return text.substr(a, b - a);
}

// The value after a header tag's colon, without surrounding blanks; false
// when the tag is not on the line.
inline bool ea_tag_value(const std::string& line, const char* tag, std::string* value) {
  const size_t at = line.find(tag);
  if (at == std::string::npos) return false;
  *value = ea_trim(line.substr(at + std::strlen(tag)));
  return true;
}

// The text after a document tag's ">" without leading spaces, cut to width.
inline void ea_tag_parameter(const std::string& line, const char* tag, char* field, size_t width) {
  const size_t at = ea_find_nocase(line, tag);
  if (at == std::string::npos) return;
  std::string value = ea_trim(line.substr(at + std::strlen(tag)));
  if (value.size() >= width) value.resize(width - 1);
  std::memcpy(field, value.c_str(), value.size() + 1);
}

template <size_t N>
inline void ea_set_field(char (&field)[N], const std::string& value) {
  const size_t n = value.size() < N - 1 ? value.size() : N - 1;
  std::memcpy(field, value.data(), n);
  field[n] = 0;
}

inline std::string ea_cut_64(const std::string& line) {
  std::string out(line.size() + 8, '\0');
  // 61 characters and "..." for a longer line.
  xString::trail_off(line.c_str(), out.data(), 68);
  out.resize(std::strlen(out.c_str()));
  return out;
}

inline bool ea_severe(int code) { return static_cast<uint32_t>(code) >= 0xC0000000u; }

inline std::string ea_format(const char* format, int a, int b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}


}  // namespace ea_text
