// `html_element`: the editable picture of one element, or of a selection of
// elements, that property pages work on: common attributes, event handlers
// and CSS properties loaded from the first element, merged with the others
// ("(mixed)" where they differ) and written back into each. The eleven
// per-element classes add the attributes of links, lists, tables and so on.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/string_pool.h"

class sgml_element;

// One border side as the dialog controls show it.
struct he_css_border_s {
  uint32_t color_rgb;
  char* color;
  uint32_t style;
  uint32_t width;
};

// A value field that no element sets, and one whose elements differ.
constexpr uint32_t HE_NOT_SET = 0xFFFFFFFFu;
constexpr uint32_t HE_MIXED = 0xFFFFFFFEu;

// How a field holds its value.
enum class he_field_kind { text, formatted, value, color_text, border_color, border_style, border_width, text_align };

class html_element;

// One field of an object: its attribute or property name, its kind and
// where it lives (a text pointer, a value word, or both for a colour).
struct he_field_s {
  const char* name;
  bool attribute;  // an HTML attribute (upper-case name) rather than a CSS property
  he_field_kind kind;
  char* html_element::*text;
  uint32_t html_element::*value;
  he_css_border_s html_element::*side;
  uint32_t token;  // filled from the name on first use
};

class html_element {
 public:
  html_element();
  virtual ~html_element();
  html_element(const html_element&) = delete;
  html_element& operator=(const html_element&) = delete;

  sgml_element* element = nullptr;
  uint32_t element_token = 0;
  char* attr_class;
  char* attr_id;
  char* attr_style;
  char* attr_title;
  char* attr_lang;
  uint32_t attr_dir;
  char *attr_onblur, *attr_onchange, *attr_onclick, *attr_ondblclick, *attr_onfocus, *attr_onkeydown,
      *attr_onkeypress, *attr_onkeyup, *attr_onload, *attr_onmousedown, *attr_onmousemove, *attr_onmouseout,
      *attr_onmouseover, *attr_onmouseup, *attr_onreset, *attr_onselect, *attr_onsubmit, *attr_onunload;
  uint32_t css_display, css_visibility;
  uint32_t css_color_rgb;
  char* css_color;
  char* css_font_family;
  uint32_t css_font_size, css_font_size_adjust, css_font_stretch, css_font_style, css_font_variant, css_font_weight,
      css_text_decoration_line;
  uint32_t css_text_decoration_color_rgb;
  char* css_text_decoration_color;
  uint32_t css_text_decoration_style, css_text_transform, css_vertical_align, css_line_height;
  uint32_t css_background_color_rgb;
  char* css_background_color;
  char* css_background_image;
  uint32_t css_background_repeat, css_background_attachment;
  char* css_background_position;
  uint32_t css_margin_top, css_margin_right, css_margin_bottom, css_margin_left;
  uint32_t css_padding_top, css_padding_right, css_padding_bottom, css_padding_left;
  uint32_t css_border_collapse, css_border_spacing, css_border_image_outset, css_border_image_repeat,
      css_border_image_slice;
  char* css_border_image_source;
  uint32_t css_border_image_width;
  he_css_border_s border_top, border_bottom, border_right, border_left;
  uint32_t css_border_bottom_left_radius, css_border_bottom_right_radius, css_border_top_left_radius,
      css_border_top_right_radius;
  uint32_t css_float, css_clear, css_white_space, css_cursor, css_box_sizing, css_moz_box_sizing,
      css_webkit_box_sizing, css_position, css_top, css_bottom, css_left, css_right, css_width, css_height,
      css_overflow, css_z_index, css_min_width, css_min_height, css_max_width, css_max_height;
  uint32_t css_break_before, css_break_after, css_break_inside, css_page_break_before, css_page_break_after,
      css_page_break_inside;
  uint32_t css_text_align, css_text_indent, css_letter_spacing, css_word_break, css_word_spacing;
  uint32_t css_align_content, css_align_items, css_align_self, css_column_gap, css_flex, css_flex_direction,
      css_flex_grow, css_flex_shrink, css_flex_wrap, css_justify_content, css_row_gap;
  char* css_grid_auto_columns;
  uint32_t css_grid_auto_flow;
  char* css_grid_auto_rows;
  uint32_t css_grid_column_end, css_grid_column_gap, css_grid_column_start, css_grid_row_end, css_grid_row_gap,
      css_grid_row_start;
  char *css_grid_template_areas, *css_grid_template_columns, *css_grid_template_rows;
  uint32_t css_list_style_type;
  char* css_list_style_image;
  uint32_t css_list_style_position, css_text_underline_style;
  uint32_t css_sec_extract, css_sec_ix_redline, css_sec_ix_redact;
  char* css_sec_ix_hidden;
  char* default_marker;
  char* mixed_marker;
  char* error_marker;
  xStringPool pool;

  virtual int initialize();
  virtual int load_from_sgml_element(sgml_element* source);
  int load_parameter(uint32_t token, uint32_t word, const char* text);
  virtual int merge_from_sgml_element(sgml_element* source);
  virtual int merge_to_sgml_element(sgml_element* target);
  int set_string(const char* text, char** field, int empty_is_default);
  int has_events();
  static int is_valid(uint32_t word);
  int scrub_superfluous_properties();
  int get_color(uint32_t word, const char* text, uint32_t* rgb, char* text_out);

 protected:
  // The class's own fields (none for the base), loaded, merged and written
  // by the same rules as the base's, before them.
  virtual const he_field_s* own_fields(int* count) const;
  // The text a slot's word brings along when loaded (the per-element
  // classes of body, div, table and cell also turn colour words into text).
  virtual void slot_text(sgml_element* source, uint32_t word, char* text, int size) const;
  // The own fields' hooks: load one slot (true when it was the class's own).
  virtual bool load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text);

  // Field rules shared with the per-element classes.
  int copy_to_pool(const char* text, char** field);
  void load_field(const he_field_s& field, uint32_t word, const char* text);
  void merge_field(const he_field_s& field, sgml_element* source);
  static bool kept_colour_text(sgml_element* source, uint32_t word, uint32_t token, char* text, int size);
  static bool keeps_written_colour(const he_field_s& field, sgml_element* target, const char* text);
  int write_field(const he_field_s& field, sgml_element* target);
  void reset_field(const he_field_s& field);
  static int first_live_slot(sgml_element* source, uint32_t token);
  static const he_field_s* base_fields(int* count);
  static uint32_t token_of(const char* name, bool attribute);

 private:
  void rebase_texts(const char* old_base, const char* new_base, int64_t old_size);
};

// ---- The per-element classes ----

class html_a : public html_element {
 public:
  html_a();
  int initialize() override;
  char *attr_href, *attr_target, *attr_charset, *attr_type, *attr_hreflang, *attr_rel, *attr_rev;
  uint32_t attr_shape;
  char* attr_coords;
  uint32_t attr_accesskey, attr_tabindex;
  char* attr_name;

 protected:
  const he_field_s* own_fields(int* count) const override;
  bool load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text) override;
};

class html_audio : public html_element {
 public:
  html_audio();
  int initialize() override;
  uint32_t attr_autoplay, attr_controls, attr_loop, attr_muted, attr_preload;
  char* attr_src;

 protected:
  const he_field_s* own_fields(int* count) const override;
};

class html_body : public html_element {
 public:
  html_body();
  int initialize() override;
  int merge_from_sgml_element(sgml_element* source) override;
  char *attr_alink, *attr_link, *attr_text, *attr_vlink;

 protected:
  const he_field_s* own_fields(int* count) const override;
  void slot_text(sgml_element* source, uint32_t word, char* text, int size) const override;
  bool load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text) override;
};

class html_div : public html_element {
 public:
  html_div();
  int initialize() override;
  uint32_t attr_align;

 protected:
  const he_field_s* own_fields(int* count) const override;
  void slot_text(sgml_element* source, uint32_t word, char* text, int size) const override;
};

class html_form : public html_element {
 public:
  html_form();
  int initialize() override;
  char *attr_accept, *attr_accept_charset, *attr_action;
  uint32_t attr_autocomplete;
  char* attr_enctype;
  uint32_t attr_method;
  char* attr_name;
  uint32_t attr_novalidate;
  char* attr_target;

 protected:
  const he_field_s* own_fields(int* count) const override;
};

// Rules and lists have the same shape: two value words.
class html_hr : public html_element {
 public:
  html_hr();
  int initialize() override;
  int merge_from_sgml_element(sgml_element* source) override;
  uint32_t attr_size, attr_noshade;

 protected:
  const he_field_s* own_fields(int* count) const override;
  bool load_own(sgml_element* source, uint32_t token, uint32_t word, const char* text) override;
};

class html_input : public html_element {
 public:
  html_input();
  int initialize() override;
  char* attr_accept;
  uint32_t attr_accesskey, attr_align;
  char* attr_alt;
  uint32_t attr_checked, attr_disabled, attr_maxlength;
  char* attr_name;
  uint32_t attr_readonly, attr_size;
  char* attr_src;
  uint32_t attr_tabindex, attr_type;
  char* attr_value;

 protected:
  const he_field_s* own_fields(int* count) const override;
};

class html_li : public html_element {
 public:
  html_li();
  int initialize() override;
  uint32_t attr_type, attr_start, attr_value;

 protected:
  const he_field_s* own_fields(int* count) const override;
};

class html_lists : public html_element {
 public:
  html_lists();
  int initialize() override;
  uint32_t attr_type, attr_start;

 protected:
  const he_field_s* own_fields(int* count) const override;
};

class html_table : public html_element {
 public:
  html_table();
  int initialize() override;
  uint32_t attr_align;
  char* attr_bordercolor;
  uint32_t attr_border, attr_cellpadding, attr_cellspacing, attr_frame, attr_rules;
  char* attr_summary;

 protected:
  const he_field_s* own_fields(int* count) const override;
  void slot_text(sgml_element* source, uint32_t word, char* text, int size) const override;
};

class html_td : public html_element {
 public:
  html_td();
  int initialize() override;
  char *attr_abbr, *attr_axis;
  uint32_t attr_colspan;
  char* attr_headers;
  uint32_t attr_nowrap, attr_scope, attr_rowspan;

 protected:
  const he_field_s* own_fields(int* count) const override;
  void slot_text(sgml_element* source, uint32_t word, char* text, int size) const override;
};
