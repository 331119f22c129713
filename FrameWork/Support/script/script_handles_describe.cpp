// What a handle is, in words: the display name of its type (asking the
// extensions for theirs), and its status in the debugger views.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// Puts a handle into words for display. The description of a pointer starts from its type in the
// handle table, which the overload taking a type names from the built-in list or through the
// extensions; failing that, the script's own handle and the task and window probes are tried. The
// status reads the entry's ownership flag first and falls back on the same outside checks. Texts
// are written through put, so the caller's buffer must hold SL_HANDLE_TEXT_SIZE bytes.
constexpr int EXTENSION_TEXT_SIZE = 256;
constexpr int TASK_RUNNING = 1;
constexpr int TASK_FINISHED = 2;
constexpr int WINDOW_CONSOLE = 1;

// Cuts the value to 63 characters and the NUL, and passes result through so that a caller can
// write and return in one statement.
int put(char* text, const char* value, int result) {
  std::snprintf(text, SL_HANDLE_TEXT_SIZE, "%s", value);
  return result;
}

// Windows uses -1 as INVALID_HANDLE_VALUE.
bool is_invalid_value(const void* object) { return reinterpret_cast<intptr_t>(object) == -1; }

// Without an installed probe the answer is 0, not a task.
int task_state(const void* object) {
  return sl_handles_s::probes.task_state ? sl_handles_s::probes.task_state(object) : 0;
}

int window_kind(const void* object) {
  return sl_handles_s::probes.window_kind ? sl_handles_s::probes.window_kind(object) : 0;
}

}  // namespace

int script::get_object_description(int type, char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  if (type >= 0 && type < SL_HANDLE_EXTENSION_FIRST) {
    const char* name = sl_handle_type_name(type);
    return name ? put(text, name, 0) : ERROR_EOD;
  }
  // Extension types: every extension of the type's group may answer, in
  // registry order, until one names it.
  for (int n = 0; n < names->extension_count(); n++) {
    const sl_dll_extension_s* extension = names->extension(n);
    // Only the top byte decides: type 0x02000005 belongs to group 0x02000000.
    if (extension->group_code != (static_cast<uint32_t>(type) & SL_HANDLE_EXTENSION_GROUP_MASK)) continue;
    if (extension->object_description == nullptr) continue;
    // Starts empty, so a callback that writes nothing counts as no answer and the next extension
    // is asked.
    char answer[EXTENSION_TEXT_SIZE] = "";
    extension->object_description(dll_session(n), type, answer);
    answer[EXTENSION_TEXT_SIZE - 1] = 0;
    if (answer[0]) return put(text, answer, 0);
  }
  return ERROR_EOD;
}

int script::get_object_description(const void* object, char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (object == nullptr) return put(text, "NULL_HANDLE", 0);
  if (is_invalid_value(object)) return put(text, "(invalid)", 0);
  int type = get_object_type(object);
  // Tested against ERROR_EOD, not by sign, because extension types may be negative. A type without
  // a name falls through to the checks below.
  if (type != ERROR_EOD && get_object_description(type, text) == 0) return 0;
  if (reinterpret_cast<uintptr_t>(object) == script_handle) return put(text, "Script", 0);
  int state = task_state(object);
  if (state == TASK_RUNNING) return put(text, "Task Active", 0);
  if (state == TASK_FINISHED) return put(text, "Task Retired", 0);
  int window = window_kind(object);
  if (window == WINDOW_CONSOLE) return put(text, "Console Object", 0);
  if (window != 0) return put(text, "Window Handle", 0);
  // The text is filled in even though the result reports failure, so a view can show it
  // regardless.
  return put(text, "Invalid Handle", ERROR_EOD);
}

int script::get_object_status(const void* object, char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (object == nullptr) return put(text, "(null)", 0);
  if (is_invalid_value(object)) return put(text, "(invalid)", 0);
  int index = find_object_index(object);
  if (index >= 0)
    return put(text, (handles.table.at(index)->flags & SL_HANDLE_NOT_OWNED) ? "Barrowed" : "Managed", 0);
  if (reinterpret_cast<uintptr_t>(object) == script_handle || task_state(object) != 0 || window_kind(object) != 0)
    return put(text, "External", 0);
  return put(text, "Invalid/Unmanaged", ERROR_EOD);
}
