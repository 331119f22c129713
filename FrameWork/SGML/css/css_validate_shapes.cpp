// The validators of structured values: the colour shared by every colour
// property, one box shadow, clip rectangles, generated content, counters,
// cues and cursor lists.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/ui/color_palette.h"

using namespace css_detail;

int css_validate::color(sgml_element* e, char* value, uint32_t* word, char*, unsigned long) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (keyword(css_lists::color_keywords, value, word)) return 0;
  uint32_t rgb = 0;
  if (sgml_element::string_to_rgb(value, &rgb, 0) >= 0) {
    if (!word) return 0;
    if (!e) {
      *word = 0x28000000u | (rgb & 0xFFFFFFu);
      return 0;
    }
    const int rc = e->put_color(rgb, value, word);
    return rc < 0 ? rc : 0;
  }
  unsigned long rgba = 0;
  color_hsl_s hsl{};
  if (color_palette::string_to_rgba(value, &rgba) >= 0 || color_palette::string_to_hsl(value, &hsl) >= 0) return 0;
  return fail(KIND_SYNTAX);
}
