// What the pane's sources share beyond their headers: the answer of a
// handled message, the log view's column limit, the HTML file type, and the
// code of the last failed window call.
#pragma once
#include "Platform/win/window.h"

namespace info_view_detail {

constexpr LRESULT HANDLED = 0x20000000;

// The log view scrolls across at most this many columns.
constexpr int MAX_COLUMN = 0x100000;

constexpr int FILE_TYPE_HTML = 6401;

// The last error of the window layer, 1 when it set none.
inline int windows_error() {
  DWORD code = win::GetLastError();
  return static_cast<int>(code ? code : 1);
}

}  // namespace info_view_detail
