// edit_access: a document by file name, borrowed from its open window or
// mapped privately; and the editing status of a file for the user.
#include <cstdio>
#include <cstring>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"

namespace {

constexpr int OPEN_ELSEWHERE = static_cast<int>(0x80000020u);
constexpr uint64_t RESET_OPEN_STATUS = 0x2000000;

constexpr int FT_TYPED_BY_CONTENT = 10497;

// The application's edit manager, null unless it is a valid one.
edit_manager* valid_manager() {
  auto* manager = static_cast<edit_manager*>(frame_module::app()->edit_manager);
  return edit_manager::is_valid_class(manager) ? manager : nullptr;
}

// The entry of an open file, or a negative code.
int open_entry(edit_manager* manager, const char* file_name) {
  if (manager == nullptr || file_name == nullptr) return ERROR_EOD;
  int index = manager->find_entry(file_name);
  return index < 0 ? ERROR_EOD : index;
}

const char* status_text_for(int code, char* other, int size) {
  switch (code & 0xFFFF) {
    case 2: return "Error: File Not Found";
    case 3: return "Error: Path Not Found";
    case 5: return "Error: Access Denied";
    case 32: return "Open by another user or application";
    default: break;
  }
  char system_text[512] = {};
  support::translate_windows_error(code, system_text, 0);
  std::snprintf(other, static_cast<size_t>(size), "Error: %s", system_text);
  return other;
}

}  // namespace

// ---- File status ----

int edit_manager::get_file_status(const char* file_name, char* out) {
  if (out) out[0] = 0;
  // 1. The manager must exist.
  edit_manager* manager = valid_manager();
  if (manager == nullptr) {
    mb::internal("edit_manager::get_file_status", 1, -1);
    return ERROR_CONDITION;
  }
  if (file_name == nullptr || out == nullptr) return ERROR_PARAMETER;
  // 2. Open here.
  if (manager->find_entry(file_name) >= 0) {
    std::strcpy(out, "Open Locally");
    return OPEN_ELSEWHERE;
  }
  // 3. Open by someone whose status record says so.
  file::file_status_s status{};
  if (file::get_file_open_status(file_name, &status) >= 0) {
    const char* user = status.user_short_name && status.user_short_name[0] ? status.user_short_name
                                                                           : status.user_full_name;
    std::snprintf(out, 1024, "Open by: \"%s\" on \"%s\"", user ? user : "", status.workstation ? status.workstation : "");
    return OPEN_ELSEWHERE;
  }
  // 4. Whether it can be opened now.
  int code = file::get_file_open_status(file_name, file::FO_READ);
  if (code >= 0) {
    std::strcpy(out, "OK (available for editing)");
    return 0;
  }
  char other[600];
  std::snprintf(out, 1024, "%s", status_text_for(code, other, sizeof other));
  return code;
}

// ---- edit_access ----

edit_access::edit_access() : manager(valid_manager()), held(nullptr) {
  if (manager == nullptr) mb::internal("edit_access::edit_access", 1, -1);
}

edit_access::~edit_access() { release_file(); }

int edit_access::is_file_open(const char* file_name) { return open_entry(manager, file_name) >= 0 ? 1 : 0; }

int edit_access::is_file_modified(const char* file_name) {
  int index = open_entry(manager, file_name);
  if (index < 0) return 0;
  mapped_data* document = manager->get_mapped_data(index);
  return document != nullptr && document->edits_since_save != 0 ? 1 : 0;
}

int edit_access::close_edit_window(const char* file_name, int flag) {
  int index = open_entry(manager, file_name);
  return index < 0 ? ERROR_EOD : manager->window_close(index, flag);
}

int edit_access::post_close_edit_window(const char* file_name, int flag) {
  int index = open_entry(manager, file_name);
  return index < 0 ? ERROR_EOD : manager->window_post_close(index, flag);
}

int edit_access::show_window(const char* file_name) {
  int index = open_entry(manager, file_name);
  return index < 0 ? ERROR_EOD : manager->show_view(index, -1, 1);
}

int edit_access::get_edx(const char* file_name, edit_data_exchange* exchange) {
  int index = open_entry(manager, file_name);
  return index < 0 ? ERROR_EOD : manager->get_edx(index, exchange, -1, 0);
}

mapped_data* edit_access::access_file(const char* file_name, int* status, uint64_t map_flags) {
  // 1. Whatever was held goes first.
  release_file();
  if (status) *status = 0;
  if (file_name == nullptr) {
    if (status) *status = ERROR_PARAMETER;
    return nullptr;
  }
  // 2. The open window's document is lent, not given.
  int index = open_entry(manager, file_name);
  if (index >= 0) {
    held = manager->get_mapped_data(index);
    return held;
  }
  // 3. Otherwise the file is mapped privately.
  int type = file_types::get_file_type_by_extension(file_name);
  if (type == 0 || type == static_cast<int>(FT_HTML) || type == FT_TYPED_BY_CONTENT) {
    int by_content = file_types::get_file_type(file_name, nullptr);
    if (by_content > 0) type = by_content & 0xFFFF;
  }
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", file_name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = map_flags;
  auto* document = new mapped_data();
  if (document->map_file(request.get()) < 0) {
    if (status) *status = request->result | static_cast<int>(0x80000000u);
    delete document;
    return nullptr;
  }
  document->file_type = static_cast<uint32_t>(type > 0 ? type : 0);
  held = document;
  if (status) *status = 1;
  return held;
}

int edit_access::release_file() {
  if (held == nullptr) return 0;
  mapped_data* document = held;
  held = nullptr;
  // A document of an open window is only forgotten.
  if (manager != nullptr && manager->find_entry(static_cast<const mapped_data*>(document)) >= 0) return 0;
  if (frame_module::app()->flags & RESET_OPEN_STATUS) file::reset_file_open_status(document->get_filename());
  delete document;
  return 0;
}
