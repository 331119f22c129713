// The clean-up converter's small conformance helpers: font families under
// "DefaultFontName", font sizes onto a few standard sizes, anchor names and
// link fragments repaired, and Word's "tab-stops" read into stop lists.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/font.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

constexpr uint32_t HTH_PT = 0x80000000u;
constexpr uint32_t HTH_UNIT_MASK = 0xF8000000u;

bool hth_font_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hth_same_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return !*a && !*b;
}

int hth_twips(uint32_t word) {
  int twips = 0;
  xString::pv_to_twips(word, &twips, 0, 0);
  return twips;
}

}  // namespace

// ---- Font families and sizes ----

int html_to_html::conform_font_name_test(const char* family) {
  int property = 0;
  return font::get_compatibility_props(family ? family : "", &property) < 0 ? 0 : ERROR_SOFT;
}

int html_to_html::conform_font_name(const char* family, char* output) {
  const char* fallback = options.default_font_name;
  if (!fallback[0]) return ERROR_EOD;
  auto unknown = [&]() {
    font_check_result = 1;
    if (fallback[0] == '(')
      output[0] = 0;
    else
      std::snprintf(output, sizeof options.default_font_name, "%s", fallback);
    return 0;
  };
  if (font_check_result != 0 && std::strcmp(family, font_check_name) == 0)
    return font_check_result == 2 ? ERROR_EOD : unknown();
  std::snprintf(font_check_name, sizeof font_check_name, "%s", family);
  ++font_lookups;
  if (conform_font_name_test(family) == 0) return unknown();
  font_check_result = 2;
  return ERROR_EOD;
}

int html_to_html::conform_font_size(uint32_t* size) {
  static const uint32_t keyword_sizes[7] = {HTH_PT | 750,  HTH_PT | 1000, HTH_PT | 1200, HTH_PT | 1400,
                                            HTH_PT | 1800, HTH_PT | 2400, HTH_PT | 3600};
  const uint32_t word = *size;
  if ((word & HTH_UNIT_MASK) == 0x38000000u) {
    const uint32_t index = word & 0xFFFFu;
    if (index >= 1 && index <= 7) {
      *size = keyword_sizes[index - 1];
      return 1;
    }
    return 0;
  }
  if ((word & HTH_UNIT_MASK) != HTH_UNIT_MASK && (word & 0x03FFFFFFu) == 0 && word != 0) {
    *size = HTH_PT | 100;
    return 1;
  }
  if (!options.font_size_range_flag) return 0;
  for (const hth_font_size_band_s& band : options.font_size_range.band) {
    if (band.size == 0) break;
    if ((band.lower == 0 || word >= band.lower) && (band.upper == 0 || word < band.upper)) {
      *size = band.size;
      return 1;
    }
  }
  return 0;
}

// ---- Anchors ----

int html_to_html::correct_anchor_name(char* name) {
  if (!name || !name[0]) return 0;
  if (!hth_font_letter(name[0])) {
    std::memmove(name + 1, name, std::strlen(name) + 1);
    name[0] = 'a';
  }
  for (char* at = name; *at; ++at) {
    const char c = *at;
    if (!hth_font_letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') *at = '_';
  }
  return 0;
}

int html_to_html::correct_href_spaces(char* href) {
  size_t length = std::strlen(href);
  int removed = 0;
  while (length > 3 && std::strncmp(href + length - 3, "%20", 3) == 0) {
    length -= 3;
    href[length] = 0;
    removed = 1;
  }
  return removed;
}

// ---- Tab stops ----

int html_to_html::translate_tab_stops(const char* text, hth_ms_tab_s* list) {
  int count = 0;
  uint32_t kind = 1;
  const char* at = text ? text : "";
  while (*at) {
    while (*at == ' ' || *at == '\t' || *at == ',' || *at == '\r' || *at == '\n') ++at;
    if (!*at) break;
    char word[256];
    size_t n = 0;
    while (*at && *at != ' ' && *at != '\t' && *at != ',' && *at != '\r' && *at != '\n') {
      if (n < sizeof word - 1) word[n++] = *at;
      ++at;
    }
    word[n] = 0;
    if (hth_same_nc(word, "left")) kind = 1;
    else if (hth_same_nc(word, "right")) kind = 2;
    else if (hth_same_nc(word, "center")) kind = 3;
    else if (hth_same_nc(word, "decimal")) kind = 5;
    else {
      uint32_t value = 0;
      if (xString::string_to_pvalue(word, &value) < 0) continue;
      if ((value & 0x03FFFFFFu) == 0 || sgml_element::is_negative(value)) continue;
      if ((value & HTH_UNIT_MASK) == 0x08000000u) continue;  // a signed number is negative
      if (count < HTH_TAB_STOPS - 1) list[count++] = hth_ms_tab_s{value, kind};
    }
  }
  list[count] = hth_ms_tab_s{0, 0};
  return 0;
}

int html_to_html::tab_stops_add_default_position(hth_ms_tab_s* list, uint32_t position) {
  const int at_twips = hth_twips(position);
  int count = 0;
  while (count < HTH_TAB_STOPS - 1 && list[count].kind != 0) ++count;
  int insert = count;
  for (int i = 0; i < count; ++i) {
    const int twips = hth_twips(list[i].position);
    const int distance = twips > at_twips ? twips - at_twips : at_twips - twips;
    if (distance < 40) return 0;
    if (twips > at_twips && insert == count) insert = i;
  }
  if (count == HTH_TAB_STOPS - 1) --count;  // a full list drops its last stop
  if (insert > count) insert = count;
  for (int i = count; i > insert; --i) list[i] = list[i - 1];
  list[insert] = hth_ms_tab_s{position, 1};
  list[count + 1] = hth_ms_tab_s{0, 0};
  return 0;
}

int html_to_html::tab_stops_to_position(const hth_ms_tab_s* list, uint32_t start, int tabs, uint32_t* position) {
  const uint32_t interval = default_tab_interval;
  if (!list || list[0].kind == 0) {
    int whole = 0;
    if (start != 0) whole = sgml_element::pv_divide(start, interval);
    if (whole < 0) whole = 0;
    *position = xString::pv_multiply(interval, static_cast<float>(tabs + whole));
    return 0;
  }
  const int start_twips = start ? hth_twips(start) : 0;
  int first = 0;
  while (list[first].kind != 0 && hth_twips(list[first].position) <= start_twips) ++first;
  int last = 0;
  while (list[last + 1].kind != 0) ++last;
  if (list[first].kind == 0) {
    *position = xString::pv_add(list[last].position, xString::pv_multiply(interval, static_cast<float>(tabs)));
    return 0;
  }
  const int reached = first + tabs - 1;
  if (reached <= last) {
    if (list[reached].kind != 1) return ERROR_EOD;
    *position = list[reached].position;
    return 0;
  }
  const int taken = last - first + 1;
  const uint32_t sum =
      xString::pv_add(list[last].position, xString::pv_multiply(interval, static_cast<float>(tabs - taken)));
  *position = sum == xString::PT_UNTRANSLATED ? start : sum;
  return 0;
}

int html_to_html::is_center_tab(const hth_ms_tab_s* list) {
  if (!list || list[0].kind != 3 || list[1].kind != 0) return 0;
  return hth_twips(list[0].position) >= 3600 ? 1 : 0;
}

int html_to_html::tab_stops_to_qvx_string(const hth_ms_tab_s* list, char* output) {
  std::string text;
  for (int i = 0; i < HTH_TAB_STOPS && list[i].kind != 0; ++i) {
    if (sgml_element::is_negative(list[i].position)) continue;
    char piece[32];
    std::snprintf(piece, sizeof piece, "%c%d", static_cast<char>(0x41 | (list[i].kind & 0x0E)),
                  hth_twips(list[i].position));
    text += piece;
  }
  std::snprintf(output, 1024, "%s", text.c_str());
  return 0;
}

int html_to_html::create_tab_xdata_field(const hth_ms_tab_s*, char* output) {
  output[0] = 0;
  return 0;
}
