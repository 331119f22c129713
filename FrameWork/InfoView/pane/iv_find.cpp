// The shared find state, the search through a log view's document and the
// find dialog page (see iv_find.h).
#include "FrameWork/InfoView/pane/iv_find.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// Keeps one static find state for the process and searches a log view's lines for its current
// text. The dialog page fills its controls from that state in load and writes them back through
// iv_find_enter in validate, so a search run after the dialog closes picks up the new text without
// being handed it. The search leaves the state unchanged and reports a match through its four
// output pointers.
constexpr int COMBO_FIND = 201;
constexpr int CHECK_CASE = 202;
// The field is required: the page stays open on it when it is empty.
constexpr int REQUIRED = static_cast<int>(0x80000000u);

char fold(char c, bool case_sensitive) {
  return case_sensitive ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool before(int l1, int c1, int l2, int c2) { return l1 < l2 || (l1 == l2 && c1 < c2); }

}  // namespace

iv_find_state_s& iv_find_state() {
  static iv_find_state_s state{{}, 0, -1};
  return state;
}

const char* iv_find_text() { return iv_find_state().history[0]; }

void iv_find_enter(const char* text, int case_sensitive) {
  iv_find_state_s& s = iv_find_state();
  s.case_sensitive = case_sensitive;
  // The case flag is stored before this test, so the same text entered with another case setting
  // still takes effect. A null text changes nothing else.
  if (!text || std::strcmp(text, s.history[0]) == 0) return;
  s.table_last_row = -1;
  // The rows overlap, hence memmove, and the old first text has to move before the next line
  // overwrites it.
  std::memmove(s.history[1], s.history[0], sizeof s.history[0] * (IV_FIND_HISTORY - 1));
  std::snprintf(s.history[0], IV_FIND_TEXT_SIZE, "%s", text);
}

bool iv_find_search(const iv_log_proc* view, int from_line, int from_column, int to_line, int to_column,
                    int* start_line, int* start_column, int* end_line, int* end_column) {
  const std::string wanted = iv_find_text();
  const bool exact = iv_find_state().case_sensitive != 0;
  const int lines = view->line_count();
  if (wanted.empty() || lines == 0) return false;
  to_line = std::min(to_line, lines);
  // Lines read once each, with "\r" for their ends.
  std::vector<std::string> cache(static_cast<size_t>(lines));
  std::vector<bool> read(static_cast<size_t>(lines), false);
  std::vector<char> text;
  // The returned references stay valid because cache is never resized after this point. Since each
  // text ends in "\r", even an empty line has a character at column 0.
  auto line_text = [&](int line) -> const std::string& {
    if (!read[static_cast<size_t>(line)]) {
      view->read_line(line, &text, nullptr);
      cache[static_cast<size_t>(line)].assign(text.begin(), text.end());
      cache[static_cast<size_t>(line)] += '\r';
      read[static_cast<size_t>(line)] = true;
    }
    return cache[static_cast<size_t>(line)];
  };
  for (int line = std::max(0, from_line); line < lines && !before(to_line, to_column, line, 0); line++) {
    const int length = static_cast<int>(line_text(line).size());
    for (int column = line == from_line ? std::max(0, from_column) : 0; column < length; column++) {
      if (!before(line, column, to_line, to_column)) return false;
      int l = line, c = column;
      size_t k = 0;
      for (; k < wanted.size() && l < lines; k++) {
        const std::string& t = line_text(l);
        if (fold(t[static_cast<size_t>(c)], exact) != fold(wanted[k], exact)) break;
        if (++c >= static_cast<int>(t.size())) l++, c = 0;
      }
      // A match may end exactly at the range's end but not beyond it. A range ending at (line
      // count, 0) therefore still takes in the last line's "\r".
      if (k == wanted.size() && !before(to_line, to_column, l, c)) {
        *start_line = line, *start_column = column, *end_line = l, *end_column = c;
        return true;
      }
    }
  }
  return false;
}

// ---- The dialog page ----

iv_find_page::iv_find_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "FindEntry01Dlg");
  module = info_view::instance();
}

int iv_find_page::load() {
  iv_find_state_s& s = iv_find_state();
  cb_reset(COMBO_FIND);
  for (const auto& entry : s.history)
    if (entry[0]) cb_add_string(COMBO_FIND, entry);
  if (s.history[0][0]) cb_select_lb_item(COMBO_FIND, 0);
  cb_set_edit_text(COMBO_FIND, s.history[0]);
  bc_set(CHECK_CASE, s.case_sensitive ? 1 : 0);
  return 1;
}

int iv_find_page::validate() {
  // The buffer has the size of a history entry, so what fits here is not cut when iv_find_enter
  // stores it.
  char text[IV_FIND_TEXT_SIZE] = "";
  if (int rc = cb_get_field(COMBO_FIND, "Find What", text, sizeof text, REQUIRED, nullptr); rc < 0) return rc;
  iv_find_enter(text, bc_get(CHECK_CASE) ? 1 : 0);
  return 0;
}

int iv_find_page::run(HWND owner) {
  auto* page = new iv_find_page;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = info_view::instance();
  d.parent = owner;
  d.pages[0] = page;
  return d.open();
}
