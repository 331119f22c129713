// Helpers shared by the PDF converter's zone writers.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace pth_detail {

// The blank between two glyphs, in ems of the glyph before it, past which a
// word space is written: a tenth, as readers of TeX's output count it (its
// word spaces shrink to about a fifth, its kerns between letters stay below
// a tenth; "\kern.15em 2" of the logo is a space, and a footnote mark's
// own size parts it from the word after it).
constexpr double PTH_WORD_GAP_EMS = 0.1;
// A run of two characters or more that starts more than half an em (of the
// text before) back inside the ink before it is set over that text, not
// kerned into its word: two margin notes printed over each other stay two
// words. A single glyph set back is part of what it stands on (a slash over
// a relation, a logo's letter, a mark).
constexpr double PTH_OVERPRINT_EMS = 0.5;

// A word space between two runs of a line: the run starts a tenth of an em
// or more after the ink before it, or, `characters` long, is set back over it.
inline bool pth_word_space(double x, double ink_end, double em, size_t characters) {
  return x - ink_end > PTH_WORD_GAP_EMS * em || (characters >= 2 && ink_end - x > PTH_OVERPRINT_EMS * em);
}

// The combining mark of a spacing accent, 0 for other characters. TeX sets
// an accent as a glyph of its own over the letter after it (\"o is the
// dieresis, a kern back and the o).
inline char16_t pth_combining_accent(char16_t c) {
  switch (c) {
    case 0x00A8: return 0x0308;
    case 0x00B4: return 0x0301;
    case 0x0060: return 0x0300;
    case 0x005E:
    case 0x02C6: return 0x0302;
    case 0x007E:
    case 0x02DC: return 0x0303;
    case 0x00AF:
    case 0x02C9: return 0x0304;
    case 0x02D8: return 0x0306;
    case 0x02D9: return 0x0307;
    case 0x02DA: return 0x030A;
    case 0x02DD: return 0x030B;
    case 0x02C7: return 0x030C;
    case 0x00B8: return 0x0327;
    case 0x02DB: return 0x0328;
    default: return 0;
  }
}

// The text style word that keeps the style in force.
constexpr unsigned long PTH_TEXT_STYLE_KEPT = 0x40000000u;

inline uint32_t pth_point_value(int64_t twips) {
  const int64_t number = std::clamp<int64_t>(twips * 5, -0x01FFFFFF, 0x01FFFFFF);
  return xString::PT_PT | (uint32_t(int32_t(number)) & xString::PT_VALUE_MASK);
}

// The twips of a point value.
inline int64_t pth_value_twips(uint32_t value) {
  int32_t number = int32_t(value & xString::PT_VALUE_MASK);
  if (number & int32_t(xString::PT_SIGN_BIT)) number |= int32_t(xString::PT_SIGN_EXTEND);
  return number / 5;
}

// Text goes to the writer as UTF-8, which it escapes as character data.
inline int pth_add_text(html_code* writer, const std::u16string& text) {
  std::string utf8;
  utf8.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x20 && c != '\t') c = ' ';
    if (c < 0x80) {
      utf8 += char(c);
    } else if (c < 0x800) {
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += char(0xE0 | (c >> 12));
      utf8 += char(0x80 | ((c >> 6) & 0x3F));
      utf8 += char(0x80 | (c & 0x3F));
    } else {
      utf8 += char(0xF0 | (c >> 18));
      utf8 += char(0x80 | ((c >> 12) & 0x3F));
      utf8 += char(0x80 | ((c >> 6) & 0x3F));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  return writer->add_text(utf8.c_str(), PTH_TEXT_STYLE_KEPT);
}

}  // namespace pth_detail
