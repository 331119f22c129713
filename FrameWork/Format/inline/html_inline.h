// `html_inline`: the inline style tool. It changes the character formatting
// of selected text through the styled-text buffer (`html_style`), arms a
// style for typing, edits the font of whole blocks and of existing inline
// elements, and inserts empty revision marks.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/Format/inline/font_arm.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Support/core/string_pool.h"

class html_element;
class html_file_scan;
class mapped_data;
class html_style;
class sgml_access;
class sgml_parse;
struct css_inline_s;
struct edx_select_s;
class hs_reading_book;

// The characters of a kept block a style command styles, found when the
// block was read: [start, end), start == end for none.
struct inline_styled_range_s {
  int start, end;
};

// One collected block or inline element.
struct inline_record_s {
  uint32_t element;
  int32_t block_class;  // block records: 1 a block to work on
  int32_t detail;
  int32_t tag_start_x, tag_start_y, tag_end_x, tag_end_y;
  int32_t content_start_x, content_start_y, content_end_x, content_end_y;
};
static_assert(sizeof(inline_record_s) == 44);

// Function ids of the style commands.
namespace inline_function {
constexpr int EDGAR_REVISION_INSERT = 10863, FONT_COLOR_LIST = 11421, FONT_FACE_LIST = 11424,
              FONT_HIGHLIGHT_LIST = 11425, FONT_INLINE_FILL_PROPERTIES = 11432, FONT_PROPERTIES = 11441,
              FONT_SIZE_DEFAULT = 11451, FONT_SIZE_DECREASE = 11452, FONT_SIZE_INCREASE = 11453,
              FONT_SIZE_LIST = 11454, FONT_SIZE_OTHER = 11455, FONT_STYLE_ALL_UPPER = 11461,
              FONT_STYLE_ALL_LOWER = 11462, FONT_STYLE_BOLD = 11463, FONT_STYLE_CLEAR_ALL = 11464,
              FONT_STYLE_ITALIC = 11465, FONT_STYLE_OVERLINE = 11467, FONT_STYLE_SMALL_CAPS = 11468,
              FONT_STYLE_STRIKE = 11469, FONT_STYLE_SUPER = 11470, FONT_STYLE_SUB = 11471,
              FONT_STYLE_UNDER = 11472;
}  // namespace inline_function

class html_inline : public element_tool {
 public:
  html_inline();
  ~html_inline() override;

  int setup_sgml_stuff(edit_data_exchange* given) override;

  // Style commands on the selected text, and the armed style for typing.
  int set_style(edit_data_exchange* given, int function, const char* text);
  int arm_style(edit_data_exchange* given, int function, font_arm_s* arm, const char* text);
  static int arm_style_reset(font_arm_s* arm);

  // Font dialogs, the popup of the enclosing blocks and revision marks.
  int base_properties(edit_data_exchange* given, int column, int line);
  int base_properties_popup(edit_data_exchange* given, const win::POINT* point);
  int inline_properties(edit_data_exchange* given, int column, int line);
  int insert_delete_mark(edit_data_exchange* given, int unused);
  int inline_background(edit_data_exchange* given);

  // Collecting blocks (text blocks only, or also table, section and row
  // tags) and inline elements.
  int create_block_array(int text_blocks_only);
  int append_linear_region(const edx_select_s* range, int unused, int text_blocks_only);
  int append_block_record(int block_class, int detail);
  int create_inline_array();
  int append_inline_region(const edx_select_s* range);
  int append_inline_record();

  inline_record_s* entry(int index) { return static_cast<inline_record_s*>(record(index)); }
  int merge_count = 0;

 protected:
  void fill_record(void* entry) override;

 private:
  int collect_back(const uint32_t* targets, const uint32_t* stops, int message, bool inline_kind);
  int widen_range(edx_select_s* range, const uint32_t* targets, const uint32_t* stops);
  void start_outside_markup(edx_select_s* range);
  int skip_page_field();
  // Takes the records at `indices` (in increasing order) out of the array.
  void drop_records(const std::vector<int>& indices);
  int style_text(int function, const char* given, const char** used);
  int change_composite(int function, const char* text, css_inline_s* composite);
  int font_dialog(css_inline_s* composite);
  int background_dialog(css_inline_s* composite);
  int arm_font_dialog(font_arm_s* arm);
  int write_styled_blocks(html_style* style, css_inline_s* composite, bool linear, const void* area,
                          const hs_reading_book* kept, const std::vector<inline_styled_range_s>* ranges);
  int font_dialog_for_records(edit_data_exchange* given, bool blocks, int column, int line);
  int reread_record(const inline_record_s* r, const char* operation);
  // Where the last walk of the command ended, read item by item from an
  // item's start, so that a later range's check reads on from there; and
  // whether it ended at a tag the parser could not close.
  void walk_ended(bool cut);
  int walked_x = 0, walked_y = 0, walk_from_x = 0, walk_from_y = 0;
  bool walk_cut = false;
  bool walk_hidden = false;  // the walk passed over an unclosed field
  int pending_class = 0;
  int pending_detail = 0;
  // A style command's reading of its blocks (inline_style.cpp): each block
  // is read as soon as the walk collects it, and the walk goes on after
  // what the reading took where nothing in it concerns the walk.
  struct style_reading_s;
  style_reading_s* style_reading = nullptr;
  int read_block_for_style(style_reading_s* state, int index);
  // Reads the block just collected (the walk stood as `walk` after its
  // tag): 1 when the walk may go on at (*x, *y), where the reading stopped
  // at the next block tag; 2 when that tag is the block's own end tag and
  // the walk goes on after it, the block closed; 0 when the walk reads on
  // from the block's tag.
  int read_ahead_for_style(const void* walk, int* x, int* y);
  std::unique_ptr<html_element> owned_properties;
  xStringPool pool{"html_inline"};
};

// The document scanned from its start to the exchange's caret (the
// scanner's stack then holds the elements open there). 0 or the error.
int scan_to_caret(html_file_scan* scanner, sgml_access& access, edit_data_exchange* exchange);

// Whether (column, line) of the document lies inside a comment (an "<!--"
// on the lines before it, at most 1,000 back, with no "-->" between); then
// the position just after the comment's end, or the document's end. A walk
// that starts there reads no tag the comment holds as markup.
bool position_after_comment(mapped_data* document, int column, int line, int* end_column, int* end_line);

// One item of markup as the parser reads it: where it starts and ends (the
// end just after its last character), and whether it is an element's tag
// (else a comment, a markup declaration or a processing instruction).
struct markup_item_s {
  int start_x, start_y, end_x, end_y;
  bool element_tag;
};

// Whether the markup item the parser reads over (column, line), reading
// the document from its start (or from a position known to stand between
// items, at or before it), begins before the position: 1 and the item,
// 0 when the position is outside markup or at an item's start, else a
// severe error. A tag the parser could not close before the position (its
// quote never closed) counts as running to the document's end, not as a
// tag. The parser's position, range and modes are put back.
int markup_item_over(sgml_parse* parse, int column, int line, markup_item_s* item, int from_column = 0,
                     int from_line = 0);
