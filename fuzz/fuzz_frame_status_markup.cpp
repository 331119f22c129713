// Fuzz target: status-bar texts. The input is a message with inline style
// tags, measured run by run and handed to every text setter of a bar that
// has no window; each stored text stays terminated and at most 255
// characters long.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/status_bar.h"
#include "Platform/win/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  static win::HDC dc = win::CreateCompatibleDC(nullptr);
  int width = status_bar::draw_markup(dc, text.c_str(), 0, 0, nullptr);
  if (width < 0) __builtin_trap();
  static status_bar bar;
  bar.set_left_message(text.c_str(), static_cast<int>(size % 203) - 101);
  bar.set_right_message(text.c_str());
  bar.set_key_info(text.c_str());
  bar.set_file_info("%s", text.c_str());
  bar.set_tickler_right_text(text.c_str());
  bar.set_tickler_tip(static_cast<int>(size % 6) - 1, text.c_str());
  char out[SB_TEXT_SIZE + 1];
  out[SB_TEXT_SIZE] = 'x';
  COLORREF colour = 0;
  for (int (status_bar::*get)(char*, COLORREF*) : {&status_bar::get_left_message, &status_bar::get_right_message}) {
    (bar.*get)(out, &colour);
    if (std::strlen(out) > SB_TEXT_SIZE - 1 || out[SB_TEXT_SIZE] != 'x') __builtin_trap();
  }
  bar.get_file_info(out);
  if (std::strlen(out) > SB_TEXT_SIZE - 1) __builtin_trap();
  int progress = bar.get_progress();
  if (progress < -1 || progress > 100) __builtin_trap();
  return 0;
}
