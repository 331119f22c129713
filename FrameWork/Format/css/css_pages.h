// The CSS property pages: one page per group of CSS properties of one
// element (or of several elements merged, or of a declaration). Each copies
// the values it edits from an `html_element`, shows them, checks what was
// typed when the dialog is accepted, and copies the values back. The
// declaration dialog puts them together; other tools create single pages
// and read or set their values directly.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "FrameWork/Dialog/controls/mini_browse.h"
#include "FrameWork/Format/css/css_page.h"

class html_image_preview;
class parameter;

// Control ids the pages share with their templates.
namespace css_controls {
// Font page.
constexpr int FONT_FACE = 201, FONT_FACE_LIST = 202, FONT_STYLE = 203, FONT_STYLE_LIST = 204, FONT_SIZE = 205,
              FONT_SIZE_LIST = 206, FONT_COLOR = 207, FONT_VERTICAL_ALIGN = 208, FONT_NONE_LINK = 209,
              FONT_UNDERLINE = 210, FONT_OVERLINE = 211, FONT_STRIKE = 212, FONT_BASELINE = 214, FONT_SUPER = 215,
              FONT_SUB = 216, FONT_NORMAL = 217, FONT_SMALL_CAPS = 218, FONT_NO_TRANSFORM = 219, FONT_CAPITALIZE = 220,
              FONT_UPPER = 221, FONT_LOWER = 222, FONT_LINE_STYLE = 223, FONT_LINE_COLOR = 224;
// Format page.
constexpr int ALIGN_DEFAULT = 201, ALIGN_MIXED = 202, ALIGN_LEFT = 203, ALIGN_CENTER = 204, ALIGN_RIGHT = 205,
              ALIGN_JUSTIFY = 206, ALIGN_TEXT = 207;
// Border page.
constexpr int BORDER_STYLE = 201, BORDER_COLOR = 202, BORDER_WIDTH = 203, BORDER_NONE = 205, BORDER_OUTLINE = 207,
              BORDER_TOP_BOTTOM = 209, BORDER_LEFT_RIGHT = 211, BORDER_TOP = 212, BORDER_BOTTOM = 214,
              BORDER_LEFT = 215, BORDER_RIGHT = 217, BORDER_PREVIEW = 218, BORDER_DESCRIPTION = 219;
// Background page.
constexpr int BACK_COLOR = 201, BACK_IMAGE = 202, BACK_POSITION = 205, BACK_REPEAT = 206, BACK_ATTACHMENT = 207;
}  // namespace css_controls

class css_font_page : public css_page {
 public:
  css_font_page();
  static css_font_page* create_page(html_element* element);
  int load() override;
  int action() override;
  int validate() override;
  int element_data_to_page(html_element* element) override;
  int page_to_element_data(html_element* element) override;

  char color[64];
  char font_family[128];
  uint32_t font_size, font_style, font_variant, font_weight, text_decoration_line;
  char decoration_color[64];
  uint32_t text_decoration_style, text_transform, vertical_align;
  // Whether each control group started "(mixed)".
  bool face_mixed = false, style_mixed = false, size_mixed = false, align_mixed = false, line_mixed = false,
       variant_mixed = false, transform_mixed = false;
};

class css_spacing_page : public css_page {
 public:
  css_spacing_page();
  static css_spacing_page* create_page(html_element* element, int unused = 0);
  uint32_t letter_spacing, word_spacing, line_height;
};

class css_format_page : public css_page {
 public:
  explicit css_format_page(int kind);
  static css_format_page* create_page(html_element* element, int kind);
  int load() override;
  int action() override;
  int validate() override;
  int element_data_to_page(html_element* element) override;
  int page_to_element_data(html_element* element) override;

  int kind;
  uint32_t text_align, text_indent, margin_top, margin_right, margin_bottom, margin_left, padding_top, padding_right,
      padding_bottom, padding_left, break_before, break_after, break_inside, page_break_before, page_break_after,
      page_break_inside;
  bool align_started_mixed = false;

 private:
  void show_alignment();
};

class css_border_page : public css_page {
 public:
  css_border_page();
  static css_border_page* create_page(html_element* element);
  int load() override;
  int action() override;
  int validate() override;
  int element_data_to_page(html_element* element) override;
  int page_to_element_data(html_element* element) override;

  // The sides in the order top, right, bottom, left.
  enum side_state { CLEARED = 0, CURRENT_LINE = 1, AS_LOADED = 2 };
  struct side_s {
    bc_border_s border;     // as the controls show it
    uint32_t style, width;  // the element's words at load
    char color[64];         // the element's colour text at load ("(default)", "(mixed)")
    bool started_set = false, started_mixed = false;
    side_state state = CLEARED;
  };
  side_s sides[4];
  // The current line: its style number, colour text and thickness.
  struct line_s {
    int style = 5;  // solid
    char color[64] = "black";
    char thickness[64] = "1pt";
  };
  line_s line;
  csc_color_s line_color_shown = {};
  char line_color_text[64] = "";
  uint32_t flags = 0;  // bit 0: all presets
  static constexpr uint32_t ALL_PRESETS = 0x1;
  // The line last applied, kept for the whole process.
  static line_s& remembered_line();

 private:
  int read_line(bool report);
  void click_side(int side);
  void set_side(int side, bool set);
  void show_sides();
  void show_preview();
};

class css_backgnd_page : public css_page {
 public:
  css_backgnd_page();
  ~css_backgnd_page() override;
  static css_backgnd_page* create_page(html_element* element, const char* base);
  int load() override;
  int action() override;
  int validate() override;
  // Shows the image the file-location part holds, resolved against the
  // base, with its properties. 0.
  virtual int preview(int typed);
  int element_data_to_page(html_element* element) override;
  int page_to_element_data(html_element* element) override;
  int parameters_to_page(parameter* reader);

  // The file-location part: the images below the base in the image box,
  // the folders to move through, and the Browse button.
  class browse_part : public mini_browse_dp {
   public:
    css_backgnd_page* owner = nullptr;
    int preview(int typed) override { return owner != nullptr ? owner->preview(typed) : 0; }
  };
  // Made on load when there is a base.
  std::unique_ptr<browse_part> browser;

  char base[4096];
  bool color_only = false;
  bool transparent_as_default = true;
  char background_color[64];
  char background_image[4096];
  uint32_t background_repeat, background_attachment;
  char background_position[64];
  html_image_preview* image_preview = nullptr;

  // The image the file-location part holds now ("" for none), and the file
  // a preview opens for it.
  std::string chosen_image() const;
  std::string resolve_image(const std::string& image) const;

 private:
  void read_list_items();
  std::string browse_file, shown_image;
};

class css_flex_page : public css_page {
 public:
  css_flex_page();
  static css_flex_page* create_page(html_element* element);
  int load() override;
  int action() override;
  int enterpage() override;
  int validate() override;
  uint32_t flex_wrap, flex_direction, align_self, flex_basis, flex_grow, flex_shrink;

 private:
  void enable_groups();
};

class css_grid_box_page : public css_page {
 public:
  css_grid_box_page();
  static css_grid_box_page* create_page(html_element* element);
  uint32_t grid_auto_flow;
  char grid_auto_columns[512], grid_auto_rows[512], grid_template_columns[512], grid_template_rows[512],
      grid_template_areas[512];
};

class css_grid_item_page : public css_page {
 public:
  css_grid_item_page();
  static css_grid_item_page* create_page(html_element* element);
  uint32_t grid_column_start, grid_column_end, grid_row_start, grid_row_end;
};

class css_box_page : public css_page {
 public:
  css_box_page();
  static css_box_page* create_page(html_element* element);
  int page_to_element_data(html_element* element) override;
  uint32_t width, height, min_width, min_height, max_width, max_height, overflow, word_break, box_sizing,
      moz_box_sizing, webkit_box_sizing;
};

class css_position_page : public css_page {
 public:
  css_position_page();
  static css_position_page* create_page(html_element* element);
  uint32_t position, top, right, bottom, left, css_float, clear, z_index;
};

class css_element_page : public css_page {
 public:
  css_element_page();
  static css_element_page* create_page(html_element* element);
  uint32_t cursor, visibility;
};

class css_us_page : public css_page {
 public:
  css_us_page();
  static css_us_page* create_page(html_element* element);
  static int check_page(const html_element* element);
  uint32_t text_underline_style;
};

class css_sec_page : public css_page {
 public:
  explicit css_sec_page(bool explained);
  static css_sec_page* create_page(html_element* element, int explained);
  static int check_page(const html_element* element);
  int validate() override;
  int page_to_element_data(html_element* element) override;
  uint32_t sec_extract, sec_ix_redline, sec_ix_redact;
  char sec_ix_hidden[4096];
  uint32_t element_token = 0;  // the element edited (0: not told)
};

// The aggregate style page: a category list and one control group per
// category; only the font group is filled, and nothing is written back.
class css_style_page : public css_page {
 public:
  css_style_page();
  static css_style_page* create_page(html_element* element);
  int load() override;
  int action() override;
  int element_data_to_page(html_element* element) override;
  int page_to_element_data(html_element*) override { return 0; }
  // The per-category operations, all empty.
  int back_load() { return 0; }
  int border_load() { return 0; }
  int box_load() { return 0; }
  int format_load() { return 0; }
  int page_load() { return 0; }
  int window_load() { return 0; }
  int font_load();
  int font_action() { return 0; }
  int font_set_state() { return 0; }
  int font_validate() { return 0; }
  int set_state() { return 0; }
  html_element* element = nullptr;
  int category = 0;

 private:
  void show_category(int index);
};

// Pages no operation creates: kept as their templates stand.
class css_window_page : public css_page {
 public:
  css_window_page() : css_page("CSSWindowProp01Dlg") {}
  static css_window_page* create_page(html_element*) { return new css_window_page; }
};
class css_page_page : public css_page {
 public:
  css_page_page() : css_page("CSSPageProp01Dlg") {}
  static css_page_page* create_page(html_element*) { return new css_page_page; }
};
class css_misc_page : public css_page {
 public:
  css_misc_page() : css_page("zzz") {}
  static css_misc_page* create_page(html_element*) { return new css_misc_page; }
};
