// rtf_to_print_image: RTF laid out as fixed-pitch text pages. The token loop
// keeps one formatting and layout state per open group; words are turned
// into UTF-16 with attribute words, placed on the line, broken and aligned,
// tabbed, and written into a page_image that writes the finished lines.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "FrameWork/Translate/conversion/rtf_support.h"

class charset;
class iStream;
class oStream;
class progress;

// The stored defaults of the option set.
rpi_options_s rpi_default_options();

constexpr int RPI_WORD_SIZE = 1024;
constexpr int RPI_LINE_SIZE = 2000;
constexpr int RPI_TAB_STOPS = 256;
constexpr int RPI_MESSAGE_SIZE = 512;
constexpr int RPI_CELL_LIMIT = 256;
// Open groups beyond this depth share the innermost state.
constexpr size_t RPI_STATE_LIMIT = 4096;

// Converter flags.
constexpr uint32_t RPI_HARD_PAGE = 0x2;
constexpr uint32_t RPI_NO_FIRST_INDENT = 0x4;
constexpr uint32_t RPI_TEXT_ON_BODY = 0x10;

// header_footer_flags: the header and footer kinds read, \facingp, and the
// mark that the layers for ordinary pages have been chosen.
constexpr uint32_t RPI_HF_HEADER = 0x1;
constexpr uint32_t RPI_HF_HEADER_RIGHT = 0x2;
constexpr uint32_t RPI_HF_HEADER_LEFT = 0x4;
constexpr uint32_t RPI_HF_HEADER_FIRST = 0x8;
constexpr uint32_t RPI_HF_FOOTER = 0x10;
constexpr uint32_t RPI_HF_FOOTER_RIGHT = 0x20;
constexpr uint32_t RPI_HF_FOOTER_LEFT = 0x40;
constexpr uint32_t RPI_HF_FOOTER_FIRST = 0x80;
constexpr uint32_t RPI_HF_FACING_PAGES = 0x10000;
constexpr uint32_t RPI_HF_LAYERS_CHOSEN = 0x10000000;

struct rpi_tab_stop_s {
  int32_t position;
  int32_t kind;  // 1 left, 2 right, 4 centred, 5 decimal; 0 = unused
  char leader;
};

struct rpi_cell_s {
  int32_t start;
  int32_t end;
  char top;
  char bottom;
  int32_t valign;
};

struct rpi_border_s {
  int32_t active;
  int32_t width;
  int32_t spacing;
  int32_t character;
};

// The state of one open group.
struct rpi_state_s {
  int32_t tab_text_length = 0;
  int32_t font_charset = 0;
  int32_t layer = 0;
  int32_t paragraph_pending = 1;
  int32_t after_line_break = 0;
  int32_t line_width_twips = 10080;
  int32_t nbsp_word = 0;
  int32_t line = 0;
  int32_t column = 0;
  int32_t position = 0;
  int32_t width = 132;
  int32_t width_twips = 0;
  int32_t text_start = 0;
  int32_t space_after_pending = 0;
  uint32_t section_break = 0;
  rpi_border_s top_border{};
  rpi_border_s bottom_border{};
  uint32_t border_side = 0;
  int32_t char_width = 85;
  int32_t flowing = 1;
  int32_t word_underline = 0;
  int32_t deleted_hidden = 0;
  int32_t hidden = 0;
  int32_t cell_decimal_tab = 0;
  int32_t in_table = 0;
  int32_t cell_left = 0;
  int32_t cell_right = 0;
  int32_t row_first_line = 0;
  int32_t row_last_line = 0;
  int32_t cell_gap = 0;
  int32_t cell = 0;
  int32_t cell_count = 0;
  int32_t row_left = 0;
  int32_t merge_next = 0;
  int32_t too_many_cells_reported = 0;
  int32_t row_defined = 0;
  rpi_border_s cell_top_border{};
  rpi_border_s cell_bottom_border{};
  int32_t cell_valign = 0;
  int32_t row_align = 1;
  int32_t row_width_type = 0;
  int32_t row_offset = 0;
  int32_t nesting_level = 0;
  rpi_cell_s cells[256] = {};
  int32_t tab_column = 0;
  int32_t tab_count = 0;
  int32_t tab_kind = 1;
  uint32_t tab_leader = 0;
  char tab_fill_char = ' ';
  uint32_t tab_text_attribute = PI_PLAIN;
  int32_t implicit_tab = 0;
  int32_t tab_pending = 0;
  int32_t align_from = -1;
  uint32_t tab_fill_attribute = PI_PLAIN;
  rpi_tab_stop_s tabs[RPI_TAB_STOPS] = {};
  int32_t font = -1;
  uint32_t attributes = PI_PLAIN;
  int32_t font_size = 240;
  int32_t left_indent = 0;
  int32_t right_indent = 0;
  int32_t first_indent = 0;
  int32_t space_before = 0;
  int32_t space_after = 0;
  int32_t alignment = 0;
  int32_t page_break_before = 0;
  uint32_t para_flags = 0;
  int32_t page_width = 0;
  int32_t margin_left = 0;
  int32_t margin_right = 0;
  int32_t section_page_width = 0;
  int32_t section_margin_left = 0;
  int32_t section_margin_right = 0;
  uint32_t direction_flags = 0;
  int32_t unicode_skip = 1;  // \uc: fallback characters after \u
};

// One part of an object or shape: a picture's or the object data's bytes,
// or a shape property.
struct rpi_object_part_s {
  uint32_t kind = 0;  // the code of the last picture-kind word
  int32_t parameter = 0;
  uint32_t error = 0;  // 0x1: bad hexadecimal data
  char name[32] = {};  // \sn
  char value[128] = {};  // \sv
  std::vector<uint8_t> data;
  char half_byte = 0;  // a hexadecimal digit waiting for its partner
  int32_t size[4] = {};  // \picw, \pich (0.01 mm for a metafile), \picwgoal, \pichgoal (twips)
};

class rtf_to_print_image {
 public:
  rtf_to_print_image();
  ~rtf_to_print_image();
  rtf_to_print_image(const rtf_to_print_image&) = delete;
  rtf_to_print_image& operator=(const rtf_to_print_image&) = delete;

  int stream_to_print_image(const char* title);

  int char_width() const;
  int add_message(int id, ...);
  int set_pending_message(int id, ...);
  int group_close();
  int document_word();
  int format_word();
  int table_word();
  int special_character();
  int section_word();
  int object_word();
  int border_word();

  int word_add(const char16_t* run = nullptr, int run_length = 0);
  int word_to_unicode(const char* text, int length, char16_t* out);
  int word_add_character_error(uint16_t character, char status, const char* name);
  int text_add(const char16_t* text);
  int paragraph_begin(int flag);
  int paragraph_end(uint32_t code);
  int line_end(int flag);
  int page_end(bool form_feed);
  int header_footer_begin();
  int header_write();
  int footer_write();
  int twips_to_columns(int twips) const;
  int twips_to_lines(int height, int twips) const;
  int first_text_column(const char16_t* line, int column) const;
  int tab_stop_add(int kind, int position, uint32_t leader_word);
  int tab_text_place(int stop_column);
  int border_top_write(rpi_border_s* border);
  int border_bottom_write(rpi_border_s* border);
  int listtext_capture(bool pntext);

  iStream* input = nullptr;
  page_image image;
  oStream* output = nullptr;
  rpi_options_s options = rpi_default_options();
  progress* progress_window = nullptr;
  uint32_t flags = 0;
  int32_t code_page = 0;
  int32_t default_font = 0;
  int32_t document_page_width = 0;
  int32_t no_tab_at_indent = 0;
  int32_t negative_indent_count = 0;
  uint32_t header_footer_flags = 0;
  int32_t header_layer = 3;
  int32_t footer_layer = 6;

  // The states of the open groups; the last is current.
  std::vector<rpi_state_s> states;
  rpi_state_s& state() { return states.back(); }

 private:
  int dispatch_control();
  int paragraph_word();
  int skip_unicode_fallback();
  int list_tab();
  void cell_columns();
  int row_start();
  int cell_paragraph();
  int cell_boundary();
  int cell_end();
  int row_end();
  int flush_for_row();
  int open_group();
  int close_group_record();
  int handle_text_token();
  int handle_malformed_control();
  int skip_destination();
  int process_field();
  int field_text_add(const std::string& text);
  int symbol_field(const std::string& instruction_words, std::u16string* out);
  int picture_omitted();
  int process_object();
  int picture_data_read(rpi_object_part_s* part, std::string* name = nullptr);
  int process_shape();
  int shape_text_capture();
  int shape_property(std::vector<rpi_object_part_s>* parts);
  int metafile_to_text(const rpi_object_part_s& part);
  int text_box_inject();
  int reinject_token();
  int set_font_translation(int font_index);
  int flush_grid();
  void choose_header_footer_layers();
  int copy_layer_onto_page(int from_layer);
  int write_line_buffer();
  int next_line_after_break();
  void set_width();
  int add_pending_message();
  int place_word_units(int count);
  int do_tab();
  int do_tx();
  int do_left_indent();
  int do_colour();
  char16_t* line_text() { return lines[state().layer].data(); }
  uint32_t* line_words() { return line_attributes[state().layer].data(); }

  std::unique_ptr<rtf_support> reader;
  std::unique_ptr<charset> translator;
  uint32_t palette[16] = {};
  char16_t word[RPI_WORD_SIZE + 1] = {};
  uint32_t word_attributes[RPI_WORD_SIZE + 1] = {};
  std::vector<char16_t> lines[PI_LAYER_COUNT];
  std::vector<uint32_t> line_attributes[PI_LAYER_COUNT];
  std::vector<char16_t> tab_text[PI_LAYER_COUNT];
  std::vector<uint32_t> tab_attributes[PI_LAYER_COUNT];
  char pending_text[RPI_MESSAGE_SIZE] = {};
  char pending_message[RPI_MESSAGE_SIZE] = {};
  bool invalid_colour_reported = false;
  char last_picture[64] = {};  // the name of the last picture left out
  char last_object_picture[64] = {};  // the name of the last object picture read as text
  int32_t metafile_placed = 0;  // the current object or shape has placed its metafile
  int32_t shape_depth = 0;
  std::string text_box_text;
  int flat_depth = 0;  // groups opened past the state stack's cap, read as flat
};
