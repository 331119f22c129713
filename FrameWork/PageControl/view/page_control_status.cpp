// The status texts of editing: formatted messages to the status callback,
// warnings with a beep.
#include <cstdarg>
#include <cstdio>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"

namespace {

constexpr uint32_t VIEW_STATUS_SILENT = 0x40000;
constexpr int STATUS_LINE_SIZE = 1024;

}  // namespace

static int status_bar_send(page_control* view, int color, const char* format, va_list list) {
  char text[STATUS_LINE_SIZE];
  std::vsnprintf(text, sizeof text, format, list);
  if (view->status_callback != nullptr && !view->is_dialog_control() && !(view->view_flags & VIEW_STATUS_SILENT))
    view->status_callback(text, view->options.colors[color]);
  return 0;
}

int page_control::status_bar_print(const char* format, ...) {
  va_list list;
  va_start(list, format);
  status_bar_send(this, pc_entry::COLOR_STATUS_TEXT, format, list);
  va_end(list);
  return 0;
}

int page_control::status_bar_warning(const char* format, ...) {
  va_list list;
  va_start(list, format);
  status_bar_send(this, pc_entry::COLOR_WARNING, format, list);
  va_end(list);
  next_position_error();
  return 0;
}
