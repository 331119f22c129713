// Fuzz target: find and replace in the text edit window. Byte 0 holds the
// options (case, whole word, space folding, tabs kept), the rest is the
// search text, a 0 byte, the replacement, a 0 byte and the document's
// lines. Every match lies inside the document and ends after the position
// it was searched from; Replace All ends (Escape is pressed after a bounded
// number of replacements) and leaves a document whose lines read back. For
// plain texts (printable characters, case kept, no other option), Replace
// All from the top that replaced every hit leaves each line as a
// replacement of every hit of it, left to right, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/commands/tv_find.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

using namespace win;

namespace {

int polls_left = 0;
bool escape_after_polls() { return --polls_left < 0; }
int answer_no(mb::mb_control_s* box) { return box->button_kind == 2 ? mb::IDNO : mb::IDOK; }

struct find_harness {
  HWND window = nullptr;
  text_view* view = nullptr;
  find_harness() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(answer_no);
    tv_option_sets::settings().set_defaults();
    text_view::register_classes();
    window = CreateWindowExA(0, "text_view", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr,
                             textview::instance(), nullptr);
    view = text_view::from_window(window);
    tv_set_escape_probe(escape_after_polls);
  }
};

std::string realized_line(text_view* view, int line) {
  std::string text;
  view->read_realized(line, &text);
  return text;
}

std::string take_part(const uint8_t*& at, const uint8_t* end) {
  const uint8_t* start = at;
  while (at < end && *at != 0) ++at;
  std::string part(reinterpret_cast<const char*>(start), static_cast<size_t>(at - start));
  if (at < end) ++at;
  return part;
}

void check_matches(text_view* view, find_state* state) {
  int area[4] = {0, 0, view->line_total(), 0};
  for (int count = 0; count < 2000; ++count) {
    int found[4];
    const int r = find_text_in_area(view, area, found, state);
    if (r != 0) {
      require(r == static_cast<int>(ERROR_EOD) || (static_cast<uint32_t>(r) & 0xFF000000u) == ERROR_SOFT);
      return;
    }
    require(found[0] >= area[0] && found[0] < view->line_total());
    require(found[2] >= found[0] && found[2] <= view->line_total());
    require(found[2] > area[0] || found[3] > area[1] || found[0] > area[0]);
    area[0] = found[2];
    area[1] = found[3];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static find_harness* shot = new find_harness;
  text_view* view = shot->view;
  if (view == nullptr) return 0;
  const uint8_t options = data[0];
  const uint8_t* at = data + 1;
  const uint8_t* end = data + size;
  find_state state;
  state.search = take_part(at, end);
  state.replace = take_part(at, end);
  state.has_replace = !state.replace.empty();
  state.match_case = options & 1;
  state.whole_word = (options >> 1) & 1;
  state.space_folding = (options >> 2) & 1;
  state.scope = (options >> 4) % 3;

  mapped_data document;
  if (document.map_new(0x3000, 6145, 0) < 0) return 0;
  document.state |= MD_MAP_UNDO;
  if (options & 8) document.state |= MD_MAP_KEEP_TABS;
  int line = 0;
  while (at <= end && line < 300) {
    const uint8_t* start = at;
    while (at < end && *at != '\n') ++at;
    std::string text(reinterpret_cast<const char*>(start), static_cast<size_t>(at - start));
    for (char& c : text)
      if (c == 0) c = ' ';
    if (document.insert_line(line++, text.c_str()) < 0) break;
    if (at == end) break;
    ++at;
  }
  if (SendMessageA(shot->window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)) < 0) return 0;
  std::string decoded;
  const int escapes = decode_search_escapes(state.search.c_str(), &decoded);
  require(escapes == 0 || (static_cast<uint32_t>(escapes) & 0xFF000000u) == ERROR_SOFT);
  require(decoded.size() <= state.search.size());
  check_matches(view, &state);
  // The plain case's lines as sed would leave them.
  const auto printable = [](const std::string& text) {
    for (const char c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
  };
  bool plain = escapes == 0 && !decoded.empty() && printable(decoded) && state.match_case && !state.whole_word &&
               !state.space_folding && !(options & 8) && state.scope != FIND_SELECTED_AREA && (options & 0x40);
  std::string replacement;
  plain = plain && decode_search_escapes(state.replace.c_str(), &replacement) == 0 && printable(replacement);
  std::vector<std::string> expected;
  for (int y = 0; plain && y < document.line_count; ++y) {
    const std::string text = realized_line(view, y);
    plain = printable(text);
    std::string out;
    size_t from = 0;
    for (size_t hit = text.find(decoded); hit != std::string::npos; hit = text.find(decoded, from)) {
      out.append(text, from, hit - from);
      out += replacement;
      from = hit + decoded.size();
    }
    expected.push_back(out + text.substr(from));
  }
  polls_left = 64;
  view->caret_line = view->caret_column = 0;
  view->select_mode = EDO_NOT_SELECTED;
  const int replaced = replace_all(view, &state, false, options & 0x40);
  require(replaced <= 64);
  if (plain && replaced >= 0 && replaced < 64) {
    require(document.line_count == static_cast<int>(expected.size()));
    for (int y = 0; y < document.line_count; ++y) require(realized_line(view, y) == expected[static_cast<size_t>(y)]);
  }
  for (int y = 0; y < document.line_count; ++y) require(view->realized_length(y) >= 0);
  mark_all(view, &state, false);
  SendMessageA(shot->window, WM_SET_MAP_CLASS, 0, 0);
  return 0;
}
