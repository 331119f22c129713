// The default option sets: one row per set with the fields that differ;
// every set has "Courier New" at 8 pt, ASCII copied as HTML code (not for
// "XML") and the other copy-post, proof and display switches off.
#include <cstdio>

#include "FrameWork/TextEdit/options/tv_options.h"

namespace {

// Builds the nine built-in option sets from a compact table. A row holds just the fields that
// differ between sets; make_set widens it to a full tv_option_set_s, and the results fill
// defaults, which tv_options::set_defaults copies into the settings.
struct default_row {
  const char* name;
  int32_t code;
  int32_t enable_tabs, tab_spacing, first_shift, next_shift, back_fill, auto_indent;
  int32_t side_bar, line_numbers, revisions, spelling, color_code, word_skip;
};

// The order counts: set_defaults takes only the first six rows in EDGAR mode, and
// tv_option_sets::find falls back to index 0 when neither code nor family matches.
constexpr default_row rows[tv_option_sets::DEFAULT_SET_COUNT] = {
    {"Default", 0x1000, 0, 8, 4, 4, 0, 0, 1, 1, 1, 1, 1, 0},
    {"HTML", 0x1901, 1, 8, 2, 2, 0, 1, 1, 1, 1, 1, 1, 1},
    {"Program/Script", 0x6000, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 1, 3},
    {"XML", 0x2000, 1, 8, 4, 4, 0, 1, 0, 1, 1, 0, 1, 2},
    {"Acceptance Message", 0x1B01, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
    {"Log/Info File", 0x1906, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
    {"CSS File", 0x1905, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
    {"SASS File", 0x1907, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
    {"SCSS File", 0x1908, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
};

tv_option_set_s make_set(const default_row& row) {
  // Starting from zeros leaves the fields not assigned below empty or switched off.
  tv_option_set_s set{};
  std::snprintf(set.name, sizeof set.name, "%s", row.name);
  set.file_type_code = row.code;
  set.enable_tabs = row.enable_tabs;
  set.tab_spacing = row.tab_spacing;
  set.first_shift_tab = row.first_shift;
  set.subsequent_tabs = row.next_shift;
  set.back_fill_tabs = row.back_fill;
  set.auto_block_indent = row.auto_indent;
  set.display_side_bar_on_open = row.side_bar;
  set.show_line_numbers = row.line_numbers;
  set.show_revision_markings = row.revisions;
  set.show_spelling_errors = row.spelling;
  set.color_code_tags = row.color_code;
  set.move_word_skip_mode = row.word_skip;
  std::snprintf(set.edit_font_name, sizeof set.edit_font_name, "%s", "Courier New");
  set.edit_font_size = TV_FONT_SIZE_8PT;
  set.copy_post_ascii_as_html_code = row.code == 0x2000 ? 0 : 1;
  return set;
}

}  // namespace

namespace tv_option_sets {

// Rows are passed one by one, so a tenth set needs another make_set call here besides its row and
// a larger DEFAULT_SET_COUNT. An entry left out would be all zeros, and its empty name would end
// the list for count.
const tv_option_set_s defaults[DEFAULT_SET_COUNT] = {make_set(rows[0]), make_set(rows[1]), make_set(rows[2]),
                                                     make_set(rows[3]), make_set(rows[4]), make_set(rows[5]),
                                                     make_set(rows[6]), make_set(rows[7]), make_set(rows[8])};

}  // namespace tv_option_sets
