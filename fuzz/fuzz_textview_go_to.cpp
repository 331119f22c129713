// Fuzz target: the Go To Position inputs and the word moves of the text
// edit window. The input holds a line text, a 0 byte, a position text, a 0
// byte and the document's lines. Numbers in any radix, negative or past
// the document are refused or clamped: the caret stays inside the document;
// every word move of modes 1 to 3 ends inside it and moves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/commands/tv_go_to.h"
#include "FrameWork/TextEdit/commands/tv_word_stops.h"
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

struct go_to_harness {
  HWND window = nullptr;
  text_view* view = nullptr;
  go_to_harness() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    tv_option_sets::settings().set_defaults();
    text_view::register_classes();
    window = CreateWindowExA(0, "text_view", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr,
                             textview::instance(), nullptr);
    view = text_view::from_window(window);
  }
};

std::string take_part(const uint8_t*& at, const uint8_t* end) {
  const uint8_t* start = at;
  while (at < end && *at != 0) ++at;
  std::string part(reinterpret_cast<const char*>(start), static_cast<size_t>(at - start));
  if (at < end) ++at;
  return part;
}

void check_inside(text_view* view, int column, int line) {
  require(line >= 0 && line <= view->line_total());
  require(column >= 0);
  if (line < view->line_total()) require(column <= view->realized_length(line));
  else require(column == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static go_to_harness* shot = new go_to_harness;
  text_view* view = shot->view;
  if (view == nullptr) return 0;
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  const std::string line_text = take_part(at, end);
  const std::string position_text = take_part(at, end);
  mapped_data document;
  if (document.map_new(0x3000, 6145, 0) < 0) return 0;
  if (size > 0 && (data[0] & 1)) document.state |= MD_MAP_KEEP_TABS;
  int lines = 0;
  while (at < end && lines < 200) {
    const uint8_t* start = at;
    while (at < end && *at != '\n') ++at;
    std::string text(reinterpret_cast<const char*>(start), static_cast<size_t>(at - start));
    for (char& c : text)
      if (c == 0) c = ' ';
    if (document.insert_line(lines++, text.c_str()) < 0) break;
    if (at < end) ++at;
  }
  if (SendMessageA(shot->window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)) < 0) return 0;
  int line = 0, column = 0;
  bool hexadecimal = false;
  if (go_to_read_number(line_text.c_str(), &line, &hexadecimal) == 0 && !hexadecimal) --line;
  if (go_to_read_number(position_text.c_str(), &column, &hexadecimal) == 0 && !hexadecimal) --column;
  // -1 asks through the dialog, which a fuzz run does not answer.
  if (line == -1) line = -2;
  if (column == -1) column = -2;
  const int r = view->go_to_position(column, line);
  require(r == 0 || r == static_cast<int>(ERROR_SOFT));
  check_inside(view, view->caret_column, view->caret_line);
  for (int mode = 1; mode <= 3; ++mode)
    for (bool forward : {false, true}) {
      int x = view->caret_column, y = view->caret_line;
      for (int step = 0; step < 50; ++step) {
        const int before_x = x, before_y = y;
        const int moved = word_stop(view, mode, forward, &x, &y);
        if (moved != 0) {
          require(moved == static_cast<int>(ERROR_EOD));
          break;
        }
        check_inside(view, x, y);
        require(x != before_x || y != before_y);
      }
    }
  SendMessageA(shot->window, WM_SET_MAP_CLASS, 0, 0);
  return 0;
}
