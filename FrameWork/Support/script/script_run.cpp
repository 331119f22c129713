// Running a script: the run request (script::run), the common start of a run
// (source checks, then the loader) and the static run functions that make
// their own pool and script object.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "Platform/clock.h"

namespace {

constexpr int UTC_DATE_TIME = 0x5010128;
constexpr int MESSAGE_IMMEDIATE_EXIT = static_cast<int>(0x80000FA0u);
constexpr int MESSAGE_IMMEDIATE_EXIT_LOGGED = static_cast<int>(0x80800FA0u);
constexpr int CODE_BYTE_ORDER_MARK = static_cast<int>(0x80000FA8u);   // 4008
constexpr int CODE_BINARY_DATA = static_cast<int>(0x80000FA9u);       // 4009
constexpr int CODE_SCRIPT_HAS_ERRORS = static_cast<int>(0x848011EFu);  // 4591
constexpr int CODE_NO_SOURCE_POOL = static_cast<int>(0xC8000065u);
constexpr int BINARY_CHECK_LIMIT = 32768;
constexpr int CRUNCHED_MARKER_LENGTH = 16;
constexpr char CRUNCHED_MARKER[] = "//\x02" "Cadrel~~EFX/\r";

// The empty text that the packed argument 0x01 stands for.
const char empty_argument[] = "";

bool is_syntax_class(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == 0x84000000u; }

// "'name'" for a script file (its folder dropped), else "(untitled)".
std::string startup_name(const char* path) {
  if (path == nullptr || path[0] == 0) return "(untitled)";
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return std::string("'") + name + "'";
}

void copy_field(char* target, size_t size, const char* text) {
  std::snprintf(target, size, "%s", text ? text : "");
}

// ---- Packed arguments ----

// Packed arguments into string parameters: a 16th argument is an overflow,
// or, when told to stop, the end of the list.
int translate_packed(const char* packed, sl_run_param_s* parameters, bool stop_at_limit) {
  std::memset(parameters, 0, sizeof *parameters);
  if (packed == nullptr) return 0;
  int count = 0;
  for (const char* at = packed; *at; at += std::strlen(at) + 1) {
    if (count == SL_RUN_PACKED_MAX) return stop_at_limit ? 0 : ERROR_OVERFLOW;
    sl_run_param_entry_s& entry = parameters->entry[count++];
    entry.kind = SL_RUN_PARAM_STRING;
    bool empty = at[0] == 0x01 && at[1] == 0;
    entry.string = empty ? empty_argument : at;
    entry.length = static_cast<int32_t>(std::strlen(entry.string));
  }
  return 0;
}

}  // namespace

int script::run_translate_parameters(const char* packed, sl_run_param_s* parameters) {
  if (parameters == nullptr) return ERROR_PARAMETER;
  return translate_packed(packed, parameters, false);
}

// ---- script::run ----

int script::run(sl_run_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  // 1. The start-up line names the script file.
  if (request->compile_only) {
    compile_only = 1;
    kept_request = request;
  }
  log_startup_message(startup_name(request->file_name).c_str());
  // 2. Names of the run.
  copy_field(file_path, sizeof file_path, request->file_name);
  copy_field(run_name, sizeof run_name, request->run_name);
  // Every run is listed with the script manager while it runs.
  script_manager_register_running(this);
  // 3. Packed arguments: a 16th and later are dropped here.
  sl_run_param_s packed;
  translate_packed(request->packed_arguments, &packed, true);
  // 4. The trace ring's start mark.
  sl_trace_ring_s* ring = request->trace_ring;
  if (ring != nullptr && ring->key != nullptr && ring->entries != nullptr && ring->count > 0) {
    if (trace_ring_position < 0 || trace_ring_position >= ring->count) trace_ring_position = 0;
    ring->entries[trace_ring_position] = {-1, 0xFFFF, 3};
    if (++trace_ring_position >= ring->count) trace_ring_position = 0;
  }
  // 5. Break and debugging.
  if (request->allow_break) run_flags |= RF_ALLOW_BREAK;
  if (request->debugger_link != nullptr) {
    run_flags |= RF_DEBUGGING;
    kept_request = request;
    execute.debugger = static_cast<sl_debugger_s*>(request->debugger_link);
  }
  execute.debug_option = request->debug_option;
  execute.trace_ring = ring;
  // 7. The source pool is required.
  if (request->source == nullptr) {
    mb::internal("script::run", 101, -1);
    return CODE_NO_SOURCE_POOL;
  }
  // 8. The run; 9. the unwind function.
  sl_run_param_s* parameters = request->parameters ? request->parameters : &packed;
  int result = run_script(request->source, request->entry, parameters, &request->return_block);
  tick_end = platform::tick_count_ms();
  if (unwind_function[0]) {
    last_error_code = result;
    run_script(request->source, unwind_function, nullptr, nullptr);
  }
  return run_finish(request, result);
}

// Steps 10 to 17 of a run: hand back the logs, settle the stored result and
// close the error log with its summary, timing line or log file. A run with
// errors still gets its summary and log file before it answers.
int script::run_finish(sl_run_s* request, int result) {
  // A progress the script left open closes with its run.
  progress_release();
  request->error_log = errors.get();
  request->output_pool = output.get();
  request->default_output_log = output_log;
  if (request->trace_ring != nullptr) request->trace_ring_position = trace_ring_position;

  int stored = result;
  bool settled = false;
  int answer = 0;
  if (errors->get_message_count(LOG_ERROR) > 0) {
    stored = remove_error_code_resource_bias(result);
    settled = true;
    answer = ERROR_SYNTAX;
  } else if (is_syntax_class(result)) {
    stored = remove_error_code_resource_bias(result);
    settled = true;
    answer = stored;
  } else if (result == 0) {
    stored = exit_value;
    if (stored == 0 || stored == MESSAGE_IMMEDIATE_EXIT || stored == MESSAGE_IMMEDIATE_EXIT_LOGGED)
      stored = static_cast<int32_t>(request->return_block.integer);
  }
  request->result = stored;
  // A severe result ends a load or run without a line of its own in the log.
  if (IsSevere(result) && errors->get_message_count(LOG_ERROR) == 0) log_severe_result(result);

  request->last_error_code = last_error_code;
  request->last_error_text = last_error_text;
  copy_field(errors->default_target, log::PATH_SIZE, file_path);
  errors->add_error_summary(0);
  if (errors->get_message_count(LOG_ERROR) == 0) {
    int total = static_cast<int>(tick_end - tick_run_start);
    if (compile_only || tick_execute_start == 0)
      errors->add_message(LOG_INFO, "Total Time: %dms", total);
    else
      errors->add_message(LOG_INFO, "Total Time: %dms, Execute: %dms", total,
                          static_cast<int>(tick_end - tick_execute_start));
  } else if (std::strcmp(run_name, "CadrelIDE") != 0 && std::strcmp(run_name, "CallScript") != 0 &&
             std::strcmp(run_name, "RunScript") != 0) {
    export_error_log_file();
  }
  if (settled) return answer;
  return IsSevere(stored) ? stored : 0;
}

// A run that ended with errors leaves its log in "CadrelLogs" of the user's
// application-data folder, when the user made that folder.
void script::export_error_log_file() {
  char folder[PATH_SIZE];
  if (file::get_application_data_path(folder, 0) < 0) return;
  std::string logs = std::string(folder) + "CadrelLogs/";
  if (!file::does_path_exist(logs.c_str())) return;
  char name[32];
  std::snprintf(name, sizeof name, "%08x.log", static_cast<uint32_t>(platform::tick_count_ms()));
  copy_field(errors->name, log::NAME_SIZE, thread_handle ? "Cadrel Thread" : "Cadrel Hook");
  errors->export_log((logs + name).c_str());
}

// ---- The common core of a run ----

int script::run_script(xStringPool* source_pool, const char* entry, sl_run_param_s* parameters,
                       sl_run_return_s* result) {
  if (!(run_flags & RF_LOADED)) {
    // The name table is built once per process; the extensions' sessions
    // once per script.
    int built = keyword_load();
    if (built < 0) return built;
    dll_session_initialize();
    int started = run_start(source_pool);
    if (started != 0) return started;
  }
  return run_entry(entry, parameters, result);
}

// The first call of a run: timing, the source checks and the loader.
int script::run_start(xStringPool* source_pool) {
  tick_run_start = platform::tick_count_ms();
  date::date_to_string(start_time_text, UTC_DATE_TIME);
  source = source_pool;
  int result = check_source_text(source_pool);
  if (result != 0) return result;
  result = load_script(source);
  if (result < 0) {
    if (IsSevere(result)) return result;
    log_error(-1, -1, result);
    return result | ERROR_REPORTED;
  }
  if (errors->get_message_count(LOG_ERROR) > 0) {
    log_error(-1, -1, CODE_SCRIPT_HAS_ERRORS & ~ERROR_REPORTED);
    return CODE_SCRIPT_HAS_ERRORS;
  }
  return 0;
}

// The text must be 8-bit and free of binary bytes; a crunched script is
// undone first into a pool of the script's own.
int script::check_source_text(xStringPool* source_pool) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(source_pool->get_string_pointer(0));
  int size = source_pool->get_pool_size();
  if (text == nullptr || size <= 0) return 0;
  if (size >= CRUNCHED_MARKER_LENGTH && std::memcmp(text, CRUNCHED_MARKER, CRUNCHED_MARKER_LENGTH) == 0) {
    int undone = uncrunch_source(source_pool);
    if (undone != 0) return undone;
    // The decoded text is checked like any other.
    text = reinterpret_cast<const unsigned char*>(source->get_string_pointer(0));
    size = source->get_pool_size();
    if (text == nullptr || size <= 0) return 0;
  }
  bool mark = (size >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF))) ||
              (size >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF);
  if (mark) {
    log_error(-1, -1, CODE_BYTE_ORDER_MARK);
    return CODE_BYTE_ORDER_MARK | ERROR_REPORTED;
  }
  int line = 1, column = 1;
  int limit = size < BINARY_CHECK_LIMIT ? size : BINARY_CHECK_LIMIT;
  for (int at = 0; at < limit; ++at) {
    unsigned char c = text[at];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && at + 1 < limit && text[at + 1] == '\n') ++at;
      ++line;
      column = 1;
      continue;
    }
    if (c < 31 && c != '\t' && c != '\v' && c != '\f') {
      set_extended_error_data("[Char 0x%02X line %d col %d byte %d]", c, line, column, at);
      log_error(-1, -1, CODE_BINARY_DATA);
      return CODE_BINARY_DATA | ERROR_REPORTED;
    }
    ++column;
  }
  return 0;
}

// ---- Static runs ----

int script::run_static(xStringPool* pool, const char* file, const char* run_name_text, const char* shown_name,
                       const char* entry, const char* packed, sl_run_param_s* parameters,
                       sl_run_return_s* result) {
  script run_object;
  copy_field(run_object.file_path, sizeof run_object.file_path, file);
  copy_field(run_object.run_name, sizeof run_object.run_name, run_name_text);
  sl_run_param_s translated{};
  if (parameters == nullptr) {
    int code = run_translate_parameters(packed, &translated);
    if (code < 0) return code;
    parameters = &translated;
  }
  run_object.log_startup_message(shown_name);
  int code = run_object.run_script(pool, entry, parameters, result);
  // A text result lives in the run's own pool, which goes with the run:
  // the caller reads a copy, kept until this thread's next static run.
  if (result != nullptr && result->type == SL_TYPE_STRING && result->string != nullptr) {
    static thread_local std::string static_run_text;
    static_run_text = result->string;
    result->string = static_run_text.data();
  }
  // Files run for other libraries keep severe codes to themselves; strings
  // are always reported.
  bool show = code < 0 && (!IsSevere(code) || file == nullptr);
  if (show) run_object.log_display(code);
  return code;
}

int script::copy_run_result(int code, const sl_run_return_s& result, char* output, int output_size) {
  if (code < 0) return code;
  if (result.type == SL_TYPE_INTEGER) return static_cast<int32_t>(result.integer);
  if (result.type == SL_TYPE_STRING) {
    if (output == nullptr) return 0;
    return xString::copy_and_truncate(result.string ? result.string : "", output, output_size);
  }
  return static_cast<int>(result.type);
}

int script::run_file(const char* file, const char* arguments, sl_run_return_s* result) {
  if (file == nullptr) return ERROR_PARAMETER;
  xStringPool pool("s:rf");
  int code = pool.append_from_file(file);
  if (code < 0) return code;
  code = run_static(&pool, file, "_run_file", startup_name(file).c_str(), nullptr, arguments, nullptr, result);
  return code < 0 ? code : 0;
}

int script::run_file_function(const char* file, const char* function, const char* arguments, char* output,
                              int output_size) {
  if (output != nullptr && output_size > 0) output[0] = 0;
  if (file == nullptr) return ERROR_PARAMETER;
  xStringPool pool("s:rf");
  int code = pool.append_from_file(file);
  if (code < 0) return code;
  sl_run_return_s result{};
  code = run_static(&pool, file, "_run_file", startup_name(file).c_str(), function, arguments, nullptr, &result);
  return copy_run_result(code, result, output, output_size);
}

int script::run_file_function(const char* file, const char* function, sl_run_param_s* parameters,
                              char* output, int output_size) {
  if (output != nullptr && output_size > 0) output[0] = 0;
  if (file == nullptr) return ERROR_PARAMETER;
  xStringPool pool("s:rf");
  int code = pool.append_from_file(file);
  if (code < 0) return code;
  sl_run_return_s result{};
  code = run_static(&pool, file, "_run_file", startup_name(file).c_str(), function, nullptr, parameters, &result);
  return copy_run_result(code, result, output, output_size);
}

int script::run_resource(HINSTANCE module, const char* resource, const char* function, const char* arguments,
                         char* output, int output_size) {
  if (output != nullptr && output_size > 0) output[0] = 0;
  if (resource == nullptr) return ERROR_PARAMETER;
  const support::resource_entry_s* entry = support::find_resource(module, support::RESOURCE_TYPE_HTML, resource);
  if (entry == nullptr || entry->data == nullptr || entry->size <= 0) return ERROR_EOD;
  xStringPool pool("s:rr");
  int code = pool.append_string(entry->data, entry->size);
  if (code < 0) return code;
  sl_run_return_s result{};
  code = run_static(&pool, nullptr, "_run_resource", resource, function, arguments, nullptr, &result);
  return copy_run_result(code, result, output, output_size);
}

int script::run_string(const char* text, const char* arguments, sl_run_return_s* result) {
  if (text == nullptr) return ERROR_PARAMETER;
  xStringPool pool("s:rs");
  int code = pool.append_string(text);
  if (code < 0) return code;
  code = run_static(&pool, nullptr, "_run_string", "--from string--", nullptr, arguments, nullptr, result);
  return code < 0 ? code : 0;
}
