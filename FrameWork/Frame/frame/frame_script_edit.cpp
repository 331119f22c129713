// "Frame" script functions on the open documents: listing them, finding one
// by window, file name or alias, activating a view, asking a window for its
// type, and handing a document to the script as an Edit Object or a Mapped
// Text Object. They read the edit manager's table and never change it.
#include <atomic>
#include <cstdio>
#include <string>

#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Answers script calls about open documents from the shared edit manager and the frame window,
// both fetched from the application record on each call. A handler turns its parameter, which may
// be a window, a name or an index, into a slot of the manager's table through locate, find_entry
// or entry_at, and then reads the slot. The two handlers for the active window need only the
// frame, not the manager. Failures usually become a last error plus an empty answer, so the script
// goes on running, while an engine error is returned as it is. An exchange object made here
// belongs to the handler until exchange_handle passes it to the script.
constexpr int FILE_NAME_SIZE = 4096;
// Several codes stand for much the same failure and differ by handler and by parameter form.
// Scripts can test for them, so they are not interchangeable.
constexpr int NO_ENTRY = static_cast<int>(0x87000001u);
constexpr int NO_VIEW = static_cast<int>(0x87000002u);
constexpr int UNKNOWN_HANDLE = static_cast<int>(0x81000006u);
constexpr int NOT_FOUND_ENTRY = static_cast<int>(0x81000001u);
constexpr int NOT_FOUND_VIEW = static_cast<int>(0x81000002u);
constexpr int BAD_ENTRY = static_cast<int>(0x80000001u);
constexpr int NO_EXCHANGE = static_cast<int>(0x80000002u);
constexpr int MISMATCHED_TYPE = static_cast<int>(0x80000FE8u);
constexpr int EDIT_TIME_FLAGS = 0x05010128;

// Null also when the record's pointer fails the class check, so callers need only one test.
edit_manager* shared_edit_manager() {
  auto* manager = static_cast<edit_manager*>(support::app()->edit_manager);
  return edit_manager::is_valid_class(manager) ? manager : nullptr;
}

// Null while the record has no frame, so it is tested before its fields are read.
frame_window_s* shared_frame() { return static_cast<frame_window_s*>(support::app()->frame); }

// The edit manager when the frame is there too; else the last error is
// set and null.
edit_manager* manager_and_frame(script* owner) {
  edit_manager* manager = shared_edit_manager();
  if (manager == nullptr || shared_frame() == nullptr) {
    owner->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return nullptr;
  }
  return manager;
}

// The table is read as it stands; a manager without one is told once per
// process.
bool has_entries(const edit_manager* manager) {
  if (manager->entries != nullptr) return true;
  // Scripts on several threads may find it missing at once.
  static std::atomic<bool> told{false};
  // exchange hands back the old value, so exactly one caller sees false and reports; the others
  // just get the answer.
  if (!told.exchange(true)) mb::internal("edit_manager::find_entry", 1, -1);
  return false;
}

// The entry holding a window (its container or one of its views), in slot
// order; *view gets the view's place (-1 for the container). With the
// parent fallback the window's parent is tried when the window itself
// matches nothing. -1 when none matches or there is no table.
int locate(edit_manager* manager, HWND window, bool parent_fallback, int* view = nullptr) {
  // Set before the early returns, so the caller's value is defined on every path.
  if (view) *view = -1;
  // A null window has to stop here, since it would match a slot in use whose container is null.
  if (!has_entries(manager) || window == nullptr) return -1;
  // The first pass goes through the whole table for the window itself before the second tries its
  // parent. A direct match in slot 7 therefore wins over a parent match in slot 2.
  for (int pass = 0; pass < (parent_fallback ? 2 : 1); ++pass) {
    HWND wanted = pass == 0 ? window : win::GetParent(window);
    // A window without a parent ends the search, for the same reason that a null window is refused
    // above.
    if (wanted == nullptr) break;
    for (int i = 0; i < manager->entry_count; ++i) {
      const em_entry_s& entry = manager->entries[i];
      // Handles left behind in a slot that is no longer in use must not match.
      if (!(entry.flags & EM_IN_USE)) continue;
      if (entry.container == wanted) return i;
      // The views fill their places from the front, so the first null ends the list.
      for (int v = 0; v < EM_VIEW_SLOTS && entry.views[v]; ++v)
        if (entry.views[v] == wanted) {
          if (view) *view = v;
          return i;
        }
    }
  }
  return -1;
}

// The entry at an index, or null for an index outside the table.
em_entry_s* entry_at(edit_manager* manager, int index) {
  // A slot within range may still be empty, so callers test its container or data before using
  // what they point to.
  if (manager->entries == nullptr || index < 0 || index >= manager->entry_count) return nullptr;
  return &manager->entries[index];
}

// The frame's last document view, unless none or the MDI client.
HWND active_document_window() {
  // When the last view is the MDI client itself, no document is active.
  frame_window_s* frame = shared_frame();
  if (frame == nullptr || frame->last_document_view == nullptr || frame->last_document_view == frame->mdi_client)
    return nullptr;
  return frame->last_document_view;
}

// The window that does the editing inside a view window: its own answer,
// or the window itself.
HWND editing_window(HWND window) {
  // Sent, not posted, so the answer is there on return. A window that does not know the message
  // normally answers 0 and is then used itself.
  auto inner = reinterpret_cast<HWND>(win::SendMessageA(window, WM_MDI_GET_ACTIVE_VIEW, 0, 0));
  return inner != nullptr ? inner : window;
}

std::string hex_text(HWND window) {
  char text[32] = {};
  xString::handle_to_hex(window, text);
  return text;
}

std::string time_text(uint32_t seconds) {
  // Zero means the time was never set. It becomes an empty text instead of a date in 1970.
  if (seconds == 0) return "";
  char text[64] = {};
  date::unix_to_string(static_cast<int>(seconds), text, EDIT_TIME_FLAGS);
  return text;
}

// Answers a null handle and keeps the reason in the last error. What it returns is the engine's
// result, not the code, so callers can return it directly.
int null_handle(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, static_cast<void*>(nullptr));
}

// The counterpart of null_handle for functions that answer text.
int empty_text(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, "");
}

// A pair without a name or value is how an empty cluster is answered.
int empty_cluster(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// A window type failure: the code, its message and the value 0.
int no_type(script* owner, sp_call_s* call, int code, const char* message) {
  // 0 is never a valid type here, so a script can test for it and then read the code and the
  // message.
  owner->set_last_error(code);
  owner->set_last_error("%s", message);
  return owner->set_return_value(call, 0);
}

// Registers an object with the script and answers its handle; a failing
// registration is the handler's error.
int object_handle(script* owner, sp_call_s* call, void* object, int kind, int not_owned) {
  // Registered before it is answered, so the script never gets a handle the engine does not know.
  int result = owner->register_object(object, kind, 0, not_owned);
  if (result < 0) return result;
  return owner->set_return_value(call, object);
}

// An exchange the script owns from here on; one it could not take is freed.
int exchange_handle(script* owner, sp_call_s* call, edit_data_exchange* exchange) {
  // The last argument, 0, makes the script the owner. Callers must not touch or free the exchange
  // after this call, whether it succeeds or fails.
  int result = object_handle(owner, call, exchange, SL_HANDLE_EDIT, 0);
  if (result < 0) script::delete_edx_object(exchange);
  return result;
}

// The document GetEditObject and GetMappedTextObject are asked for: an
// entry index (-1 the active document), or -2 with the window to ask.
struct document_choice_s {
  // Filled by choose_document, so the handlers go on with the same manager instead of fetching it
  // again.
  edit_manager* manager = nullptr;
  // Starts at -1, so a call without parameters means the active document.
  int index = -1;
  HWND window = nullptr;
};

// A null handle with its last error, as an answer of choose_document.
int answered(int result) { return result < 0 ? result : 1; }

// Reads the document asked for, the edit manager and the frame first. 0 to
// go on; 1 when the call is answered (a null handle and its last error);
// else the engine's error.
int choose_document(script* owner, sp_call_s* call, int* n, document_choice_s* choice) {
  // Reads at most one parameter and leaves n behind it. It does not check for surplus ones, so
  // each caller has to do that itself.
  edit_manager* manager = choice->manager = manager_and_frame(owner);
  if (manager == nullptr) return answered(owner->set_return_value(call, static_cast<void*>(nullptr)));
  if (owner->is_last_parameter(call, *n)) return 0;
  if (owner->is_base_type_integer(call, *n)) {
    int result = owner->get_parameter(call, n, &choice->index);
    if (result < 0) return result;
    // Past the last slot is refused, the slot count itself included.
    if (choice->index < -1 || choice->index >= manager->entry_count)
      return answered(null_handle(owner, call, ERROR_RANGE));
    return 0;
  }
  if (owner->is_base_type_astring(call, *n)) {
    char name[FILE_NAME_SIZE] = {};
    int result = owner->get_parameter(call, n, name, sizeof name);
    if (result < 0) return result;
    // The name is looked up at once, so for a text the caller gets a real slot index.
    choice->index = has_entries(manager) ? manager->find_entry(name) : -1;
    return choice->index < 0 ? answered(null_handle(owner, call, ERROR_EOD)) : 0;
  }
  if (owner->is_base_type_handle(call, *n)) {
    int result = owner->get_parameter(call, n, &choice->window);
    if (result < 0) return result;
    // -2 can only come from here, because an integer below -1 is refused above. The window is not
    // looked up yet, as sk_get_edit_object wants to ask it first.
    choice->index = -2;
    return 0;
  }
  // Another type is an engine error naming the parameter, not a null handle.
  owner->set_parameter_error(*n, "must be compatible HANDLE");
  return MISMATCHED_TYPE;
}

// The entry of the active document window, or -1.
int active_entry(edit_manager* manager) {
  HWND active = active_document_window();
  // The parent is tried as well, since the active view may be a child of the window the table
  // holds.
  return active ? locate(manager, active, true) : -1;
}

}  // namespace

namespace frame {

int sk_activate_edit_window(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int n = 0, index = 0, view = 0, result;
  // With a window, the slot and view both come from the table and the show flag is the second
  // parameter. With an index, the view must follow it and the flag is the third.
  if (owner->is_base_type_handle(call, 0)) {
    HWND window = nullptr;
    if ((result = owner->get_parameter(call, &n, &window)) < 0) return result;
    index = locate(manager, window, false, &view);
    if (index < 0) {
      owner->set_parameter_error(0, "unknown window handle");
      return fail_with_code(owner, call, NO_ENTRY);
    }
    // The container was given, which is no view, so the slot's first view is shown.
    if (view < 0) view = 0;
  } else {
    // A value that cannot be read as an index is answered with a code here, while a bad view
    // parameter further down is an engine error.
    if (owner->get_parameter(call, &n, &index) < 0) {
      owner->set_parameter_error(0, "must be a handle or index");
      return fail_with_code(owner, call, NO_ENTRY);
    }
    if (index < -1 || index > manager->entry_count) return fail_with_code(owner, call, NO_ENTRY);
    if ((result = owner->get_parameter(call, &n, &view)) < 0) return result;
  }
  int show = 1;
  if ((result = owner->get_optional_parameter(call, &n, &show)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // An index equal to the slot count is refused here too.
  if (index >= manager->entry_count || !manager->is_valid_view(index, 0)) return fail_with_code(owner, call, NO_ENTRY);
  // The line above tests the slot through its first view. A failure here therefore means that the
  // slot is good and only the requested view is not.
  if (!manager->is_valid_view(index, view)) return fail_with_code(owner, call, NO_VIEW);
  result = manager->show_view(index, view, show);
  // The last error is touched only on failure, while the script gets the result of show_view
  // either way.
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_enumerate_edit_files(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return empty_cluster(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  // Left out or 0, the flag lists all documents; any other value lists only those with edits since
  // the last save.
  int n = 0, unsaved_only = 0;
  int result = owner->get_optional_parameter(call, &n, &unsaved_only);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  int pairs = 0;
  // Without a table the loop does not run, and the call is answered like one with no open
  // documents.
  for (int i = 0; manager->entries && i < manager->entry_count; ++i) {
    const em_entry_s& entry = manager->entries[i];
    if (!(entry.flags & EM_IN_USE) || entry.container == nullptr || entry.data == nullptr) continue;
    if (unsaved_only != 0 && entry.data->edits_since_save == 0) continue;
    // The container is the name of the pair and the file its value, so two windows on the same
    // file stay apart.
    result = owner->set_return_cluster_pair(call, hex_text(entry.container).c_str(), entry.data->get_filename(), 0);
    if (result < 0) return result;
    ++pairs;
  }
  // An empty list leaves the last error alone, unlike a missing manager or frame, which sets it.
  if (pairs == 0) return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  return 0;
}

int sk_enumerate_edit_windows(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return empty_cluster(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  // Takes no parameters, so any that are given are an engine error.
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  int rows = 0;
  for (int i = 0; manager->entries && i < manager->entry_count; ++i) {
    const em_entry_s& entry = manager->entries[i];
    if (!(entry.flags & EM_IN_USE) || entry.container == nullptr || entry.data == nullptr) continue;
    const mapped_data& document = *entry.data;
    std::string views;
    // Views are joined with single spaces and none at the end, so a script can split the text on
    // spaces.
    for (int v = 0; v < EM_VIEW_SLOTS && entry.views[v]; ++v) views += (v ? " " : "") + hex_text(entry.views[v]);
    // The type is written with eight digits, 0x201 as "0x00000201", which needs 11 characters with
    // the closing zero.
    char type[16], token[64] = {};
    std::snprintf(type, sizeof type, "0x%08X", document.file_type);
    file_types::file_type_to_file_code(document.file_type, token);
    const std::string container = hex_text(entry.container);
    const std::pair<const char*, std::string> pairs[] = {
        {"ClientHandle", container},
        {"ViewHandles", views},
        {"Filename", document.get_filename()},
        {"OpenTime", time_text(document.time_opened)},
        {"LastEditTime", time_text(document.last_edit_time)},
        {"LastViewTime", time_text(document.last_view_time)},
        {"EditActions", std::to_string(document.total_edits)},
        {"UnsavedActions", std::to_string(document.edits_since_save)},
        {"FileTypeCode", type},
        {"FileTypeToken", token},
    };
    // The table starts with the first row. If no slot qualifies it is never opened, and an empty
    // pair is answered instead.
    if (rows == 0 && (result = owner->set_return_cluster_table_start(call, -1, -1)) < 0) return result;
    // The row is named by the container's handle, not by the slot index, and the first pair
    // repeats that handle.
    if ((result = owner->set_return_cluster_table_row_start(call, container.c_str())) < 0) return result;
    for (const auto& [name, value] : pairs)
      if ((result = owner->set_return_cluster_pair(call, name, value.c_str(), 0)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
    ++rows;
  }
  if (rows == 0) return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  return owner->set_return_cluster_table_end(call);
}

int sk_find_edit_window(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int n = 0, index, result;
  if (owner->is_base_type_handle(call, 0)) {
    HWND window = nullptr;
    if ((result = owner->get_parameter(call, &n, &window)) < 0) return result;
    // No parent fallback: the window has to be the container or a view itself, and a control
    // inside a view is unknown here.
    index = locate(manager, window, false);
    if (index < 0) {
      owner->set_parameter_error(0, "unknown window handle");
      return fail_with_code(owner, call, UNKNOWN_HANDLE);
    }
  } else {
    char name[FILE_NAME_SIZE] = {};
    if ((result = owner->get_parameter(call, &n, name, sizeof name)) < 0) return result;
    // The table is tested before the manager is asked to search it; a missing one is answered like
    // a name that was not found.
    index = has_entries(manager) ? manager->find_entry(name) : -1;
    if (index < 0) return fail_with_code(owner, call, NO_ENTRY);
  }
  // Comes after the lookup, so a document that is not found is reported before surplus parameters
  // are.
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // The slot index, which the functions that take an index accept in place of the window or name.
  return owner->set_return_value(call, index);
}

int sk_find_edit_window_by_alias(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int n = 0;
  char alias[FILE_NAME_SIZE] = {};
  int result = owner->get_parameter(call, &n, alias, sizeof alias);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  // A manager without a table gives ERROR_CONDITION, which a script can tell from the failure of
  // the search itself. A slot index and a failure code both go back as the return value.
  result = has_entries(manager) ? manager->find_entry_by_alias(alias) : ERROR_CONDITION;
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_find_edit_window_view(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int n = 0, index = -1, view = 0, result;
  if (owner->is_base_type_handle(call, 0)) {
    HWND window = nullptr;
    if ((result = owner->get_parameter(call, &n, &window)) < 0) return result;
    // A window or name that matches nothing gives NOT_FOUND_ENTRY, while an unusable index gives
    // NO_ENTRY.
    if ((index = locate(manager, window, false)) < 0) return null_handle(owner, call, NOT_FOUND_ENTRY);
  } else if (owner->is_base_type_astring(call, 0)) {
    char name[FILE_NAME_SIZE] = {};
    if ((result = owner->get_parameter(call, &n, name, sizeof name)) < 0) return result;
    index = has_entries(manager) ? manager->find_entry(name) : -1;
    if (index < 0) return null_handle(owner, call, NOT_FOUND_ENTRY);
  } else {
    if (owner->get_parameter(call, &n, &index) < 0) {
      owner->set_parameter_error(0, "must be index, handle, string");
      return null_handle(owner, call, NO_ENTRY);
    }
    // -1 and the slot count itself pass this test. With a numeric view, entry_at refuses them
    // further down with another code: for 10 slots, index 11 gives NO_ENTRY and index 10 gives
    // BAD_ENTRY.
    if (index < -1 || index > manager->entry_count) return null_handle(owner, call, NO_ENTRY);
  }
  if (owner->is_base_type_astring(call, n)) {
    char name[FILE_NAME_SIZE] = {};
    if ((result = owner->get_parameter(call, &n, name, sizeof name)) < 0) return result;
    if ((view = manager->find_view(index, name)) < 0) return null_handle(owner, call, NOT_FOUND_VIEW);
  } else {
    // Kept because the read is given the address of n and may move it, while the error has to name
    // the view parameter.
    const int at = n;
    if (owner->get_parameter(call, &n, &view) < 0) {
      owner->set_parameter_error(at, "must be index or string");
      return null_handle(owner, call, NO_VIEW);
    }
    // Must come before the slot's view array is indexed.
    if (view < 0 || view >= EM_VIEW_SLOTS) return null_handle(owner, call, NO_VIEW);
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  em_entry_s* entry = entry_at(manager, index);
  if (entry == nullptr) return null_handle(owner, call, BAD_ENTRY);
  return owner->set_return_value(call, static_cast<void*>(entry->views[view]));
}

int sk_get_active_edit_object(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  if (shared_frame() == nullptr) return null_handle(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  HWND window = active_document_window();
  if (window == nullptr) return null_handle(owner, call, ERROR_SOFT);
  // The window inside the view holds the document being edited, so that is the one asked.
  window = editing_window(window);
  // Has to be given back with delete_edx_object on each path that does not reach exchange_handle.
  edit_data_exchange* exchange = script::create_edx_object();
  if (exchange == nullptr) return null_handle(owner, call, ERROR_MEMORY);
  // The window fills the exchange itself, so this works without the edit manager. Its error code
  // becomes the last error.
  if ((result = message::edit_get_edx(window, exchange)) < 0) {
    script::delete_edx_object(exchange);
    return null_handle(owner, call, result);
  }
  return exchange_handle(owner, call, exchange);
}

int sk_get_active_edit_window(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  if (shared_frame() == nullptr) return null_handle(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  HWND window = active_document_window();
  if (window != nullptr) window = editing_window(window);
  // A window counts only if it answers with a valid class object. Another kind of active window is
  // reported just like no window at all.
  if (window == nullptr || !vic::is_valid_class(static_cast<vic*>(message::get_vic_class(window))))
    return null_handle(owner, call, ERROR_SOFT);
  return owner->set_return_value(call, static_cast<void*>(window));
}

int sk_get_edit_window_count(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  // A manager without a table has nothing open, so the answer is 0 and not an error.
  return owner->set_return_value(call, manager->entries ? manager->get_open_entry_count() : 0);
}

int sk_get_edit_window_limit(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, manager->get_total_entries());
}

int sk_get_edit_window_filename(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int n = 0, index = 0, result;
  // Surplus parameters are refused before the lookup in both forms.
  if (owner->is_base_type_handle(call, 0)) {
    HWND window = nullptr;
    if ((result = owner->get_parameter(call, &n, &window)) < 0) return result;
    if ((result = owner->check_last_parameter(call, n)) < 0) return result;
    // The parent is tried too, so a control directly inside a listed window still leads to its
    // file.
    if ((index = locate(manager, window, true)) < 0)
      return empty_text(owner, call, manager->entries ? ERROR_SOFT : ERROR_CONDITION);
  } else {
    if ((result = owner->get_parameter(call, &n, &index)) < 0) return result;
    if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  }
  // The index is used as it is: -1 does not mean the active document here but is out of range. The
  // three tests go from slot to container to document, each with its own code and an empty text.
  em_entry_s* entry = entry_at(manager, index);
  if (entry == nullptr) return empty_text(owner, call, ERROR_RANGE);
  if (entry->container == nullptr) return empty_text(owner, call, ERROR_EOD);
  if (entry->data == nullptr) return empty_text(owner, call, NOT_FOUND_ENTRY);
  return owner->set_return_value(call, entry->data->get_filename());
}

int sk_get_edit_window_handle(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  // For both parameters -1 is the default: the active slot, and its container instead of a view.
  // No parameters give the container of the active slot, while 2 and 0 give the first view of slot
  // 2.
  int n = 0, index = -1, view = -1;
  int result = owner->get_optional_parameter(call, &n, &index);
  if (result < 0 || (result = owner->get_optional_parameter(call, &n, &view)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // The manager is asked for its active slot only when it has a table; any other index goes
  // through the range check of entry_at.
  em_entry_s* entry = index == -1 ? (manager->entries ? manager->get_active_entry() : nullptr) : entry_at(manager, index);
  // Tells a script that found nothing active from one that passed a bad index.
  if (entry == nullptr) return null_handle(owner, call, index == -1 ? BAD_ENTRY : NO_ENTRY);
  if (view == -1) return owner->set_return_value(call, static_cast<void*>(entry->container));
  if (view < 0 || view >= EM_VIEW_SLOTS) return null_handle(owner, call, NO_VIEW);
  return owner->set_return_value(call, static_cast<void*>(entry->views[view]));
}

int sk_get_edit_window_type(script* owner, sp_call_s* call) {
  edit_manager* manager = manager_and_frame(owner);
  if (manager == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  int n = 0, index = -1, result;
  HWND window = nullptr;
  // Kept because the form still matters after the read: a null window means the active view, while
  // in the index form window is null simply because none was given.
  const bool by_handle = owner->is_base_type_handle(call, 0);
  if (by_handle) {
    if ((result = owner->get_parameter(call, &n, &window)) < 0) return result;
  } else if ((result = owner->get_parameter(call, &n, &index)) < 0) {
    return result;
  }
  // The index form takes its view whatever the index; only an index of 0
  // or more uses it.
  int view = -1;
  if (!by_handle && (result = owner->get_optional_parameter(call, &n, &view)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // A null handle or an index of -1 asks for the active view. From here on a window that is set
  // takes the first branch and an index the second.
  if (by_handle ? window == nullptr : index == -1) {
    window = edit_manager::get_active_view_handle();
    if (window == nullptr) return no_type(owner, call, ERROR_CONTEXT, "No active window");
  }
  if (window != nullptr) {
    // A window: located with its parent, asked itself.
    int found = locate(manager, window, true);
    // The type comes from the window itself, yet it must first be found in the table, so a window
    // that has nothing to do with a document is never sent the message.
    if (found < 0)
      return no_type(owner, call, manager->entries ? ERROR_SOFT : ERROR_CONDITION, "Unable to locate window handle");
    if (manager->entries[found].container == nullptr)
      return no_type(owner, call, ERROR_EOD, "Edit Manager slot/index empty");
  } else {
    // An index below -1 ends here as out of range, since entry_at refuses it.
    em_entry_s* entry = entry_at(manager, index);
    if (entry == nullptr) return no_type(owner, call, ERROR_RANGE, "Window index out of range");
    if (entry->container == nullptr) return no_type(owner, call, ERROR_EOD, "Edit Manager slot/index empty");
    if (view < -1 || view >= EM_VIEW_SLOTS) return no_type(owner, call, NO_VIEW, "View index out of range");
    // -1 asks the container, which may answer another type than its views do.
    window = view == -1 ? entry->container : entry->views[view];
    if (window == nullptr) return no_type(owner, call, NOT_FOUND_ENTRY, "No view handle for index");
  }
  // Keeps the low 32 bits of the answer, so a type with the top bit set reaches the script as a
  // negative number: 0x80000001 becomes -2147483647.
  const auto type = static_cast<int>(static_cast<uint32_t>(win::SendMessageA(window, WM_GET_WINDOW_TYPE, 0, 0)));
  // 0 is what a window that does not handle the message normally gives back, so it cannot stand
  // for a type.
  if (type == 0) return no_type(owner, call, NOT_FOUND_VIEW, "Window did not return a type");
  return owner->set_return_value(call, type);
}

int sk_get_edit_object(script* owner, sp_call_s* call) {
  int n = 0;
  document_choice_s choice;
  int result = choose_document(owner, call, &n, &choice);
  // 1 means the null handle has already been answered. It becomes 0, so the engine sees a finished
  // call and not an error.
  if (result != 0) return result < 0 ? result : 0;
  edit_manager* manager = choice.manager;
  edit_data_exchange* exchange = nullptr;
  if (choice.index == -2) {
    // The window fills an exchange itself when it can.
    exchange = script::create_edx_object();
    if (exchange == nullptr) return null_handle(owner, call, ERROR_MEMORY);
    // When the window cannot fill the exchange, its slot is looked up instead and the index
    // replaces -2. The code below then treats the call like one made with an index.
    if (message::edit_get_edx(choice.window, exchange) < 0) {
      script::delete_edx_object(exchange);
      exchange = nullptr;
      if ((choice.index = locate(manager, choice.window, true)) < 0) return null_handle(owner, call, ERROR_EOD);
    }
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) {
    // The window may already have filled an exchange, which the script does not own yet and
    // nothing else would free.
    if (exchange) script::delete_edx_object(exchange);
    return result;
  }
  if (exchange == nullptr) {
    // Only now is the active document looked up, so surplus parameters are reported first.
    if (choice.index == -1 && (choice.index = active_entry(manager)) < 0) return null_handle(owner, call, BAD_ENTRY);
    exchange = script::create_edx_object();
    if (exchange == nullptr) return null_handle(owner, call, ERROR_MEMORY);
    // The manager's own error is not passed on; the script gets NO_EXCHANGE for whatever went
    // wrong.
    if (manager->get_edx(choice.index, exchange, -1, 1) < 0) {
      script::delete_edx_object(exchange);
      return null_handle(owner, call, NO_EXCHANGE);
    }
  }
  return exchange_handle(owner, call, exchange);
}

int sk_get_mapped_text_object(script* owner, sp_call_s* call) {
  int n = 0;
  document_choice_s choice;
  int result = choose_document(owner, call, &n, &choice);
  if (result != 0) return result < 0 ? result : 0;
  edit_manager* manager = choice.manager;
  // The window is only looked up here and never asked, unlike in sk_get_edit_object, because the
  // document comes from the slot.
  if (choice.index == -2 && (choice.index = locate(manager, choice.window, true)) < 0)
    return null_handle(owner, call, ERROR_EOD);
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (choice.index == -1 && (choice.index = active_entry(manager)) < 0) return null_handle(owner, call, BAD_ENTRY);
  // By now -1 and -2 have been replaced by real slots, so the index is either from the table or
  // one the script gave.
  em_entry_s* entry = entry_at(manager, choice.index);
  if (entry == nullptr) return null_handle(owner, call, ERROR_RANGE);
  // A slot within range can be without a document, and a null object must not be registered.
  if (entry->data == nullptr) return null_handle(owner, call, ERROR_EOD);
  // The document stays the window's: the script never frees it.
  return object_handle(owner, call, entry->data, SL_HANDLE_MAPPED_TEXT, 1);
}

}  // namespace frame
