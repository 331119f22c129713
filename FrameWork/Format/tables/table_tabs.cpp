// Working tabs: a tab character entity inserted at the caret, the next one
// selected, and every one of the document turned into spaces.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_reference_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

// How far back the insert position's check looks for the tag it may be in.
constexpr int tab_look_back_lines = 200;

bool tab_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

std::string tab_line_of(mapped_data* document, int line) {
  std::vector<char> buffer(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  if (line < 0 || document->read_line(line, buffer.data(), &length) < 0 || length < 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(length));
}

void tab_document_end(mapped_data* document, int* x, int* y) {
  *y = std::max(0, document->get_total_lines() - 1);
  *x = static_cast<int>(tab_line_of(document, *y).size());
}

// Whether the caret may take a working tab: outside any tag and character
// entity, or at the very start of one.
bool tab_position_allowed(mapped_data* document, int x, int y) {
  const std::string here = tab_line_of(document, y);
  if (x < 0 || static_cast<size_t>(x) > here.size()) return false;
  // A character entity around the caret: a name run back to '&' and on to ';'.
  {
    size_t back = static_cast<size_t>(x);
    while (back > 0 && tab_name_char(here[back - 1])) --back;
    if (back > 0 && here[back - 1] == '&' && back - 1 < static_cast<size_t>(x)) {
      size_t on = static_cast<size_t>(x);
      while (on < here.size() && tab_name_char(here[on])) ++on;
      if (on < here.size() && here[on] == ';') return false;
    }
  }
  // A tag: the nearest '<' or '>' before the caret.
  std::string line = here.substr(0, static_cast<size_t>(x));
  for (int n = 0, at = y; n < tab_look_back_lines; ++n) {
    const size_t mark = line.find_last_of("<>");
    if (mark != std::string::npos) return line[mark] == '>';
    if (--at < 0) return true;
    line = tab_line_of(document, at);
  }
  return true;
}

// Whether a character item is an entity for the tab, in any form. The item
// is read where it lies: its text ends with it.
bool tab_entity(const char* text, int length) {
  if (length < 3 || text[0] != '&') return false;
  uint32_t code = 0;
  int read = 0;
  return character_entities::entity_to_dchar(std::string_view(text, static_cast<size_t>(length)), &code, 0, &read) >=
             0 &&
         code == 9;
}

// The answers of tab_entity for the last few short texts: a document's
// references are mostly a handful written again and again, so a walk over
// it asks again for the same few.
class tab_entity_memo {
 public:
  bool is_tab(const char* text, int length) {
    if (length <= 0 || length > longest) return tab_entity(text, length);
    // The text last found first: one form of the tab is mostly used throughout.
    if (same(kept[last], text, length)) return kept[last].tab;
    for (int k = 0; k < count; ++k)
      if (same(kept[k], text, length)) {
        last = k;
        return kept[k].tab;
      }
    const bool tab = tab_entity(text, length);
    last = next;
    entry_s& e = kept[next];
    next = (next + 1) % slots;
    if (count < slots) ++count;
    for (int i = 0; i < length; ++i) e.text[i] = text[i];
    e.length = length;
    e.tab = tab;
    return tab;
  }

 private:
  static constexpr int slots = 8, longest = 16;
  struct entry_s {
    char text[longest];
    int length;
    bool tab;
  };
  // The texts are a few bytes: compared here rather than by a call.
  static bool same(const entry_s& e, const char* text, int length) {
    if (e.length != length) return false;
    for (int i = 0; i < length; ++i)
      if (e.text[i] != text[i]) return false;
    return true;
  }
  entry_s kept[slots]{};
  int count = 0, next = 0, last = 0;
};

struct tab_found {
  int sx, sy, ex, ey;
};

}  // namespace

int& table::tabs_to_spaces_mode() {
  static int mode = 0;
  return mode;
}

int table::tab_insert(edit_data_exchange* given) {
  // 1. and 2.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode >= 2) return say(ERROR_CANCEL, table_messages::TAB_SELECT_MODE);
  int x = exchange->edit_column, y = exchange->edit_line;
  edit_area_s area{x, y, x, y};
  if (exchange->select_mode == 1) {
    const edx_select_s range = exchange->selection != nullptr && exchange->select_count > 0
                                   ? exchange->selection[0]
                                   : edx_select_s{y, x, y, x, 0};
    area = {range.start_column, range.start_line, range.end_column, range.end_line};
    x = area.start_x;
    y = area.start_y;
  }
  if (!tab_position_allowed(document, x, y)) return say(ERROR_CANCEL, table_messages::TAB_POSITION);
  // 3.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  char tab[] = "&#9;";
  md_segment_s segment{};
  segment.region = area;
  segment.text = tab;
  const int result = written(exchange->write_segment(&segment));
  exchange->transaction_close();
  if (result < 0) return result;
  exchange->set_caret_position(-1, -1);
  exchange->reset_select(1);
  exchange->update_window(0);
  return 0;
}

int table::tab_next(edit_data_exchange* given) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  sgml_parse& parse = access.parse;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  const int cx = exchange->edit_column, cy = exchange->edit_line;
  int end_x = 0, end_y = 0;
  tab_document_end(document, &end_x, &end_y);
  auto search = [&](int sx, int sy, int ex, int ey, tab_found* found) {
    return sgml_scan_references(&parse, buffer, size, sx, sy, ex, ey, [&](const sgml_reference_s& item) {
      if (!tab_entity(item.text, item.length)) return 0;
      *found = {item.start_x, item.start_y, item.end_x, item.end_y};
      return 1;
    });
  };
  // 1. and 2.
  tab_found found{};
  int rc = search(cx, cy, end_x, end_y, &found);
  if (IsSevere(rc)) return rc;
  if (rc != 1 && (cx != 0 || cy != 0)) {
    rc = search(0, 0, cx, cy, &found);
    if (IsSevere(rc)) return rc;
  }
  // 3.
  if (rc != 1) {
    say(0, table_messages::TAB_NONE);
    return rc < 0 ? rc : ERROR_EOD;
  }
  exchange->set_select(found.sx, found.sy, found.ex, found.ey, 1, 0);
  exchange->set_caret_position(found.ex, found.ey);
  exchange->update_window(0);
  return 0;
}

int table::tabs_to_spaces(edit_data_exchange* given) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  // 1.
  int mode = tabs_to_spaces_mode();
  if (dialog_wanted()) {
    if (const int answer = show_tabs_to_spaces_page(&mode); answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    if (mode < 0 || mode > 2) mode = 0;
    tabs_to_spaces_mode() = mode;
  }
  const char* replacement = mode == 1 ? "&nbsp;" : mode == 2 ? "" : " ";
  // 2. The entities are found first and replaced from the last, so that no
  // replacement moves one still to come.
  sgml_parse& parse = access.parse;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int end_x = 0, end_y = 0;
  tab_document_end(document, &end_x, &end_y);
  const uint32_t replacement_size = static_cast<uint32_t>(std::strlen(replacement));
  std::vector<md_line_write_s> found;
  tab_entity_memo tabs;
  const int rc = sgml_scan_references(&parse, buffer, size, 0, 0, end_x, end_y, [&](const sgml_reference_s& item) {
    if (tabs.is_tab(item.text, item.length))
      found.push_back(md_line_write_s{
          {item.start_x, item.start_y, item.end_x, item.end_y}, replacement, replacement_size, 0, 0});
    return 0;
  });
  if (IsSevere(rc)) return rc;
  // 3.
  if (found.empty()) return say(0, table_messages::TAB_NONE);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  // The replacements go to the document as one run, from the last.
  std::reverse(found.begin(), found.end());
  const int result = written(exchange->write_line_run(found.data(), found.size()));
  exchange->transaction_close();
  if (result < 0) return result;
  if (!is_silent()) {
    if (found.size() == 1)
      mb::ok(format::instance(), table_messages::TAB_ONE_REPLACED);
    else
      mb::ok(format::instance(), table_messages::TAB_REPLACED, static_cast<int>(found.size()));
  }
  exchange->update_window(0);
  return 0;
}
