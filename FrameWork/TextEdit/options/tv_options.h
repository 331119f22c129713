// The option sets of the text edit windows: up to 48 named sets, chosen per
// document by file type, kept in the settings object `tv_options` ("Text
// View") and saved as the section "Text/Code View" of the settings text.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_settings.h"

class xStringPool;

constexpr int TV_OPTION_SET_COUNT = 48;
constexpr int TV_SET_NAME_SIZE = 32;
constexpr int TV_SET_TEXT_SIZE = 64;
// "--Edit Font Size": 0x80000000 plus hundredths of a point.
constexpr int32_t TV_FONT_SIZE_8PT = static_cast<int32_t>(0x80000320u);

struct tv_option_set_s {
  char name[TV_SET_NAME_SIZE];
  int32_t file_type_code;  // 0: identified by extension; 0x6000: the whole family
  char extension_override[TV_SET_TEXT_SIZE];
  int32_t enable_tabs;
  int32_t tab_spacing;
  int32_t first_shift_tab;
  int32_t subsequent_tabs;
  int32_t back_fill_tabs;
  int32_t auto_block_indent;
  int32_t display_side_bar_on_open;
  int32_t show_line_numbers;
  int32_t show_revision_markings;
  int32_t show_display_guides;
  int32_t show_spaces_and_tabs;
  int32_t show_line_endings;
  int32_t show_spelling_errors;
  int32_t display_caret_highlighting;
  int32_t color_code_tags;
  int32_t move_word_skip_mode;  // 0 text, 1 HTML, 2 XML, 3 program or script
  char edit_font_name[TV_SET_TEXT_SIZE];
  int32_t edit_font_size;
  int32_t copy_post_html_code;
  int32_t copy_post_ascii_as_html_code;
  int32_t copy_post_rtf;
  int32_t copy_post_print_image_ansi;
  int32_t proof_options;           // low word of the proof pair
  int32_t proof_extended_options;  // high word
};

// The two printing option records the defaults reset with the sets; their
// keys and pages belong to the printing code.
struct tv_print_option_s {
  char font_name[TV_SET_NAME_SIZE];
  int32_t font_size;
  int32_t words[2];
  int32_t second_size;
  int32_t more[3];
};

class tv_options : public dll_settings {
 public:
  tv_options();

  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;
  void* get_query_page(int index, uint32_t mask, int option) override;

  // The set for a file type; the file name is not consulted.
  static int find_option_set(int file_type, const char* file_name);
  // 0, or 0xC6000001 after the internal error for an index outside 0 to 47.
  static int get_option_set(int index, tv_option_set_s* out);

  tv_option_set_s sets[TV_OPTION_SET_COUNT];
  tv_print_option_s print_options[2];
};

namespace tv_option_sets {

constexpr const char* SECTION = "Text/Code View";
constexpr int DEFAULT_SET_COUNT = 9;
// The first set created only outside EDGAR mode.
constexpr int FIRST_NON_EDGAR_SET = 6;

// The library's one settings object.
tv_options& settings();
// The default sets, in order.
extern const tv_option_set_s defaults[DEFAULT_SET_COUNT];
// The number of sets before the first empty name.
int count(const tv_option_set_s* sets);
// The index of the set for a file type among these sets.
int find(const tv_option_set_s* sets, int file_type);

}  // namespace tv_option_sets
