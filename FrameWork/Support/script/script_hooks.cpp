// Script hooks: registration in a table that lives inline for the first
// eight hooks, loading and reloading of hook scripts by their file time, and
// running a hook function with the event code and up to three texts.
#include "FrameWork/Support/script/script_hooks.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "Platform/win_error.h"

namespace {

constexpr int CODE_IN_USE = static_cast<int>(0x80000001u);
constexpr int BAD_SCRIPT_NAME = static_cast<int>(0x80000002u);
constexpr int BAD_FUNCTION_NAME = static_cast<int>(0x80000003u);
constexpr int NOT_RETRIED = static_cast<int>(0x80000001u);
constexpr int UNKNOWN_CODE = static_cast<int>(0x80000001u);
constexpr int NO_CODE = -1;
constexpr int TEXT_SLOTS = 3;

bool text_fits(const char* text, size_t size) { return text && *text && std::strlen(text) < size; }

void copy_field(char* field, size_t size, const char* text) { std::snprintf(field, size, "%s", text ? text : ""); }

}  // namespace

int sl_hooks::function_start(script* object, const char* name) {
  variable_pool* pool = object->global_pool();
  int index = pool ? pool->find(name) : -1;
  if (index < 0) return -1;
  vp_entry_s* record = pool->get_record(index);
  if (record == nullptr || (record->class_word & VP_CLASS_MASK) != VP_CLASS_FUNCTION) return -1;
  return record->value.function.first_statement;
}

int sl_hooks::report_run_error(script* object, int code) {
  object->log_add_application_message(4);
  object->set_last_error(code);
  return code;
}

std::unique_ptr<sl_function_s> sl_hooks::new_call(int start, const char* name) {
  auto call = std::make_unique<sl_function_s>();
  std::memset(call.get(), 0, sizeof *call);
  call->depth = 1;
  call->first_statement = start;
  copy_field(call->name, sizeof call->name, name);
  return call;
}

int sl_hooks::run_wrap_up(script* object, const char* run_name) {
  int start = function_start(object, "wrap_up");
  if (start < 0) return 0;
  auto call = new_call(start, "wrap_up");
  int result = object->run_function(call.get(), run_name);
  return result < 0 ? report_run_error(object, result) : 0;
}

// A loaded hook script with the source pool it runs from; the pool must
// outlive the script.
struct sl_hook_control::loaded_script_s {
  std::unique_ptr<xStringPool> source;
  std::unique_ptr<script> object;
};

sl_hook_control::sl_hook_control() : table(inline_area), count(0), capacity(INLINE_CAPACITY) {
  std::memset(inline_area, 0, sizeof inline_area);
}

sl_hook_control::~sl_hook_control() { release(); }

int script::set_hook_data_to_cluster(sp_call_s* call, const sl_hook_s* hook) {
  if (call == nullptr || hook == nullptr) return ERROR_PARAMETER;
  // The record's texts may fill their arrays without an ending NUL.
  char related_id[SL_HOOK_RELATED_ID_SIZE + 1] = "";
  char script_name[SL_HOOK_SCRIPT_NAME_SIZE + 1] = "";
  char function[SL_HOOK_FUNCTION_SIZE + 1] = "";
  std::memcpy(related_id, hook->related_id, SL_HOOK_RELATED_ID_SIZE);
  std::memcpy(script_name, hook->script_name, SL_HOOK_SCRIPT_NAME_SIZE);
  std::memcpy(function, hook->hook_function, SL_HOOK_FUNCTION_SIZE);
  char flags[16], file_time[24];
  std::snprintf(flags, sizeof flags, "0x%08X", hook->flags);
  std::snprintf(file_time, sizeof file_time, "0x%08X%08X", static_cast<uint32_t>(hook->script_file_time >> 32),
                static_cast<uint32_t>(hook->script_file_time));
  int result = set_return_cluster_pair(call, "RelatedCode", static_cast<int>(hook->code));
  if (result >= 0) result = set_return_cluster_pair(call, "RelatedID", related_id, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "Flags", flags, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "ScriptName", script_name, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "HookFunction", function, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "ScriptFileTime", file_time, 0);
  return result < 0 ? result : 0;
}

int sl_hook_control::init() { return 0; }

int sl_hook_control::release() {
  scripts.clear();
  std::memset(inline_area, 0, sizeof inline_area);
  heap.clear();
  heap.shrink_to_fit();
  table = inline_area;
  count = 0;
  capacity = INLINE_CAPACITY;
  return 0;
}

// ---- Registration ----

// Step 3 of adding: the first overflow moves the table to the heap block.
int sl_hook_control::grow() {
  try {
    if (heap.empty()) {
      heap.assign(static_cast<size_t>(capacity + GROWTH), sl_hook_s{});
      std::memcpy(heap.data(), inline_area, sizeof inline_area);
      std::memset(inline_area, 0, sizeof inline_area);
    } else {
      heap.resize(heap.size() + GROWTH, sl_hook_s{});
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  table = heap.data();
  capacity = static_cast<int>(heap.size());
  return 0;
}

int sl_hook_control::add_hook(int code, const char* script_name, const char* function) {
  if (find_id(code) >= 0) return CODE_IN_USE;
  if (!text_fits(script_name, SL_HOOK_SCRIPT_NAME_SIZE)) return BAD_SCRIPT_NAME;
  if (!text_fits(function, SL_HOOK_FUNCTION_SIZE)) return BAD_FUNCTION_NAME;
  int index = 0;
  while (index < count && table[index].script_name[0]) ++index;
  if (index == capacity) {
    int grown = grow();
    if (grown < 0) return grown;
  }
  sl_hook_s& hook = table[index];
  std::memset(&hook, 0, sizeof hook);
  for (int other = 0; other < count; ++other) {
    if (other == index || !xString::detail::equal_no_case(table[other].script_name, script_name)) continue;
    // The loaded script is shared, not its file time: the new hook's first
    // run reloads the script for every hook of the file.
    hook.loaded = table[other].loaded;
    break;
  }
  hook.code = code;
  copy_field(hook.script_name, sizeof hook.script_name, script_name);
  copy_field(hook.hook_function, sizeof hook.hook_function, function);
  if (index == count) count = index + 1;
  return index;
}

int sl_hook_control::delete_hook(int code) {
  int index = find_id(code);
  if (index < 0) return ERROR_EOD;
  int released = release_script(index);
  std::memset(&table[index], 0, sizeof table[index]);
  return released;
}

int sl_hook_control::find_id(int code) {
  for (int index = 0; index < count; ++index)
    if (table[index].script_name[0] && table[index].code == code) return index;
  return ERROR_EOD;
}

int sl_hook_control::find_id(const char* related_id) {
  if (related_id == nullptr) return ERROR_EOD;
  for (int index = 0; index < count; ++index)
    if (table[index].script_name[0] && std::strcmp(table[index].related_id, related_id) == 0) return index;
  return ERROR_EOD;
}

int sl_hook_control::find_script(const char* name) {
  if (name == nullptr) return ERROR_EOD;
  for (int index = 0; index < count; ++index)
    if (table[index].script_name[0] && xString::detail::equal_no_case(table[index].script_name, name)) return index;
  return ERROR_EOD;
}

int sl_hook_control::get_script_name(int code, char* out) {
  int index = find_id(code);
  if (out == nullptr) return index < 0 ? ERROR_EOD : ERROR_PARAMETER;
  if (index < 0) {
    out[0] = 0;
    return ERROR_EOD;
  }
  copy_field(out, SL_HOOK_SCRIPT_NAME_SIZE, table[index].script_name);
  return 0;
}

bool sl_hook_control::same_file(int a, int b) const {
  return table[a].script_name[0] && xString::detail::equal_no_case(table[a].script_name, table[b].script_name);
}

// ---- Script files ----

int sl_hook_control::get_script_filename(int index, char* out, int size) {
  const char* name = table[index].script_name;
  if (file::is_path_root(name)) {
    copy_field(out, static_cast<size_t>(size), name);
  } else {
    std::string full = support::program_folder() + "Scripts/" + name;
    copy_field(out, static_cast<size_t>(size), full.c_str());
  }
  return 0;
}

// The file's last-write time, 0 when it is not found.
uint64_t sl_hook_control::script_file_time(int index) {
  char name[script::PATH_SIZE];
  get_script_filename(index, name, sizeof name);
  FILETIME time{};
  if (file::get_modified_time(name, &time) < 0) return 0;
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// ---- Loading and releasing ----

int sl_hook_control::load_script(int index) {
  sl_hook_s& hook = table[index];
  char name[script::PATH_SIZE];
  get_script_filename(index, name, sizeof name);
  auto loaded = std::make_unique<loaded_script_s>();
  loaded->source = std::make_unique<xStringPool>("shi::cx");
  int read = loaded->source->append_from_file(name);
  if (read < 0) {
    support::log_print("    Error loading script hook %08X %s", static_cast<uint32_t>(read), hook.script_name);
    return read;
  }
  hook.script_file_time = script_file_time(index);
  loaded->object = std::make_unique<script>();
  sl_run_s request{};
  copy_field(request.run_name, sizeof request.run_name, "ScriptHook");
  request.source = loaded->source.get();
  request.file_name = name;
  request.entry = "set_up";
  loaded->object->run(&request);
  log* errors = loaded->object->error_log();
  if (errors != nullptr && errors->get_message_count(LOG_ERROR) > 0) {
    support::log_print("    Hook Script Errors %s:", hook.script_name);
    support::log_append_log(errors, "      ");
    return ERROR_SYNTAX;
  }
  hook.loaded = loaded->object.get();
  // A successful load ends an earlier failure.
  hook.flags &= ~SL_HOOK_FAILED;
  for (int other = 0; other < count; ++other) {
    if (other == index || table[other].loaded != nullptr || !same_file(other, index)) continue;
    table[other].loaded = hook.loaded;
    table[other].script_file_time = hook.script_file_time;
  }
  scripts.push_back(std::move(loaded));
  return 0;
}

int sl_hook_control::release_script(int index) {
  script* object = table[index].loaded;
  if (object == nullptr) return 0;
  int result = wind_down(index);
  for (auto it = scripts.begin(); it != scripts.end(); ++it) {
    if ((*it)->object.get() != object) continue;
    scripts.erase(it);
    break;
  }
  for (int other = 0; other < count; ++other) {
    sl_hook_s& hook = table[other];
    if (hook.loaded != object && !same_file(other, index)) continue;
    hook.loaded = nullptr;
    hook.flags = 0;
    hook.function_start = 0;
  }
  return result;
}

int sl_hook_control::wind_down(int index) {
  return sl_hooks::run_wrap_up(table[index].loaded, "Script Hook Wind Down");
}

// ---- Running ----

int sl_hook_control::run_setup(int index) {
  sl_hook_s& hook = table[index];
  if (hook.flags & SL_HOOK_FAILED) {
    if (script_file_time(index) == hook.script_file_time) return NOT_RETRIED;
    release_script(index);
  }
  if (hook.loaded != nullptr && script_file_time(index) != hook.script_file_time) release_script(index);
  if (hook.loaded == nullptr) {
    int loaded = load_script(index);
    if (loaded < 0) {
      hook.flags |= SL_HOOK_FAILED;
      return loaded;
    }
  }
  return 0;
}

int sl_hook_control::run_script(int index, int code, const char* text1, const char* text2, const char* text3,
                                char* result, int result_size) {
  sl_hook_s& hook = table[index];
  script* object = hook.loaded;
  if (object == nullptr) return ERROR_SOFT;
  // 2. The hook function, looked up once.
  if (hook.function_start == 0) {
    int start = sl_hooks::function_start(object, hook.hook_function);
    if (start < 0) {
      hook.flags |= SL_HOOK_FAILED;
      support::log_print("    Error finding script hook %s", hook.hook_function);
      return 0;
    }
    hook.function_start = start;
  }
  // 3. The call: the code unless -1, then each text given.
  sl_run_param_s parameters{};
  int slot = 0;
  if (code != NO_CODE) {
    parameters.entry[slot].kind = SL_RUN_PARAM_INTEGER;
    parameters.entry[slot++].integer = code;
  }
  const char* texts[TEXT_SLOTS] = {text1, text2, text3};
  for (const char* text : texts) {
    if (text == nullptr) continue;
    parameters.entry[slot].kind = SL_RUN_PARAM_STRING;
    parameters.entry[slot++].string = text;
  }
  auto call = sl_hooks::new_call(hook.function_start, hook.hook_function);
  int translated = object->run_translate_parameters(&parameters, &call->call);
  if (translated < 0) return translated;
  // 4. Run it; a script error is recorded on the script and returned.
  int ran = object->run_function(call.get(), "Script Hook");
  if (ran < 0) return sl_hooks::report_run_error(object, ran);
  // 5. The result.
  const sp_result_s& answer = call->call.result;
  bool integer = answer.result_type == VP_BASE_INTEGER;
  if (result == nullptr || result_size <= 0) return integer ? static_cast<int>(answer.integer_result) : 0;
  if (answer.result_type == VP_BASE_ASTRING) {
    result[0] = 0;
    object->working_pool()->get_string(answer.string_result_index, result, result_size);
    return 0;
  }
  int value = static_cast<int>(answer.integer_result);
  std::snprintf(result, static_cast<size_t>(result_size), "%d", value);
  return value;
}

int sl_hook_control::run(int code, const char* text1, const char* text2, const char* text3, char* result,
                         int result_size) {
  int index = find_id(code);
  if (index < 0) return UNKNOWN_CODE;
  int ready = run_setup(index);
  if (ready < 0) return ready;
  return run_script(index, code, text1, text2, text3, result, result_size);
}

int sl_hook_control::run_entry(int index, const char* text1, const char* text2, const char* text3, char* result,
                               int result_size) {
  if (index < 0 || index >= count || !table[index].script_name[0]) return ERROR_RANGE;
  int ready = run_setup(index);
  if (ready < 0) return ready;
  return run_script(index, NO_CODE, text1, text2, text3, result, result_size);
}

// ---- Logs ----

log* sl_hook_control::log_of(int index, bool errors) {
  if (index < 0 || index >= count) {
    win_error::set_last(static_cast<uint32_t>(ERROR_RANGE));
    return nullptr;
  }
  script* object = table[index].loaded;
  if (object == nullptr) {
    win_error::set_last(NO_SCRIPT_LOADED);
    return nullptr;
  }
  log* found = errors ? object->error_log() : object->default_output_log();
  if (found == nullptr) win_error::set_last(NO_SUCH_LOG);
  return found;
}

log* sl_hook_control::get_output_log(int code) {
  int index = find_id(code);
  if (index < 0) {
    win_error::set_last(static_cast<uint32_t>(ERROR_EOD));
    return nullptr;
  }
  return log_of(index, false);
}

log* sl_hook_control::get_error_log(int code) {
  int index = find_id(code);
  if (index < 0) {
    win_error::set_last(static_cast<uint32_t>(ERROR_EOD));
    return nullptr;
  }
  return log_of(index, true);
}

log* sl_hook_control::get_output_log_for_entry(int index) { return log_of(index, false); }

log* sl_hook_control::get_error_log_for_entry(int index) { return log_of(index, true); }
