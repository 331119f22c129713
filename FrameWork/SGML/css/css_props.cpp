// The computed property record: emptying it, filling it from an element's
// CSS slots (keywords, measures, colours, texts, the font shorthand's reset,
// slots passed through untouched), folding one record over another and the
// page-break getters.
#include "FrameWork/SGML/css/css_props.h"

#include <cstddef>

#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_palette_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Set in a slot's flags by step 4 of css_element_to_props once the slot's property has a field in
// the record and the caller asked for marks.
constexpr uint32_t taken_into_record = 0x04000000u;
// This token has no row in the table below, yet step 4 marks its slot, even when the caller asked
// for no marks.
constexpr uint32_t background_position = 0x70000019u;

// The kind decides how many bytes are written at the field's offset: one for keyword and
// decoration, four for measure and color, and `size` bytes for text. A row's kind must therefore
// agree with the declared type of its field, since the write goes through a raw byte pointer.
enum class field_kind { keyword, measure, color, text, decoration };

// Where one property goes in the record.
struct field_entry {
  uint32_t token;
  field_kind kind;
  // Counted from the start of css_props_s, so a row can also reach into a nested border side, such
  // as border_top.color.
  size_t offset;
  size_t size;  // of a text field
};

#define KEYWORD(token, field) {token, field_kind::keyword, offsetof(css_props_s, field), 0}
#define MEASURE(token, field) {token, field_kind::measure, offsetof(css_props_s, field), 0}
#define COLOR(token, field) {token, field_kind::color, offsetof(css_props_s, field), 0}
#define TEXT(token, field) {token, field_kind::text, offsetof(css_props_s, field), sizeof(css_props_s::field)}

// The property table of the record, by token.
const field_entry fields[] = {
    KEYWORD(0x70000065u, display),
    KEYWORD(0x700002BCu, block_behavior),
    COLOR(0x70000051u, color),
    TEXT(0x70000072u, font_family),
    MEASURE(0x70000076u, font_size),
    MEASURE(0x70000077u, font_size_adjust),
    KEYWORD(0x70000078u, font_stretch),
    KEYWORD(0x70000079u, font_style),
    KEYWORD(0x7000007Au, font_variant),
    KEYWORD(0x70000082u, font_weight),
    {0x70000100u, field_kind::decoration, offsetof(css_props_s, text_decoration_line), 0},
    COLOR(0x700000FFu, text_decoration_color),
    KEYWORD(0x70000101u, text_decoration_style),
    KEYWORD(0x70000115u, text_transform),
    MEASURE(0x70000127u, vertical_align),
    MEASURE(0x700000A7u, line_height),
    COLOR(0x70000016u, background_color),
    TEXT(0x70000017u, background_image),
    KEYWORD(0x7000001Au, background_repeat),
    KEYWORD(0x70000013u, background_attachment),
    COLOR(0x70000038u, border_top.color),
    KEYWORD(0x7000003Bu, border_top.style),
    MEASURE(0x7000003Cu, border_top.width),
    COLOR(0x70000032u, border_right.color),
    KEYWORD(0x70000033u, border_right.style),
    MEASURE(0x70000034u, border_right.width),
    COLOR(0x7000001Fu, border_bottom.color),
    KEYWORD(0x70000022u, border_bottom.style),
    MEASURE(0x70000023u, border_bottom.width),
    COLOR(0x7000002Du, border_left.color),
    KEYWORD(0x7000002Eu, border_left.style),
    MEASURE(0x7000002Fu, border_left.width),
    KEYWORD(0x70000070u, float_mode),
    KEYWORD(0x70000063u, cursor),
    MEASURE(0x700000B0u, margin_top),
    MEASURE(0x700000AFu, margin_right),
    MEASURE(0x700000ADu, margin_bottom),
    MEASURE(0x700000AEu, margin_left),
    MEASURE(0x700000D1u, padding_top),
    MEASURE(0x700000D0u, padding_right),
    MEASURE(0x700000CEu, padding_bottom),
    MEASURE(0x700000CFu, padding_left),
    KEYWORD(0x700000DFu, position),
    MEASURE(0x7000011Cu, top),
    MEASURE(0x7000003Eu, bottom),
    MEASURE(0x700000A0u, left),
    MEASURE(0x700000E4u, right),
    KEYWORD(0x7000004Eu, clear),
    MEASURE(0x7000012Eu, width),
    MEASURE(0x70000099u, height),
    KEYWORD(0x7000004Au, break_before),
    KEYWORD(0x70000049u, break_after),
    KEYWORD(0x7000004Bu, break_inside),
    KEYWORD(0x700000D4u, page_break_before),
    KEYWORD(0x700000D3u, page_break_after),
    KEYWORD(0x700000D5u, page_break_inside),
    KEYWORD(0x700000F9u, text_align),
    MEASURE(0x70000102u, text_indent),
    MEASURE(0x700000A1u, letter_spacing),
    MEASURE(0x70000132u, word_spacing),
    KEYWORD(0x700000ABu, list_style_type),
    TEXT(0x700000A9u, list_style_image),
    KEYWORD(0x700000AAu, list_style_position),
    KEYWORD(0x700002D2u, sec_ix_redline),
    KEYWORD(0x700002D3u, sec_ix_redact),
};

#undef KEYWORD
#undef MEASURE
#undef COLOR
#undef TEXT

// A plain scan that compares the whole token. Null means that the record has no field for the
// property; the caller then stores nothing and goes on to its marks.
const field_entry* field_of(uint32_t token) {
  for (const field_entry& f : fields)
    if (f.token == token) return &f;
  return nullptr;
}

void empty_side(css_props_side_s* side) {
  // Ending the text at its first byte is enough, because fold_side looks at that byte alone to
  // decide whether the text was given.
  side->side_text[0] = 0;
  side->color = CSS_PROPS_NO_COLOR;
  side->style = 0;
  side->width = CSS_PROPS_NO_MEASURE;
}

// Decoration codes as sets of underline (1), line-through (2), overline (4).
constexpr uint8_t code_to_set[CSS_DECORATION_CODES] = {0, 1, 2, 4, 3, 5, 7, 6};
// Finds the code by searching code_to_set, so the two directions cannot drift apart. Set 3
// (underline and line-through) is found at code 4, and set 6 at code 7. Each set from 0 to 7
// occurs once, so the final return is reached just for larger sets.
uint8_t set_to_code(uint8_t set) {
  for (uint8_t code = 0; code < CSS_DECORATION_CODES; ++code)
    if (code_to_set[code] == set) return code;
  return 0;
}

// The pass-through record gets the data's heap the first time a slot goes to it.
int prepare_pass_through(sgml_data_s* data, sgml_data_s* pass) {
  // Clearing comes first so that slots from an earlier use do not mix with the new ones. The heap
  // bytes then go to the same positions as in `data`, because slot values are copied unchanged and
  // one that refers to the heap must find its bytes where they were.
  sgml_data::clear_data(pass);
  const int bytes = data->heap_last_position;
  if (bytes > 0) {
    // The heap must end up larger than the bytes copied, not just equal. With 300 bytes to copy
    // and a heap of 256, the call asks for 300 - 256 + 1 = 45 more.
    if (bytes >= pass->heap_size) {
      int rc = sgml_data::expand_heap_size(pass, bytes - pass->heap_size + 1);
      if (rc < 0) return rc;
    }
    std::memcpy(pass->heap, data->heap, static_cast<size_t>(bytes));
    pass->heap_last_position = bytes;
  }
  return 0;
}

// Each part is folded by itself: a source side that gives just a width changes the target's width
// and leaves its text, colour and style alone.
void fold_side(css_props_side_s* target, const css_props_side_s& source) {
  if (source.side_text[0]) std::memcpy(target->side_text, source.side_text, sizeof target->side_text);
  if (source.color != CSS_PROPS_NO_COLOR) target->color = source.color;
  if (source.style) target->style = source.style;
  if (source.width != CSS_PROPS_NO_MEASURE) target->width = source.width;
}

}  // namespace

// Brings every field but layout_kind to its "not given" state. layout_kind is read before the wipe
// and put back, so the caller must have set it before calling; layout_mode is not kept.
int css::css_props_init(css_props_s* record) {
  const uint8_t layout_kind = record->layout_kind;
  // Zero bytes already mean "not given" for keywords and texts. They do not for colours, where 0
  // is black, or for measures, where 0 is a real length, so those get their own markers below.
  std::memset(record, 0, sizeof(css_props_s));
  record->layout_kind = layout_kind;
  // A set bit means that the margin was not given, so an empty record starts with all bits on and
  // css_element_to_props clears them.
  record->margin_flags = 0xFFFFFFFFu;
  record->color = record->text_decoration_color = record->background_color = CSS_PROPS_NO_COLOR;
  record->font_size = record->font_size_adjust = record->vertical_align = record->line_height = CSS_PROPS_NO_MEASURE;
  record->aux_value_a = record->aux_value_b = CSS_PROPS_NO_MEASURE;
  empty_side(&record->border_top);
  empty_side(&record->border_right);
  empty_side(&record->border_bottom);
  empty_side(&record->border_left);
  // A new measure field has to be added here or to the assignments above; otherwise it would start
  // as 0 and count as a given length in css_foldin_props.
  for (int32_t* m : {&record->margin_top, &record->margin_right, &record->margin_bottom, &record->margin_left,
                     &record->padding_top, &record->padding_right, &record->padding_bottom, &record->padding_left,
                     &record->top, &record->bottom, &record->left, &record->right, &record->width, &record->height,
                     &record->text_indent, &record->letter_spacing, &record->word_spacing})
    *m = CSS_PROPS_NO_MEASURE;
  return 0;
}

// Joins two decoration codes instead of replacing one with the other. Code 1 with next 2 becomes
// sets 1 | 2 = 3, which is code 4. If either code is 0 or above 7, the new one replaces the old,
// so "none" clears what was gathered.
int css::css_merge_text_decoration_line(uint8_t* code, uint32_t next) {
  const uint8_t fresh = static_cast<uint8_t>(next & 0xFF);
  // The range test also keeps both indexes inside the eight entries of code_to_set.
  if (*code >= 1 && *code <= 7 && fresh >= 1 && fresh <= 7) {
    *code = set_to_code(static_cast<uint8_t>(code_to_set[*code] | code_to_set[fresh]));
  } else {
    *code = fresh;
  }
  return 0;
}

// Goes through the slots in order and writes onto the record as it stands. It does not empty the
// record, so call css_props_init first unless the values are meant to land on top of earlier ones.
// For most fields a later slot replaces an earlier one, while decoration lines add up. An error
// return from the pass-through work leaves the record partly filled.
int css::css_element_to_props(sgml_data_s* data, css_props_s* record, int mark, int track_margins,
                              sgml_data_s* pass_through) {
  if (!data || !record) return ERROR_PARAMETER;
  sgml_data::init_pointers(data);
  bool pass_prepared = false;
  int passed = 0;
  bool font_reset = false;
  unsigned char* base = reinterpret_cast<unsigned char*>(record);
  for (int i = 0; i < data->parameter_count; ++i) {
    sgml_parameter_s& slot = data->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    const uint32_t word = slot.value;
    // Step 1: failed values pass through untouched.
    if ((word >= 0xD8000000u && word <= 0xDFFFFFFFu) || (slot.flags & SGML_PARAM_VALUE_FAILED)) {
      // Without a pass-through record a failed value is simply left out; either way it does not
      // reach the field, the marks or the margin flags.
      if (pass_through) {
        if (!pass_prepared) {
          int rc = prepare_pass_through(data, pass_through);
          if (rc < 0) return rc;
          pass_prepared = true;
        }
        const int index = sgml_data::get_parameter_slot(pass_through);
        if (index < 0) return index;
        sgml_parameter_s& copy = pass_through->parameters[index];
        copy.token = slot.token;
        copy.value = slot.value;
        copy.flags = slot.flags;
        ++passed;
      }
      // Clearing the token takes the failed slot out of the element, since slots with token 0 are
      // skipped. This happens even when there was no record to pass it to.
      if (mark) slot.token = 0;
      continue;
    }
    // Step 2: the font shorthand empties the record's font fields once.
    if (!font_reset && (slot.flags & css_palette_detail::FROM_SHORTHAND) &&
        css_palette_detail::is_font_longhand(slot.token)) {
      font_reset = true;
      record->font_family[0] = 0;
      record->font_size = CSS_PROPS_NO_MEASURE;
      record->font_style = record->font_variant = record->font_weight = 0;
      record->line_height = CSS_PROPS_NO_MEASURE;
    }
    // Step 3: the field.
    const field_entry* field = field_of(slot.token);
    if (field) {
      unsigned char* at = base + field->offset;
      switch (field->kind) {
        // The low byte alone is stored, so 0 in it reads as "not given" later on.
        case field_kind::keyword:
          *at = static_cast<uint8_t>(word & 0xFF);
          break;
        // The word is stored whole, with no conversion to a length here; readers of the record get
        // the slot's own encoding.
        case field_kind::measure: {
          const int32_t value = static_cast<int32_t>(word);
          std::memcpy(at, &value, sizeof value);
          break;
        }
        case field_kind::color: {
          uint32_t rgb = 0;
          bool taken = true;
          if (word >= 0x28000000u && word <= 0x2FFFFFFFu) {
            // With this bit set the colour has to be looked up through the data; otherwise it sits
            // in the word itself. For example, 0x280000FF gives 0x000000FF, which is red in the
            // record's byte order.
            if (word & 0x02000000u) {
              taken = sgml_data::get_rgb_color(data, word, &rgb, nullptr) >= 0;
              rgb &= 0x00FFFFFFu;
            } else {
              rgb = word & 0x03FFFFFFu;
            }
          } else if (word == 0x38000001u) {
            // This word overwrites an earlier colour with the marker, so in a later fold the field
            // counts as not given and the target's colour stays.
            rgb = CSS_PROPS_NO_COLOR;
          } else {
            // Other words, like a failed look-up above, leave the field's earlier colour in place.
            taken = false;
          }
          if (taken) std::memcpy(at, &rgb, sizeof rgb);
          break;
        }
        case field_kind::text: {
          // A value without text (a keyword) leaves the field as it was.
          char text[1024];
          // The buffer must be at least as large as the largest text field, because `size` bytes
          // are copied from it; the two image fields use all 1024.
          if (sgml_data::get_string(data, word, text, static_cast<int>(field->size)) >= 0) {
            text[field->size - 1] = 0;
            std::memcpy(at, text, field->size);
          }
          break;
        }
        case field_kind::decoration:
          css_merge_text_decoration_line(at, word);
          break;
      }
    }
    // Step 4: marks.
    if ((mark && field) || slot.token == background_position) slot.flags |= taken_into_record;
    // Step 5: margins given.
    if (track_margins) {
      if (slot.token == css_palette_detail::MARGIN_TOP) record->margin_flags &= ~CSS_PROPS_NO_MARGIN_TOP;
      if (slot.token == css_palette_detail::MARGIN_BOTTOM) record->margin_flags &= ~CSS_PROPS_NO_MARGIN_BOTTOM;
    }
  }
  // Puts an empty token right after the last slot copied, if the list reaches that far. When
  // nothing was passed on, that is slot 0 of what the caller handed in.
  if (pass_through && pass_through->parameter_count > 0) {
    sgml_data::init_pointers(pass_through);
    if (passed < pass_through->parameter_count) pass_through->parameters[passed].token = 0;
  }
  return 0;
}

// Source values win wherever they are given. A target font_size of 240 stays when the source holds
// -1 but becomes 0 when the source holds 0. A source cannot turn a given field back into "not
// given". layout_mode and layout_kind stay the target's own.
int css::css_foldin_props(css_props_s* target, const css_props_s* source) {
  if (!target || !source) return ERROR_PARAMETER;
  auto keyword = [](uint8_t* t, uint8_t s) {
    if (s) *t = s;
  };
  auto measure = [](int32_t* t, int32_t s) {
    if (s != CSS_PROPS_NO_MEASURE) *t = s;
  };
  auto color = [](uint32_t* t, uint32_t s) {
    if (s != CSS_PROPS_NO_COLOR) *t = s;
  };
  auto text = [](char* t, const char* s, size_t size) {
    if (s[0]) std::memcpy(t, s, size);
  };
  keyword(&target->display, source->display);
  keyword(&target->block_behavior, source->block_behavior);
  color(&target->color, source->color);
  text(target->font_family, source->font_family, sizeof target->font_family);
  measure(&target->font_size, source->font_size);
  measure(&target->font_size_adjust, source->font_size_adjust);
  keyword(&target->font_stretch, source->font_stretch);
  keyword(&target->font_style, source->font_style);
  keyword(&target->font_variant, source->font_variant);
  keyword(&target->font_weight, source->font_weight);
  // The test is needed because merging a 0 would replace the target's code with "none". Target 1
  // with source 3 gives sets 1 | 4 = 5, which is code 5.
  if (source->text_decoration_line) css_merge_text_decoration_line(&target->text_decoration_line, source->text_decoration_line);
  color(&target->text_decoration_color, source->text_decoration_color);
  keyword(&target->text_decoration_style, source->text_decoration_style);
  keyword(&target->text_transform, source->text_transform);
  measure(&target->vertical_align, source->vertical_align);
  measure(&target->line_height, source->line_height);
  color(&target->background_color, source->background_color);
  text(target->background_image, source->background_image, sizeof target->background_image);
  keyword(&target->background_repeat, source->background_repeat);
  keyword(&target->background_attachment, source->background_attachment);
  measure(&target->aux_value_a, source->aux_value_a);
  measure(&target->aux_value_b, source->aux_value_b);
  fold_side(&target->border_top, source->border_top);
  fold_side(&target->border_right, source->border_right);
  fold_side(&target->border_bottom, source->border_bottom);
  fold_side(&target->border_left, source->border_left);
  keyword(&target->float_mode, source->float_mode);
  keyword(&target->cursor, source->cursor);
  measure(&target->margin_top, source->margin_top);
  measure(&target->margin_right, source->margin_right);
  measure(&target->margin_bottom, source->margin_bottom);
  measure(&target->margin_left, source->margin_left);
  measure(&target->padding_top, source->padding_top);
  measure(&target->padding_right, source->padding_right);
  measure(&target->padding_bottom, source->padding_bottom);
  measure(&target->padding_left, source->padding_left);
  keyword(&target->position, source->position);
  measure(&target->top, source->top);
  measure(&target->bottom, source->bottom);
  measure(&target->left, source->left);
  measure(&target->right, source->right);
  keyword(&target->clear, source->clear);
  measure(&target->width, source->width);
  measure(&target->height, source->height);
  keyword(&target->page_break_before, source->page_break_before);
  keyword(&target->page_break_after, source->page_break_after);
  keyword(&target->page_break_inside, source->page_break_inside);
  keyword(&target->text_align, source->text_align);
  measure(&target->text_indent, source->text_indent);
  measure(&target->letter_spacing, source->letter_spacing);
  measure(&target->word_spacing, source->word_spacing);
  keyword(&target->list_style_type, source->list_style_type);
  text(target->list_style_image, source->list_style_image, sizeof target->list_style_image);
  keyword(&target->list_style_position, source->list_style_position);
  keyword(&target->sec_ix_redline, source->sec_ix_redline);
  keyword(&target->sec_ix_redact, source->sec_ix_redact);
  // A bit survives just where both records have it, so a margin given in either counts as given:
  // 0xFFFFFFFE & 0xFFFFFFFD is 0xFFFFFFFC.
  target->margin_flags &= source->margin_flags;
  return 0;
}

// The newer property wins when both are given, and 0 means that neither was. The code is returned
// as stored, with no translation between the two properties' keyword numbers. The record must not
// be null.
int css::get_page_break_before(const css_props_s* record) {
  return record->break_before ? record->break_before : record->page_break_before;
}

// Same precedence as get_page_break_before, for the break after the element.
int css::get_page_break_after(const css_props_s* record) {
  return record->break_after ? record->break_after : record->page_break_after;
}

// Same precedence again, for breaks inside the element.
int css::get_page_break_inside(const css_props_s* record) {
  return record->break_inside ? record->break_inside : record->page_break_inside;
}
