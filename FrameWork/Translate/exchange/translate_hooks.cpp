// The script side of translate_file: the pre- and post-process hooks, the
// request changes a pre-process hook may answer, and the conversions that
// scripts add to the list.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_file_detail.h"
#include "FrameWork/Translate/exchange/translate_module.h"
#include "Platform/file_system.h"

namespace {

sl_hook_s pre_hook_record{};
sl_hook_s post_hook_record{};

constexpr int HOOK_PATH_SIZE = 4096;
// The nesting added to a hook's error log while it joins the conversion log.
constexpr int HOOK_LOG_NESTING = 5;
constexpr uint32_t FUNCTION_ERROR_BITS = 0xFF000000u;

// The lexical form of a path: "/" delimiters, "." and ".." resolved, made
// absolute against the current folder.
std::string normalised_path(const char* name) {
  std::string path(name ? name : "");
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty()) return path;
  if (path[0] != '/') path = platform::fs_current_folder() + "/" + path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += "/" + part;
  return joined.empty() ? "/" : joined;
}

// The result text of a pre-process hook applied to the request. 1 when it
// ends the conversion with *result, else 0.
int apply_hook_answer(const char* text, translate_select_s* select, int* result) {
  char value[HOOK_PATH_SIZE];
  if (xString::get_parameter_value(text, "Source", value, sizeof value, ";") == 0)
    std::snprintf(select->source, sizeof select->source, "%s", value);
  if (xString::get_parameter_value(text, "Destination", value, sizeof value, ";") == 0)
    std::snprintf(select->destination, sizeof select->destination, "%s", value);
  bool format_changed = false;
  const struct {
    const char* key;
    uint32_t* field;
  } formats[] = {{"InFormat", &select->source_format}, {"OutFormat", &select->destination_format}};
  for (const auto& f : formats) {
    if (xString::get_parameter_value(text, f.key, value, 256, ";") != 0) continue;
    int number = 0;
    if (xString::get_parameter_value(text, f.key, &number, ";") == 0)
      *f.field = static_cast<uint32_t>(number);
    else
      *f.field = static_cast<uint32_t>(file_types::file_code_to_file_type(value));
    format_changed = true;
  }
  bool type_named = false;
  if (xString::get_parameter_value(text, "TranslateType", value, 256, ";") == 0) {
    int number = 0;
    const int index = xString::get_parameter_value(text, "TranslateType", &number, ";") == 0
                          ? number
                          : translate::xlcl_find_by_name(value);
    if (index > 0 && index < XLCL_ENTRY_COUNT) {
      select->conversion = index;
      type_named = true;
    }
  }
  int number = 0;
  if (xString::get_parameter_value(text, "View", &number, ";") == 0) select->view = number;
  if (xString::get_parameter_value(text, "Flags", &number, ";") == 0) select->flags = number;
  if (xString::get_parameter_value(text, "ResultCode", value, 256, ";") == 0) {
    int code = 0;
    support::translate_error_tokens(value, &code);
    *result = code;
    return 1;
  }
  if (format_changed && !type_named) {
    const int found = translate::xlcl_find_by_format(select->source_format, select->destination_format);
    if (found < 0) {
      *result = ERROR_FUNCTION_NOT_SUPPORTED;
      return 1;
    }
    select->conversion = found;
  }
  return 0;
}

int read_script_file(const char* name, xStringPool* pool) {
  if (!name || !name[0]) return ERROR_PARAMETER;
  const int read = pool->append_from_file(name);
  return read < 0 ? read : 0;
}

void add_string_parameter(sl_run_param_s* parameters, int index, const char* text) {
  parameters->entry[index].kind = SL_RUN_PARAM_STRING;
  parameters->entry[index].string = text ? text : "";
}

}  // namespace

namespace translate_detail {

bool copy_entry(int index, xlcl_entry_s* entry) {
  std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
  if (index < 0 || index >= XLCL_ENTRY_COUNT) return false;
  const xlcl_entry_s* list = translate::conversion_list();
  for (int i = 0; i <= index; ++i)
    if (!list[i].name[0]) return false;
  *entry = list[index];
  return true;
}

bool hook_is_set(const sl_hook_s* hook) {
  std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
  return hook && hook->script_name[0] != 0;
}

bool names_same_file(const char* a, const char* b) {
  if (!a || !b || !a[0] || !b[0]) return false;
  if (normalised_path(a) == normalised_path(b)) return true;
  platform::file_status first, second;
  return platform::fs_status(a, &first) && platform::fs_status(b, &second) && first.identity == second.identity;
}

dll_control_s* app_record() { return translate_module::app(); }

bool project_path_set(const dll_control_s*) { return false; }

int apply_pre_process_answer(const char* text, translate_select_s* select, int* result) {
  return apply_hook_answer(text, select, result);
}

}  // namespace translate_detail

sl_hook_s* translate::pre_process_hook() { return &pre_hook_record; }
sl_hook_s* translate::post_process_hook() { return &post_hook_record; }

// Runs one hook. 0 when the conversion goes on; 1 when it ends with *result.
int translate::run_hook(sl_hook_s* hook, bool before, translate_select_s* select, const xlcl_entry_s& entry,
                        int* result) {
  sl_hook_s copy;
  {
    std::lock_guard<std::recursive_mutex> hold(list_lock());
    copy = *hook;
  }
  // Records set from outside may fill their arrays.
  copy.script_name[sizeof copy.script_name - 1] = 0;
  copy.hook_function[sizeof copy.hook_function - 1] = 0;
  // 1. The script file.
  xStringPool source("Translate Hook");
  if (read_script_file(copy.script_name, &source) < 0) {
    *result = translate_detail::HOOK_SCRIPT_UNREADABLE;
    return 1;
  }
  // 2. The run with its six parameters.
  sl_run_param_s parameters{};
  add_string_parameter(&parameters, 0, entry.name);
  add_string_parameter(&parameters, 1, select->source);
  add_string_parameter(&parameters, 2, select->destination);
  add_string_parameter(&parameters, 3, destination_folder);
  parameters.entry[4].kind = SL_RUN_PARAM_INTEGER;
  parameters.entry[4].integer = flags;
  add_string_parameter(&parameters, 5, options);
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "Translate");
  request.file_name = copy.script_name;
  request.source = &source;
  request.entry = copy.hook_function;
  request.parameters = &parameters;
  script engine;
  engine.set_caller_default_log_class(&log);
  const int ran = engine.run(&request);
  const char* when = before ? "Pre" : "Post";
  // 3. A failed run is logged and the hook removed.
  if (ran < 0) {
    log.add_message(LOG_ERROR, "%s process script execution error %08X", when, static_cast<uint32_t>(ran));
    {
      std::lock_guard<std::recursive_mutex> hold(list_lock());
      *hook = sl_hook_s{};
    }
    if (request.error_log) {
      log.indent += HOOK_LOG_NESTING;
      log.import_log(request.error_log);
      log.indent -= HOOK_LOG_NESTING;
    }
    return 0;
  }
  // 4. A function result with an error's high bits is logged.
  if (static_cast<uint32_t>(request.result) & FUNCTION_ERROR_BITS)
    log.add_message(LOG_ERROR, "%s process script returned an error %08X", when, static_cast<uint32_t>(request.result));
  // 5. A pre-process answer may change the request or end it.
  if (before && request.return_block.type == SL_TYPE_STRING && request.return_block.string &&
      request.return_block.string[0]) {
    const std::string answer(request.return_block.string);
    if (apply_hook_answer(answer.c_str(), select, result)) return 1;
  }
  return 0;
}

int translate::translate_file_using_script(translate_select_s* select, progress*) {
  xlcl_entry_s entry;
  if (!translate_detail::copy_entry(select->conversion, &entry)) return ERROR_PARAMETER;
  xStringPool source("Translate Script");
  if (read_script_file(entry.script_file, &source) < 0) return translate_detail::CONVERSION_SCRIPT_UNREADABLE;
  sl_run_param_s parameters{};
  add_string_parameter(&parameters, 0, select->source);
  add_string_parameter(&parameters, 1, select->destination);
  add_string_parameter(&parameters, 2, destination_folder);
  parameters.entry[3].kind = SL_RUN_PARAM_INTEGER;
  parameters.entry[3].integer = flags;
  add_string_parameter(&parameters, 4, options);
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "Translate");
  request.file_name = entry.script_file;
  request.source = &source;
  request.entry = entry.script_function;
  request.parameters = &parameters;
  script engine;
  engine.set_caller_default_log_class(&log);
  const int ran = engine.run(&request);
  if (ran < 0) return ran;
  if (request.last_error_text && request.last_error_text[0])
    std::snprintf(select->result_text, sizeof select->result_text, "%s", request.last_error_text);
  return request.result;
}
