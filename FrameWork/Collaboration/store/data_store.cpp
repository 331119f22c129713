// The collaboration object's data stores: opening a location (its data file
// or the open project's variables), saving it, and the store's life cycle.
// A shared file is held with a lock that excludes every other user from the
// reload to the release, and it is never rewritten in place: a save writes
// a new file beside it and renames it over the old one.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/store/data_store_file.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_object.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

constexpr const char* STORE_NAMES[] = {"Enterprise", "User", "Project", "Document", "Template"};
// Open modes: share nothing, retry a sharing violation every second for 15 s.
constexpr int MODE_READ = file::FO_WAIT_OPEN;
constexpr int MODE_WRITE = file::FO_WAIT_OPEN | file::FO_WRITE;
constexpr UINT WM_PROJECT_REFRESH = 2472;
// A project variable is read into this many bytes first, and into more
// while it fills them.
constexpr int PROJECT_VALUE_START = 16384;
constexpr int PROJECT_VALUE_LIMIT = 1 << 24;

// A file error as the stores report it.
int file_error(int code) {
  const int detail = code & 0xFFFF;
  if (detail == win_error::sharing_violation) return CM_ERROR_IN_USE;
  return ERROR_FILE | detail;
}

int last_file_error() { return ERROR_FILE | static_cast<int>(win_error::get_last() & 0xFFFF); }

// Makes an empty file where none is; one that appeared meanwhile is kept.
void create_empty_file(const char* name) {
  platform::file_open_request request;
  request.write = true;
  request.share_read = request.share_write = false;
  request.create = true;
  request.exclusive = true;
  HANDLE made = platform::file_open_shared(name, request);
  if (made != INVALID_HANDLE_VALUE) platform::file_close(made);
}

// Opens a store's file; a missing one is made empty first. 0 or the file
// layer's error.
int open_or_create(file_object* file, const char* name, int mode) {
  int code = 0;
  file->open(name, mode, &code, "collaboration");
  if (code < 0 && (code & 0xFFFF) == win_error::file_not_found) {
    create_empty_file(name);
    file->open(name, mode, &code, "collaboration");
  }
  return code;
}

// A project variable read whole; with an entry, the entry's own variable.
std::string read_project_value(const char* entry, const char* kind, int index) {
  std::vector<char> value(PROJECT_VALUE_START);
  for (;;) {
    value[0] = 0;
    const int got = collaboration::get_project_entry(entry, kind, index, value.data(), static_cast<int>(value.size()));
    if (got < static_cast<int>(value.size()) - 1 || static_cast<int>(value.size()) >= PROJECT_VALUE_LIMIT)
      return value.data();
    value.resize(value.size() * 4);
  }
}

// The project's variables of one kind as the lines of a section.
void append_project_section(std::string* text, const char* entry, const char* kind, const char* header) {
  for (int index = 1;; ++index) {
    const std::string value = read_project_value(entry, kind, index);
    if (value.empty()) return;
    if (index == 1) *text += std::string(header) + "\r";
    *text += value + "\r";
  }
}

}  // namespace

cm_data_store_s::cm_data_store_s() = default;
cm_data_store_s::~cm_data_store_s() = default;

collaboration::collaboration() = default;

collaboration::~collaboration() { data_store_destroy_all(); }

cm_data_store_s* collaboration::data_store(int location) {
  if (location < 1 || location > CM_LOCATION_COUNT) return nullptr;
  return &stores[location - 1];
}

int collaboration::read_store_text(cm_data_store_s* store, const std::string& text) {
  return data_store_file::read(store, text);
}

int collaboration::open_file_store(int location, int write) {
  cm_data_store_s& store = stores[location - 1];
  char name[4096];
  if (get_location_name(location, name) < 0) return CM_ERROR_NO_LOCATION_NAME;
  store.file = std::make_unique<file_object>();
  int code = open_or_create(store.file.get(), name, write ? MODE_WRITE : MODE_READ);
  if (code < 0) {
    store.file.reset();
    return file_error(code);
  }
  std::string text;
  if (const int r = data_store_file::read_held(store.file.get(), &text); r < 0) {
    store.file->close();
    return r;
  }
  if (!write) store.file->close();
  std::strcpy(store.name, STORE_NAMES[location - 1]);
  return read_store_text(&store, text);
}

namespace {

// The entry whose variables hold location 4's records, or null (none is
// current, or no project is open).
const char* entry_of(int location) {
  if (location != CM_LOCATION_PROJECT_ENTRY || !collaboration::is_project_open()) return nullptr;
  const char* entry = collab_app::current_project_entry();
  return entry != nullptr && entry[0] != 0 ? entry : nullptr;
}

}  // namespace

int collaboration::open_project_store(int location) {
  cm_data_store_s& store = stores[location - 1];
  std::string text;
  // Location 3 reads the project's own variables; location 4 those of the
  // current entry ("EntryInfo..."), and nothing when no entry is current.
  const char* entry = entry_of(location);
  if (location == CM_LOCATION_PROJECT) {
    char name[4096];
    if (get_location_name(location, name) < 0) return CM_ERROR_NO_LOCATION_NAME;
  }
  if (location == CM_LOCATION_PROJECT || entry != nullptr) {
    append_project_section(&text, entry, "Alert", "[Notifications]");
    append_project_section(&text, entry, "Task", "[Tasks]");
  }
  std::strcpy(store.name, STORE_NAMES[location - 1]);
  return read_store_text(&store, text);
}

int collaboration::data_store_open(int location, int write) {
  if (is_bad_location(location, "data_store_open")) return ERROR_PARAMETER + 1;
  data_store_destroy(location - 1);
  if (location == CM_LOCATION_PROJECT || location == CM_LOCATION_PROJECT_ENTRY) return open_project_store(location);
  return open_file_store(location, write);
}

int collaboration::save_project_store(int location) {
  if (!is_project_open()) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Location 4 keeps its records with its entry and never touches the
  // project's own (location 3) variables.
  const char* entry = entry_of(location);
  if (location == CM_LOCATION_PROJECT_ENTRY && entry == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  const cm_data_store_s& store = stores[location - 1];
  delete_project_section(nullptr, entry);
  int index = 0;
  for (const cm_c_alert_s& alert : store.alerts)
    if (alert.alert_id[0] != 0) set_project_entry(entry, "Alert", ++index, data_store_file::alert_line(alert).c_str());
  index = 0;
  for (const cm_c_task_s& task : store.tasks)
    if (task.task_id[0] != 0) set_project_entry(entry, "Task", ++index, data_store_file::task_line(task).c_str());
  if (app()->hwProjectTab != nullptr) message::send(app()->hwProjectTab, WM_PROJECT_REFRESH);
  return 0;
}

int collaboration::save_file_store(int location) {
  cm_data_store_s& store = stores[location - 1];
  if (store.file == nullptr || !store.file->is_file_open()) {
    // Not held (loaded for reading): take the file for the save.
    char name[4096];
    if (get_location_name(location, name) < 0) return CM_ERROR_NO_LOCATION_NAME;
    if (store.file == nullptr) store.file = std::make_unique<file_object>();
    if (const int code = open_or_create(store.file.get(), name, MODE_WRITE); code < 0) return file_error(code);
  }
  return data_store_file::save_held(store.file.get(), data_store_file::compose(store), true);
}

int data_store_file::open_held(file_object* file, const char* name, bool wait) {
  return open_or_create(file, name, wait ? MODE_WRITE : file::FO_WRITE);
}

int data_store_file::read_held(file_object* file, std::string* text) {
  uint64_t size = 0;
  file->get_size(&size);
  if (size > static_cast<uint64_t>(INT_MAX)) return ERROR_OVERFLOW;
  text->assign(static_cast<size_t>(size), '\0');
  int done = 0;
  if (size > 0)
    if (const int code = file->read(text->data(), static_cast<int>(size), &done, 0); code < 0) return code;
  text->resize(static_cast<size_t>(done));
  return 0;
}

int data_store_file::save_held(file_object* file, const std::string& text, bool wait) {
  const int mode = wait ? MODE_WRITE : file::FO_WRITE;
  platform::file_save save;
  if (!save.begin(file->file_name)) return last_file_error();
  if (!save.write(text.data(), text.size())) return last_file_error();
  // The new file holds the lock before it takes the name, so no other user
  // ever finds the file unlocked between the old one and the new one.
  platform::file_open_request held;
  held.read = held.write = true;
  held.share_read = held.share_write = false;
  const bool in_place = save.in_place();
  if (!in_place && !save.hold_share(held)) return last_file_error();
  HANDLE saved = save.commit_keeping_open();
  if (saved == INVALID_HANDLE_VALUE) return last_file_error();
  file->close();
  if (in_place) {
    platform::file_close(saved);
    int code = 0;
    file->open(nullptr, mode, &code, "collaboration");
    return code < 0 ? file_error(code) : 0;
  }
  if (const int r = file->adopt_saved_file(saved, mode); r < 0) {
    platform::file_close(saved);
    return r;
  }
  return 0;
}

int collaboration::data_store_save(int location) {
  if (is_bad_location(location, "data_store_save")) return ERROR_PARAMETER + 1;
  if (location == CM_LOCATION_PROJECT || location == CM_LOCATION_PROJECT_ENTRY) return save_project_store(location);
  return save_file_store(location);
}

int collaboration::data_store_release(int location) {
  if (is_bad_location(location, "data_store_release")) return ERROR_PARAMETER + 1;
  cm_data_store_s& store = stores[location - 1];
  if (store.file != nullptr && store.file->is_file_open()) store.file->close();
  return 0;
}

int collaboration::data_store_close(int location) {
  if (is_bad_location(location, "data_store_close")) return ERROR_PARAMETER + 1;
  return data_store_destroy(location - 1);
}

int collaboration::data_store_flush(int location) {
  if (is_bad_location(location, "data_store_flush")) return ERROR_PARAMETER + 1;
  return 0;
}

int collaboration::data_store_destroy(int index) {
  if (index < 0 || index >= 6) return ERROR_PARAMETER;
  cm_data_store_s& store = stores[index];
  if (store.file != nullptr) store.file->close();
  store.file.reset();
  store.name[0] = 0;
  store.last_serial_event_id = store.last_serial_note_id = 0;
  store.last_serial_notification_id = store.last_serial_task_id = 0;
  store.events.clear();
  store.notes.clear();
  store.alerts.clear();
  store.tasks.clear();
  store.event_lines.clear();
  store.note_lines.clear();
  return 0;
}

int collaboration::data_store_destroy_all() {
  for (int index = 0; index < 6; ++index) data_store_destroy(index);
  return 0;
}

int collaboration::data_store_is_loaded(int location) {
  if (is_bad_location(location, "data_store_is_loaded")) return ERROR_PARAMETER + 1;
  return stores[location - 1].name[0] != 0 ? 1 : 0;
}

int collaboration::data_store_is_up_to_date(int location) {
  if (is_bad_location(location, "data_store_is_up_to_date")) return ERROR_PARAMETER + 1;
  return stores[location - 1].name[0] != 0 ? 1 : 0;
}

int collaboration::data_store_is_exclusive(int location) {
  if (is_bad_location(location, "data_store_is_exclusive")) return ERROR_PARAMETER + 1;
  const cm_data_store_s& store = stores[location - 1];
  return location == CM_LOCATION_GLOBAL && store.file != nullptr && store.file->is_file_open() ? 1 : 0;
}

int collaboration::data_store_load_all() {
  data_store_open(CM_LOCATION_GLOBAL, 0);
  data_store_open(CM_LOCATION_USER, 0);
  if (is_project_open()) data_store_open(CM_LOCATION_PROJECT, 0);
  return 0;
}
