// The simple HTML renderer's layout: the element step for TABLE, TR, TD and
// TH, the stack of open elements with their boxes, column widths, and the
// style step that reads each element's CSS into its drawing objects.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/html/html_render.h"
#include "FrameWork/SGML/html/html_render_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

constexpr uint32_t keyword_class = 0x38000000u;

bool is_keyword(uint32_t word) { return (word & 0xF8000000u) == keyword_class; }
uint32_t ordinal_of(uint32_t word) { return word & 0xFFFFu; }

// Reads a property's value word; true when it holds data (not absent,
// default, mixed or empty).
bool read_value(sgml_element& element, uint32_t token, uint32_t* word) {
  *word = 0;
  return token && element.get_parameter(token, word) >= 0 && sgml_element::is_data_available(*word);
}

int16_t to_short(int twips) { return static_cast<int16_t>(twips > 32767 ? 32767 : twips < -32768 ? -32768 : twips); }

// The first family of a font-family list, without blanks or quotes.
void first_family(const char* list, char* name, size_t size) {
  const char* end = std::strchr(list, ',');
  std::string family(list, end ? static_cast<size_t>(end - list) : std::strlen(list));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!family.empty() && blank(family.back())) family.pop_back();
  size_t start = 0;
  while (start < family.size() && blank(family[start])) ++start;
  family.erase(0, start);
  if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') && family.back() == family.front())
    family = family.substr(1, family.size() - 2);
  std::snprintf(name, size, "%s", family.c_str());
}

}  // namespace

int html_render::find_tokens() {
  dtd* vocabulary = access.get_dtd();
  if (!vocabulary) return ERROR_CONTEXT;
  tokens = hr_tokens_s{};
  const auto element = [&](const char* name, uint32_t* token) {
    if (vocabulary->element_to_token(name, token) < 0) *token = 0;
  };
  const auto property = [&](const char* name, uint32_t* token) {
    if (vocabulary->property_to_token(name, token) < 0) *token = 0;
  };
  element("TABLE", &tokens.table);
  element("TR", &tokens.tr);
  element("TD", &tokens.td);
  element("TH", &tokens.th);
  property("font-family", &tokens.font_family);
  property("font-size", &tokens.font_size);
  property("font-weight", &tokens.font_weight);
  property("font-style", &tokens.font_style);
  property("text-align", &tokens.text_align);
  property("color", &tokens.color);
  property("background-color", &tokens.background_color);
  property("width", &tokens.width);
  static const char* const sides[4] = {"top", "right", "bottom", "left"};
  static const char* const parts[3] = {"color", "style", "width"};
  char name[64];
  for (int side = 0; side < 4; ++side)
    for (int part = 0; part < 3; ++part) {
      std::snprintf(name, sizeof name, "border-%s-%s", sides[side], parts[part]);
      property(name, &tokens.border[side][part]);
    }
  static const char* const box_sides[4] = {"left", "top", "right", "bottom"};
  for (int side = 0; side < 4; ++side) {
    std::snprintf(name, sizeof name, "margin-%s", box_sides[side]);
    property(name, &tokens.margin[side]);
    std::snprintf(name, sizeof name, "padding-%s", box_sides[side]);
    property(name, &tokens.padding[side]);
  }
  return 0;
}

// ---- The element step ----

int html_render::process_element() {
  sgml_element& element = access.element;
  element.normalize_to_css(0);
  std::string shortened = item_text ? item_text : "";
  shortened.push_back(0);
  xString::trail_off(shortened.data(), static_cast<int>(sizeof quoted_item));
  std::snprintf(quoted_item, sizeof quoted_item, "%s", shortened.c_str());

  const uint32_t code = element.data.element;
  if (!code) return 0;
  const uint32_t open = hr::opening(code);
  const bool is_cell = open == tokens.td || open == tokens.th;
  if (!sgml_element::is_close_tag(code)) {
    if (open == tokens.table) return open_table(quoted_item);
    if (open == tokens.tr) return open_row(quoted_item);
    if (is_cell) return open_cell(quoted_item);
    return 0;
  }
  if (is_cell) return close_cell();
  if (open == tokens.tr) return close_row();
  if (open == tokens.table) return close_table();
  return 0;
}

int html_render::table_entry() const {
  for (int i = depth; i > 0; --i)
    if (hr::opening(stack[i].code) == tokens.table) return i;
  return -1;
}

int html_render::open_table(const char* quoted) {
  if (table_depth) return log_item(hr::msg_table_in_table, quoted);
  if (const int rc = stack_push(access.element.data.element, 0); rc < 0) return rc;
  column_index = -1;
  table_depth = 1;
  in_row = 0;
  std::memset(columns, 0, sizeof columns);
  return apply_style();
}

int html_render::open_row(const char* quoted) {
  if (!table_depth || in_row) return log_item(hr::msg_out_of_context, quoted);
  const int table = table_entry();
  if (const int rc = stack_push(access.element.data.element, table >= 0 ? stack[table].row_offset : 0); rc < 0)
    return rc;
  column_index = -1;
  in_row = 1;
  row_height = 0;
  columns[0].x = stack[depth].content.left;
  return apply_style();
}

int html_render::open_cell(const char* quoted) {
  if (!table_depth || !in_row) return log_item(hr::msg_out_of_context, quoted);
  if (const int rc = stack_push(access.element.data.element, 0); rc < 0) return rc;
  if (const int rc = apply_style(); rc < 0) return rc;
  if (column_index + 1 >= HR_COLUMNS) return log_item(hr::msg_too_many_columns, quoted);
  ++column_index;
  hr_stack_s& cell = stack[depth];
  if (const int rc = set_column_width(&cell, quoted); rc < 0) return rc;
  const hr_column_s& column = columns[column_index];
  cell.outer.left = column.x;
  cell.outer.right = column.x + column.width;
  cell.flags |= HR_STACK_TEXT;
  return set_up_box_areas();
}

// The first row that states widths fixes the table's columns.
int html_render::set_column_width(hr_stack_s* cell, const char* quoted) {
  hr_column_s& column = columns[column_index];
  uint32_t word = 0;
  if (read_value(access.element, tokens.width, &word)) {
    int twips = 0;
    // Keywords (auto, inherit) give no width a column can take.
    if (is_keyword(word) || sgml_element::pv_to_twips(word, &twips, cell->content_width) < 0)
      return log_item(hr::msg_improper_width, quoted);
    if (column.width && column.width != twips) return log_item(hr::msg_conflicting_width, quoted);
    column.width = twips;
  } else if (!column.width) {
    return log_item(hr::msg_no_width, quoted);
  }
  if (column_index > 0 && column.x == 0) column.x = columns[column_index - 1].x + columns[column_index - 1].width;
  return 0;
}

int html_render::close_cell() {
  const int h = stack[depth].line_height;
  if (h - h / 10 > row_height) row_height = h - h / 10;
  return stack_pop(access.element.data.element);
}

int html_render::close_row() {
  if (const int rc = stack_pop(access.element.data.element); rc < 0) return rc;
  in_row = 0;
  if (const int table = table_entry(); table >= 0) stack[table].row_offset += row_height;
  return 0;
}

int html_render::close_table() {
  if (const int rc = stack_pop(access.element.data.element); rc < 0) return rc;
  table_depth = 0;
  in_row = 0;
  return 0;
}

// ---- The stack ----

int html_render::stack_push(unsigned long code, int offset) {
  if (depth >= HR_STACK_SIZE - 1) return log_item(hr::msg_stack_overflow, quoted_item), ERROR_SOFT;
  const hr_stack_s& parent = stack[depth];
  hr_stack_s& entry = stack[depth + 1];
  entry = hr_stack_s{};
  entry.code = static_cast<uint32_t>(code);
  entry.outer = parent.content;
  entry.outer.top += offset;
  entry.outer.bottom += offset;
  entry.border = entry.outer;
  entry.content = entry.outer;
  entry.content_width = entry.outer.right - entry.outer.left;
  ++depth;
  return 0;
}

int html_render::stack_pop(unsigned long code) {
  if (depth == 0) return log_item(hr::msg_stack_underflow, quoted_item), ERROR_SOFT;
  hr_stack_s& entry = stack[depth];
  if (hr::opening(entry.code) != hr::opening(static_cast<uint32_t>(code)))
    return log_item(hr::msg_nesting, quoted_item), ERROR_SOFT;
  if (entry.text_object > 0 && entry.text_object < get_object_count()) {
    hr_text_s& text = objects[static_cast<size_t>(entry.text_object)].text;
    text.y = entry.content.top;
    text.x = text.align == HR_ALIGN_RIGHT    ? entry.content.right
             : text.align == HR_ALIGN_CENTER ? entry.content.left + (entry.content.right - entry.content.left) / 2
                                             : entry.content.left;
  }
  if (entry.fill_object > 0 && entry.fill_object < get_object_count()) {
    hr_fill_s& fill = objects[static_cast<size_t>(entry.fill_object)].fill;
    fill.left = entry.outer.left, fill.top = entry.outer.top, fill.right = entry.outer.right,
    fill.bottom = entry.outer.bottom;
  }
  if (entry.border_object > 0 && entry.border_object < get_object_count()) {
    hr_border_s& border = objects[static_cast<size_t>(entry.border_object)].border;
    border.left = entry.outer.left, border.top = entry.outer.top, border.right = entry.outer.right,
    border.bottom = entry.outer.bottom;
  }
  --depth;
  return 0;
}

int html_render::set_up_box_areas() {
  hr_stack_s& entry = stack[depth];
  entry.border = hr_box_s{entry.outer.left + entry.margins[0], entry.outer.top + entry.margins[1],
                          entry.outer.right - entry.margins[2], entry.outer.bottom - entry.margins[3]};
  entry.content = hr_box_s{entry.border.left + entry.paddings[0], entry.border.top + entry.paddings[1],
                           entry.border.right - entry.paddings[2], entry.border.bottom - entry.paddings[3]};
  return 0;
}

// ---- The style step ----

int html_render::apply_style() {
  if (depth < 1) return ERROR_CONDITION;
  hr_stack_s& entry = stack[depth];
  const hr_stack_s& parent = stack[depth - 1];
  sgml_element& element = access.element;

  hr_text_s record{};
  if (parent.text_object > 0 && parent.text_object < get_object_count()) {
    record = objects[static_cast<size_t>(parent.text_object)].text;
  } else {
    std::snprintf(record.font_name, sizeof record.font_name, "%s", default_font_name);
    record.height = static_cast<uint16_t>(default_height);
    record.flags = static_cast<uint16_t>(default_flags);
    record.color = default_color;
  }
  style_font(&record);

  // The parent's alignment is not inherited.
  uint32_t word = 0;
  record.align = HR_ALIGN_LEFT;
  if (read_value(element, tokens.text_align, &word) && is_keyword(word)) {
    if (ordinal_of(word) == 2) record.align = HR_ALIGN_RIGHT;
    if (ordinal_of(word) == 3) record.align = HR_ALIGN_CENTER;
  }
  if (read_value(element, tokens.color, &word)) {
    uint32_t rgb = record.color;
    if (element.get_parameter(tokens.color, &rgb, record.color) >= 0) record.color = rgb;
  }

  // The fill goes before the text object: objects are drawn in table
  // order, and a fill after it would paint over the cell's own text.
  if (read_value(element, tokens.background_color, &word)) {
    uint32_t rgb = 0;
    // A transparent background paints nothing.
    if (element.get_parameter(tokens.background_color, &rgb, 0xFF000000u) >= 0 && !(rgb & 0xFF000000u)) {
      hr_object_s fill{};
      fill.kind = static_cast<uint16_t>(depth);
      fill.fill = hr_fill_s{entry.outer.left, entry.outer.top, entry.outer.right, entry.outer.bottom, rgb};
      if (const int rc = object_insert(&fill, &entry.fill_object); rc < 0) return rc;
    }
  }

  hr_object_s object{};
  object.kind = static_cast<uint16_t>(HR_KIND_TEXT + depth);
  record.text = 0;
  record.x = record.y = 0;
  object.text = record;
  if (const int rc = object_insert(&object, &entry.text_object); rc < 0) return rc;
  if (const int rc = create_font(&objects[static_cast<size_t>(entry.text_object)].text); rc < 0) return rc;

  if (const int rc = style_borders(); rc < 0) return rc;
  entry.border_object = -1;
  return style_box_sides(&entry);
}

int html_render::style_font(hr_text_s* record) {
  sgml_element& element = access.element;
  char text[256];
  if (element.get_parameter(tokens.font_family, text, sizeof text) >= 0 && text[0])
    first_family(text, record->font_name, sizeof record->font_name);
  uint32_t word = 0;
  int twips = 0;
  if (read_value(element, tokens.font_size, &word) && sgml_element::pv_to_twips(word, &twips) >= 0)
    record->height = static_cast<uint16_t>(twips < 0 ? 0 : twips > 0xFFFF ? 0xFFFF : twips);
  if (read_value(element, tokens.font_weight, &word) && is_keyword(word)) {
    if (ordinal_of(word) == 1) record->flags &= static_cast<uint16_t>(~HR_FONT_BOLD);
    if (ordinal_of(word) == 2) record->flags |= HR_FONT_BOLD;
  }
  if (read_value(element, tokens.font_style, &word) && is_keyword(word)) {
    if (ordinal_of(word) == 1) record->flags &= static_cast<uint16_t>(~HR_FONT_ITALIC);
    if (ordinal_of(word) == 2 || ordinal_of(word) == 3) record->flags |= HR_FONT_ITALIC;
  }
  return 0;
}

// Borders are checked, not drawn: a colour that cannot be read ends the step.
int html_render::style_borders() {
  sgml_element& element = access.element;
  for (int side = 0; side < 4; ++side) {
    char color[256];
    uint32_t style = 0, width = 0;
    if (element.get_parameter(tokens.border[side][0], color, sizeof color) < 0 || !color[0]) continue;
    if (!read_value(element, tokens.border[side][1], &style)) continue;
    if (!read_value(element, tokens.border[side][2], &width)) continue;
    if (sgml_ascii::starts_no_case(color, "(mixed")) continue;
    uint32_t rgb = 0;
    if (sgml_element::string_to_rgb(color, &rgb, 2) < 0) {
      log_item(hr::msg_border, nullptr);
      return ERROR_SYNTAX;
    }
  }
  return 0;
}

int html_render::style_box_sides(hr_stack_s* entry) {
  sgml_element& element = access.element;
  for (int side = 0; side < 4; ++side) {
    uint32_t word = 0;
    int twips = 0;
    if (read_value(element, tokens.margin[side], &word) &&
        sgml_element::pv_to_twips(word, &twips) >= 0)
      entry->margins[side] = to_short(twips);
    if (read_value(element, tokens.padding[side], &word) &&
        sgml_element::pv_to_twips(word, &twips) >= 0)
      entry->paddings[side] = to_short(twips);
  }
  return 0;
}
