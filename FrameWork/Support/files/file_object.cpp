// file_object's life cycle: construction, getting a file (create, open,
// adoption, temporary names), ending it, the sticky error report and the
// process-wide table of live objects that the open-file listing walks.
#include "FrameWork/Support/files/file_object.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/clock.h"
#include "Platform/win_error.h"

namespace {

constexpr char CLASS_NAME[] = "file_object";
// Bit that, with FO_TEMP_FILE, makes an opened file a temporary one to delete.
constexpr uint32_t OPEN_OWNS_TEMPORARY = 0x01000000;

// The live objects. Objects are made and destroyed on several threads, so
// the table has a lock of its own.
struct open_object_table {
  mutex lock;
  std::vector<file_object*> slots;
};
open_object_table& table() {
  static open_object_table* instance = new open_object_table;  // outlives static file objects
  return *instance;
}

void copy_text(char* out, const char* text, size_t size) {
  size_t length = text ? strnlen(text, size - 1) : 0;
  if (text && out != text) memmove(out, text, length);
  out[length] = 0;
}

}  // namespace

// ---- Life cycle ----

file_object::file_object() {
  object_size = sizeof(file_object);
  memset(class_name, 0, sizeof class_name);
  strcpy(class_name, CLASS_NAME);
  file_name = new char[NAME_SIZE]();
  temp_name = new char[NAME_SIZE]();
  o_id[0] = 0;
  handle = target_handle = INVALID_HANDLE_VALUE;
  c_flags = last_error = recovery_count = fo_mode = 0;
  file_size = ~0ull;
  file_create_time = file_modified_time = FILETIME{0, 0};
  read_count = write_count = other_count = 0;
  read_tick = write_tick = other_tick = 0;
  hook_state = 0;
  c_c_acts = nullptr;
  c_i1 = c_i2 = 0;
  c_d1 = c_d2 = 0;
  c_p1 = c_p2 = nullptr;
  create_tick = platform::tick_count_ms();
}

file_object::~file_object() {
  if (!(c_flags & FOC_GIVEN_HANDLE)) {
    if (is_file_open()) close();
    if (c_flags & FOC_TEMP_FILE)
      delete_owned_temporary();
    else if ((c_flags & FOC_DELETE_ON_DESTRUCT) && file_name[0])
      file::delete_file(file_name, INVALID_HANDLE_VALUE, file::FO_NO_ERROR_REPORT);
  }
  unregister_object();
  delete[] file_name;
  delete[] temp_name;
  file_name = temp_name = nullptr;
  object_size = 0;
  memset(class_name, 0, sizeof class_name);
}

int file_object::initialize() {
  object_size = sizeof(file_object);
  memset(class_name, 0, sizeof class_name);
  strcpy(class_name, CLASS_NAME);
  file_name[0] = temp_name[0] = o_id[0] = 0;
  handle = target_handle = INVALID_HANDLE_VALUE;
  c_flags = last_error = recovery_count = fo_mode = 0;
  file_size = ~0ull;
  file_create_time = file_modified_time = FILETIME{0, 0};
  return 0;
}

int file_object::is_valid_class(const file_object* object) {
  if (xString::is_bad_write_pointer(object, int(sizeof(file_object)))) return 0;
  if (object->object_size != sizeof(file_object)) return 0;
  return strncmp(object->class_name, CLASS_NAME, sizeof object->class_name) == 0 ? 1 : 0;
}

int file_object::has_file(const char* caller) {
  if (!file_name[0] && !is_file_open()) return 0;
  if (caller && *caller) mb::internal(caller, 99, -1);
  return 1;
}

int file_object::set_owner_id(const char* id) {
  copy_text(o_id, id, sizeof o_id);
  return 0;
}

int file_object::reset() {
  handle = INVALID_HANDLE_VALUE;
  file_name[0] = 0;
  return 0;
}

int file_object::reset_error_state() {
  c_flags &= ~FOC_ERROR_STATE;
  return 0;
}

int file_object::is_file_cloud() const {
  return is_file_open() && (c_flags & FOC_KIND_MASK) == FOC_KIND_CLOUD ? 1 : 0;
}

int file_object::is_file_cloud(const char* name) { return file::is_file_cloud(name); }

int file_object::get_physical_filename(char* out) {
  if (!out) return ERROR_PARAMETER;
  copy_text(out, temp_name[0] ? temp_name : file_name, NAME_SIZE);
  return 0;
}

// ---- Getting a file ----

int file_object::refuse_when_open(const char* label) {
  if (!is_file_open()) return 0;
  mb::internal(label, 1, -1);
  return ERROR_CONDITION;
}

int file_object::refuse_when_used(const char* label) {
  if (!file_name[0] && !is_file_open()) return 0;
  mb::internal(label, 99, -1);
  return ERROR_CONDITION;
}

void file_object::record_mode(int mode) {
  if (file::has_flag(mode, file::FO_FORCE_SPOOL)) c_flags |= FOC_SPOOL;
  c_flags &= ~FOC_KIND_MASK;
  if (file_cloud::is_cloud_handle(handle)) c_flags |= FOC_KIND_CLOUD;
}

void file_object::record_stats_after_create(const char* caller_id) {
  if (caller_id) set_owner_id(caller_id);
  file_size = 0;
  get_create_time(&file_create_time);
  get_modified_time(&file_modified_time);
  register_object();
}

int file_object::create(const char* name, int mode, int* result, const char* caller_id) {
  // The name may be the object's own buffer, which is emptied first.
  std::string given = name ? name : "";
  name = given.c_str();
  file_name[0] = 0;
  int refused = refuse_when_open("file_object::create");
  if (refused) {
    if (result) *result = refused;
    return refused;
  }
  int code = hook_preprocess(HOOK_CREATE, name, mode, caller_id);
  if (code < 0) {
    if (result) *result = code;
    return code;
  }
  code = 0;
  handle = file::create(name, mode, &code, caller_id);
  if (handle == INVALID_HANDLE_VALUE) {
    if (code == 0) code = ERROR_FILE;
    if (hook_state & FOH_WATCHED) hook_error(HOOK_CREATE, name, code);
    if (result) *result = code;
    return code;
  }
  if (file::has_flag(mode, file::FO_TEMP_FILE)) c_flags |= FOC_TEMP_FILE;
  copy_text(file_name, name, NAME_SIZE);
  fo_mode = uint32_t(mode) | file::FO_WRITE;
  record_mode(mode);
  record_stats_after_create(caller_id);
  code = (hook_state & FOH_WATCHED) ? hook_postprocess(HOOK_CREATE, false) : 0;
  code = code < 0 ? code : 0;
  if (result) *result = code;
  return code;
}

int file_object::create(int mode, const char* caller_id) {
  int refused = refuse_when_open("file_object::create");
  if (refused) return refused;
  int code = 0;
  handle = file::create(file_name, mode, &code, caller_id);
  if (handle == INVALID_HANDLE_VALUE) return code ? code : ERROR_FILE;
  if (file::has_flag(mode, file::FO_TEMP_FILE)) c_flags |= FOC_TEMP_FILE;
  fo_mode = uint32_t(mode) | file::FO_WRITE;
  record_mode(mode);
  if (c_flags & FOC_KIND_CLOUD) file_cloud::get_local_filename(handle, temp_name);
  record_stats_after_create(caller_id);
  return 0;
}

int file_object::open(const char* name, int mode, int* result, const char* caller_id) {
  int refused = refuse_when_open("file_object::open");
  if (refused) {
    if (result) *result = refused;
    return refused;
  }
  if (!name) name = file_name;
  if (mode != -1) fo_mode = uint32_t(mode);
  int code = hook_preprocess(HOOK_OPEN, name, int(fo_mode), caller_id);
  if (code < 0) {
    if (result) *result = code;
    return code;
  }
  code = 0;
  handle = file::open(name, int(fo_mode), &code);
  if (handle == INVALID_HANDLE_VALUE) {
    if (code == 0) code = ERROR_FILE;
    if (hook_state & FOH_WATCHED) hook_error(HOOK_OPEN, name, code);
    if (result) *result = code;
    return code;
  }
  if (name != file_name) copy_text(file_name, name, NAME_SIZE);
  if (file::has_flag(int(fo_mode), file::FO_TEMP_FILE) && (fo_mode & OPEN_OWNS_TEMPORARY)) c_flags |= FOC_TEMP_FILE;
  record_mode(int(fo_mode));
  if (c_flags & FOC_KIND_CLOUD) file_cloud::get_local_filename(handle, temp_name);
  if (!file::has_flag(int(fo_mode), file::FO_DO_NOT_CORRECT_NAME)) file::get_corrected_filename(file_name, nullptr);
  if (caller_id) set_owner_id(caller_id);
  get_size(&file_size);
  get_create_time(&file_create_time);
  get_modified_time(&file_modified_time);
  register_object();
  code = (hook_state & FOH_WATCHED) ? hook_postprocess(HOOK_OPEN, true) : 0;
  if (code < 0) {
    file::close(handle);
    handle = INVALID_HANDLE_VALUE;
  } else {
    code = 0;
  }
  if (result) *result = code;
  return code;
}

int file_object::adopt_saved_file(HANDLE saved, int mode) {
  int refused = refuse_when_open("file_object::adopt_saved_file");
  if (refused) return refused;
  if (saved == INVALID_HANDLE_VALUE || !file_name[0]) return ERROR_PARAMETER;
  handle = saved;
  fo_mode = uint32_t(mode);
  record_mode(mode);
  get_size(&file_size);
  get_create_time(&file_create_time);
  get_modified_time(&file_modified_time);
  register_object();
  return 0;
}

int file_object::give_file(const char* name, HANDLE given, int not_owned) {
  int refused = refuse_when_used("file_object::give_file");
  if (refused) return refused;
  copy_text(file_name, name, NAME_SIZE);
  handle = given;
  if (not_owned) c_flags |= FOC_GIVEN_HANDLE;
  register_object();
  return 0;
}

int file_object::get_temp_filename(const char* extension, const char* owner) {
  int refused = refuse_when_used("file_object::get_temp_filename");
  if (refused) return refused;
  int code = file::get_temp_filename(file_name, extension, owner);
  if (code < 0) {
    file_name[0] = 0;
    return code;
  }
  c_flags |= FOC_TEMP_FILE;
  return 0;
}

int file_object::replace_file(const char* name, HANDLE replacement) {
  if ((c_flags & FOC_KIND_MASK) != FOC_KIND_CLOUD) {
    mb::internal("file_object::replace_file", 1, -1);
    return 0;
  }
  HANDLE swapped = INVALID_HANDLE_VALUE;
  int code = file_cloud::replace_temp_file(handle, name, replacement, &swapped);
  if (code < 0) return code;
  handle = swapped;
  file_cloud::get_local_filename(handle, temp_name);
  return 0;
}

// ---- Ending ----

int file_object::close() {
  if (!is_file_open()) return 0;
  bool watched = (hook_state & FOH_WATCHED) != 0;
  HANDLE closed = handle;
  FILETIME modified{};
  uint64_t size = 0;
  if (watched) {
    close_hook_stats(&modified, &size);
    close_hook("preprocess", 0, modified, size, closed);
  }
  int result = 0;
  if (!(c_flags & FOC_GIVEN_HANDLE)) {
    result = file::close(handle);
    handle = INVALID_HANDLE_VALUE;
  } else {
    // A handle that stays with its owner is left where the object had it.
    settle_position();
  }
  if (watched) close_hook("postprocess", result, modified, size, closed);
  return result;
}

// Deletes the temporary file the object owns and its entry in the
// temporary-file table; the deletion's result.
int file_object::delete_owned_temporary() {
  if (!file_name[0]) return 0;
  if (file::is_file_cloud(file_name))
    return file_cloud::delete_file(file_name, INVALID_HANDLE_VALUE, file::FO_NO_ERROR_REPORT | file::FO_TEMP_FILE);
  if (!file::wapi_delete_file(file_name)) return ERROR_FILE | ERROR_CT_WINDOWS | int(win_error::get_last() & 0xFFFF);
  auto_mutex hold(file::tfm_get_lock());
  int index = file::tfm_find_file(file_name);
  if (index < 0) return IsSevere(index) ? index : 0;
  return file::tfm_delete_entry(index);
}

int file_object::destroy() {
  if (!(c_flags & FOC_GIVEN_HANDLE)) {
    if (is_file_open()) close();
    if (c_flags & FOC_TEMP_FILE) delete_owned_temporary();
  }
  return initialize();
}

int file_object::delete_file() {
  if (c_flags & FOC_GIVEN_HANDLE) {
    mb::internal("file_object::delete_file", 1, -1);
    return ERROR_CONDITION;
  }
  // A file being saved is dropped, the old one under its name kept.
  if (is_file_open() && file::discard(handle)) {
    handle = INVALID_HANDLE_VALUE;
    initialize();
    return 0;
  }
  if (is_file_open()) close();
  int result = 0;
  if (file::has_flag(int(fo_mode), file::FO_TEMP_FILE)) {
    result = delete_owned_temporary();
  } else if (file::is_file_cloud(file_name)) {
    result = file_cloud::delete_file(file_name, INVALID_HANDLE_VALUE, file::FO_NO_ERROR_REPORT);
  } else if (file_name[0] && !file::wapi_delete_file(file_name)) {
    result = ERROR_FILE | ERROR_CT_WINDOWS | int(win_error::get_last() & 0xFFFF);
  }
  initialize();
  return result;
}

// ---- Errors ----

int file_object::report_error(const char* operation, int step, uint32_t code) {
  if (code == 0) code = uint32_t(ERROR_FILE) | (win_error::get_last() & 0xFFFF);
  if (last_error) return int(last_error);
  c_flags |= FOC_ERROR_STATE;
  last_error = code;
  if (!(c_flags & FOC_SILENT)) {
    char label[128];
    if (step)
      snprintf(label, sizeof label, "%s::%d", operation ? operation : "", step);
    else
      snprintf(label, sizeof label, "%s", operation ? operation : "");
    char name[NAME_SIZE];
    file::get_filename(file_name, name, NAME_SIZE);
    if (strlen(name) > 63) strcpy(name + 60, "...");
    char error_text[support::WINDOWS_ERROR_TEXT_SIZE];
    support::translate_windows_error(int(code), error_text, 0);
    char owner[96] = "";
    if (o_id[0]) snprintf(owner, sizeof owner, "Owner: %s", o_id);
    mb::ok(nullptr, 7023, label, name, error_text, owner);
  }
  return ERROR_FILE_IO | int(code & 0xFFFF);
}

int file_object::guard() {
  if (c_flags & FOC_ERROR_STATE) return int(last_error);
  ++other_count;
  other_tick = platform::tick_count_ms();
  return 0;
}

// ---- The open-object table ----

void file_object::register_object() {
  open_object_table& t = table();
  auto_mutex hold(&t.lock);
  for (file_object* slot : t.slots)
    if (slot == this) return;
  for (file_object*& slot : t.slots)
    if (!slot) {
      slot = this;
      return;
    }
  t.slots.push_back(this);
}

void file_object::unregister_object() {
  open_object_table& t = table();
  auto_mutex hold(&t.lock);
  for (auto& slot : t.slots)
    if (slot == this) slot = nullptr;
}

int file_object::open_object_count() {
  open_object_table& t = table();
  auto_mutex hold(&t.lock);
  return int(t.slots.size());
}

bool file_object::for_each_open_object(const std::function<void(const file_object*)>& visit) {
  open_object_table& t = table();
  auto_mutex hold(&t.lock);
  bool any = false;
  for (file_object*& slot : t.slots) {
    if (slot == nullptr) continue;
    if (!is_valid_class(slot)) {
      slot = nullptr;
      continue;
    }
    any = true;
    visit(slot);
  }
  return any;
}

file_object* file_object::open_object(int index) {
  open_object_table& t = table();
  auto_mutex hold(&t.lock);
  if (index < 0 || size_t(index) >= t.slots.size()) return nullptr;
  return t.slots[size_t(index)];
}
