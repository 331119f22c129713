// Inside the palette: the slot flag, property tokens and text tests that its
// reader, its record of properties and its conversions share.
#pragma once
#include <cstdint>

namespace css_palette_detail {

// A declaration slot that a shorthand's expansion wrote.
constexpr uint32_t FROM_SHORTHAND = 0x08000000u;

constexpr uint32_t MARGIN_TOP = 0x700000B0u;
constexpr uint32_t MARGIN_BOTTOM = 0x700000ADu;

// The longhands that the font shorthand sets.
constexpr uint32_t FONT_LONGHANDS[] = {0x70000072u, 0x70000076u, 0x70000079u, 0x7000007Au, 0x70000082u, 0x700000A7u};

inline bool is_font_longhand(uint32_t token) {
  for (uint32_t t : FONT_LONGHANDS)
    if (t == token) return true;
  return false;
}

// Names equal but for the case of ASCII letters.
inline bool equals_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return !*a && !*b;
}

// A local sheet's address without its query or fragment ("theme.css?2022.1"
// names the file theme.css); remote addresses keep theirs.
inline void clip_local_query(char* address) {
  const char* scheme_end = nullptr;
  for (const char* p = address; *p && *p != '/' && *p != '?' && *p != '#'; ++p)
    if (p[0] == ':' && p[1] == '/' && p[2] == '/') {
      scheme_end = p;
      break;
    }
  if (scheme_end && !(scheme_end - address == 4 && (address[0] | 0x20) == 'f' && (address[1] | 0x20) == 'i' &&
                      (address[2] | 0x20) == 'l' && (address[3] | 0x20) == 'e'))
    return;
  for (char* p = address; *p; ++p)
    if (*p == '?' || *p == '#') {
      *p = 0;
      return;
    }
}

}  // namespace css_palette_detail
