// The element property object: its field table, and loading, merging and
// writing back by field kind (texts, value words, colours, border sides).
#include "FrameWork/SGML/html/html_element.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

// These three texts act as markers by address, not by content: a document value that happens to
// read "(default)" lies in the pool and is not taken for the marker. They are shared by all
// objects, so nothing may write through a field that points at one; set_string checks for this.
char default_text[] = "(default)";
char mixed_text[] = "(mixed)";
char error_text[] = "(error)";

constexpr uint32_t TRANSPARENT = 0xFF000000u;

// The loop stops at the end of the shorter name, and the last comparison then holds only if both
// ended together: "Top" against "Top-Left" compares a zero with a hyphen and fails. Neither
// pointer may be null.
bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// Each macro makes one table row: name, whether it is an attribute rather than a CSS property,
// kind, then the text, value and side members, and a token that stays 0 until it is looked up.
// TEXT and VALUE make attribute rows, the CSS_ forms property rows.
#define TEXT(n, m) {n, true, he_field_kind::text, &html_element::m, nullptr, nullptr, 0}
#define VALUE(n, m) {n, true, he_field_kind::value, nullptr, &html_element::m, nullptr, 0}
#define CSS_TEXT(n, m) {n, false, he_field_kind::text, &html_element::m, nullptr, nullptr, 0}
#define CSS_FORMATTED(n, m) {n, false, he_field_kind::formatted, &html_element::m, nullptr, nullptr, 0}
#define CSS_VALUE(n, m) {n, false, he_field_kind::value, nullptr, &html_element::m, nullptr, 0}
// A colour needs two members, the text and its RGB value, and finds the second by suffix:
// css_color pairs with css_color_rgb.
#define CSS_COLOR(n, m) {n, false, he_field_kind::color_text, &html_element::m, &html_element::m##_rgb, nullptr, 0}
// Makes three rows that share one border member; the kind tells text_of and value_of which part of
// it each row means.
#define CSS_BORDER(side, color, style, width)                                           \
  {color, false, he_field_kind::border_color, nullptr, nullptr, &html_element::side, 0}, \
      {style, false, he_field_kind::border_style, nullptr, nullptr, &html_element::side, 0}, \
      {width, false, he_field_kind::border_width, nullptr, nullptr, &html_element::side, 0}

// The base's fields in table order: the order of merging and of writing.
he_field_s base_table[] = {
    TEXT("CLASS", attr_class), TEXT("ID", attr_id), TEXT("STYLE", attr_style), TEXT("TITLE", attr_title),
    TEXT("LANG", attr_lang), VALUE("DIR", attr_dir),
    TEXT("ONBLUR", attr_onblur), TEXT("ONCHANGE", attr_onchange), TEXT("ONCLICK", attr_onclick),
    TEXT("ONDBLCLICK", attr_ondblclick), TEXT("ONFOCUS", attr_onfocus), TEXT("ONKEYDOWN", attr_onkeydown),
    TEXT("ONKEYPRESS", attr_onkeypress), TEXT("ONKEYUP", attr_onkeyup), TEXT("ONLOAD", attr_onload),
    TEXT("ONMOUSEDOWN", attr_onmousedown), TEXT("ONMOUSEMOVE", attr_onmousemove),
    TEXT("ONMOUSEOUT", attr_onmouseout), TEXT("ONMOUSEOVER", attr_onmouseover), TEXT("ONMOUSEUP", attr_onmouseup),
    TEXT("ONRESET", attr_onreset), TEXT("ONSELECT", attr_onselect), TEXT("ONSUBMIT", attr_onsubmit),
    TEXT("ONUNLOAD", attr_onunload),
    CSS_VALUE("Display", css_display), CSS_VALUE("Visibility", css_visibility), CSS_COLOR("Color", css_color),
    CSS_TEXT("Font-Family", css_font_family), CSS_VALUE("Font-Size", css_font_size),
    CSS_VALUE("Font-Size-Adjust", css_font_size_adjust), CSS_VALUE("Font-Stretch", css_font_stretch),
    CSS_VALUE("Font-Style", css_font_style), CSS_VALUE("Font-Variant", css_font_variant),
    CSS_VALUE("Font-Weight", css_font_weight), CSS_VALUE("Text-Decoration-Line", css_text_decoration_line),
    CSS_COLOR("Text-Decoration-Color", css_text_decoration_color),
    CSS_VALUE("Text-Decoration-Style", css_text_decoration_style), CSS_VALUE("Text-Transform", css_text_transform),
    CSS_VALUE("Vertical-Align", css_vertical_align), CSS_VALUE("Line-Height", css_line_height),
    CSS_COLOR("Background-Color", css_background_color), CSS_TEXT("Background-Image", css_background_image),
    CSS_VALUE("Background-Repeat", css_background_repeat),
    CSS_VALUE("Background-Attachment", css_background_attachment),
    CSS_TEXT("Background-Position", css_background_position),
    CSS_VALUE("Margin-Top", css_margin_top), CSS_VALUE("Margin-Right", css_margin_right),
    CSS_VALUE("Margin-Bottom", css_margin_bottom), CSS_VALUE("Margin-Left", css_margin_left),
    CSS_VALUE("Padding-Top", css_padding_top), CSS_VALUE("Padding-Right", css_padding_right),
    CSS_VALUE("Padding-Bottom", css_padding_bottom), CSS_VALUE("Padding-Left", css_padding_left),
    CSS_VALUE("Border-Collapse", css_border_collapse), CSS_VALUE("Border-Spacing", css_border_spacing),
    CSS_VALUE("Border-Image-Outset", css_border_image_outset),
    CSS_VALUE("Border-Image-Repeat", css_border_image_repeat),
    CSS_VALUE("Border-Image-Slice", css_border_image_slice),
    CSS_TEXT("Border-Image-Source", css_border_image_source),
    CSS_VALUE("Border-Image-Width", css_border_image_width),
    CSS_BORDER(border_top, "Border-Top-Color", "Border-Top-Style", "Border-Top-Width"),
    CSS_BORDER(border_bottom, "Border-Bottom-Color", "Border-Bottom-Style", "Border-Bottom-Width"),
    CSS_BORDER(border_right, "Border-Right-Color", "Border-Right-Style", "Border-Right-Width"),
    CSS_BORDER(border_left, "Border-Left-Color", "Border-Left-Style", "Border-Left-Width"),
    CSS_VALUE("Border-Bottom-Left-Radius", css_border_bottom_left_radius),
    CSS_VALUE("Border-Bottom-Right-Radius", css_border_bottom_right_radius),
    CSS_VALUE("Border-Top-Left-Radius", css_border_top_left_radius),
    CSS_VALUE("Border-Top-Right-Radius", css_border_top_right_radius),
    CSS_VALUE("Float", css_float), CSS_VALUE("Clear", css_clear), CSS_VALUE("White-Space", css_white_space),
    CSS_VALUE("Cursor", css_cursor), CSS_VALUE("Box-Sizing", css_box_sizing),
    CSS_VALUE("-Moz-Box-Sizing", css_moz_box_sizing), CSS_VALUE("-WebKit-Box-Sizing", css_webkit_box_sizing),
    CSS_VALUE("Position", css_position), CSS_VALUE("Top", css_top), CSS_VALUE("Bottom", css_bottom),
    CSS_VALUE("Left", css_left), CSS_VALUE("Right", css_right), CSS_VALUE("Width", css_width),
    CSS_VALUE("Height", css_height), CSS_VALUE("Overflow", css_overflow), CSS_VALUE("Z-Index", css_z_index),
    CSS_VALUE("Min-Width", css_min_width), CSS_VALUE("Min-Height", css_min_height),
    CSS_VALUE("Max-Width", css_max_width), CSS_VALUE("Max-Height", css_max_height),
    CSS_VALUE("Break-Before", css_break_before), CSS_VALUE("Break-After", css_break_after),
    CSS_VALUE("Break-Inside", css_break_inside), CSS_VALUE("Page-Break-Before", css_page_break_before),
    CSS_VALUE("Page-Break-After", css_page_break_after), CSS_VALUE("Page-Break-Inside", css_page_break_inside),
    {"Text-Align", false, he_field_kind::text_align, nullptr, &html_element::css_text_align, nullptr, 0},
    CSS_VALUE("Text-Indent", css_text_indent), CSS_VALUE("Letter-Spacing", css_letter_spacing),
    CSS_VALUE("Word-Break", css_word_break), CSS_VALUE("Word-Spacing", css_word_spacing),
    CSS_VALUE("Align-Content", css_align_content), CSS_VALUE("Align-Items", css_align_items),
    CSS_VALUE("Align-Self", css_align_self), CSS_VALUE("Column-Gap", css_column_gap), CSS_VALUE("Flex", css_flex),
    CSS_VALUE("Flex-Direction", css_flex_direction), CSS_VALUE("Flex-Grow", css_flex_grow),
    CSS_VALUE("Flex-Shrink", css_flex_shrink), CSS_VALUE("Flex-Wrap", css_flex_wrap),
    CSS_VALUE("Justify-Content", css_justify_content), CSS_VALUE("Row-Gap", css_row_gap),
    CSS_FORMATTED("Grid-Auto-Columns", css_grid_auto_columns), CSS_VALUE("Grid-Auto-Flow", css_grid_auto_flow),
    CSS_FORMATTED("Grid-Auto-Rows", css_grid_auto_rows), CSS_VALUE("Grid-Column-End", css_grid_column_end),
    CSS_VALUE("Grid-Column-Gap", css_grid_column_gap), CSS_VALUE("Grid-Column-Start", css_grid_column_start),
    CSS_VALUE("Grid-Row-End", css_grid_row_end), CSS_VALUE("Grid-Row-Gap", css_grid_row_gap),
    CSS_VALUE("Grid-Row-Start", css_grid_row_start),
    CSS_FORMATTED("Grid-Template-Areas", css_grid_template_areas),
    CSS_FORMATTED("Grid-Template-Columns", css_grid_template_columns),
    CSS_FORMATTED("Grid-Template-Rows", css_grid_template_rows),
    CSS_VALUE("List-Style-Type", css_list_style_type), CSS_TEXT("List-Style-Image", css_list_style_image),
    CSS_VALUE("List-Style-Position", css_list_style_position),
    CSS_VALUE("Text-Underline-Style", css_text_underline_style),
    CSS_VALUE("-sec-extract", css_sec_extract), CSS_VALUE("-sec-ix-redline", css_sec_ix_redline),
    CSS_VALUE("-sec-ix-redact", css_sec_ix_redact), CSS_FORMATTED("-sec-ix-hidden", css_sec_ix_hidden),
};

#undef TEXT
#undef VALUE
#undef CSS_TEXT
#undef CSS_FORMATTED
#undef CSS_VALUE
#undef CSS_COLOR
#undef CSS_BORDER

constexpr int base_count = static_cast<int>(sizeof base_table / sizeof base_table[0]);

// Gives the address of the field's text, or null for a kind that has none, such as a border style.
// Callers that dereference the result directly do so only for text and colour kinds.
char** text_of(html_element& object, const he_field_s& field) {
  if (field.text) return &(object.*field.text);
  if (field.side && field.kind == he_field_kind::border_color) return &((object.*field.side).color);
  return nullptr;
}

// The counterpart for words: a colour gives its RGB member, a plain text row gives null. A colour
// row thus answers to both functions, and its two halves have to be changed together.
uint32_t* value_of(html_element& object, const he_field_s& field) {
  if (field.value) return &(object.*field.value);
  if (!field.side) return nullptr;
  he_css_border_s& side = object.*field.side;
  switch (field.kind) {
    case he_field_kind::border_color: return &side.color_rgb;
    case he_field_kind::border_style: return &side.style;
    case he_field_kind::border_width: return &side.width;
    default: return nullptr;
  }
}

bool is_color_kind(he_field_kind kind) {
  return kind == he_field_kind::color_text || kind == he_field_kind::border_color;
}

bool is_text_kind(he_field_kind kind) { return kind == he_field_kind::text || kind == he_field_kind::formatted; }

// The search ends at the count or at the first empty name, whichever comes first. 0 means the name
// is unknown, and index_of leaves such a row out of the index.
uint32_t find_token(const char* name, bool attribute) {
  const predef_token_list_s* table = attribute ? predef_attributes : predef_css_properties;
  const int count = attribute ? predef_attributes_count : predef_css_properties_count;
  for (int i = 0; i < count && table[i].name[0]; ++i)
    if (same_name(table[i].name, name)) return table[i].token;
  return 0;
}

// Token -> index into a field table.
using token_index = std::unordered_map<uint32_t, int>;

// Writes the tokens into the table itself as it goes, which the loading, merging and writing code
// relies on. If two rows share a token, emplace keeps the first.
token_index index_of(he_field_s* table, int count) {
  token_index index;
  for (int i = 0; i < count; ++i) {
    if (!table[i].token) table[i].token = find_token(table[i].name, table[i].attribute);
    if (table[i].token) index.emplace(table[i].token, i);
  }
  return index;
}

}  // namespace

uint32_t html_element::token_of(const char* name, bool attribute) { return find_token(name, attribute); }

const he_field_s* html_element::base_fields(int* count) {
  // The index is not used here; its one-time initialization is what fills in the tokens of
  // base_table. Any code that reads those tokens must therefore have called base_fields first.
  static const token_index index = index_of(base_table, base_count);
  (void)index;
  *count = base_count;
  return base_table;
}

// There are no extra rows at this level, so loops over own_fields run zero times and only the base
// table counts.
const he_field_s* html_element::own_fields(int* count) const {
  *count = 0;
  return nullptr;
}

// ---- Life ----

html_element::html_element() {
  // The pool has to be set up before initialize, which puts text into it.
  pool.init_pool(8192);
  pool.put_string("--");
  initialize();
}

html_element::~html_element() = default;

// A colour row has both halves and gets both reset; other rows have just one of them.
void html_element::reset_field(const he_field_s& field) {
  if (char** text = text_of(*this, field)) *text = default_marker;
  if (uint32_t* value = value_of(*this, field)) *value = HE_NOT_SET;
}

int html_element::initialize() {
  // The markers must be set before the loops below, because reset_field copies default_marker into
  // the text fields.
  default_marker = default_text;
  mixed_marker = mixed_text;
  error_marker = error_text;
  // Resetting the pool gives up the texts stored in it, so the fields of both tables are pointed
  // back at the marker afterwards.
  pool.reset();
  pool.put_string("--");
  int count = 0;
  const he_field_s* fields = base_fields(&count);
  for (int i = 0; i < count; ++i) reset_field(fields[i]);
  fields = own_fields(&count);
  for (int i = 0; i < count; ++i) reset_field(fields[i]);
  element_token = 0;
  return 0;
}

// ---- Texts in the pool ----

// The pool moves its block when it grows: every field pointing into the old
// block is moved with it, so long texts never leave a field dangling.
void html_element::rebase_texts(const char* old_base, const char* new_base, int64_t old_size) {
  // The old block may already be released, so addresses are compared as integers and the old bytes
  // are never read.
  const uintptr_t from = reinterpret_cast<uintptr_t>(old_base);
  auto move = [&](char** text) {
    if (!text || !*text) return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(*text);
    // Only texts inside the old block move, keeping their offset: with the old base at 1000 and
    // the new one at 5000, a text at 1040 goes to 5040. The markers lie outside the block and keep
    // their address.
    if (at >= from && at < from + static_cast<uintptr_t>(old_size))
      *text = const_cast<char*>(new_base) + (at - from);
  };
  int count = 0;
  const he_field_s* fields = base_fields(&count);
  for (int i = 0; i < count; ++i) move(text_of(*this, fields[i]));
  fields = own_fields(&count);
  for (int i = 0; i < count; ++i) move(text_of(*this, fields[i]));
}

// Stores the text at the end of the pool and points the field at it; null is stored as an empty
// text. If the pool refuses, the field keeps its old pointer.
int html_element::copy_to_pool(const char* text, char** field) {
  // Base and size must be read before put_string, since that call may move the block and the old
  // range could not be known afterwards.
  const char* old_base = pool.get_string_pointer(0);
  const int64_t old_size = pool.get_pool_allocated_size();
  int offset = 0;
  const int rc = pool.put_string(text ? text : "", -1, &offset);
  if (rc < 0) return rc;
  const char* new_base = pool.get_string_pointer(0);
  if (old_base && new_base != old_base) rebase_texts(old_base, new_base, old_size);
  *field = pool.get_string_pointer(offset);
  return 0;
}

// ---- Colours ----

int html_element::get_color(uint32_t word, const char* text, uint32_t* rgb, char* text_out) {
  // A given text takes precedence and the word is not looked at. text_out receives the text even
  // when it names no colour, while rgb is set only on success.
  if (text && *text) {
    if (text_out) std::strcpy(text_out, text);
    uint32_t colour = 0;
    const int rc = sgml_element::string_to_rgb(text, &colour, 2);
    if (rc >= 0 && rgb) *rgb = colour;
    return rc;
  }
  if (text_out) text_out[0] = 0;
  // A word of the 0x28000000 class with bit 0x02000000 set, such as 0x2A000005, can be resolved
  // only with an element at hand, hence a different error from the one for words that are no
  // colour.
  if ((word & 0xF8000000u) == 0x28000000u && (word & 0x02000000u) && !element) return ERROR_CONDITION;
  // Beyond that class only the keyword 0x38000001 is accepted. Another keyword, say 0x38000002, is
  // refused here, and load_field then tries to keep its written form instead.
  if ((word & 0xF8000000u) != 0x28000000u && word != 0x38000001u) return ERROR_EOD;
  // Stands in for the element's record when no element has been loaded.
  sgml_data_s empty{};
  char name[256];
  uint32_t colour = 0;
  const int rc = sgml_data::get_rgb_color(element ? &element->data : &empty, word, &colour, name);
  if (rc < 0) return rc;
  if (rgb) *rgb = colour;
  if (text_out) std::strcpy(text_out, name);
  return 0;
}

// ---- Loading ----

// The written form of a colour slot that decodes to no RGB: a keyword, a
// colour function kept as text, or a refused name kept with its text.
bool html_element::kept_colour_text(sgml_element* source, uint32_t word, uint32_t token, char* text, int size) {
  text[0] = 0;
  if (!source || word == HE_NOT_SET) return false;
  if (source->pv_to_string(word, text, size, token) < 0) text[0] = 0;
  // A text that starts with "--ERROR" counts as a failed conversion. The buffer is emptied again,
  // so a false result always comes with an empty text.
  if (!text[0] || std::strncmp(text, "--ERROR", 7) == 0) {
    text[0] = 0;
    return false;
  }
  return true;
}

// An error word gives "(error)" and a heap string its text, cut to size; anything else leaves the
// text empty, and load_field then has only the word to go by.
void html_element::slot_text(sgml_element* source, uint32_t word, char* text, int size) const {
  text[0] = 0;
  if (sgml_element::is_pt_error(word)) {
    std::snprintf(text, size, "%s", "(error)");
  } else if (sgml_is_heap_string(word)) {
    const char* stored = sgml_data::get_string_pointer(&source->data, word);
    if (stored) std::snprintf(text, size, "%s", stored);
  }
}

// These rows do not pass through index_of, so each token is looked up the first time it is needed
// and stored in the table. The result tells the caller whether the slot was taken.
bool html_element::load_own(sgml_element*, uint32_t token, uint32_t word, const char* text) {
  int count = 0;
  const he_field_s* fields = own_fields(&count);
  for (int i = 0; i < count; ++i) {
    if (!fields[i].token) const_cast<he_field_s&>(fields[i]).token = token_of(fields[i].name, fields[i].attribute);
    if (fields[i].token == token) {
      load_field(fields[i], word, text);
      return true;
    }
  }
  return false;
}

// Goes through the slots in document order and does not reset anything first: a field with no slot
// keeps what it held, so an object used again needs initialize before this.
int html_element::load_from_sgml_element(sgml_element* source) {
  if (!source) return ERROR_PARAMETER;
  element = source;
  element_token = source->data.element;
  // Sized from the element's heap so that its stored strings fit whole: a heap of 10000 bytes
  // gives 10016, and 4096 is the minimum.
  std::vector<char> text(source->data.heap_size + 16 > 4096 ? source->data.heap_size + 16 : 4096);
  for (int i = 0; i < source->data.parameter_count; ++i) {
    const sgml_parameter_s& slot = source->data.parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    slot_text(source, slot.value, text.data(), static_cast<int>(text.size()));
    // The object's own rows are asked first and take the slot, so a token found there never
    // reaches the base table.
    if (load_own(source, slot.token, slot.value, text.data())) continue;
    const int rc = load_parameter(slot.token, slot.value, text.data());
    if (rc < 0) return rc;
  }
  return 0;
}

// Stores one slot by field kind. Where a token occurs twice, the later slot replaces the earlier
// one, except for text_align.
void html_element::load_field(const he_field_s& field, uint32_t word, const char* text) {
  switch (field.kind) {
    case he_field_kind::text:
      copy_to_pool(text, text_of(*this, field));
      break;
    // These values are kept as text but coded as a word, so the element has to render them.
    // Without an element the stored text is empty.
    case he_field_kind::formatted: {
      char formatted[512];
      formatted[0] = 0;
      if (element) element->pv_to_string(word, formatted, sizeof formatted, field.token);
      copy_to_pool(formatted, text_of(*this, field));
      break;
    }
    case he_field_kind::value:
    case he_field_kind::border_style:
    case he_field_kind::border_width:
      *value_of(*this, field) = word;
      break;
    // The first word is taken; a further one turns the field to HE_MIXED, even if it is the same
    // word.
    case he_field_kind::text_align: {
      uint32_t* value = value_of(*this, field);
      *value = *value == HE_NOT_SET ? word : HE_MIXED;
      break;
    }
    case he_field_kind::color_text:
    case he_field_kind::border_color: {
      char decoded[4096];
      uint32_t rgb = 0;
      // There are three outcomes: a colour that decodes sets RGB and text, one that only has a
      // written form sets the text and leaves the RGB at HE_NOT_SET, and one with neither leaves
      // the field untouched. merge_field recognizes the second case by exactly that combination.
      if (get_color(word, text, &rgb, decoded) >= 0) {
        // The keyword Transparent keeps the letter case the document writes.
        char written[64];
        if (word == 0x38000001u && kept_colour_text(element, word, field.token, written, sizeof written) &&
            same_name(written, decoded))
          std::strcpy(decoded, written);
        *value_of(*this, field) = rgb;
        copy_to_pool(decoded, text_of(*this, field));
      } else if (kept_colour_text(element, word, field.token, decoded, sizeof decoded)) {
        // inherit, currentColor, rgba(...), a name the palette lacks: no RGB,
        // but the text is kept so an untouched page writes it back as it was.
        *value_of(*this, field) = HE_NOT_SET;
        copy_to_pool(decoded, text_of(*this, field));
      }
      break;
    }
  }
}

int html_element::load_parameter(uint32_t token, uint32_t word, const char* text) {
  int count = 0;
  // This call has to precede the static index below, which reads the tokens it fills in.
  const he_field_s* fields = base_fields(&count);
  static const token_index index = [&] {
    token_index built;
    for (int i = 0; i < count; ++i)
      if (fields[i].token) built.emplace(fields[i].token, i);
    return built;
  }();
  auto found = index.find(token);
  // A parameter with no row in the table is passed over without an error, so unknown markup does
  // not stop the loading.
  if (found == index.end()) return 0;
  load_field(fields[found->second], word, text ? text : "");
  return 0;
}

// ---- Merging ----

int html_element::first_live_slot(sgml_element* source, uint32_t token) {
  // A deleted slot is passed over, so a live one with the same token further on is still found; -1
  // means there is none.
  for (int i = 0; i < source->data.parameter_count; ++i) {
    const sgml_parameter_s& slot = source->data.parameters[i];
    if (slot.token == token && !(slot.flags & SGML_PARAM_DELETED)) return i;
  }
  return -1;
}

// Compares one field with a further element and turns it to mixed at the first difference,
// including the case where just one side has the property. Mixed is final: later elements cannot
// change it back.
void html_element::merge_field(const he_field_s& field, sgml_element* source) {
  const int index = first_live_slot(source, field.token);
  const uint32_t word = index >= 0 ? uint32_t{source->data.parameters[index].value} : HE_NOT_SET;
  if (is_text_kind(field.kind)) {
    char** text = text_of(*this, field);
    if (*text == mixed_marker) return;
    const char* stored = index >= 0 && sgml_is_heap_string(word) ? sgml_data::get_string_pointer(&source->data, word)
                                                                 : nullptr;
    // A colour attribute loaded as text (a body's LINK, a table's
    // BORDERCOLOR) compares by that text, so equal colours stay equal.
    char colour[256];
    if (!stored && index >= 0 && (word & 0xF8000000u) == 0x28000000u) {
      slot_text(source, word, colour, sizeof colour);
      if (colour[0]) stored = colour;
    }
    if (stored) {
      // The source has a text here, so a field still at its default differs by that alone; the
      // marker tests come before strcmp for this reason.
      if (*text == default_marker || *text == error_marker || std::strcmp(*text, stored) != 0) *text = mixed_marker;
    } else if (*text != default_marker) {
      *text = mixed_marker;
    }
    return;
  }
  uint32_t* value = value_of(*this, field);
  if (is_color_kind(field.kind)) {
    if (*value == HE_MIXED || sgml_element::is_pt_error(*value)) return;
    uint32_t rgb = 0;
    // A negative result means the slot holds no readable RGB; only then is its written form
    // considered.
    const bool read = source->get_parameter(&source->data, field.token, &rgb, TRANSPARENT) >= 0;
    // A kept colour text (inherit, rgba(...)) compares by its written form.
    char kept[512];
    const bool slot_kept = !read && index >= 0 && kept_colour_text(source, word, field.token, kept, sizeof kept);
    const char* const text = *text_of(*this, field);
    // HE_NOT_SET together with a real text is how load_field leaves a colour it could only keep in
    // writing.
    const bool field_kept = *value == HE_NOT_SET && text != default_marker;
    // Two kept texts agree if they are identical. A kept text on one side only is a difference,
    // whatever the other side holds.
    if (slot_kept || field_kept) {
      if (slot_kept && field_kept && std::strcmp(kept, text) == 0) return;
      *value = HE_MIXED;
      *text_of(*this, field) = mixed_marker;
      return;
    }
    // Readable colours compare by RGB, so two spellings that decode to the same value agree
    // although their texts differ.
    if (read ? rgb == *value : *value == HE_NOT_SET) return;
    *value = HE_MIXED;
    *text_of(*this, field) = mixed_marker;
    return;
  }
  if (*value == HE_MIXED || sgml_element::is_pt_error(*value)) return;
  // An absent slot matches only a field that is not set; otherwise the coded words must be equal.
  if (index < 0 ? *value == HE_NOT_SET : *value == word) return;
  *value = HE_MIXED;
}

// Meant to follow load_from_sgml_element, once for each further element. What remains unmixed
// afterwards is what the elements have in common.
int html_element::merge_from_sgml_element(sgml_element* source) {
  if (!source) return ERROR_PARAMETER;
  if (source->data.element != element_token) element_token = HE_MIXED;
  int count = 0;
  const he_field_s* fields = own_fields(&count);
  for (int i = 0; i < count; ++i) {
    // The token may still be 0 here, as load_own stops at the row it finds and need not have
    // reached this one.
    if (!fields[i].token) const_cast<he_field_s&>(fields[i]).token = token_of(fields[i].name, fields[i].attribute);
    merge_field(fields[i], source);
  }
  fields = base_fields(&count);
  for (int i = 0; i < count; ++i) merge_field(fields[i], source);
  return 0;
}

// ---- Writing back ----

// A colour text equal to the written form of the element's own slot leaves
// the slot as it is, so inherit and transparent stay keywords and a kept
// name its word.
bool html_element::keeps_written_colour(const he_field_s& field, sgml_element* target, const char* text) {
  const int index = first_live_slot(target, field.token);
  if (index < 0) return false;
  const uint32_t word = target->data.parameters[index].value;
  // Words of this class are not compared by their written form; write_field sets them again from
  // the text.
  if ((word & 0xF8000000u) == 0x28000000u) return false;
  char written[512];
  if (!kept_colour_text(target, word, field.token, written, sizeof written)) return false;
  // Keywords are written in the document's letter case ("Transparent" as loaded, "transparent" written).
  return (word & 0xF8000000u) == 0x38000000u ? same_name(written, text) : std::strcmp(written, text) == 0;
}

// The state of the field decides: mixed leaves the target's slot alone, default deletes it,
// anything else is written. This lets one object be written to several elements without flattening
// the properties in which they differ.
int html_element::write_field(const he_field_s& field, sgml_element* target) {
  // Marks the first live slot as deleted instead of taking it out, so the other slots keep their
  // positions. With no live slot there is nothing to do, and that is no error.
  auto remove = [&] {
    const int index = first_live_slot(target, field.token);
    if (index >= 0) target->data.parameters[index].flags |= SGML_PARAM_DELETED;
    return 0;
  };
  if (is_text_kind(field.kind) || is_color_kind(field.kind)) {
    char* text = *text_of(*this, field);
    if (text == mixed_marker) return 0;
    if (text == default_marker) return remove();
    // Must come before set_parameter, which would replace the slot's word with one made from the
    // text.
    if (is_color_kind(field.kind) && keeps_written_colour(field, target, text)) return 0;
    const int rc = target->set_parameter(field.token, static_cast<const char*>(text), -1);
    return rc < 0 ? rc : 0;
  }
  const uint32_t word = *value_of(*this, field);
  // An error word is treated like mixed: the document keeps what it has.
  if (word == HE_MIXED || sgml_element::is_pt_error(word)) return 0;
  if (word == HE_NOT_SET) return remove();
  const int rc = target->set_parameter(field.token, word);
  return rc < 0 ? rc : 0;
}

// Writes the object's own rows, then the base rows, and stops at the first failure; fields written
// before that stay written.
int html_element::merge_to_sgml_element(sgml_element* target) {
  if (!target) return ERROR_PARAMETER;
  element = target;
  int count = 0;
  const he_field_s* fields = own_fields(&count);
  for (int i = 0; i < count; ++i) {
    if (!fields[i].token) const_cast<he_field_s&>(fields[i]).token = token_of(fields[i].name, fields[i].attribute);
    const int rc = write_field(fields[i], target);
    if (rc < 0) return rc;
  }
  fields = base_fields(&count);
  for (int i = 0; i < count; ++i) {
    // The STYLE text is not written as a whole; the CSS properties go out one by one through their
    // own rows.
    if (fields[i].text == &html_element::attr_style) continue;
    const int rc = write_field(fields[i], target);
    if (rc < 0) return rc;
  }
  return 0;
}

// ---- Dialog texts and small tests ----

int html_element::set_string(const char* text, char** field, int empty_is_default) {
  if (!field) return ERROR_PARAMETER;
  // Marker texts coming back from a dialog are recognized in any letter case, and "(error)"
  // becomes the default. An empty text does so only if empty_is_default is set; otherwise it is
  // stored as an empty value.
  if (!text || (!*text && empty_is_default) || same_name(text, "(default)") || same_name(text, "(error)")) {
    *field = default_marker;
    return 0;
  }
  if (same_name(text, "(mixed)")) {
    *field = mixed_marker;
    return 0;
  }
  // A field at a marker must get new space, because writing in place would change the shared text
  // for all objects.
  const bool marker = *field == default_marker || *field == mixed_marker || *field == error_marker;
  // The old text's length is the only known measure of its room: "bold" fits over "normal" in
  // place, while "normal" over "bold" goes to the pool as a new text.
  if (marker || !*field || std::strlen(*field) < std::strlen(text)) return copy_to_pool(text, field);
  // memmove because the new text may be part of the field's own old one.
  std::memmove(*field, text, std::strlen(text) + 1);
  return 0;
}

// Compares by address, so any event field not at the default counts, a mixed or an empty one
// included.
int html_element::has_events() {
  char* const events[] = {attr_onblur,      attr_onchange,    attr_onclick,     attr_ondblclick, attr_onfocus,
                          attr_onkeydown,   attr_onkeypress,  attr_onkeyup,     attr_onload,     attr_onmousedown,
                          attr_onmousemove, attr_onmouseout,  attr_onmouseover, attr_onmouseup,  attr_onreset,
                          attr_onselect,    attr_onsubmit,    attr_onunload};
  for (char* event : events)
    if (event != default_marker) return 1;
  return 0;
}

// HE_MIXED and error words are the ones refused, the same ones write_field does not write.
int html_element::is_valid(uint32_t word) { return word == HE_MIXED || sgml_element::is_pt_error(word) ? 0 : 1; }

// For a side whose style is the keyword 0x38000001, colour, style and width go back to unset. A
// later merge_to_sgml_element then marks the element's slots for all three as deleted.
int html_element::scrub_superfluous_properties() {
  for (he_css_border_s* side : {&border_top, &border_bottom, &border_right, &border_left}) {
    if (side->style != 0x38000001u) continue;
    side->color = default_marker;
    side->style = HE_NOT_SET;
    side->width = HE_NOT_SET;
  }
  return 0;
}
