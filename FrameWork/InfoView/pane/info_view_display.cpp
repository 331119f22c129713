// Showing a log model as a tab (display_tab) and the export of a log view's
// messages into a message log (export_view_log).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The counts of the function response, each only when not zero.
void respond(const info_view_log& model, HWND view) {
  char handle[32] = "";
  xString::handle_to_hex(view, handle);
  support::set_function_response("InfoViewTab", "%s", handle);
  const struct {
    const char* name;
    int count;
  } counts[] = {{"InfoMessages", model.info_count},       {"AdvisoryMessages", model.advisory_count},
                {"WarningMessages", model.warning_count}, {"ErrorMessages", model.error_count},
                {"FatalMessages", model.fatal_count},     {"StringMessages", model.string_count},
                {"TotalMessages", model.total_count}};
  for (const auto& c : counts)
    if (c.count) support::set_function_response(c.name, c.count);
}

}  // namespace

int info_view_log::display_tab(const char* tab_name, HWND* view_out) {
  // 1. The pane, shown or made.
  if (view_out) *view_out = nullptr;
  if (int rc = info_view::show_view(1); rc < 0) return rc;
  // 2. The name.
  if (!tab_name) tab_name = name;
  if (std::strlen(tab_name) >= IV_TAB_NAME_SIZE) {
    mb::internal("info_view_log::display_tab", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!text || !index) {
    mb::internal("info_view_log::display_tab", 1, -1);
    return ERROR_CONDITION;
  }
  // 3. The application log.
  support::log_new_line(nullptr);
  support::log_print("        InfoView display_tab(): %s", tab_name);
  // 4. Room.
  HWND rack = info_view::tab_rack_window();
  if (info_view::make_room(rack)) {
    mb::internal("info_view_log::display_tab", 3, -1);
    return ERROR_CONDITION;
  }
  // 5. The view.
  HWND view = info_view::add_view(IV_LOG_WINDOW_CLASS);
  if (!view) {
    mb::internal("info_view_log::display_tab", 4, -1);
    return ERROR_CONDITION;
  }
  // 6. Its font.
  if (font_face) SendMessageA(view, WM_SET_FONT_REQUEST, static_cast<WPARAM>(font_size), reinterpret_cast<LPARAM>(font_face));
  // 7. The tab.
  HICON icon = reinterpret_cast<HICON>(tab_icon);
  if (tab_icon == IV_TAB_ICON_ERROR || tab_icon == IV_TAB_ICON_FATAL) icon = info_view::error_icon();
  else if (tab_icon == IV_TAB_ICON_INFO) icon = info_view::info_icon();
  if (rack) {
    if (int rc = info_view::insert_tab(rack, tab_name, view, icon, keep_tab != 0); rc < 0) return rc;
    SendMessageA(rack, TM_ENSURE_VISIBLE, 0, 0);
  }
  // 8. The messages go to the view, which owns them from here.
  const int given = info_view::log_give_data(view, text, index);
  if (given < 0) return given;
  text = nullptr;
  index = nullptr;
  last_target = nullptr;
  // 9. The tab's name and base path.
  if (iv_log_proc* v = iv_log_proc::of_window(view)) {
    std::snprintf(v->tab_name, sizeof v->tab_name, "%s", tab_name);
    std::snprintf(v->base_path, sizeof v->base_path, "%s", base_path);
  }
  // 10. The summary box.
  if (!no_summary_box && (fatal_count || error_count || warning_count || advisory_count)) {
    char words[256] = "";
    cat_error_summary(words, -1, -1, -1);
    for (char* c = words; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (!support::is_function_parameter_true("Silent")) mb::ok(info_view::instance(), 1021, tab_name, words);
  }
  // 11. and 12.
  if (view_out) *view_out = view;
  respond(*this, view);
  return 0;
}

int info_view_log::export_view_log(iv_log_proc* view, log* destination) {
  if (!iv_log_proc::is_valid_class(view) || !destination) return ERROR_PARAMETER;
  xStringPool* pool = view->index_pool();
  if (!pool || !view->document) {
    mb::internal("info_view_log::export_view_log", 1, -1);
    return ERROR_CONDITION;
  }
  std::snprintf(destination->base_path, log::PATH_SIZE, "%s", view->base_path);
  std::snprintf(destination->name, sizeof destination->name, "%s", view->tab_name);
  return export_messages(view->document, pool, view->base_path, destination, true);
}
