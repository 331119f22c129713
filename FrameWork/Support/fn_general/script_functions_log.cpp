// Log functions of scripts, writing side: choosing a log, adding messages to
// logs, consoles, files, pools and the application log, making and
// appending logs, and the entry properties stamped on each message.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"

// Writes script messages to their targets and keeps the properties stamped on log entries.
// add_message finds out what its handle names, builds the text and leaves the delivery to
// log_message_write, which picks line ending and length limit by target. The property functions
// change one shared record, functions.log_properties, and log messages added later are given that
// record. Most functions read and check their parameters before they act on a bad handle, so
// parameter errors are reported first. The file writer starts as null and must be set before a
// script can write to a file handle.
sl_file_object_writer sl_functions_s::file_writer = nullptr;

// The record is zeroed first, then the four positions become -1, the same value log_set_position
// stores for a position left out.
sl_functions_s::sl_functions_s() : log_properties{} {
  log_properties.sx = log_properties.sy = log_properties.ex = log_properties.ey = -1;
}

namespace {

// Room for the line end: a console or the application log takes the text
// and a line feed in 4096 bytes, a file the text, CR and LF.
constexpr size_t LINE_TEXT_LIMIT = 4094;
// One less than above for the extra CR: 4093 bytes of text, CR, LF and the terminating zero make
// 4096.
constexpr size_t FILE_TEXT_LIMIT = 4093;

}  // namespace

// ---- Choosing the log ----

class log* script::log_parameter(sp_call_s* call, int* n, bool* refused) {
  *refused = false;
  // Without a leading handle the default log is used and *n stays put, so the caller reads the
  // same parameter as its next value. A refusal is only noted; the caller finishes its parameter
  // checks before acting on it.
  if (!is_base_type_handle(call, *n)) {
    if (default_output_log() == nullptr) *refused = true;
    return default_output_log();
  }
  // Taken straight from the parameter array, so the position is moved on here.
  void* handle = call->parameter[*n].handle_value;
  ++*n;
  class log* found = find_log_object(handle);
  if (found == nullptr) *refused = true;
  return found;
}

// A failed operation: the code becomes the last error and the result shows
// it in the function's own result kind.
int script::log_refused(sp_call_s* call, int code, int kind) {
  // An empty string, an empty list or a null handle cannot carry the code, so the last error is
  // where a script finds it.
  set_last_error(code);
  switch (kind) {
    case SL_RESULT_STRING: return set_return_value(call, "");
    case SL_RESULT_CLUSTER: return set_cluster_data(call, nullptr, nullptr, 0);
    case SL_RESULT_HANDLE: return set_return_value(call, static_cast<void*>(nullptr));
    default: return set_return_code_value(call, code);
  }
}

// ---- AddMessage ----

namespace {

// The kind of target a handle names for AddMessage, or -1.
int message_target_kind(script* s, void* target) {
  // This is a fixed value and not an object's address, so it is tested before the handle is looked
  // up among the objects.
  if (reinterpret_cast<uintptr_t>(target) == SL_APP_LOG_HANDLE) return SL_HANDLE_APPLICATION_LOG;
  // The default log is accepted even if the script never registered it, which happens only on
  // request in get_default_log.
  if (target != nullptr && target == s->default_output_log()) return SL_HANDLE_LOG;
  int type = s->get_object_type(target);
  switch (type) {
    case SL_HANDLE_LOG:
    case SL_HANDLE_CONSOLE:
    case SL_HANDLE_FILE:
    case SL_HANDLE_POOL:
    case SL_HANDLE_APPLICATION_LOG:
      return type;
    default:
      break;
  }
  // A registered object of some other kind can take no message. Only handles unknown to the script
  // go on to be tested as console windows.
  if (type >= 0) return -1;
  // The probe is optional and may be null; the search for a console handle then decides alone.
  bool console_window = sl_handles_s::probes.window_kind != nullptr && sl_handles_s::probes.window_kind(target) == 1;
  if (console_window || console::find_console_handle(static_cast<HWND>(target)) >= 0) return SL_HANDLE_CONSOLE;
  return -1;
}

}  // namespace

int script::add_message(sp_call_s* call) {
  int n = 0;
  void* target = default_output_log();
  int kind = SL_HANDLE_LOG;
  if (is_base_type_handle(call, 0)) {
    target = call->parameter[0].handle_value;
    // The handle took the first place, so the message text is read from parameter 1.
    n = 1;
    kind = message_target_kind(this, target);
  }
  char format[SL_FORMAT_SIZE];
  int result = get_parameter(call, &n, format, sizeof format);
  if (result < 0) return result;
  // Waits until the text has been read, so a parameter error wins over a bad handle. The target is
  // null when no handle was given and there is no default log.
  if (kind < 0 || target == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  char text[SL_FORMAT_SIZE];
  // A message with no values after it is copied unformatted, so "100%" arrives as written. Both
  // buffers have the same size, which the copy of the whole array relies on.
  if (is_last_parameter(call, n)) {
    std::memcpy(text, format, sizeof text);
  } else {
    result = format_parameters_to_string(format, call, &n, text, sizeof text);
    // A message too long for the buffer does not end the call: the error is logged, and a short
    // marker with the code goes to the target in its place.
    if (result == FORMAT_TRUNCATED) {
      log_error(call->result.statement, result);
      set_last_error(result);
      std::snprintf(text, sizeof text, "--error %08X--", static_cast<uint32_t>(result));
    } else if (result < 0) {
      return result;
    }
  }
  return log_message_write(call, target, kind, text);
}

int script::log_message_write(sp_call_s* call, void* target, int kind, const char* text) {
  // A private copy, so the line can be cut and given its ending while the caller's text stays as
  // it is.
  std::string line(text);
  int result = 0;
  switch (kind) {
    case SL_HANDLE_LOG: {
      // The default log is compared first because it may not be registered, and find_log_object is
      // used for the others.
      class log* destination = target == default_output_log() ? default_output_log() : find_log_object(target);
      if (destination == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
      // Here the entry properties go along with the message. The other targets receive text alone.
      result = destination->add_string(&functions.log_properties, text);
      if (result < 0) return result;
      return set_return_value(call, 0);
    }
    case SL_HANDLE_POOL: {
      xStringPool* pool = find_pool_object(target);
      if (pool == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
      result = pool->append_string(text);
      // The line ending is added only if the text went in, and a failure of either step is
      // reported the same way.
      if (result >= 0) result = pool->append_string_line_ending();
      if (result < 0) return log_refused(call, result, SL_RESULT_CODE);
      return set_return_value(call, 0);
    }
    case SL_HANDLE_FILE: {
      // The cut is made before the ending is added, so a text of 5000 bytes is written as 4093
      // bytes plus CR LF.
      if (line.size() > FILE_TEXT_LIMIT) line.resize(FILE_TEXT_LIMIT);
      line += "\r\n";
      // With no writer installed the outcome is an ordinary error code, handled like a failed
      // write.
      result = sl_functions_s::file_writer == nullptr
                   ? ERROR_FUNCTION_NOT_SUPPORTED
                   : sl_functions_s::file_writer(this, target, line.c_str(), static_cast<int>(line.size()));
      if (result < 0) {
        set_last_error(result);
        char described[support::WINDOWS_ERROR_TEXT_SIZE];
        support::translate_windows_error(result, described, 0);
        set_last_error("%s", described);
      }
      // Success and failure both go back as the function's result code, so a failed write does not
      // stop the script.
      return set_return_code_value(call, result);
    }
    case SL_HANDLE_CONSOLE:
      if (line.size() > LINE_TEXT_LIMIT) line.resize(LINE_TEXT_LIMIT);
      line += "\n";
      result = console::write_string(static_cast<HWND>(target), line.c_str());
      if (result < 0) return log_refused(call, result, SL_RESULT_CODE);
      return set_return_value(call, 0);
    default:  // the application log
      // The same limit as for the console: 4094 bytes, a line feed and the terminating zero fill
      // 4096.
      if (line.size() > LINE_TEXT_LIMIT) line.resize(LINE_TEXT_LIMIT);
      line += "\n";
      if (support::log_is_partial_line()) support::log_message(nullptr, 0);
      support::log_message(line.c_str(), 0);
      return set_return_value(call, 0);
  }
}

// ---- The global and default logs ----

int script::clear_global_log(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  // Reached only when no parameters were given, so a faulty call clears nothing. The log is the
  // shared one, not a copy held by this script.
  log::get_global_log_object()->reset();
  return set_return_value(call, 0);
}

namespace {

// Registers a log the script does not own, once.
int register_borrowed_log(script* s, class log* target, int statement) {
  if (target == nullptr) return ERROR_CONTEXT;
  // A log that is already registered is left alone, so asking for it repeatedly adds no further
  // entries.
  if (s->find_object_index(target) >= 0) return 0;
  // The final 1 marks the log as borrowed; log_create passes 0 for a log that belongs to the
  // script.
  return s->register_object(target, SL_HANDLE_LOG, statement, 1);
}

}  // namespace

int script::get_default_log(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  // Registration comes before the handle is handed out, so later calls can find it among the
  // script's objects. A missing default log fails here with ERROR_CONTEXT.
  if (result >= 0) result = register_borrowed_log(this, default_output_log(), call->result.statement);
  if (result < 0) return result;
  return set_return_value(call, static_cast<void*>(default_output_log()));
}

int script::get_global_log(sp_call_s* call) {
  class log* global = log::get_global_log_object();
  int result = check_last_parameter(call, 0);
  if (result >= 0) result = register_borrowed_log(this, global, call->result.statement);
  if (result < 0) return result;
  return set_return_value(call, static_cast<void*>(global));
}

// ---- Making and filling logs ----

int script::log_create(sp_call_s* call) {
  char name[SL_LOG_NAME_SIZE] = "";
  // A string serves as the path buffer, keeping PATH_SIZE bytes off the stack. It starts as zeros,
  // so a path left out reads as empty.
  std::string file(log::PATH_SIZE, '\0');
  int n = 0;
  int result = get_optional_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = get_optional_parameter(call, &n, file.data(), log::PATH_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // Made only after the parameters have been accepted, so the earlier return has nothing to
  // release.
  class log* made = log::create_log_object();
  if (made == nullptr) return ERROR_MEMORY;
  support::copy_to_field(made->name, sizeof made->name, name);
  support::copy_to_field(made->default_target, log::PATH_SIZE, file.c_str());
  result = register_object(made, SL_HANDLE_LOG, call->result.statement, 0);
  if (result < 0) {
    // The script does not own the log until registration succeeds, so it is deleted here.
    log::delete_log_object(made);
    return result;
  }
  return set_return_value(call, static_cast<void*>(made));
}

// Adds each line of the text: lines end at CR, LF, CR LF, LF CR or FF, and
// a line longer than the limit goes on as the next message.
int script::log_add_lines(class log* target, const char* text) {
  const char* at = text;
  while (*at) {
    // Finds the length up to the next line end or the end of the text. It is 0 for an empty line,
    // which is still added as an empty message.
    size_t length = std::strcspn(at, "\r\n\f");
    if (length > static_cast<size_t>(SL_LOG_LINE_LIMIT)) length = SL_LOG_LINE_LIMIT;
    std::string line(at, length);
    int result = target->add_string(&functions.log_properties, line.c_str());
    if (result < 0) return result;
    at += length;
    // A piece cut at the limit with more of the line behind it must not lose a character, so the
    // step over the line end is skipped. When a line end follows exactly at the limit it is
    // consumed below, and no empty message appears.
    if (length == static_cast<size_t>(SL_LOG_LINE_LIMIT) && !std::strchr("\r\n\f", *at)) continue;
    // A pair counts as one line end: "a\r\n\r\nb" gives the messages "a", "" and "b". Reading
    // at[1] stays inside the text, because at[0] is not the terminator when it is read.
    if ((at[0] == '\r' && at[1] == '\n') || (at[0] == '\n' && at[1] == '\r')) at += 2;
    else if (*at) at++;
  }
  // Reaching the end of the text is reported as ERROR_EOD, also for an empty text that added
  // nothing.
  return ERROR_EOD;
}

int script::log_append_string(sp_call_s* call) {
  int n = 0;
  bool refused = false;
  class log* target = log_parameter(call, &n, &refused);
  int error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  // The refusal noted by log_parameter is acted on here, after both parameter checks.
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  int result = log_add_lines(target, text);
  // ERROR_EOD is the normal end, so it stays out of the last error, yet it is still the code
  // returned to the script.
  if (result != ERROR_EOD) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::log_append_log(sp_call_s* call) {
  int n = 0;
  void* destination_handle = default_output_log();
  void* source_handle = nullptr;
  // With two parameters the destination comes first and the source second. A single one is the
  // source, and the default log receives it.
  bool two = get_parameter_count(call) >= 2;
  int result = two ? get_parameter(call, &n, &destination_handle) : 0;
  if (result >= 0) result = get_parameter(call, &n, &source_handle);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  class log* destination = two ? find_log_object(destination_handle) : default_output_log();
  // The added bits tell a script which of its two handles was bad; the source below has its own.
  if (destination == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE | ERROR_DT_DESTINATION, SL_RESULT_CODE);
  class log* source = find_log_object(source_handle);
  if (source == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE | ERROR_DT_SOURCE, SL_RESULT_CODE);
  result = destination->import_log(source);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::log_add_error_summary(sp_call_s* call) {
  int n = 0;
  // Stays null when no log is named, and null means the default log below. A single integer is
  // therefore the force value, while with two parameters the first is the log.
  void* handle = nullptr;
  int force = 0;
  int result = 0;
  // A handle, or with two parameters a first one of 0, names the log.
  if (is_base_type_handle(call, 0) || get_parameter_count(call) >= 2) result = get_parameter(call, &n, &handle);
  if (result >= 0) result = get_optional_parameter(call, &n, &force);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  class log* target = handle == nullptr ? default_output_log() : find_log_object(handle);
  if (target == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  target->add_error_summary(force);
  return set_return_value(call, 0);
}

// ---- Entry properties ----

int script::log_clear_properties(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  std::memset(&functions.log_properties, 0, sizeof functions.log_properties);
  return set_return_value(call, 0u);
}

int script::log_set_message_type(sp_call_s* call) {
  int n = 0;
  int type = 0;
  int result = get_parameter(call, &n, &type);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // The old type is returned, so a script can change it for a few messages and then put it back.
  // The mask is applied to the old and the new value alike.
  int previous = static_cast<int>(functions.log_properties.type & LOG_TYPE_MASK);
  functions.log_properties.type = static_cast<uint32_t>(type) & LOG_TYPE_MASK;
  return set_return_value(call, previous);
}

int script::log_set_position(sp_call_s* call) {
  // Positions left out become -1. All four are read and checked before any is stored, so a bad
  // call leaves the record unchanged.
  int position[4] = {-1, -1, -1, -1};
  int n = 0;
  for (int& value : position) {
    int result = get_optional_parameter(call, &n, &value);
    if (result < 0) return result;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  log_entry_s& p = functions.log_properties;
  p.sx = position[0];
  p.sy = position[1];
  p.ex = position[2];
  p.ey = position[3];
  return set_return_value(call, 0);
}

int script::log_set_property(sp_call_s* call) {
  int n = 0;
  int property = 0;
  int result = get_parameter(call, &n, &property);
  if (result < 0) return result;
  if (property < SL_LOG_PROP_OFFSET || property > SL_LOG_PROP_DWORD_4)
    return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
  log_entry_s& p = functions.log_properties;
  // Relies on the four string properties being numbered in sequence; the subtractions below rely
  // on it too, and on the same order for the DWORD ones.
  bool wants_text = property >= SL_LOG_PROP_STRING_1 && property <= SL_LOG_PROP_STRING_4;
  bool is_text = is_base_type_astring(call, n) != 0;
  // A value of the wrong kind is refused with ERROR_CONTEXT. A value that is absent is let
  // through, so that the read below reports it as a parameter error.
  if (!is_last_parameter(call, n) && wants_text != is_text)
    return log_refused(call, ERROR_CONTEXT, SL_RESULT_CODE);
  if (wants_text) {
    int error = 0;
    const char* text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    if ((error = check_last_parameter(call, n)) < 0) return error;
    char* fields[] = {p.string_1, p.string_2, p.string_3, p.string_4};
    // string_1 has a size of its own; the other three are treated as having the size of string_2.
    size_t size = property == SL_LOG_PROP_STRING_1 ? sizeof p.string_1 : sizeof p.string_2;
    support::copy_to_field(fields[property - SL_LOG_PROP_STRING_1], size, text);
    // The field has been written by this point, so a text that does not fit still changes the
    // record before the overflow is reported.
    if (std::strlen(text) >= size) return log_refused(call, ERROR_OVERFLOW, SL_RESULT_CODE);
    return set_return_value(call, static_cast<uint32_t>(std::strlen(text)));
  }
  uint32_t value = 0;
  result = get_parameter(call, &n, &value);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // Slot 0 is the offset and slots 1 to 4 are the DWORD values: SL_LOG_PROP_DWORD_3 gives 2 + 1,
  // slot 3. The order here must match the numbering of the properties.
  uint32_t* numbers[] = {&p.offset, &p.dword_1, &p.dword_2, &p.dword_3, &p.dword_4};
  *numbers[property == SL_LOG_PROP_OFFSET ? 0 : property - SL_LOG_PROP_DWORD_1 + 1] = value;
  return set_return_value(call, 0u);
}

int script::log_set_target(sp_call_s* call) {
  int n = 0;
  bool refused = false;
  class log* target = log_parameter(call, &n, &refused);
  std::string text(log::PATH_SIZE, '\0');
  int result = get_optional_parameter(call, &n, text.data(), log::PATH_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  const char* value = text.c_str();
  // Only a log without a default target takes this one, so the first target set stays the default
  // through later calls.
  if (target->default_target[0] == 0) support::copy_to_field(target->default_target, log::PATH_SIZE, value);
  log_entry_s& p = functions.log_properties;
  result = target->set_target(&p, value);
  if (result < 0) return log_refused(call, result, SL_RESULT_CODE);
  // After success the target is kept in string_1 for the messages that follow, replacing any text
  // log_set_property stored there.
  support::copy_to_field(p.string_1, sizeof p.string_1, value);
  return set_return_value(call, 0);
}
