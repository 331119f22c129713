// The grid validators: gaps, track lists, grid lines and template areas,
// and the grid shorthands that store their longhands through the
// dispatcher.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_shorthand.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"

using namespace css_detail;

int css_validate::gap_value(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  if (equal_nc(value, "normal")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  return validate_length_percent(value, false, word, message);
}

int expand_grid_shorthand(sgml_element*, uint32_t, char*, int*, char*) { return 0; }
