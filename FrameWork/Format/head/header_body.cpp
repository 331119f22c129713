// The head tool's Body Properties: the BODY start tag's colours, margins,
// font, borders and background edited on five pages and written back,
// with a default body inserted when the document has none.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/head/head_tokens.h"
#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/dialog.h"

namespace ht = head_tokens;

namespace {

bool body_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr uint32_t NO_COLOR = 0xFF000000u;
constexpr uint32_t BODY_NOT_SET = 0xFFFFFFFFu;

struct body_colour_s {
  int control;
  uint32_t automatic;
  char* html_body::*field;
};
const body_colour_s body_colours[] = {
    {201, 0x000000, &html_body::attr_text},
    {202, 0xFF0000, &html_body::attr_link},    // #0000FF as COLORREF
    {206, 0x000080, &html_body::attr_alink},   // #800000
    {204, 0xFF00FF, &html_body::attr_vlink},
};

struct body_box_s {
  int control;
  const char* label;
  uint32_t token;
  uint32_t html_element::*field;
};
const body_box_s body_boxes[] = {
    {207, "Left Margin", 0x700000AEu, &html_element::css_margin_left},
    {208, "Right Margin", 0x700000AFu, &html_element::css_margin_right},
    {209, "Top Margin", 0x700000B0u, &html_element::css_margin_top},
    {210, "Bottom Margin", 0x700000ADu, &html_element::css_margin_bottom},
    {211, "Left Padding", 0x700000CFu, &html_element::css_padding_left},
    {212, "Right Padding", 0x700000D0u, &html_element::css_padding_right},
    {213, "Top Padding", 0x700000D1u, &html_element::css_padding_top},
    {214, "Bottom Padding", 0x700000CEu, &html_element::css_padding_bottom},
};

void mark_deleted(sgml_element& element, uint32_t token) {
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i)
    if (data.parameters[i].token == token) data.parameters[i].flags |= SGML_PARAM_DELETED;
}

// A colour's name when one matches, else "#RRGGBB" (never "rgb(...)").
void edgar_colour_name(uint32_t colour, char* name) {
  color_palette::rgb_to_name(colour, name, 3);
  if (name[0] == 0 || std::strncmp(name, "rgb(", 4) == 0) color_palette::rgb_to_name(colour, name, 1);
}

bool is_text_value(const html_body& body, const char* text) {
  return text && text != body.default_marker && text != body.mixed_marker && text != body.error_marker && *text;
}

}  // namespace

// ---- Body pages ----

body_page_a::body_page_a(header* owner, html_body* edited) : tool(owner), body(edited) {
  std::snprintf(template_name, sizeof template_name, "%s", "BodyProps01aDlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

body_page_a::~body_page_a() = default;

int body_page_a::load() {
  for (size_t i = 0; i < 4; ++i) {
    const body_colour_s& c = body_colours[i];
    cc_ctrl::set_auto_state(hw_page, c.control, 1, c.automatic);
    const char* text = body->*c.field;
    if (is_text_value(*body, text)) {
      char copy[64];
      std::snprintf(copy, sizeof copy, "%s", text);
      cc_ctrl::set_select_color(hw_page, c.control, copy);
    }
    shown[i] = csc_color_s{CSC_AUTOMATIC, "", ""};
    cc_ctrl::get_select_color(hw_page, c.control, &shown[i]);
  }
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.element_token = ht::BODY;
  for (const body_box_s& b : body_boxes) values.cb_set_control_p(b.control, b.token, body->*b.field, 0);
  return 1;
}

int body_page_a::validate() {
  for (size_t i = 0; i < 4; ++i) {
    const body_colour_s& c = body_colours[i];
    csc_color_s now{CSC_AUTOMATIC, "", ""};
    cc_ctrl::get_select_color(hw_page, c.control, &now);
    // A colour left as it was shown keeps the body's own text.
    if (now.color == shown[i].color && std::strcmp(now.name, shown[i].name) == 0) continue;
    char text[64] = "";
    if ((now.color >> 24) == 0) {
      cc_ctrl::get_select_color(hw_page, c.control, text);
      if (!text[0]) color_palette::rgb_to_name(now.color, text, 3);
    }
    if (!text[0] || std::strcmp(text, "(default)") == 0) body->*c.field = body->default_marker;
    else body->set_string(text, &(body->*c.field), 1);
  }
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.element_token = ht::BODY;
  uint32_t read[8];
  for (size_t i = 0; i < 8; ++i) {
    const body_box_s& b = body_boxes[i];
    read[i] = BODY_NOT_SET;
    if (values.cb_get_control(b.control, b.token, &read[i], nullptr, 0, b.label) != 0) {
      ctrl_focus(b.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(b.control));
    }
  }
  for (size_t i = 0; i < 8; ++i) body->*body_boxes[i].field = read[i];
  return 0;
}

body_page_b::body_page_b(header* owner, html_body* edited) : tool(owner), body(edited) {
  std::snprintf(template_name, sizeof template_name, "%s", "BodyProps01bDlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

body_page_b::~body_page_b() = default;

// ---- body_properties ----

int header::body_properties(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_header map;
  if (const int rc = map.set_mapped_data(document); rc < 0) return rc;
  if (const int rc = map.set_sgml_access(&access); rc < 0) return rc;
  if (const int rc = map.map_header(); rc < 0) return rc;
  std::vector<char> base(4096, 0);
  int qualify_flags = 0;
  if (file::qualify_url(document, "", base.data(), &qualify_flags) < 0) base[0] = 0;
  // 2.
  sgml_element& element = access.element;
  int component = 0;
  const int found = map.find_header_component(ht::BODY, &component);
  if (body_severe(found)) return found;
  bool placed = false;
  edit_area_s area{};
  if (found < 0) {
    element.clear_element(ht::BODY, 0);
  } else {
    const hh_component_s& c = map.components[static_cast<size_t>(component)];
    area = {c.start_column, c.start_line, c.end_column, c.end_line};
    const int read = access.parse.get_tag_at_position(c.start_column, c.start_line);
    if (read < 0) {
      if (body_severe(read)) return read;
      mb::internal("header::body_properties", 1, read);
      return ERROR_CONDITION;
    }
    placed = true;
  }
  // 3.
  element.normalize_to_css(0);
  html_body body;
  body.load_from_sgml_element(&element);
  // 4.
  const bool edgar = format::is_edgar_mode();
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Body Properties (<BODY>)");
  int next = 0;
  sheet.pages[next++] = new body_page_a(this, &body);
  if (!edgar) sheet.pages[next++] = new body_page_b(this, &body);
  css_font_page* font = css_font_page::create_page(&body);
  css_border_page* border = css_border_page::create_page(&body);
  css_backgnd_page* background = css_backgnd_page::create_page(&body, base.data());
  // The sheet frees its pages; the CSS pages are read after it closed.
  for (dialog_page* page : std::initializer_list<dialog_page*>{font, border, background})
    if (page) page->release = [](dialog_page*) {};
  if (border) border->flags |= css_border_page::ALL_PRESETS;
  if (background) background->color_only = edgar;
  if (font) sheet.pages[next++] = font;
  if (border) sheet.pages[next++] = border;
  if (background) sheet.pages[next++] = background;
  const std::unique_ptr<css_font_page> font_held(font);
  const std::unique_ptr<css_border_page> border_held(border);
  const std::unique_ptr<css_backgnd_page> background_held(background);
  const int opened = sheet.open();
  if (opened < 0) return opened;
  // 5.
  if (font) font->page_to_element_data(&body);
  if (border) border->page_to_element_data(&body);
  if (background) background->page_to_element_data(&body);
  body.merge_to_sgml_element(&element);
  // 6.
  if (edgar) {
    uint32_t colour = NO_COLOR;
    if (element.get_parameter(ht::P_BACKGROUND_COLOR, &colour, NO_COLOR) < 0) colour = NO_COLOR;
    mark_deleted(element, ht::P_BACKGROUND_COLOR);
    mark_deleted(element, ht::A_BGCOLOR);
    if (colour != NO_COLOR && (colour >> 24) == 0) {
      char name[64] = "";
      edgar_colour_name(colour, name);
      element.set_parameter(ht::A_BGCOLOR, name);
    }
  }
  // The tag text now: inserting a body reads other tags into the element.
  std::vector<char> tag(0x10000, 0);
  if (const int rc = element.element_to_string(tag.data(), static_cast<int>(tag.size())); rc < 0) return rc;
  // 7.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  if (!placed) {
    int index = 0;
    int rc = map.insert_default_body();
    if (rc >= 0) rc = map.map_header();
    if (rc >= 0) rc = map.find_header_component(ht::BODY, &index);
    if (rc < 0) {
      exchange->transaction_close();
      if (body_severe(rc)) return rc;
      mb::internal("header::body_properties", 1, rc);
      return ERROR_CONDITION;
    }
    const hh_component_s& c = map.components[static_cast<size_t>(index)];
    area = {c.start_column, c.start_line, c.end_column, c.end_line};
  }
  // 8.
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = area;
  segment.text = tag.data();
  const int written = exchange->write_segment();
  exchange->transaction_close();
  if (written < 0) return written;
  exchange->update_window(0);
  return 0;
}
