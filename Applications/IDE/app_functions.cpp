// app_functions::dispatch: the one road of every command of the IDE, from
// the log line through permissions, hooks and collaboration checks to the
// handler that takes it, and the follow-up a handler may ask for.
#include "Applications/IDE/app_functions.h"

#include <cstdio>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/files/history.h"

namespace {

constexpr int DISPATCH_AGAIN_FIRST = 0x20000000;
constexpr int DISPATCH_AGAIN_LAST = 0x3FFFFFFF;
constexpr int LOG_DATE_FORMAT = 0x01000040;

bool is_quiet(int id) { return id >= app_function_ids::QUIET_FIRST && id <= app_function_ids::QUIET_LAST; }
bool is_pseudo(int id) { return id == app_function_ids::PSEUDO_OPENED_DOCUMENT || id == app_function_ids::PSEUDO_OPENED_PROJECT; }
bool asks_dispatch_again(int result) { return result >= DISPATCH_AGAIN_FIRST && result <= DISPATCH_AGAIN_LAST; }

}  // namespace

app_functions::app_functions() = default;
app_functions::~app_functions() = default;

// ---- The calls into other libraries ----

int app_functions::check_permission(int id) {
  return bound.upl != nullptr ? bound.upl->prompt_elevation(id) : 0;
}

int app_functions::run_hook(int id, const char* text) {
  return bound.menu != nullptr ? bound.menu->hook_run(id, text) : 0;
}

int app_functions::hook_last_error(int id) {
  int error = 0;
  if (bound.menu == nullptr || bound.menu->hook_get_last_error(id, &error) < 0) return 0;
  return error;
}

int app_functions::collaboration_check(int id, int phase) { return collaboration::process_menu_function(id, phase); }

vic* app_functions::choose_view(int id, uint64_t a, int64_t b) {
  auto* chosen = static_cast<vic*>(bound.mdi->test_and_get_vic(id, a, b));
  return vic::is_valid_class(chosen) ? chosen : nullptr;
}

int app_functions::open_from_history(int id) { return ::open_file_from_history_list(id); }

// ---- The dispatch ----

void app_functions::log_command(int id, uint64_t a) {
  bound.record->cf_message[0] = 0;
  char name[sizeof(menu_function_s::FunctionCode) + 32] = "--";
  if (id >= app_function_ids::HISTORY_FIRST && id <= app_function_ids::HISTORY_LAST) {
    std::snprintf(name, sizeof name, "FILE_HISTORY_LIST [%2d]", id - app_function_ids::HISTORY_FIRST);
  } else {
    menu_function_s definition{};
    if (bound.menu->find_function(id, nullptr, &definition) >= 0 && definition.FunctionCode[0] != 0)
      std::snprintf(name, sizeof name, "%s", definition.FunctionCode);
  }
  char when[128] = "";
  date::date_to_string(when, LOG_DATE_FORMAT);
  support::log_new_line("");
  // The frame has no word of its own for where a command came from; the
  // command word's high half (menu, accelerator, script) tells it.
  support::log_print(1, "Function: %08X %04X %04X %s %-32s : ", static_cast<uint32_t>(id), 0u,
                     static_cast<uint32_t>((a >> 16) & 0xFFFF), when, name);
}

int app_functions::dispatch_again(int result) {
  if (!asks_dispatch_again(result)) return result;
  // A handler that keeps asking for commands that ask again would never
  // come back; the chain ends well before the stack does.
  if (nesting >= MAX_NESTING) {
    mb::internal("app_functions::dispatch", 9, result);
    return ERROR_OVERFLOW;
  }
  nesting++;
  result = dispatch(result & 0xFFFF, nullptr, 0, 0);
  nesting--;
  return result;
}

int app_functions::offer_handlers(int id, const char* parameters, uint64_t a, int64_t b) {
  int result = program_function(id, parameters, a, b);
  if (result == ERROR_FUNCTION_NOT_SUPPORTED) result = global_common_dispatch(id, parameters, a, b);
  if (result != ERROR_FUNCTION_NOT_SUPPORTED) return result;
  if (id >= app_function_ids::HISTORY_FIRST && id <= app_function_ids::HISTORY_LAST) result = open_from_history(id);
  if (result != ERROR_FUNCTION_NOT_SUPPORTED) return result;
  auto* point = reinterpret_cast<win::POINT*>(b);
  return view->menu_function_dispatch(id, point, 0, 1);
}

int app_functions::dispatch(int id, const char* parameters, uint64_t a, int64_t b) {
  dll_control_s* record = bound.record;
  // 1. The objects every command needs.
  if (record == nullptr || bound.mdi == nullptr || bound.menu == nullptr) {
    mb::internal("app_functions::dispatch", 1, -1);
    return ERROR_CONDITION;
  }
  const bool quiet = is_quiet(id);
  // 2. The current command, for the handlers and scripts that ask.
  if (!quiet && !is_pseudo(id)) {
    record->c_m_id = static_cast<uint32_t>(id);
    record->c_function_params = const_cast<char*>(parameters);
  }
  // 3. The log line, wrapped up with the result at the end.
  if (!quiet) log_command(id, a);
  // 4. The user's permission level.
  int result = check_permission(id);
  if (result < 0) {
    // The refusal is the command's result: reporting the log's answer (0)
    // would tell a script the command ran.
    support::log_wrap_up_entry("Insufficient privileges", "Function Result");
    return result;
  }
  // 5. The view that takes the command.
  vic* previous_view = view;
  view = choose_view(id, a, b);
  if (view == nullptr) view = &stand_in_view;
  do {
    // 6. The preprocess hook and the collaboration checks.
    if (!quiet) {
      if (run_hook(id, "preprocess") == ERROR_EXIT) {
        result = hook_last_error(id);
        break;
      }
      result = collaboration_check(id, 0);
      if (result < 0) {
        view = previous_view;
        return result;
      }
    }
    // 7. The view's preprocess gets the first word.
    if (id >= app_function_ids::MENU_FIRST && id <= app_function_ids::MENU_LAST) {
      result = view->menu_function_preprocess(id, b, 0);
      if (result != ERROR_FUNCTION_NOT_SUPPORTED) {
        result = dispatch_again(result);
        record->c_m_id = 0;
        vic::release_function_parameter_pointer();
        break;
      }
    }
    // 8. and 9. The handlers, then the follow-up one asked for.
    result = offer_handlers(id, parameters, a, b);
    if (result != ERROR_FUNCTION_NOT_SUPPORTED) result = dispatch_again(result);
    // 10. to 12.
    post_dispatch(id);
    if (!quiet) {
      if (result >= 0) {
        run_hook(id, "postprocess");
        collaboration_check(id, 1);
      } else {
        char text[64];
        std::snprintf(text, sizeof text, "postprocess error: 0x%08X", static_cast<uint32_t>(result));
        run_hook(id, text);
      }
    }
    if (!quiet && !is_pseudo(id)) {
      record->c_m_id = static_cast<uint32_t>(id);
      vic::release_function_parameter_pointer();
    }
  } while (false);
  view = previous_view;
  // 13.
  if (!quiet) support::log_wrap_up_entry(result, "Function Result");
  return result;
}

// ---- The application functions that only pass the command on ----

int app_functions::post_dispatch(int) { return 0; }
int app_functions::program_function(int, const char*, uint64_t, int64_t) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int app_functions::collaborate_not_supported() { return ERROR_FUNCTION_NOT_SUPPORTED; }

namespace {

// The collaboration operations that work on an object own one for the call.
template <typename Operation>
int with_collaboration(Operation operation) {
  collaboration object;
  return operation(object);
}

}  // namespace

int app_functions::collaborate_lock_lock() {
  return with_collaboration([](collaboration& c) { return c.project_lock(0); });
}
int app_functions::collaborate_lock_unlock() {
  return with_collaboration([](collaboration& c) { return c.project_unlock(); });
}
int app_functions::collaborate_note_new() {
  return with_collaboration([](collaboration& c) { return c.note_new(); });
}
int app_functions::collaborate_note_list() {
  return with_collaboration([](collaboration& c) { return c.note_list(); });
}
int app_functions::collaborate_notify_new(int kind) {
  return with_collaboration([kind](collaboration& c) { return c.notify_new(kind); });
}
int app_functions::collaborate_notify_new_popup(win::POINT* point) { return collaboration::notify_new_popup(point); }
int app_functions::collaborate_notify_list() {
  return with_collaboration([](collaboration& c) { return c.notify_list(); });
}
int app_functions::collaborate_sign_off() {
  return with_collaboration([](collaboration& c) { return c.project_sign_off(); });
}
int app_functions::collaborate_task_new(int kind) {
  return with_collaboration([kind](collaboration& c) { return c.task_new(kind); });
}
int app_functions::collaborate_task_new_popup(win::POINT* point) { return collaboration::task_new_popup(point); }
int app_functions::collaborate_task_list() {
  return with_collaboration([](collaboration& c) { return c.task_list(); });
}
int app_functions::collaborate_tools_popup(win::POINT* point) { return collaboration::task_tools_popup(point); }
int app_functions::collaborate_task_templates() { return collaboration::task_templates(); }
int app_functions::collaborate_notify_templates() { return collaboration::notification_templates(); }
