// The script manager's tables: running slots and finished records under one
// re-entrant lock, retirement of ended scripts and the slots' clean-up.
#include "FrameWork/Support/script/script_manager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_processes.h"
#include "FrameWork/Support/script/script_manager_detail.h"
#include "FrameWork/Support/core/string_pool.h"

namespace sm_detail {

manager* current = nullptr;
int32_t (*time_source)() = nullptr;

int32_t now_seconds() {
  if (time_source != nullptr) return time_source();
  return static_cast<int32_t>(std::time(nullptr));
}

}  // namespace sm_detail

using sm_detail::current;

namespace {

constexpr int INITIAL_ENTRIES = 16;
constexpr int CODE_SLOT_INCOMPLETE = static_cast<int>(0xC0000001u);

void copy_text(char* target, size_t size, const char* text) {
  std::snprintf(target, size, "%s", text != nullptr ? text : "");
}

bool running_index_valid(int index) {
  return current != nullptr && index >= 0 && index < static_cast<int>(current->running.size());
}

bool finished_index_valid(int index) {
  return current != nullptr && index >= 0 && index < static_cast<int>(current->finished.size());
}

// A free running slot (a zeroed one is free), the table grown when full.
int take_running_slot() {
  auto& table = current->running;
  if (table.capacity() == 0) table.reserve(INITIAL_ENTRIES);
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].object == nullptr && table[i].owned == 0) return static_cast<int>(i);
  table.push_back(sm_running_slot_s{});
  return static_cast<int>(table.size() - 1);
}

int take_finished_record() {
  auto& list = current->finished;
  if (list.capacity() == 0) list.reserve(INITIAL_ENTRIES);
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]->used) return static_cast<int>(i);
  list.push_back(std::make_unique<sm_finished_s>());
  return static_cast<int>(list.size() - 1);
}

void free_running_slot(sm_running_slot_s& slot) {
  slot.owned |= SM_SLOT_FREEING;
  // The script's destructor retires it again and finds the slot being freed.
  if (slot.owned & SM_OWNS_SCRIPT) delete slot.object;
  if (slot.owned & SM_OWNS_PARAMETERS) delete slot.parameters;
  if (slot.owned & SM_OWNS_RUN_REQUEST) delete slot.run_request;
  if (slot.owned & SM_OWNS_SOURCE) delete slot.source;
  if (slot.owned & SM_OWNS_ARGUMENT_POOL) delete slot.argument_pool;
  if (slot.owned & SM_OWNS_FILE_NAME) delete[] slot.file_name;
  if (slot.owned & SM_OWNS_FUNCTION_NAME) delete[] slot.function_name;
  // Results never moved to a finished record go with the slot.
  delete slot.string_result;
  script::delete_log_class(slot.error_log);
  script::delete_log_class(slot.default_output_log);
  slot = sm_running_slot_s{};
}

void free_finished(sm_finished_s& record) {
  delete record.string_result;
  script::delete_log_class(record.error_log);
  script::delete_log_class(record.default_output_log);
  record = sm_finished_s{};
}

void drop_old_finished(int32_t now) {
  for (auto& record : current->finished)
    if (record->used && record->end_time < now - SM_FINISHED_KEEP_SECONDS) free_finished(*record);
}

int record_finished(script* object, sm_running_slot_s& slot) {
  int32_t now = sm_detail::now_seconds();
  drop_old_finished(now);
  int index;
  try {
    index = take_finished_record();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  sm_finished_s& record = *current->finished[index];
  record.used = true;
  record.script_handle = object->script_handle;
  record.thread_handle = reinterpret_cast<uint64_t>(object->thread_handle);
  copy_text(record.file_path, sizeof record.file_path, object->file_path);
  copy_text(record.script_name, sizeof record.script_name, object->script_name);
  copy_text(record.description, sizeof record.description, object->description);
  copy_text(record.run_name, sizeof record.run_name, object->run_name);
  record.start_time = slot.start_time;
  record.end_time = now;
  record.result = slot.result;
  record.return_block = slot.return_block;
  record.string_result = slot.string_result;
  record.error_log = slot.error_log;
  record.default_output_log = slot.default_output_log;
  slot.string_result = nullptr;
  slot.error_log = nullptr;
  slot.default_output_log = nullptr;
  return 0;
}

bool slot_matches(const sm_running_slot_s& slot, uint64_t handle) {
  if (slot.object == nullptr) return false;
  return slot.object->script_handle == handle || reinterpret_cast<uint64_t>(slot.object->thread_handle) == handle ||
         reinterpret_cast<uint64_t>(slot.thread_handle) == handle;
}

// Step 3 of a background run: the results, copied so that they outlive
// the script, and its logs.
void keep_run_results(sm_running_slot_s& slot, int result) {
  script* object = slot.object;
  slot.result = result;
  slot.return_block = slot.run_request->return_block;
  if (slot.return_block.type == SL_TYPE_STRING && slot.return_block.string != nullptr) {
    auto pool = std::make_unique<xStringPool>("rp");
    int offset = 0;
    if (pool->put_string(slot.return_block.string, -1, &offset) >= 0) {
      slot.string_result = pool.release();
      slot.return_block.string = slot.string_result->get_string_pointer(offset);
    } else {
      slot.return_block.string = nullptr;
    }
  } else {
    slot.return_block.string = nullptr;
  }
  slot.error_log = object->take_error_log();
  slot.default_output_log = object->take_default_output_log();
}

}  // namespace

// ---- Creation and the lock ----

int script_manager_create() {
  if (current != nullptr) return 0;
  auto made = std::make_unique<sm_detail::manager>();
  made->session_data = std::make_unique<xStringPool>();
  // The pool's first string is "--", so that offset 0 is never a real text.
  if (const int result = made->session_data->item_initialize_pool(0); result < 0) return result;
  current = made.release();
  return 0;
}

xStringPool* script_manager_session_pool() { return current != nullptr ? current->session_data.get() : nullptr; }

int script_manager_session_reset() {
  if (current == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&current->lock);
  auto fresh = std::make_unique<xStringPool>();
  if (const int result = fresh->item_initialize_pool(0); result < 0) return result;
  current->session_data = std::move(fresh);
  return 0;
}

int script_manager_destroy() {
  sm_detail::manager* target = current;
  if (target == nullptr) return 0;
  // Threads first, without the lock: each takes it to store its results.
  sm_detail::join_threads(target);
  {
    auto_mutex hold(&target->lock);
    for (auto& slot : target->running)
      if (slot.object != nullptr || slot.owned != 0) free_running_slot(slot);
    for (auto& record : target->finished)
      if (record->used) free_finished(*record);
    current = nullptr;
  }
  delete target;
  // Programs that scripts started and that have ended leave no zombie.
  script_process::reap();
  return 0;
}

int script_manager_exists() { return current != nullptr ? 1 : 0; }

void script_manager_lock() {
  if (current != nullptr) current->lock.lock();
}

void script_manager_unlock() {
  if (current != nullptr) current->lock.unlock();
}

// ---- Running slots ----

int script_manager_add_background_slot() {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto_mutex hold(&current->lock);
  int index;
  try {
    index = take_running_slot();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  sm_running_slot_s& slot = current->running[index];
  slot.start_time = sm_detail::now_seconds();
  try {
    slot.object = new script();
    slot.owned |= SM_OWNS_SCRIPT;
    slot.parameters = new sl_run_param_s{};
    slot.owned |= SM_OWNS_PARAMETERS;
    slot.run_request = new sl_run_s{};
    slot.owned |= SM_OWNS_RUN_REQUEST;
    slot.source = new xStringPool("cx:RunBackgroundScript");
    slot.owned |= SM_OWNS_SOURCE;
    slot.file_name = new char[SM_PATH_SIZE]();
    slot.owned |= SM_OWNS_FILE_NAME;
    slot.function_name = new char[SM_FUNCTION_NAME_SIZE]();
    slot.owned |= SM_OWNS_FUNCTION_NAME;
  } catch (const std::bad_alloc&) {
    free_running_slot(slot);
    return ERROR_MEMORY;
  }
  return index;
}

int script_manager_register_running(script* object) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (!script::is_valid_class(object)) return ERROR_PARAMETER;
  auto_mutex hold(&current->lock);
  auto& table = current->running;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].object == object) return static_cast<int>(i);
  int index;
  try {
    index = take_running_slot();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  sm_running_slot_s& slot = table[index];
  slot.object = object;
  slot.file_name = object->file_path;
  slot.start_time = sm_detail::now_seconds();
  return index;
}

int script_manager_free_background_slot(int index) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto_mutex hold(&current->lock);
  if (!running_index_valid(index)) return ERROR_RANGE;
  sm_running_slot_s& slot = current->running[index];
  if (slot.owned & SM_SLOT_FREEING) return 0;
  free_running_slot(slot);
  return 0;
}

int script_manager_retire_script(script* object) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (!script::is_valid_class(object)) return ERROR_RANGE;
  auto_mutex hold(&current->lock);
  auto& table = current->running;
  size_t i = 0;
  while (i < table.size() && table[i].object != object) ++i;
  if (i == table.size()) return ERROR_EOD;
  if (table[i].owned & SM_SLOT_FREEING) return 0;
  if (!(object->run_flags & script::RF_END_APPLICATION)) {
    int result = record_finished(object, table[i]);
    if (result < 0) return result;
  }
  free_running_slot(table[i]);
  return 0;
}

// ---- Finished records ----

int script_manager_free_finished_record(int index) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto_mutex hold(&current->lock);
  if (!finished_index_valid(index)) return ERROR_RANGE;
  free_finished(*current->finished[index]);
  return 0;
}

log* script_manager_take_finished_log(uint64_t handle, bool error_log) {
  if (current == nullptr) return nullptr;
  auto_mutex hold(&current->lock);
  int index = script_manager_find_finished(handle);
  if (index < 0) return nullptr;
  sm_finished_s& record = *current->finished[index];
  log** held = error_log ? &record.error_log : &record.default_output_log;
  log* taken = *held;
  *held = nullptr;
  return taken;
}

// ---- Look-ups ----

int script_manager_find_running(uint64_t handle) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto_mutex hold(&current->lock);
  auto& table = current->running;
  for (size_t i = 0; i < table.size(); ++i)
    if (slot_matches(table[i], handle)) return static_cast<int>(i);
  return ERROR_EOD;
}

int script_manager_find_finished(uint64_t handle) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto_mutex hold(&current->lock);
  auto& list = current->finished;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->used && (list[i]->script_handle == handle || list[i]->thread_handle == handle))
      return static_cast<int>(i);
  return ERROR_EOD;
}

int script_manager_get_running_info(int index, sm_info_s* info) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (info == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&current->lock);
  if (!running_index_valid(index)) return ERROR_RANGE;
  const sm_running_slot_s& slot = current->running[index];
  if (slot.object == nullptr) return ERROR_EOD;
  std::memset(info, 0, sizeof *info);
  const script* object = slot.object;
  info->kind = SM_KIND_RUNNING;
  info->script_handle = object->script_handle;
  HANDLE thread = object->thread_handle != nullptr ? object->thread_handle : slot.thread_handle;
  info->thread_handle = reinterpret_cast<uint64_t>(thread);
  copy_text(info->file_path, sizeof info->file_path, slot.file_name != nullptr && slot.file_name[0] ? slot.file_name : object->file_path);
  copy_text(info->script_name, sizeof info->script_name, object->script_name);
  copy_text(info->description, sizeof info->description, object->description);
  copy_text(info->run_name, sizeof info->run_name, object->run_name);
  info->start_time = slot.start_time;
  return 0;
}

int script_manager_get_finished_info(int index, sm_info_s* info) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (info == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&current->lock);
  if (!finished_index_valid(index)) return ERROR_RANGE;
  const sm_finished_s& record = *current->finished[index];
  if (!record.used) return ERROR_EOD;
  std::memset(info, 0, sizeof *info);
  info->kind = SM_KIND_FINISHED;
  info->script_handle = record.script_handle;
  info->thread_handle = record.thread_handle;
  copy_text(info->file_path, sizeof info->file_path, record.file_path);
  copy_text(info->script_name, sizeof info->script_name, record.script_name);
  copy_text(info->description, sizeof info->description, record.description);
  copy_text(info->run_name, sizeof info->run_name, record.run_name);
  info->start_time = record.start_time;
  info->end_time = record.end_time;
  info->result = record.result;
  info->return_block = record.return_block;
  info->string_result = record.string_result;
  info->error_log = record.error_log;
  info->default_output_log = record.default_output_log;
  return 0;
}

// ---- Parts of a slot ----

namespace {

template <typename T>
T slot_part(int index, T sm_running_slot_s::*part) {
  if (current == nullptr) return nullptr;
  auto_mutex hold(&current->lock);
  if (!running_index_valid(index)) return nullptr;
  return current->running[index].*part;
}

}  // namespace

script* script_manager_get_slot_script(int index) { return slot_part(index, &sm_running_slot_s::object); }
sl_run_param_s* script_manager_get_slot_parameters(int index) {
  return slot_part(index, &sm_running_slot_s::parameters);
}
sl_run_s* script_manager_get_slot_run_record(int index) { return slot_part(index, &sm_running_slot_s::run_request); }
xStringPool* script_manager_get_slot_source_pool(int index) { return slot_part(index, &sm_running_slot_s::source); }
char* script_manager_get_slot_file_name(int index) { return slot_part(index, &sm_running_slot_s::file_name); }
char* script_manager_get_slot_function_name(int index) {
  return slot_part(index, &sm_running_slot_s::function_name);
}

xStringPool* script_manager_get_slot_argument_pool(int index, bool create) {
  if (current == nullptr) return nullptr;
  auto_mutex hold(&current->lock);
  if (!running_index_valid(index)) return nullptr;
  sm_running_slot_s& slot = current->running[index];
  if (slot.argument_pool == nullptr && create && (slot.owned & SM_OWNS_SCRIPT)) {
    auto pool = std::make_unique<xStringPool>("cx:arguments");
    if (pool->put_string("--") < 0) return nullptr;
    slot.argument_pool = pool.release();
    slot.owned |= SM_OWNS_ARGUMENT_POOL;
  }
  return slot.argument_pool;
}

// ---- The background thread's run ----

int script_manager_thread_start(int index) {
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  script* object;
  sl_run_s* request;
  {
    auto_mutex hold(&current->lock);
    if (!running_index_valid(index)) return ERROR_RANGE;
    sm_running_slot_s& slot = current->running[index];
    if (slot.object == nullptr || slot.parameters == nullptr || slot.run_request == nullptr ||
        slot.source == nullptr || slot.file_name == nullptr || slot.function_name == nullptr)
      return CODE_SLOT_INCOMPLETE;
    object = slot.object;
    request = slot.run_request;
    object->thread_handle = slot.thread_handle;
  }
  int result = object->run(request);
  auto_mutex hold(&current->lock);
  // The table may have grown meanwhile: find the slot again by its script.
  int slot_index = 0;
  auto& table = current->running;
  while (slot_index < static_cast<int>(table.size()) && table[slot_index].object != object) ++slot_index;
  if (slot_index == static_cast<int>(table.size())) return ERROR_EOD;
  keep_run_results(table[slot_index], result < 0 ? result : request->result);
  script_manager_retire_script(object);
  return 0;
}

namespace sm_detail {

void set_time_source(int32_t (*now)()) { time_source = now; }

}  // namespace sm_detail
