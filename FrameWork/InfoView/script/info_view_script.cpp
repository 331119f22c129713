// The "Info View" script group: closing a tab of the pane by its view window
// and reading a log tab's messages as a message log object.
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/win/message.h"

using namespace win;

namespace {

// Lets scripts close a pane tab and fetch a log tab's messages. Registration hands over the name
// table and the dispatcher; a call then arrives as a code, and the dispatcher picks the handler.
// Both handlers read one window handle through the same helper and report ordinary failures to the
// script as a value plus last error, so the script goes on running.
constexpr uint32_t GROUP_CODE = 0x43000000;
enum : uint32_t { InfoViewCloseTab = 0x43000001, InfoViewGetLogObject = 0x43000002 };

// The row with the empty name and code 0 ends the table, as registration passes no row count.
constexpr gtm_s_entry_s function_rows[] = {
    {"InfoViewCloseTab", InfoViewCloseTab},
    {"InfoViewGetLogObject", InfoViewGetLogObject},
    {"", 0},
};

// The group keeps no state per session, so there is nothing to set up or release.
int nothing(sl_dll_session_s*) { return 0; }
int release_nothing(sl_dll_session_s*, int) { return 0; }

// The one window-handle parameter; its read or check error, else 0.
int read_window(script* owner, sp_call_s* call, HWND* window) {
  int n = 0;
  void* handle = nullptr;
  if (int rc = owner->get_parameter(call, &n, &handle); rc < 0) return rc;
  // Refuses a call with further parameters before the handler has touched any tab.
  if (int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  *window = static_cast<HWND>(handle);
  return 0;
}

int sk_info_view_close_tab(script* owner, sp_call_s* call) {
  HWND view = nullptr;
  if (int rc = read_window(owner, call, &view); rc < 0) return rc;
  // This result stands when there is no tab rack, that is, before the pane exists.
  int result = ERROR_CONTEXT;
  if (HWND rack = info_view::tab_rack_window())
    result = static_cast<int>(SendMessageA(rack, TM_TAB_CLOSE, 4, reinterpret_cast<LPARAM>(view)));
  owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_info_view_get_log_object(script* owner, sp_call_s* call) {
  HWND view = nullptr;
  if (int rc = read_window(owner, call, &view); rc < 0) return rc;
  iv_log_proc* object = iv_log_proc::of_window(view);
  if (!object) {
    // A view that is no log tab, such as a table, yields a null handle; the handler returns only
    // whether that null could be stored.
    const int rc = owner->set_return_value(call, static_cast<void*>(nullptr));
    owner->set_last_error(0x80000006);
    return rc;
  }
  log* made = log::create_log_object();
  if (!made) return ERROR_MEMORY;
  // Until registration succeeds the new log belongs to this function, so both failure paths below
  // delete it.
  if (int rc = info_view_log::export_view_log(object, made); rc < 0) {
    log::delete_log_object(made);
    const int set = owner->set_return_value(call, static_cast<void*>(nullptr));
    owner->set_last_error(rc);
    return set;
  }
  if (int rc = owner->register_object(made, SL_HANDLE_LOG, 0, 0); rc < 0) {
    log::delete_log_object(made);
    return rc;
  }
  // The log is registered by now, so it is not deleted here even if storing the handle fails.
  return owner->set_return_value(call, static_cast<void*>(made));
}

int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (!session || !session->owner) return 0;
  switch (code) {
    case InfoViewCloseTab: return sk_info_view_close_tab(session->owner, call);
    case InfoViewGetLogObject: return sk_info_view_get_log_object(session->owner, call);
    default: return 0;
  }
}

}  // namespace

int info_view::script_register() {
  // The table and callbacks have static lifetime, so the group stays usable after this returns.
  script::dll_register_group(
      {GROUP_CODE, function_rows, "Info View", nullptr, &nothing, &release_nothing, nullptr, &script_function_dispatch});
  return 0;
}
