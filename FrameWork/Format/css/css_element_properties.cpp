// The CSS properties of the element at the caret, or of every element of
// the selection at once: collected into one property object ("(mixed)"
// where they differ), edited in the declaration dialog, and merged back
// into each start tag, last first, writing only the tags that changed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/css_palette_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr int CANCEL_AUTO = static_cast<int>(0x82100000u);
constexpr uint32_t EDGAR_PAGES = 0x2FFFFFF;
constexpr uint32_t STANDARD_PAGES = 0xFFFFFF;

// The document's text of an area, lines joined by a carriage return.
std::string area_text(mapped_data* document, int start_x, int start_y, int end_x, int end_y) {
  std::string out;
  std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
  for (int y = start_y; y <= end_y; ++y) {
    int length = 0;
    if (document->read_line(y, line.data(), &length) < 0) return std::string();
    const int from = y == start_y ? start_x : 0;
    const int to = y == end_y ? std::min(end_x, length) : length;
    if (from < to) out.append(line.data() + from, static_cast<size_t>(to - from));
    if (y != end_y) out += '\r';
  }
  return out;
}

}  // namespace

int css_palette::element_properties(edit_data_exchange* given, uint32_t flags) {
  // 1. The frame has already said so when the caret is on no element.
  int result = setup_sgml_stuff(given);
  if (result < 0) return result;
  result = create_element_array();
  if (result == ERROR_CANCEL && record_count() == 0 && (exchange->select_mode == 0 || exchange->select_mode == 4))
    return CANCEL_AUTO;
  if (result < 0) return result;
  // 2.
  if (record_count() == 0) {
    mb::ok(format::instance(), css_palette_messages::NO_ELEMENT);
    return CANCEL_AUTO;
  }
  // 3.
  if (flags == 0) flags = format::is_edgar_mode() ? EDGAR_PAGES : STANDARD_PAGES;
  // 4.
  char caption[256];
  if (record_count() == 1) {
    char name[256] = "";
    access.element.token_to_element(merged.element_token, name);
    std::snprintf(caption, sizeof caption, "CSS Properties for <%s>", name);
  } else {
    std::snprintf(caption, sizeof caption, "CSS Properties for %d Elements", record_count());
  }
  // 5.
  result = declaration_dialog(caption, &merged, flags, record_count(), nullptr);
  if (result < 0) return result;
  // 6.
  result = exchange->transaction_open(1);
  if (result < 0) return result;
  sgml_parse& parse = access.parse;
  std::vector<char> tag_text;
  bool changed = false;
  int loop_result = 0;
  for (int i = record_count() - 1; i >= 0; --i) {
    const css_palette_record_s record = *element_record(i);
    if (parse.get_tag_at_position(record.start_x, record.start_y) != 0) {
      mb::internal("css_palette::element_properties", 1, -1);
      exchange->transaction_close();
      return ERROR_CONDITION;
    }
    const std::string as_read =
        area_text(document, parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y);
    if ((loop_result = merged.merge_to_sgml_element(&access.element)) < 0) break;
    if ((loop_result = sgml_text::element_to_room(access.element, &tag_text)) < 0) break;
    if (as_read == tag_text.data()) continue;
    if ((loop_result = write_adjusted_tag(tag_text.data())) < 0) break;
    changed = true;
  }
  // 7.
  result = exchange->transaction_close();
  if (IsSevere(loop_result)) return loop_result;
  if (IsSevere(result)) return result;
  if (changed) {
    exchange->set_caret_position(-1, -1);
    exchange->update_window_as_required(0);
  }
  return 0;
}
