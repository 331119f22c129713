// The task functions of the "Collaboration" script group: tasks created,
// read, changed, deleted and edited by scripts, and the conversion between
// a task record and the name/value pairs in which scripts see a task.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

namespace {

constexpr int UNKNOWN_SIZE = 256;  // the unrecognised names, joined by ","
constexpr int NAME_SIZE = 256;     // a property name of a text: 255 characters
constexpr int VALUE_SIZE = 4096;   // a property value: 4,095 characters
constexpr int ID_TEXT_SIZE = 64;   // an identifier parameter: 63 characters
constexpr int TITLE_SIZE = 512;    // the editor's title: 511 characters
constexpr char EMPTY_NAME[] = "[empty name]";

// The property names of the task fields, in field order.
constexpr const char* FIELD_NAMES[CM_TASK_FIELD_COUNT] = {
    "Subject",     "Status",      "PercentComplete", "Priority", "Category",      "CategoryColor", "Owner",
    "AssignedTo",  "BlockActions", "Description",    "DateCreated", "DateStarted", "DateDue",     "DateCompleted",
    "CompletedBy", "Notes",       "EmailEvents",     "Email",    "UserData",
};

// Location codes of the count and list functions: 0 all, else the store.
constexpr int LAST_LISTED_LOCATION = CM_LOCATION_PROJECT_ENTRY;

// Fills a cleared task from its pairs, one at a time.
class task_filler {
 public:
  task_filler(cm_c_task_s* task, char* unknown)
      : task_(task), unknown_(unknown), area_(cleared(task), record_forms::area_pool::RESTART) {
    unknown_[0] = 0;
  }

  // 0, or ERROR_OVERFLOW when the value does not fit.
  int put(const char* name, const char* value) {
    if (name[0] == 0) name = EMPTY_NAME;
    if (std::strcmp(name, "ID") == 0) return set_id(value);
    if (std::strcmp(name, "Location") == 0) return task_->task_id[0] == 0 ? set_id(value) : 0;
    for (int field = 0; field < CM_TASK_FIELD_COUNT; ++field) {
      if (std::strcmp(name, FIELD_NAMES[field]) != 0) continue;
      const int offset = area_.put(value);
      if (offset < 0) return ERROR_OVERFLOW;
      task_->field_offset[field] = offset;
      return 0;
    }
    add_unknown(name);
    return 0;
  }

 private:
  int set_id(const char* value) {
    if (std::strlen(value) >= CM_ID_SIZE) return ERROR_OVERFLOW;
    std::memset(task_->task_id, 0, sizeof task_->task_id);
    std::strcpy(task_->task_id, value);
    return 0;
  }
  void add_unknown(const char* name) {
    const size_t used = std::strlen(unknown_);
    const size_t comma = used > 0 ? 1 : 0;
    if (used + comma + std::strlen(name) >= UNKNOWN_SIZE) return;
    if (comma) unknown_[used] = ',';
    std::strcpy(unknown_ + used + comma, name);
  }

  static char* cleared(cm_c_task_s* task) {
    std::memset(task, 0, sizeof *task);
    return task->text_area;
  }

  cm_c_task_s* task_;
  char* unknown_;
  record_forms::area_pool area_;
};

// The pairs of a property text: "Name: value" separated by line breaks or ";".
int fill_from_text(const char* text, task_filler& filler) {
  std::string name(NAME_SIZE, '\0'), value(VALUE_SIZE, '\0');
  int position = 0;
  for (;;) {
    const int item =
        xString::split_parameter_value(text, name.data(), value.data(), &position, NAME_SIZE, VALUE_SIZE, ";");
    if (item == ERROR_OVERFLOW) return ERROR_OVERFLOW;
    if (item < 0) return 0;  // the end of the text
    if (item == 0) value[0] = 0;
    if (const int r = filler.put(name.c_str(), value.c_str()); r < 0) return r;
  }
}

// The pairs of a keyed string list (row < 0) or of one row of a keyed table.
int fill_from_array(script* owner, sp_call_s* call, int n, int row, task_filler& filler) {
  const int axis = row < 0 ? 0 : 1;
  const int count = owner->get_array_elements(call, n, axis);
  for (int i = 0; i < count; ++i) {
    vp_axes_s at{i, row < 0 ? -1 : row, -1};
    char key[VP_KEY_SIZE] = "";
    if (owner->get_array_key_name(call, n, &at, key) < 0) key[0] = 0;
    const char* text = row < 0 ? owner->get_array_parameter_as_astring(call, n, i, -1, -1)
                               : owner->get_array_parameter_as_astring(call, n, row, i, -1);
    if (text == nullptr) text = "";
    if (std::strlen(text) >= static_cast<size_t>(VALUE_SIZE)) return ERROR_OVERFLOW;
    if (const int r = filler.put(key, text); r < 0) return r;
  }
  return 0;
}

int type_error(script* owner, int n, const char* detail) {
  owner->set_parameter_error(n, "%s", detail);
  return SP_ERROR_TYPE;
}

// A whole string array or a part of one (not a single element).
bool is_string_array(script* owner, sp_call_s* call, int n) {
  int free_axes = 0;
  return owner->is_base_type_astring_array(call, 0, n) && owner->is_parameter_array(call, n, &free_axes) &&
         free_axes > 0;
}

// The identifier a task was stored under, as a text of its own.
std::string id_of(const cm_c_task_s& task) { return record_forms::fixed_text(task.task_id); }

// A failed conversion: a parameter error ends the call; a task that did not
// fit the record is the operation's failure.
bool is_call_error(int converted) { return converted < 0 && converted != ERROR_OVERFLOW; }

int empty_cluster(script* owner, sp_call_s* call) {
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

}  // namespace

int collaboration::sk_task_params_to_struct(sp_call_s* call, int* n, cm_c_task_s* task, char* unknown) {
  script* owner = script_handle;
  if (owner == nullptr || call == nullptr || n == nullptr || task == nullptr || unknown == nullptr)
    return ERROR_PARAMETER;
  const int slot = *n;
  // No parameter at all reads as a missing string.
  const bool missing = owner->get_parameter_count(call) <= slot;
  if (missing || (owner->is_base_type_astring(call, slot) && !is_string_array(owner, call, slot))) {
    int error = 0;
    const char* text = owner->get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    task_filler filler(task, unknown);
    return fill_from_text(text != nullptr ? text : "", filler);
  }
  if (!owner->is_base_type_astring_array(call, 0, slot)) return type_error(owner, slot, "must be ANSI string or array");
  int axes = 0;
  owner->get_array_dimensions(call, slot, &axes);
  if (axes != 1 && axes != 2) return type_error(owner, slot, "array must be list or table");
  int at = slot, index = 0, error = 0;
  vp_subscript_s subscript{};
  if (owner->get_parameter(call, &at, &index, &subscript, &error) == nullptr) return error;
  if (subscript.count != axes - 1) return type_error(owner, slot, "array must resove to list");
  *n = at;
  task_filler filler(task, unknown);
  return fill_from_array(owner, call, slot, axes == 1 ? -1 : subscript.index[0], filler);
}

int collaboration::sk_task_struct_to_params(sp_call_s* call, const cm_c_task_s* task) {
  script* owner = script_handle;
  if (owner == nullptr || call == nullptr || task == nullptr) return ERROR_PARAMETER;
  // The stored record carries no location of its own: the identifier tells it.
  const int location = task->location != 0 ? task->location : get_location_from_id(task->task_id);
  int result = owner->set_return_cluster_pair(call, "ID", id_of(*task).c_str(), 0);
  const std::string stamp = record_forms::fixed_text(task->time_stamp);
  if (result >= 0) result = owner->set_return_cluster_pair(call, "TimeStamp", stamp.c_str(), 0);
  if (result >= 0) result = owner->set_return_cluster_pair(call, "Location", location);
  for (int field = 0; field < CM_TASK_FIELD_COUNT && result >= 0; ++field)
    result = owner->set_return_cluster_pair(call, FIELD_NAMES[field], task_field(task, field), 0);
  return result < 0 ? result : 0;
}

namespace {

// CreateTask and UpdateTask: the one properties parameter, the store's
// operation on the record, and the last error (on failure the text and the
// code, else the names the conversion did not know). A parameter error
// that ends the call, else 0 with the operation's code.
template <typename Operation>
int store_task_from_call(collaboration* object, sp_call_s* call, const char* failure, cm_c_task_s* task,
                         Operation operation, int* code) {
  script* owner = object->script_handle;
  if (owner == nullptr) return ERROR_PARAMETER;
  int n = 0;
  char unknown[UNKNOWN_SIZE];
  const int converted = object->sk_task_params_to_struct(call, &n, task, unknown);
  if (is_call_error(converted)) return converted;
  if (const int extra = owner->check_last_parameter(call, n); extra < 0) return extra;
  *code = converted < 0 ? converted : operation(task);
  if (*code < 0) {
    owner->set_last_error("%s", failure);
    owner->set_last_error(*code);
  } else {
    owner->set_last_error("%s", unknown);
  }
  return 0;
}

// DeleteTask and EditTask: the one identifier parameter, then the
// operation's code as the call's value and, when it failed, as the last
// error.
template <typename Operation>
int on_identifier(script* owner, sp_call_s* call, Operation operation) {
  if (owner == nullptr) return ERROR_PARAMETER;
  int n = 0;
  char id[ID_TEXT_SIZE] = "";
  if (const int r = owner->get_parameter(call, &n, id, ID_TEXT_SIZE); r < 0) return r;
  if (const int extra = owner->check_last_parameter(call, n); extra < 0) return extra;
  const int code = operation(id);
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

}  // namespace

int collaboration::sk_create_task(sp_call_s* call) {
  cm_c_task_s task;
  int added = 0;
  if (const int r = store_task_from_call(
          this, call, "Error on Add Task", &task,
          [&](cm_c_task_s* record) { return data_store_task_add(record->task_id, record); }, &added);
      r < 0)
    return r;
  if (added < 0) return script_handle->set_return_value(call, "");
  std::snprintf(last_task_id, sizeof last_task_id, "%s", id_of(task).c_str());
  return script_handle->set_return_value(call, id_of(task).c_str());
}

int collaboration::sk_update_task(sp_call_s* call) {
  cm_c_task_s task;
  int saved = 0;
  if (const int r = store_task_from_call(
          this, call, "Error on Update Task", &task,
          [&](cm_c_task_s* record) { return data_store_task_update(record->task_id, record, 0); }, &saved);
      r < 0)
    return r;
  return script_handle->set_return_code_value(call, saved);
}

int collaboration::sk_delete_task(sp_call_s* call) {
  return on_identifier(script_handle, call, [&](const char* id) { return data_store_task_delete(id); });
}

int collaboration::sk_edit_task(sp_call_s* call) {
  return on_identifier(script_handle, call, [&](const char* id) { return task_edit(id); });
}

int collaboration::sk_edit_task_data(sp_call_s* call) {
  script* owner = script_handle;
  if (owner == nullptr) return ERROR_PARAMETER;
  int n = 0;
  char title[TITLE_SIZE] = "";
  if (const int r = owner->get_parameter(call, &n, title, TITLE_SIZE); r < 0) return r;
  cm_c_task_s task;
  char unknown[UNKNOWN_SIZE];
  const int converted = sk_task_params_to_struct(call, &n, &task, unknown);
  if (is_call_error(converted)) return converted;
  if (const int extra = owner->check_last_parameter(call, n); extra < 0) return extra;
  const int edited = converted < 0 ? converted : task_edit(title, &task, nullptr);
  if (edited < 0) {
    owner->set_last_error(edited);
    return empty_cluster(owner, call);
  }
  return sk_task_struct_to_params(call, &task);
}

namespace {

// The optional location code of GetTaskCount and GetTaskIDs: 0 and the
// code, a parameter error, or 1 for a code outside 0 to 4 (the last error
// is then ERROR_RANGE).
int read_location_code(script* owner, sp_call_s* call, int* code) {
  int n = 0;
  *code = 0;
  if (const int r = owner->get_optional_parameter(call, &n, code); r < 0) return r;
  if (const int extra = owner->check_last_parameter(call, n); extra < 0) return extra;
  if (*code < CM_LOCATION_ALL || *code > LAST_LISTED_LOCATION) {
    owner->set_last_error(ERROR_RANGE);
    return 1;
  }
  return 0;
}

}  // namespace

int collaboration::sk_get_task_count(sp_call_s* call) {
  script* owner = script_handle;
  if (owner == nullptr) return ERROR_PARAMETER;
  int code = 0;
  const int read = read_location_code(owner, call, &code);
  if (read < 0) return read;
  if (read > 0) return owner->set_return_value(call, -1);
  data_store_load_all();
  const int count = data_store_task_get_task_count(code - 1);
  if (count < 0) {
    owner->set_last_error(count);
    return owner->set_return_value(call, -1);
  }
  return owner->set_return_value(call, count);
}

int collaboration::sk_get_task_ids(sp_call_s* call) {
  script* owner = script_handle;
  if (owner == nullptr) return ERROR_PARAMETER;
  int code = 0;
  const int read = read_location_code(owner, call, &code);
  if (read < 0) return read;
  if (read > 0) return empty_cluster(owner, call);
  data_store_load_all();
  const int first = code == CM_LOCATION_ALL ? CM_LOCATION_GLOBAL : code;
  const int last = code == CM_LOCATION_ALL ? LAST_LISTED_LOCATION : code;
  int added = 0;
  for (int location = first; location <= last; ++location)
    for (const cm_c_task_s& task : stores[location - 1].tasks) {
      if (task.task_id[0] == 0) continue;
      if (const int r = owner->set_return_cluster_pair(call, nullptr, id_of(task).c_str(), 0); r < 0) return r;
      ++added;
    }
  if (added > 0) return 0;
  owner->set_last_error(ERROR_EOD);
  return empty_cluster(owner, call);
}

int collaboration::sk_get_task_properties(sp_call_s* call) {
  script* owner = script_handle;
  if (owner == nullptr) return ERROR_PARAMETER;
  int n = 0, code = 0, index = -1;
  char id[ID_TEXT_SIZE] = "";
  if (owner->is_base_type_string(call, 0)) {
    if (const int r = owner->get_parameter(call, &n, id, ID_TEXT_SIZE); r < 0) return r;
  } else {
    if (const int r = owner->get_parameter(call, &n, &code); r < 0) return r;
    if (const int r = owner->get_parameter(call, &n, &index); r < 0) return r;
  }
  if (const int extra = owner->check_last_parameter(call, n); extra < 0) return extra;
  if (id[0] == 0 && (code < CM_LOCATION_GLOBAL || code > LAST_LISTED_LOCATION || index < 0)) {
    owner->set_last_error(ERROR_RANGE);
    return empty_cluster(owner, call);
  }
  data_store_load_all();
  cm_c_task_s task;
  int found = 0;
  if (id[0] != 0) {
    found = data_store_task_get(id, &task);
  } else {
    const auto& table = stores[code - 1].tasks;
    found = static_cast<size_t>(index) < table.size() ? 0 : ERROR_EOD;
    if (found == 0) task = table[static_cast<size_t>(index)];
  }
  if (found < 0) {
    owner->set_last_error(found);
    return empty_cluster(owner, call);
  }
  return sk_task_struct_to_params(call, &task);
}
