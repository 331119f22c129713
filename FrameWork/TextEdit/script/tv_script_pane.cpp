// A run's logs as tabs of the information pane. The pane's header names
// window messages the view's header names too, so this file keeps to the
// pane alone and builds on its own.
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"

int tv_script_pane_close_tab(const char* name) { return info_view::tab_close(name); }

int tv_script_pane_show_log(class log* source, const char* tab_name, const char* file_name, HWND owner) {
  return info_view::tab_create_from_log_class(source, file_name, owner, tab_name, nullptr);
}
