// The free-standing CSS declaration at the caret (the text between a "{"
// and its "}", as in a style block or a style sheet): found around the
// caret, edited in the declaration dialog, and written back in the layout
// it had (one line, or one property per line with the old indent).
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/css_palette_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"

namespace {

// The text buffer needs one byte more than this for the closing zero.
constexpr int DECLARATION_LIMIT = 4095;
constexpr size_t INDENT_LIMIT = 62;

// These characters belong to the markup around a style block, so meeting one means the caret is
// not inside a plain declaration.
bool stops_declaration(int c) { return c == '&' || c == '<' || c == '>'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Step 2: back from the caret to the "{"; its place, or ERROR_EOD.
int find_opening_brace(mapped_data* document, int column, int line, int* brace_column, int* brace_line) {
  text_buffer buffer;
  // The search starts left of the caret: with the caret at column 5, column 4 is looked at first,
  // so a "{" directly after the caret does not count.
  int x = column - 1;
  int y = line;
  for (;;) {
    // A loop rather than a single step, because an empty line has size 0, gives x = -1 again and
    // has to be passed over as well.
    while (x < 0) {
      if (--y < 0) return ERROR_EOD;
      int size = 0;
      const int result = document->get_native_data_size(y, &size, nullptr);
      if (result < 0) return result;
      x = size - 1;
    }
    const int c = document->get_char(x, y, &buffer);
    if (c < 0) return c;
    if (c == '{') {
      *brace_column = x;
      *brace_line = y;
      return 0;
    }
    // A "}" met on the way back closes an earlier declaration, so the caret lies between
    // declarations.
    if (c == '}' || stops_declaration(c)) return ERROR_EOD;
    --x;
  }
}

// Step 3: forward from after the "{" to its "}", the text between copied.
int read_to_closing_brace(mapped_data* document, int column, int line, char* text, edit_area_s* found) {
  text_buffer buffer;
  int x = column + 1;
  int y = line;
  int copied = 0;
  const int lines = document->get_total_lines();
  for (;;) {
    // The document ended without a "}". The text read so far is closed with a zero here, as on
    // every other way out.
    if (y >= lines) {
      text[copied] = 0;
      return ERROR_EOD;
    }
    const int c = document->get_char(x, y, &buffer);
    if (c < 0) {
      text[copied] = 0;
      return c;
    }
    if (c == '}') {
      text[copied] = 0;
      // The end column is one past the brace, so the area covers both braces and the replacement
      // text has to bring its own.
      found->end_x = x + 1;
      found->end_y = y;
      return 0;
    }
    // A second "{" means the first one opened an outer block, not a declaration.
    if (c == '{' || stops_declaration(c)) {
      text[copied] = 0;
      return ERROR_EOD;
    }
    // Line ends are copied too; layout_of() needs them to recognise the old layout.
    text[copied++] = static_cast<char>(c);
    // Tested after storing: the 4095th character already counts as too many, so the longest text
    // accepted has 4094. The zero then lands at index 4095, the last of the 4096 bytes the caller
    // must provide.
    if (copied >= DECLARATION_LIMIT) {
      text[copied] = 0;
      return ERROR_OVERFLOW;
    }
    // The carriage return is the last character read from a line; the next one starts at column 0.
    if (c == 13) {
      x = 0;
      ++y;
    } else {
      ++x;
    }
  }
}

}  // namespace

// Connects to the given document first; the other form relies on that having been done. An
// existing selection gives ERROR_CANCEL without a message, which is left to the caller.
int css_palette::get_declaration(edit_data_exchange* given, char* text, edit_area_s* area) {
  const int result = setup_sgml_stuff(given);
  if (result < 0) return result;
  if (exchange->select_mode != 0) return ERROR_CANCEL;
  return get_declaration(text, area);
}

int css_palette::get_declaration(char* text, edit_area_s* area) {
  // 1.
  edit_area_s own{};
  // The area is optional, so a local one stands in and the code below needs no null tests. It
  // starts as all -1, meaning nothing found.
  edit_area_s* found = area != nullptr ? area : &own;
  *found = {-1, -1, -1, -1};
  if (text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  if (exchange == nullptr || document == nullptr) {
    mb::internal("css_palette::get_declaration", 1, -1);
    return ERROR_CONDITION;
  }
  const int line = exchange->edit_line;
  const int column = exchange->edit_column;
  if (line < 0 || line >= document->get_total_lines() || column < 0) return ERROR_EOD;
  // 2.
  int brace_column = -1, brace_line = -1;
  int result = find_opening_brace(document, column, line, &brace_column, &brace_line);
  if (result < 0) return result;
  found->start_x = brace_column;
  found->start_y = brace_line;
  // 3.
  result = read_to_closing_brace(document, brace_column, brace_line, text, found);
  // Only a missing end resets the area. After an overflow the start is still set while the end
  // stays at -1, so the area is not to be used unless the result is good.
  if (result == ERROR_EOD) *found = {-1, -1, -1, -1};
  return result;
}

namespace {

// Step 5's layout: the braces and the indent around the new text.
struct declaration_layout {
  std::string prefix = "{";
  std::string suffix = "}";
  std::string indent;
  bool multi_line = false;
};

// For an old text of a line end, two blanks and "color: red", the prefix is "{" and a line end,
// the indent two blanks, and the suffix ";", a line end, the indent and "}". Without a line end
// the plain braces remain.
declaration_layout layout_of(const char* old_text, const edit_area_s& area) {
  declaration_layout layout;
  layout.multi_line = area.start_y != area.end_y;
  const char* line_end = std::strchr(old_text, '\r');
  if (line_end == nullptr) return layout;
  layout.prefix = "{\r";
  const char* p = line_end + 1;
  while (is_blank(*p) && layout.indent.size() < INDENT_LIMIT) layout.indent += *p++;
  layout.suffix = ";\r" + layout.indent + "}";
  return layout;
}

// What the error message promised to remove: properties of unknown names
// and values that failed their checks (the writer would keep both).
void drop_erroneous_properties(sgml_element& element) {
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    // Unused slots and those already deleted are passed over.
    if (slot.token == 0 || (slot.flags & SGML_PARAM_DELETED)) continue;
    const bool unknown_name = (slot.token >> 24) == 0xF9u;
    // Slots are marked, not removed, so the indexes and the count stay valid during the loop.
    if (unknown_name || (slot.flags & SGML_PARAM_ERROR_BITS)) slot.flags |= SGML_PARAM_DELETED;
  }
}

}  // namespace

int css_palette::declaration_properties(edit_data_exchange* given) {
  // 1.
  int result = setup_sgml_stuff(given);
  if (result < 0) return result;
  if (exchange->select_mode != 0) {
    mb::ok(format::instance(), css_palette_messages::SELECT_MODE);
    return ERROR_CANCEL;
  }
  // 2.
  std::vector<char> old_text(DECLARATION_LIMIT + 1 + 16);
  edit_area_s area{};
  result = get_declaration(old_text.data(), &area);
  if (result < 0) {
    // A severe error is returned without one of these messages; the others tell a text that is too
    // long from a caret outside any declaration.
    if (!IsSevere(result))
      mb::ok(format::instance(), result == ERROR_OVERFLOW ? css_palette_messages::DECLARATION_TOO_LARGE
                                                          : css_palette_messages::NO_DECLARATION);
    return result;
  }
  // 3.
  sgml_element& working = access.element;
  // The working element is shared with the rest of the palette, so what it last held is cleared
  // first. Error reporting is switched on before the text is parsed so that the faults in it are
  // collected.
  working.clear_element(0, 0);
  working.enable_error_reporting();
  working.css_string_to_declaration(old_text.data(), nullptr, nullptr, 0);
  working.add_errors_from_parameter_list();
  if (working.has_error_messages() > 0) {
    mb::ok(format::instance(), css_palette_messages::DECLARATION_ERRORS);
    drop_erroneous_properties(working);
  }
  // 4.
  html_element values;
  result = values.load_from_sgml_element(&working);
  if (result < 0) return result;
  // The full 256 bytes matter, since declaration_dialog() may write a caption of that size back.
  char caption[256] = "Declaration Properties";
  // No flags means all pages. With no base given, the dialog works out the document's own
  // location.
  result = declaration_dialog(caption, &values, 0, 0, nullptr);
  if (result < 0) return result;
  // 5.
  result = values.merge_to_sgml_element(&working);
  if (result < 0) return result;
  const declaration_layout layout = layout_of(old_text.data(), area);
  // The writer takes its layout from the element, so both settings are changed for this one call
  // and put back before the result is tested. The prefix points into the local layout and must not
  // stay in the element after this method returns.
  const uint32_t saved_layout = working.style_layout;
  const char* const saved_prefix = working.style_line_prefix;
  if (layout.multi_line) {
    working.style_layout = 1;
    working.style_line_prefix = layout.indent.empty() ? nullptr : layout.indent.c_str();
  }
  std::vector<char> written(CSS_DECLARATION_STRING_SIZE);
  result = working.css_declaration_to_string(written.data(), static_cast<int>(written.size()));
  working.style_layout = saved_layout;
  working.style_line_prefix = saved_prefix;
  if (result < 0) return result;
  std::string body = written.data();
  std::string suffix = layout.suffix;
  // With no properties left, the suffix drops its ";" and line end. For an indent of two blanks
  // the result is "{", a line end, two blanks and "}", without a stray semicolon.
  if (body.empty() || body == layout.indent) {
    body.clear();
    if (suffix.compare(0, 2, ";\r") == 0) suffix.erase(0, 2);
  }
  const std::string replacement = layout.prefix + body + suffix;
  // 6.
  result = exchange->transaction_open(1);
  if (result < 0) return result;
  md_segment_s& segment = exchange->segment;
  // Emptied first, so nothing from an earlier use of the exchange's segment takes part in this
  // write.
  segment = md_segment_s{};
  segment.region = area;
  // The segment only borrows the text; replacement has to live until write_segment() has returned.
  segment.text = const_cast<char*>(replacement.c_str());
  const int written_result = exchange->write_segment();
  // The transaction is closed whether or not the write worked, and only then are the results
  // looked at. A severe write error takes precedence over one from closing.
  result = exchange->transaction_close();
  if (IsSevere(written_result)) return written_result;
  if (IsSevere(result)) return result;
  // A write that failed without being severe ends the command as 0, with the caret and the window
  // left alone.
  if (written_result < 0) return 0;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(0);
  return 0;
}
