// `html_render`: lays out and draws small HTML tables of single-line text
// cells (page headers and footers) onto a device context in twips, and
// logs what it cannot place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/message_log.h"
#include "Platform/win/gdi.h"

// Drawing object kinds: a fill's kind is the stack depth at its creation.
constexpr uint16_t HR_KIND_PLACEHOLDER = 0xFFFF;
constexpr uint16_t HR_KIND_BORDER = 0x1000;
constexpr uint16_t HR_KIND_TEXT = 0x2000;

// hr_text_s::align and ::flags.
constexpr uint16_t HR_ALIGN_LEFT = 1, HR_ALIGN_RIGHT = 2, HR_ALIGN_CENTER = 3;
constexpr uint16_t HR_FONT_BOLD = 0x20, HR_FONT_ITALIC = 0x40;

// hr_stack_s::flags: text may be placed in this entry.
constexpr uint32_t HR_STACK_TEXT = 0x1;

constexpr int HR_STACK_SIZE = 16;
constexpr int HR_COLUMNS = 32;

struct hr_box_s {
  int32_t left, top, right, bottom;
};

struct hr_fill_s {
  int32_t left, top, right, bottom;
  uint32_t color;
};

struct hr_border_s {
  int32_t left, top, right, bottom;
  uint16_t style;
  uint32_t color;
  int32_t extent;  // the low 16 bits serve as the side flags
};

struct hr_text_s {
  int32_t x, y;
  uint16_t align;
  char font_name[32];
  uint16_t height;  // twips
  uint16_t flags;
  uint32_t color;
  int32_t text;  // the text's index among the renderer's texts, 0 for none
};

struct hr_object_s {
  uint16_t kind;
  uint16_t zero;
  union {
    hr_fill_s fill;
    hr_border_s border;
    hr_text_s text;
  };
};

struct hr_stack_s {
  uint32_t code;
  hr_box_s outer, border, content;
  int32_t content_width;
  int32_t line_height;  // the tallest font of its text; entry 0: the rectangle's height
  int32_t row_offset;   // on a TABLE entry: the heights of its finished rows
  int16_t margins[4];   // left, top, right, bottom
  int16_t paddings[4];
  int32_t text_object, fill_object, border_object;  // 0 or -1 for none
  uint32_t flags;
};

// Element and property tokens of the renderer's DTD, found by name.
struct hr_tokens_s {
  uint32_t table, tr, td, th;
  uint32_t font_family, font_size, font_weight, font_style, text_align, color, background_color, width;
  uint32_t border[4][3];  // top, right, bottom, left: colour, style, width
  uint32_t margin[4];     // left, top, right, bottom
  uint32_t padding[4];
};

struct hr_column_s {
  int32_t x, width;
};

class html_render {
 public:
  html_render();
  ~html_render();
  html_render(const html_render&) = delete;
  html_render& operator=(const html_render&) = delete;

  // Lays out html (null: the access's current text) in rect (null: 360, 360,
  // 11880, 1440) and draws it into dc; without a dc, only lays out and writes
  // (0, 0, width, height) into rect. 0, ERROR_SYNTAX when the log holds any
  // message, a severe code or a drawing error.
  int render(win::HDC dc, win::RECT* rect, const char* html);
  // Draws the last layout again, moved by (dx, dy).
  int render_only(win::HDC dc, int dy, int dx);

  int process_element();
  int stack_push(unsigned long code, int offset);
  int stack_pop(unsigned long code);
  int apply_style();
  int set_up_box_areas();
  int create_font(hr_text_s* text);
  int object_insert(hr_object_s* object, int* index);
  int object_render(win::HDC dc, int index, int dy, int dx);
  int object_render_fill(win::HDC dc, hr_fill_s* fill, int dy, int dx);
  int object_render_border(win::HDC dc, hr_border_s* border, int dy);
  int object_render_text(win::HDC dc, hr_text_s* text, int dy, int dx);

  // Read access for the callers that lay out around the result.
  int get_object_count() const { return static_cast<int>(objects.size()); }
  const hr_object_s* get_object(int index) const;
  // The text of a text object ("" for none).
  const char* get_text(const hr_text_s* text) const;
  const hr_column_s* get_column(int index) const;
  class log* get_log() { return &message_log; }

  sgml_access access;
  char* item_text = nullptr;
  css style_sheet;
  hr_stack_s stack[HR_STACK_SIZE] = {};
  int depth = 0;
  int pending_space = 0;
  int text_seen = 0;
  std::vector<hr_object_s> objects;
  // The texts of the text objects; entry 0 stands for none.
  std::vector<std::string> texts;
  hr_column_s columns[HR_COLUMNS] = {};
  int column_index = -1;
  int table_depth = 0;
  int row_height = 0;
  int in_row = 0;
  hr_text_s font_cache = {};
  win::HFONT font = nullptr;
  int line_height = 0;
  class log message_log;
  log_entry_s log_entry = {};
  char default_font_name[32] = "Arial";
  uint32_t default_color = 0;
  int default_height = 200;
  int default_flags = 0;

 private:
  int begin_layout(win::RECT* rect, const char* html);
  int read_items();
  int take_entity();
  int take_word(const char* word);
  int draw_objects(win::HDC dc, int dy, int dx);
  int log_item(const char* format, const char* text);
  int open_table(const char* quoted);
  int open_row(const char* quoted);
  int open_cell(const char* quoted);
  int close_cell();
  int close_row();
  int close_table();
  int set_column_width(hr_stack_s* cell, const char* quoted);
  int style_borders();
  int style_font(hr_text_s* record);
  int style_box_sides(hr_stack_s* entry);
  int table_entry() const;
  int find_tokens();

  // The tag's text cut for messages.
  char quoted_item[32] = {};
  hr_tokens_s tokens = {};
};
