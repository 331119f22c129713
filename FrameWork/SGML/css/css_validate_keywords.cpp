// The validators of properties whose value is one keyword of a fixed list
// (or a global keyword), and of the few accepted as text after a light check.
#include <cstring>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace css_detail;

namespace {

enum class sass_step { before, after, skip };

// A step without a recogniser, such as pre::none, answers NOT_KEYWORD. The property's list then
// has to hold every keyword it accepts, including the global ones.
int recognised(pre step, const char* value) {
  switch (step) {
    case pre::global: return css_validate::is_inherit(value);
    case pre::auto_global: return css_validate::is_auto_inherit(value);
    case pre::none_global: return css_validate::is_none_inherit(value);
    default: return NOT_KEYWORD;
  }
}

// The common shape: trim, empty, [recogniser], SASS, [recogniser], list.
// `recogniser_first` tries the recogniser before the SASS test.
int keyword_validator(sgml_element* e, char* value, uint32_t* word, const char* const* list, pre step,
                      bool recogniser_first, bool with_sass = true) {
  // Trimming changes the caller's buffer, and the later steps rely on it because they compare up
  // to the end of the text.
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (recogniser_first && global(recognised(step, value), word)) return 0;
  // A value taken as SASS succeeds without a word being written, so the caller cannot read success
  // alone as proof that the word was set.
  if (with_sass && sass(e, value)) return 0;
  if (!recogniser_first && global(recognised(step, value), word)) return 0;
  // The list comes last, so a word that the recogniser knows gets the recogniser's ordinal even if
  // the list holds it too.
  return keyword(list, value, word) ? 0 : fail(KIND_KEYWORD);
}

}  // namespace

// Defines one validator for each property. The list is named apart from the property so that
// properties can share one, as outline_style does with border_style. The message parameter is
// unnamed because these validators report by code alone.
#define KEYWORD_VALIDATOR(name, list, step, first)                                   \
  int css_validate::name(sgml_element* e, char* value, uint32_t* word, char*) {      \
    return keyword_validator(e, value, word, css_lists::list, step, first);         \
  }

// The third argument picks the global keywords tried outside the list. The fourth puts that test
// before the SASS test when true, as for border_collapse and the break properties. A new property
// needs its list in css_lists and a matching declaration in css_validate.
KEYWORD_VALIDATOR(align_content, align_content, pre::global, false)
KEYWORD_VALIDATOR(align_items, align_items, pre::global, false)
KEYWORD_VALIDATOR(align_self, align_self, pre::global, false)
KEYWORD_VALIDATOR(animation_direction, animation_direction, pre::global, false)
KEYWORD_VALIDATOR(animation_fill_mode, animation_fill_mode, pre::none_global, false)
KEYWORD_VALIDATOR(background_attachment, background_attachment, pre::none, false)
KEYWORD_VALIDATOR(background_repeat, background_repeat, pre::none, false)
KEYWORD_VALIDATOR(border_collapse, border_collapse, pre::global, true)
KEYWORD_VALIDATOR(border_style, border_style, pre::none, false)
KEYWORD_VALIDATOR(box_sizing, box_sizing, pre::none, false)
KEYWORD_VALIDATOR(break_after_n_before, break_after, pre::auto_global, true)
KEYWORD_VALIDATOR(break_inside, break_inside, pre::auto_global, true)
KEYWORD_VALIDATOR(caption_side, caption_side, pre::none, false)
KEYWORD_VALIDATOR(clear, clear, pre::none, false)
KEYWORD_VALIDATOR(direction, direction, pre::none, false)
KEYWORD_VALIDATOR(display, display, pre::none, false)
KEYWORD_VALIDATOR(empty_cells, empty_cells, pre::none, false)
KEYWORD_VALIDATOR(flex_direction, flex_direction, pre::auto_global, false)
KEYWORD_VALIDATOR(float_, float_, pre::none, false)
KEYWORD_VALIDATOR(font_stretch, font_stretch, pre::none, false)
KEYWORD_VALIDATOR(font_style, font_style, pre::none, false)
KEYWORD_VALIDATOR(font_variant, font_variant, pre::none, false)
KEYWORD_VALIDATOR(font_variant_caps, font_variant_caps, pre::none, false)
KEYWORD_VALIDATOR(font_variant_east_asian, font_variant_east_asian, pre::none, false)
KEYWORD_VALIDATOR(font_variant_ligatures, font_variant_ligatures, pre::none_global, false)
KEYWORD_VALIDATOR(font_variant_numeric, font_variant_numeric, pre::none, false)
KEYWORD_VALIDATOR(font_variant_position, font_variant_position, pre::none, false)
KEYWORD_VALIDATOR(font_weight, font_weight, pre::none, false)
KEYWORD_VALIDATOR(justify_content, justify_content, pre::global, false)
KEYWORD_VALIDATOR(list_style_position, list_style_position, pre::none, false)
KEYWORD_VALIDATOR(list_style_type, list_style_type, pre::none, false)
KEYWORD_VALIDATOR(overflow, overflow, pre::none, false)
KEYWORD_VALIDATOR(overflow_wrap, overflow_wrap, pre::none, false)
KEYWORD_VALIDATOR(outline_style, border_style, pre::auto_global, false)
KEYWORD_VALIDATOR(page_break, page_break, pre::auto_global, false)
KEYWORD_VALIDATOR(page_break_inside, page_break_inside, pre::auto_global, false)
KEYWORD_VALIDATOR(position, position, pre::none, false)
KEYWORD_VALIDATOR(table_layout, table_layout, pre::none, false)
KEYWORD_VALIDATOR(text_align, text_align, pre::none, false)
KEYWORD_VALIDATOR(text_line_style, text_line_style, pre::none_global, false)
KEYWORD_VALIDATOR(text_line_mode, text_line_mode, pre::none, false)
KEYWORD_VALIDATOR(text_line_position, text_line_position, pre::none, false)
KEYWORD_VALIDATOR(text_transform, text_transform, pre::none, false)
KEYWORD_VALIDATOR(word_break, word_break, pre::global, false)

#undef KEYWORD_VALIDATOR

#define SYSTEM_VALIDATOR(name, list)                                                                     \
  int css_validate::name(sgml_element* e, char* value, uint32_t* word, char*) {                          \
    return keyword_validator(e, value, word, css_lists::list, pre::none, false, false);                 \
  }

SYSTEM_VALIDATOR(qvs_block_behavior, qvs_block_behavior)
SYSTEM_VALIDATOR(sec_extract, sec_extract)
SYSTEM_VALIDATOR(sec_ix_redline, sec_ix_true)
SYSTEM_VALIDATOR(sec_ix_redact, sec_ix_true)

#undef SYSTEM_VALIDATOR

int css_validate::all(sgml_element*, char* value, uint32_t* word, char*) {
  // There is no list and no SASS step here: the value must be inherit, initial, unset or revert,
  // with or without !important.
  if (!trim(value)) return fail(KIND_REQUIRED);
  return global(is_inherit(value), word) ? 0 : fail(KIND_KEYWORD);
}

// Accepts auto besides the four global keywords. Any other text, none included, is a keyword
// failure, since there is no list to fall back on.
int css_validate::font_optical_sizing(sgml_element*, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  return global(is_auto_inherit(value), word) ? 0 : fail(KIND_KEYWORD);
}

int css_validate::text_decoration_style(sgml_element* e, char* value, uint32_t* word, char*) {
  char* text = trim_both(value);
  // keyword_validator trims the end alone, so the text is moved to the start of the caller's
  // buffer first. The two ranges overlap, which calls for memmove, and the extra byte carries the
  // terminator.
  if (text != value) std::memmove(value, text, std::strlen(text) + 1);
  return keyword_validator(e, value, word, css_lists::text_decoration_style, pre::none, false);
}

int css_validate::white_space(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_auto_inherit(value), word)) return 0;
  // The lookup is made directly because it passes 0x3, where the shared keyword helper passes 0x1.
  // Sending this property through that helper would change how the list is matched.
  const int ordinal = sgml_element::keyword_to_ordinal(css_lists::white_space, value, 0x3);
  if (ordinal < 0) return fail(KIND_KEYWORD);
  if (word) *word = KEYWORD | static_cast<uint32_t>(ordinal);
  return 0;
}

int css_validate::visibility(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  // The result of the lookup is dropped: a listed keyword sets the word, and other text is
  // accepted with the word left as the caller had it.
  keyword(css_lists::visibility, value, word);
  return 0;
}

// Any text that is not blank is accepted. The word is written just for none and the global
// keywords, so the caller's initial word stands for the rest.
int css_validate::transform(sgml_element*, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  global(is_none_inherit(value), word);
  return 0;
}

// Works like transform, except that none is not recognised and so leaves the word as it was.
int css_validate::transform_origin(sgml_element*, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  global(is_inherit(value), word);
  return 0;
}

int css_validate::grid_auto_flow(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  char single[256];
  // The copy below goes into a 256-byte buffer, so a longer value is turned away before it is
  // copied. It is reported as an unknown keyword.
  if (std::strlen(value) > 255) return fail(KIND_KEYWORD);
  // The comparison runs on this copy, and the caller's buffer keeps its own spacing.
  xString::copy_word_spaces(value, single, 255);
  trim(single);
  // Entry 0 is skipped and an empty string ends the list, so the ordinals stored start at 1. No
  // recogniser runs here, so a global keyword matches just if the list contains it.
  for (int i = 1; css_lists::grid_auto_flow[i][0]; ++i)
    if (equal_nc(single, css_lists::grid_auto_flow[i])) {
      if (word) *word = KEYWORD | static_cast<uint32_t>(i);
      return 0;
    }
  return fail(KIND_KEYWORD);
}

// The word parameter is unnamed because a family name is kept as text and has no measure to store.
int css_validate::font_family(sgml_element* e, char* value, uint32_t*, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  uint32_t scratch = 0;
  // The test is inverted: a text that converts to a measure is refused, so 12px is a syntax
  // failure, while a text that does not convert is taken as a name. The conversion is called
  // directly, without decoding entities first.
  return xString::string_to_pvalue(value, &scratch) >= 0 ? fail(KIND_SYNTAX) : 0;
}

// Checks nothing but that the value is not blank. The trim still shortens the caller's text.
int css_validate::font_variant_alternates(sgml_element*, char* value, uint32_t*, char*) {
  return trim(value) ? 0 : fail(KIND_REQUIRED);
}
