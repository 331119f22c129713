// Pieces the internet functions' sources share: the last error of a
// failed request, set as its Windows error number and that number's text.
#pragma once
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/script/script.h"

namespace sl_internet {

inline void set_windows_error(script& s, int code) {
  char text[support::WINDOWS_ERROR_TEXT_SIZE] = "";
  support::translate_windows_error(code, text, 1);
  s.set_last_error(code);
  s.set_last_error("%s", text);
}

}  // namespace sl_internet
