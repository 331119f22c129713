// Copies of structure found at a position rather than a selection: the
// style of the block at the caret, the layout of the table at the caret and
// the code of one table cell, each posted with the control record that the
// family's style and table pastes read.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Token under which copy_style asks the element for its class name, which then goes into
// strings[0] of the control record.
constexpr uint32_t COPY_CLASS = 0x30000081;
// Serves both copies: copy_style pulls this property out of the copied style, while copy_layout
// reads it from the table element into words[0].
constexpr uint32_t COPY_CSS_WIDTH = 0x7000012E;
// What a copied block style never carries: its place and size belong to the
// block it came from.
constexpr const char* COPY_STYLE_DROPPED[] = {"width", "height", "float", "position", "left", "right",
                                              "-sec-ix-redline"};
// Bytes in each text buffer. The buffers are vectors because the three that copy_style needs at
// once would take 192 KB of stack.
constexpr int COPY_TEXT_SIZE = 0x10000;
constexpr int COPY_WIDTHS_SIZE = 4096;

// Posts text in the native format. The length counts the terminating NUL, so an empty string still
// makes a block of one byte.
int post_native(copy_paste* clip, const char* text) {
  return clip->post(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text) + 1),
                    clipboard::registered_id(CBF_HTML_NATIVE));
}

}  // namespace

// ---- Block style ----

int html_post::copy_style(edit_data_exchange* exchange) {
  // The refusals in steps 1, 4 and 5 return before clip.create_new, so they start no new clipboard
  // contents.
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (exchange->select_mode != 0) {
    mb::ok(clip::instance(), clip::MESSAGE_STYLE_SELECTED);
    return ERROR_CANCEL;
  }
  // 2.
  edx = exchange;
  md = exchange->document;
  if (const int result = parser.setup(md, -1, -1, -1, -1); result < 0) return result;
  // 3.
  html_file_scan scan;
  if (const int result = scan.set_mapped_data(md); result < 0) return result;
  // The caret is the end point of the scan, so the stack read in step 4 describes the elements
  // open at the caret and not those at the document's end.
  if (const int result = scan.set_end_point(exchange->caret_column, exchange->caret_line); result < 0) return result;
  if (const int result = scan.scan_section(); result < 0) return result;
  // 4.
  const cfs_stack_s* block = nullptr;
  // Walks from the top of the stack down and stops at the first block element, which makes it the
  // innermost one. With div, p and b open, b is passed over and p is taken.
  for (int n = scan.stack_count() - 1; n >= 0 && block == nullptr; --n) {
    const cfs_stack_s* entry = scan.stack_entry(n);
    if (entry != nullptr && sgml_code::is_block_element(entry->element_token) == 1) block = entry;
  }
  if (block == nullptr) {
    mb::ok(clip::instance(), clip::MESSAGE_NO_STYLE_SOURCE);
    return ERROR_EOD;
  }
  // 5.
  sgml_element& element = parser.element;
  // The stack entry gives only a position and a token, so the tag is read again there for its
  // parameters. A different token at that position means that scan and parser disagree about the
  // document, which is an internal error and no user mistake.
  if (element.read_tag(md, block->s_x, block->s_y, 0) < 0 || element.data.element != block->element_token) {
    mb::internal("html_post::copy_style", 1, -1);
    return ERROR_CONDITION;
  }
  // 6.
  element.normalize_to_css(0);
  if (dtd* vocabulary = parser.get_dtd(); vocabulary != nullptr)
    for (const char* name : COPY_STYLE_DROPPED) {
      uint32_t token = 0, word = 0;
      // A name the vocabulary does not know is skipped. The pulled value lands in word and is not
      // used; only its removal from the element matters.
      if (vocabulary->property_to_token(name, &token) >= 0) element.pull_parameter(token, &word);
    }
  uint32_t dropped = 0;
  // Width goes by its fixed token as well, so it is dropped even when the parser has no vocabulary
  // and the loop above did not run.
  element.pull_parameter(COPY_CSS_WIDTH, &dropped);
  // 7.
  if (const int result = clip.create_new(nullptr); result < 0) return result;
  cb_control_s control{};
  clipboard::setup_control(&control, CB_OP_HTML_BLOCK_STYLE, md->get_filename());
  // 8.
  std::vector<char> class_name(COPY_TEXT_SIZE, '\0'), style(COPY_TEXT_SIZE, '\0'), tag(COPY_TEXT_SIZE, '\0');
  // An element without a class is no failure: the string is emptied, and the record then carries
  // "" instead of whatever the call left in the buffer.
  if (element.get_parameter(COPY_CLASS, class_name.data(), COPY_TEXT_SIZE) < 0) class_name[0] = 0;
  if (element.css_declaration_to_string(style.data(), COPY_TEXT_SIZE) < 0) style[0] = 0;
  control.strings[0] = class_name.data();
  control.strings[1] = style.data();
  // 9.
  if (const int result = element.element_to_string(tag.data(), COPY_TEXT_SIZE); result < 0) return result;
  // The native format gets the whole start tag, while the plain text gets the style declarations
  // alone.
  if (const int result = post_native(&clip, tag.data()); result < 0) return result;
  clip.post_ansi(style.data());
  return clip.post_control(&control);
}

// ---- Table layout ----

int html_post::copy_layout(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (exchange->select_mode != 0) {
    mb::ok(clip::instance(), clip::MESSAGE_LAYOUT_SELECTED);
    return ERROR_CANCEL;
  }
  // 2.
  edx = exchange;
  md = exchange->document;
  if (const int result = parser.setup(md, -1, -1, -1, -1); result < 0) return result;
  // 3.
  html_table_map map;
  if (const int result = map.set_mapped_data(md); result < 0) return result;
  table_context_s context[MAP_CONTEXT_RECORDS] = {};
  const int found = map.get_context(exchange->caret_column, exchange->caret_line, context);
  // Severe codes go back to the caller unchanged. Other negative results are taken as no table at
  // the caret, which the user is told.
  if (IsSevere(found)) return found;
  if (found < 0) {
    mb::ok(clip::instance(), clip::MESSAGE_NO_LAYOUT_SOURCE);
    return ERROR_CANCEL;
  }
  // 4.
  map.set_caret(exchange->caret_column, exchange->caret_line);
  if (const int result = map.map_table(context[0].t_sx, context[0].t_sy, 0); result < 0) return result;
  // 5.
  map.remove_ids();
  // The ids have been removed from the map by now, so neither the start tag nor the table code
  // built below is made from a map that still has them.
  std::vector<char> widths(COPY_WIDTHS_SIZE, '\0'), start_tag(COPY_TEXT_SIZE, '\0');
  if (const int result = map.column_widths_to_csv(widths.data(), COPY_WIDTHS_SIZE); result < 0) return result;
  const int table = map.find_table_start();
  // The map was built without error, so a missing table start is an internal error here.
  if (table < 0) {
    mb::internal("html_post::copy_layout", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_element table_element;
  table_element.set_dtd(parser.get_dtd());
  if (const int result = map.map_get_element(table, &table_element); result < 0) return result;
  if (const int result = map.create_table_tag(start_tag.data(), COPY_TEXT_SIZE); result < 0) return result;
  // All bits set means that the table states no value. It is assigned again after a failed read,
  // so that nothing the call may have written gets into the record.
  uint32_t width = 0xFFFFFFFFu, align = 0xFFFFFFFFu;
  if (sgml_element::get_parameter(&table_element.data, COPY_CSS_WIDTH, &width) < 0) width = 0xFFFFFFFFu;
  if (dtd* vocabulary = parser.get_dtd(); vocabulary != nullptr) {
    uint32_t token = 0;
    if (vocabulary->attribute_to_token("align", &token) >= 0 &&
        sgml_element::get_parameter(&table_element.data, token, &align) < 0)
      align = 0xFFFFFFFFu;
  }
  // 6.
  xStringPool code;
  code.set_new_lines_flag(1);
  // The code is written to the pool before clip.create_new, so a table that cannot be written does
  // not cost the clipboard its contents.
  if (const int result = map.map_write_table(&code, 0x10200, nullptr, nullptr); result < 0) return result;
  // 7.
  if (const int result = clip.create_new(nullptr); result < 0) return result;
  cb_control_s control{};
  clipboard::setup_control(&control, CB_OP_TABLE_LAYOUT, md->get_filename());
  control.strings[0] = start_tag.data();
  control.strings[1] = widths.data();
  control.words[0] = width;
  control.words[1] = align;
  // Rows go in the high 16 bits and columns in the low 16: 3 rows of 4 columns give 0x00030004.
  control.words[2] = (static_cast<uint32_t>(map.rows) << 16) | (static_cast<uint32_t>(map.cols) & 0xFFFF);
  // 8. Nothing reads the native format after a layout copy: it is posted empty.
  if (const int result = post_native(&clip, ""); result < 0) return result;
  // 9.
  if (code.get_pool_size() <= 0) return ERROR_CONDITION;
  const char* text = code.get_string_pointer(0);
  if (text == nullptr) return ERROR_CONDITION;
  // Plain text and HTML are both posted from the same table code; the control record follows last.
  if (const int result = clip.post_ansi(text); result < 0) return result;
  if (const int result = clip.post_html(text, nullptr, nullptr); result < 0) return result;
  return clip.post_control(&control);
}

// ---- Table cell ----

int html_post::copy_table_cell(mapped_data* document, int x, int y, edit_area_s* area) {
  // Sets the document for callers that have not set up this object, then goes on as the overload
  // below, which needs md.
  md = document;
  return copy_table_cell(x, y, area);
}

int html_post::copy_table_cell(int x, int y, edit_area_s* area) {
  if (md == nullptr) return ERROR_PARAMETER;
  // 1.
  edit_area_s own{};
  // With a position, the cell's bounds are looked up and written to the caller's area if there is
  // one, so the caller learns them too. With y at -1 the area is input and must already hold the
  // bounds. The local own stands outside this block because area may point to it until copy_code
  // has run.
  if (y != -1) {
    edit_area_s* target = area != nullptr ? area : &own;
    html_table_map map;
    if (const int result = map.find_cell_end_points(md, x, y, target); result < 0) return result;
    area = target;
  } else if (area == nullptr) {
    mb::internal("html_post::copy_table_cell", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  // 2.
  sgml_code code;
  if (const int result = code.set_mapped_data(md); result < 0) return result;
  if (const int result = code.copy_code(&html_pool, area, 0); result < 0) return result;
  // 3.
  clip.create_new(nullptr);
  cb_control_s control{};
  clipboard::setup_control(&control, CB_OP_TABLE_CELLS, md->get_filename());
  // An empty pool has no string to point at, so "" is posted and the native format is still there
  // for a cell without code.
  const char* text = html_pool.get_pool_size() > 0 ? html_pool.get_string_pointer(0) : "";
  if (const int result = post_native(&clip, text != nullptr ? text : ""); result < 0) return result;
  return clip.post_control(&control);
}
