// page_image: a document as fixed-pitch text pages. Nine layers of character
// grids (one UTF-16 unit and one attribute word per cell), positioned
// objects snapped to the grid, alignment inside lines and blocks, the
// message list with cell anchors, and the writer of finished lines as text
// or records. Shared by the print-image converters.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/xobject.h"

class charset;
class oStream;

constexpr int PI_LAYER_COUNT = 9;
constexpr int PI_DEFAULT_LINES = 300;
constexpr int PI_DEFAULT_WIDTH = 2000;
constexpr int PI_RULE_SIZE = 2000;

// Attribute word of a cell.
constexpr uint32_t PI_MESSAGE_REFERENCE = 0x80000000u;
constexpr uint32_t PI_PLAIN = 0x40000000u;
constexpr uint32_t PI_UNDERLINE_MASK = 0x700u;
constexpr uint32_t PI_BOLD = 0x20u;
constexpr uint32_t PI_ITALIC = 0x40u;

// output_flags
constexpr int PI_DROP_REPEATED_RULE = 0x02;

// Object flags: placement kind, marks and type.
constexpr int32_t PI_PLACE_MASK = 0xF;
constexpr int32_t PI_PLACE_FLOW = 1;
constexpr int32_t PI_PLACE_RIGHT = 2;
constexpr int32_t PI_PLACE_EXACT = 3;
constexpr int32_t PI_DICTIONARY_WORD = 0x10;
constexpr int32_t PI_LEADING_TRIMMED = 0x20;
constexpr int32_t PI_TRAILING_TRIMMED = 0x80;
constexpr int32_t PI_TYPE_TEXT = 0x10000;
constexpr int32_t PI_TYPE_STUB = 0x20000;
constexpr int32_t PI_TYPE_RULE = 0x40000;
constexpr int32_t PI_TYPE_CANCELLED = 0x80000;
constexpr uint32_t PI_REMOVED = 0x80000000u;

// Message levels (low 4 bits) and the marks the converters add.
constexpr uint32_t PI_LEVEL_INFORMATION = 1;
constexpr uint32_t PI_LEVEL_ADVISORY = 2;
constexpr uint32_t PI_LEVEL_WARNING = 3;
constexpr uint32_t PI_LEVEL_ERROR = 4;
constexpr uint32_t PI_LEVEL_PROGRESS = 6;
constexpr uint32_t PI_LEVEL_TITLE = 0x200000;
constexpr uint32_t PI_LEVEL_SUMMARY = 0x2000000;

// The extra data of a rule object.
struct pi_rule_data_s {
  int32_t converter_use;
  int32_t thickness;
  uint32_t colour;  // COLORREF
  uint32_t draw_char;  // low byte: the character to draw with, 0 = '-'
};
static_assert(sizeof(pi_rule_data_s) == 16, "a rule's extra data is 16 bytes");

// One positioned piece: text or a rule, in layout units (twentieths of a point).
struct pi_object_s {
  int32_t x;
  int32_t y;  // measured downward from the top of the page
  int32_t height;
  int32_t width;
  uint32_t flags;
  union {
    struct {
      int32_t text_offset;
      int32_t attribute_offset;
      int32_t text_length;  // terminating 0 included
      int32_t attribute_count;  // one terminating word included
    } text;
    pi_rule_data_s rule;
  };
  int32_t reserved[3];
};
static_assert(sizeof(pi_object_s) == 48, "object entries are 48 bytes");

// The head of a message entry in the message list; the text follows.
struct pi_message_s {
  uint32_t header_size;  // 812
  uint32_t text_size;  // text length + 1
  uint32_t kind;  // XOBJECT_LOG_ENTRY
  uint32_t zero_a;
  uint32_t level;
  uint32_t zero_b;
  uint32_t start[2];  // a 64-bit -1, as two words (the head keeps 4-byte alignment)
  uint32_t end[2];
  uint8_t rest[812 - 40];
};
static_assert(sizeof(pi_message_s) == 812, "a message head is 812 bytes");

class page_image {
 public:
  page_image();
  ~page_image();
  page_image(const page_image&) = delete;
  page_image& operator=(const page_image&) = delete;

  int initialize();
  int allocate_layer(int index);
  int set_buffer_pointers(int index);
  int clear_page();
  int layer_section(char16_t* run, uint32_t* run_attributes, int line, int column);

  int reset_objects();
  int add_text_object(int32_t x, int32_t y, int32_t height, int32_t width, const char16_t* run,
                      const uint32_t* run_attributes, int placement);
  int add_rule_object(int32_t x, int32_t y, int32_t thickness, int32_t length, const pi_rule_data_s* extra);
  int place_objects(int columns, int scaling);
  // The last object, when it is a rule or a stub starting at exactly x, y,
  // is cancelled (a fill drawn over a line's start takes the line away).
  void cancel_last_rule_at(int32_t x, int32_t y);

  int align_text(char16_t* line, uint32_t* line_attributes, int start_column, int end_column, int mode,
                 char16_t alignment_char);
  int align_block_vertically(int mode, int first_line, int end_line, int first_column, int end_column);
  int trim_line(char16_t* line, uint32_t* line_attributes);
  int insert_page_numbers(char16_t* line, uint32_t* line_attributes);

  int write_lines(int count);
  int write_line(const char16_t* line, const uint32_t* line_attributes);
  int word_add_character_error(char16_t* line, uint32_t* line_attributes);

  int add_message(uint32_t level, const char* format, ...);
  int add_cell_message(uint32_t* cell, uint32_t level, const char* format, ...);
  int get_summary_text();

  // The object list, for the converters and the tests.
  const std::vector<pi_object_s>& object_list() const { return objects; }
  // The text run of a text object of the list.
  const char16_t* object_run(const pi_object_s& object) const {
    return reinterpret_cast<const char16_t*>(object_text.data() + object.text.text_offset);
  }
  xObject& message_list() { return messages; }

  char16_t* text = nullptr;
  uint32_t* attributes = nullptr;
  int32_t page_lines = 0;
  int32_t page_width = 0;
  int32_t layer = 0;
  int32_t line_count[PI_LAYER_COUNT] = {};
  int32_t output_flags = 0;
  charset* translator = nullptr;
  int32_t use_lexicon = 0;
  oStream* output = nullptr;
  int32_t page_started = 0;
  int32_t first_header = 0;
  int32_t left_right_headers = 0;
  int32_t first_footer = 0;
  int32_t left_right_footers = 0;
  int32_t number_format = 0;
  int32_t page_number = 0;
  int32_t fixed_counter = 0;
  int32_t section_page_number = 0;
  int32_t section_start = 0;
  int32_t lines_written = 0;
  int32_t page_start_lines = 0;
  uint32_t warnings = 0;
  uint32_t errors = 0;
  int32_t indent = 0;
  uint32_t first_message = 0;
  uint32_t last_message = 0;

 private:
  bool layer_allocated(int index) const { return text_grids[index].pointer != nullptr; }
  int cell_count() const { return page_lines * page_width; }
  int add_entry(uint32_t level, const char* message_text, uint32_t link);
  void make_translator();
  void count_level(uint32_t level);
  int sort_and_drop_removed();
  void draw_row_objects(size_t first, size_t end, int line);

  mem_acd_s text_grids[PI_LAYER_COUNT] = {};
  mem_acd_s attribute_grids[PI_LAYER_COUNT] = {};
  std::vector<pi_object_s> objects;
  std::vector<uint8_t> object_text;
  char16_t rule_line[PI_RULE_SIZE] = {};
  xObject messages;
};
