// Documents whose working file is the text: a file copied into the working
// file, or a file taken as the working file, indexed in place; and opening
// a source file without building an index.
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"

namespace {

// A file handed back as a failed open's code.
int open_failure(int result) { return result < 0 ? result : ERROR_FILE | (result & 0xFFFF); }

}  // namespace

int mapped_data::map_file_open_only(md_map_control_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  close();
  init_control();
  request->result = 0;
  if (std::memchr(request->file_name, 0, sizeof request->file_name) == nullptr || request->file_name[0] == 0) {
    request->result = ERROR_PARAMETER;
    return ERROR_SOFT;
  }
  if (const int r = open_source(request, true); r < 0) {
    close();
    return r;
  }
  source_name = request->file_name;
  current_name = file.file_name[0] ? file.file_name : source_name.c_str();
  if (std::strlen(request->title) > 62 && !quiet()) mb::internal("mapped_data::map_file_open_only", 1, -1);
  std::snprintf(title, sizeof title, "%.63s", request->title);
  if ((support::app()->flags & md_detail::APP_OPEN_STATUS) && (request->map_flags & MD_MAP_OPEN_STATUS)) {
    state |= MD_MAP_OPEN_STATUS;
    file::set_file_open_status(current_name, title, nullptr, nullptr);
  }
  return 0;
}

// Indexes the working file from its start with the 8-bit indexer: every
// line gets place code 1 and MD_LINE_MAPPED_WORKING_FILE.
int mapped_data::index_working_file() {
  lines.clear();
  change_log.forget();
  line_count = 0;
  longest_line = 0;
  has_table = true;
  free_small.clear();
  free_large.clear();
  undo_list.clear();
  undo_position = 0;
  if (!side_file.is_file_open()) {
    if (const int r = make_side_file("mapped_data.ttp.1"); r < 0) return r | ERROR_WINDOWS_API;
  }
  uint64_t size = 0;
  if (const int r = working_file.get_size(&size); r < 0) return r;
  if (size > 0xFFFFFFFFull) return ERROR_OVERFLOW;  // places are 32-bit offsets
  working_end = mapped_end = size;
  md_map_control request;
  request->map_flags = MD_MAP_WORKING_FILE | (state & (MD_MAP_KEEP_TABS | MD_MAP_SILENT));
  request->max_line_length = max_line_length;
  request->handle = INVALID_HANDLE_VALUE;
  const int r = index_file(request.get(), &working_file, false);
  if (r < 0) {
    lines.clear();
    change_log.forget();
    line_count = 0;
    return r;
  }
  // Journal entries made on the old text would replay onto the new one.
  return frj_reset();
}

int mapped_data::map_to_temp_file() {
  auto_mutex hold(&lock);
  // The working data becomes the text: in memory, it goes to the file first.
  if (const int r = spill_working_memory("mapped_data.tf.1"); r < 0) return r;
  if (!working_file.is_file_open()) {
    if (const int r = make_working_file("mapped_data.tf.1"); r < 0) return r | ERROR_WINDOWS_API;
  }
  return index_working_file();
}

int mapped_data::map_to_temp_file(file_object* from) {
  if (from == nullptr || !from->is_file_open()) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  if (!working_file.is_file_open()) {
    if (const int r = make_working_file("mapped_data.tf.1"); r < 0) return r | ERROR_WINDOWS_API;
  }
  // The working store's old places go with its old text: no line may point
  // into it once it is cut, also when the copy then fails.
  lines.clear();
  change_log.forget();
  line_count = 0;
  longest_line = 0;
  if (const int r = working_file.set_end_of_file(uint64_t{0}); r < 0) return r;
  if (const int r = file::copy_file(from, &working_file); r < 0) return r;
  return index_working_file();
}

int mapped_data::map_to_temp_file(HANDLE from) {
  if (from == nullptr || from == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
  file_object given;
  given.give_file("", from, 1);
  const int r = map_to_temp_file(&given);
  given.destroy();
  return r;
}

int mapped_data::map_to_temp_file(const char* name) {
  if (name == nullptr || name[0] == 0) return ERROR_PARAMETER;
  file_object source;
  int result = 0;
  if (source.open(name, file::FO_SHARE_READ, &result, "mapped_data.source") != 0) return open_failure(result);
  const int r = map_to_temp_file(&source);
  source.close();
  return r;
}

int mapped_data::map_as_temp_file(const char* name, uint64_t map_flags) {
  if (name == nullptr || name[0] == 0) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  int result = 0;
  const HANDLE handle = file::open(name, file::FO_WRITE, &result);
  if (handle == INVALID_HANDLE_VALUE) return open_failure(result);
  // The document holds the file's handle until it closes; the file is
  // closed then but never deleted, as it is not one of ours.
  working_file.destroy();
  working_file.file_name[0] = 0;
  working_memory.clear();
  working_in_memory = false;
  if (const int r = working_file.give_file(name, handle, 0); r < 0) {
    file::close(handle);
    if (!quiet()) mb::internal("file_object::get_temp_filename", 99, r);
    return r;
  }
  state |= map_flags & 0x0FFFF000ull;
  max_line_length = MD_MAX_LINE_LENGTH;
  return index_working_file();
}
