// The page of script dialogs: each page event calls the script function
// linked to it, with the running-dialog fields of the script pointing at the
// page while it runs, and turns the function's result into the page's answer.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/script/script_handles.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace sl_dialogs {

const char* const event_names[SL_DIALOG_EVENT_COUNT] = {
    "load",          "destroy",  "next_page", "previous_page", "can_finish",   "allow_next",      "tools_button",
    "button_a",      "button_b", "ok",        "cancel",        "help",         "action",          "notify",
    "validate",      "wrap_up",  "enter_page", "exit_page",    "finish",       "ctlcolordlg",     "paint",
    "control_measure", "draw_control", "timer", "pre_message", "size_changing", "size_changed", "theme_changed",
    "clipboard_change"};

}  // namespace sl_dialogs

namespace {

// The parameter kinds of event functions.
enum : int { KIND_NONE, KIND_COMMAND, KIND_WPARAM, KIND_CONTROL, KIND_SIZE };

constexpr int CLOSE_BOX = 0xF060;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr uint32_t FOCUS_MASK = 0x7F000000u;
// The lowest of the generic common-control notification codes.
constexpr int GENERIC_NOTIFICATION_END = -99;

// A non-zero result that names a control moves the focus to it.
void apply_focus(HWND window, int verdict) {
  uint32_t v = static_cast<uint32_t>(verdict);
  if (verdict != 0 && (v & FOCUS_MASK) == 0 && (v & 0xFFFFF) != 0) {
    HWND control = GetDlgItem(window, static_cast<int>(v & 0xFFFF));
    if (control) SetFocus(control);
  }
}

// The script's running-dialog fields, put back on every way out.
class running_page {
 public:
  running_page(script* owner, sl_basic_page* page)
      : owner_(owner),
        sheet_(owner->current_sheet_window),
        window_(owner->current_dialog_window),
        page_(owner->current_page) {
    owner->current_dialog_window = page->hw_page;
    owner->current_page = page;
    bool sheet = page->dialog != nullptr && page->dialog->mode == dialog::PROPERTY_SHEET;
    owner->current_sheet_window = sheet ? page->hw_parent : nullptr;
  }
  ~running_page() {
    owner_->current_sheet_window = sheet_;
    owner_->current_dialog_window = window_;
    owner_->current_page = page_;
  }

 private:
  script* owner_;
  HWND sheet_;
  HWND window_;
  sl_basic_page* page_;
};

}  // namespace

sl_basic_page::sl_basic_page(sl_dialog_s* page_links, const char* page_prefix) : links(page_links) {
  std::snprintf(prefix, sizeof prefix, "%s", page_prefix ? page_prefix : "");
}

sl_basic_page::~sl_basic_page() {
  delete[] control_colors;
  control_colors = nullptr;
  release_pool();
  if (menu) DestroyMenu(menu);
  menu = nullptr;
}

void sl_basic_page::release_pool() {
  for (sl_resource_object*& object : resources) {
    if (object == nullptr) break;
    object->release();
    delete object;
    object = nullptr;
  }
}

int sl_basic_page::call_event_function(int event, int kind) {
  if (links == nullptr || links->owner == nullptr || links->links[event] == 0) return 0;
  // After a script error the dialog is being cancelled: no further event
  // function runs, so a failing cancel function cannot keep it open.
  if (script_failed) return 0;
  script* owner = links->owner;
  // 1. The call record, with the parameters of the kind.
  auto call = std::make_unique<sl_function_s>();
  std::memset(call.get(), 0, sizeof *call);
  // One deeper than the DialogBox call, so a call from the top level still
  // gets a frame of its own.
  call->depth = links->call_depth + 1;
  call->first_statement = links->links[event];
  std::snprintf(call->name, sizeof call->name, "%s%s", prefix, sl_dialogs::event_names[event]);
  sl_run_param_s parameters{};
  int64_t values[3] = {};
  int count = 0;
  switch (kind) {
    case KIND_COMMAND:
      values[0] = c_id;
      values[1] = c_ac;
      count = 2;
      break;
    case KIND_WPARAM:
      values[0] = static_cast<int64_t>(wparam);
      count = 1;
      break;
    case KIND_CONTROL:
      values[0] = c_id;
      count = 1;
      break;
    case KIND_SIZE:
      values[0] = static_cast<uint16_t>(lparam & 0xFFFF);
      values[1] = static_cast<uint16_t>((lparam >> 16) & 0xFFFF);
      values[2] = static_cast<int64_t>(wparam);
      count = 3;
      break;
    default:
      break;
  }
  for (int i = 0; i < count; ++i) {
    parameters.entry[i].kind = SL_RUN_PARAM_INTEGER;
    parameters.entry[i].integer = values[i];
  }
  int result = owner->run_translate_parameters(&parameters, &call->call);
  if (result < 0) return result;
  // 2, 3. The running-dialog fields point at this page while it runs.
  {
    running_page running(owner, this);
    result = owner->function(call.get());
  }
  // 4.
  if (result < 0) {
    script_failed = 1;
    post_cancel();
    return result;
  }
  if (call->call.result.result_type != static_cast<uint32_t>(VP_BASE_INTEGER)) return 0;
  return static_cast<int>(call->call.result.integer_result);
}

int sl_basic_page::load() {
  script_help_topic[0] = 0;
  int result = call_event_function(SL_EVENT_LOAD, KIND_NONE);
  if (result == 0) return 0;
  if (result > 0) return 1;
  if (script_failed) return 1;
  return_value = result;
  if (dialog != nullptr && dialog->mode == dialog::MODAL)
    exit_dialog(result);
  else
    post_cancel();
  return 1;
}

int sl_basic_page::destroy() {
  release_pool();
  if (menu) DestroyMenu(menu);
  menu = nullptr;
  // A page still in the clipboard viewer chain leaves it.
  if (in_clipboard_chain) ChangeClipboardChain(hw_page, next_clipboard_viewer);
  in_clipboard_chain = false;
  next_clipboard_viewer = nullptr;
  call_event_function(SL_EVENT_DESTROY, KIND_NONE);
  return 0;
}

int sl_basic_page::ok() {
  int result = call_event_function(SL_EVENT_OK, KIND_NONE);
  apply_focus(hw_page, result);
  return result;
}

// The close box calls the cancel function once: its WM_SYSCOMMAND sets the
// pending flag, and the Cancel command that follows ends the dialog.
int sl_basic_page::cancel() {
  if (close_box_pending) return 0;
  if (links == nullptr || links->links[SL_EVENT_CANCEL] == 0) return 0;
  if (c_id == CLOSE_BOX) close_box_pending = 1;
  int result = call_event_function(SL_EVENT_CANCEL, KIND_CONTROL);
  if (result < 0) close_box_pending = 0;
  return result;
}

int sl_basic_page::help() {
  int result = call_event_function(SL_EVENT_HELP, KIND_NONE);
  if (result != 0) return result;
  if (script_help_topic[0] == 0) {
    mb::ok("Help is not available for this function or dialog.");
    return 1;
  }
  dll_control_s* record = support::app();
  if (record->help != nullptr) return record->help(script_help_topic) < 0 ? 0 : 1;
  mb::ok("Non-application help not enabled.");
  return ERROR_CANCEL;
}

int sl_basic_page::action() { return call_event_function(SL_EVENT_ACTION, KIND_COMMAND); }

// Without a notify function, control-specific notifications (codes below
// the generic range) and positive codes go to the action function.
int sl_basic_page::notify() {
  if (links != nullptr && links->links[SL_EVENT_NOTIFY] != 0) return call_event_function(SL_EVENT_NOTIFY, KIND_COMMAND);
  if (c_ac > 0 || c_ac <= GENERIC_NOTIFICATION_END) return call_event_function(SL_EVENT_ACTION, KIND_COMMAND);
  return 0;
}

int sl_basic_page::validate() {
  int result = call_event_function(SL_EVENT_VALIDATE, KIND_NONE);
  apply_focus(hw_page, result);
  return result;
}

int sl_basic_page::enterpage() { return call_event_function(SL_EVENT_ENTER_PAGE, KIND_NONE); }

int sl_basic_page::exitpage(int) { return call_event_function(SL_EVENT_EXIT_PAGE, KIND_NONE); }

int sl_basic_page::timer() { return call_event_function(SL_EVENT_TIMER, KIND_WPARAM); }

int sl_basic_page::dialog_sizing() { return call_event_function(SL_EVENT_SIZE_CHANGING, KIND_NONE); }

int sl_basic_page::dialog_sized() { return call_event_function(SL_EVENT_SIZE_CHANGED, KIND_SIZE); }

// The clipboard viewer chain: a change runs the page's clipboard_change
// function and goes on to the next viewer; a window leaving the chain is
// taken out of the page's link or passed on.
void sl_basic_page::clipboard_chain_message() {
  if (message == WM_DRAWCLIPBOARD) {
    if (!clipboard_busy) {
      clipboard_busy = 1;
      call_event_function(SL_EVENT_CLIPBOARD_CHANGE, KIND_NONE);
      clipboard_busy = 0;
    }
    if (next_clipboard_viewer) SendMessageA(next_clipboard_viewer, WM_DRAWCLIPBOARD, wparam, lparam);
    return;
  }
  if (reinterpret_cast<HWND>(wparam) == next_clipboard_viewer)
    next_clipboard_viewer = reinterpret_cast<HWND>(lparam);
  else if (next_clipboard_viewer)
    SendMessageA(next_clipboard_viewer, WM_CHANGECBCHAIN, wparam, lparam);
}

int64_t sl_basic_page::pre_message() {
  if (in_clipboard_chain && (message == WM_DRAWCLIPBOARD || message == WM_CHANGECBCHAIN)) {
    clipboard_chain_message();
    return 0;
  }
  if (control_colors == nullptr) return 0;
  HWND control = reinterpret_cast<HWND>(lparam);
  if (message == WM_CTLCOLORSTATIC) {
    for (int i = 0; i < COLOR_ENTRIES && control_colors[i].window != nullptr; ++i) {
      if (control_colors[i].window != control) continue;
      SetTextColor(reinterpret_cast<HDC>(wparam), control_colors[i].colour);
      break;
    }
  } else if (message == WM_CTLCOLORBTN) {
    int id = control ? GetDlgCtrlID(control) : 0;
    for (int i = 0; id != 0 && i < COLOR_ENTRIES && control_colors[i].id != 0; ++i) {
      if (control_colors[i].id != id) continue;
      SetTextColor(reinterpret_cast<HDC>(wparam), control_colors[i].colour);
      break;
    }
  }
  return 0;
}
