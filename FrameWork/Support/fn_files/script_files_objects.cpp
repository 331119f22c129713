// Basic File Objects of scripts: creating and opening files as handles,
// reading and writing blocks and lines at the file position, moving and
// truncating, sizes, and closing any handle. A script's file objects are
// silent: failures come back as codes, never as message boxes.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/fn_files/file_line_reader.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_function_state.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_copy.h"

namespace {

constexpr int WRITE_LINE_NARROW = 8192;
constexpr int WRITE_LINE_WIDE = 4096;

void release_file_object(script*, void* object) {
  auto* file = static_cast<file_object*>(object);
  file_line_reader::release(file);
  delete file;
}

int is_valid_file_object(const void* object) {
  return file_object::is_valid_class(static_cast<const file_object*>(object));
}

// The registry learns once how to check and free the script's files.
// A log line written to a file handle (AddMessage and its kin): the line
// as it is, at the file's position.
int write_log_line(script* owner, void* object, const char* text, int length) {
  file_object* file = owner->find_file_object(object);
  return file == nullptr ? SL_ERROR_BAD_HANDLE : file->write(text, length);
}

// Every file handle is made after this has run, so the log functions can
// write to any of them.
void register_file_kind() {
  sl_handle_kind_s& kind = sl_handles_s::kinds[SL_HANDLE_FILE];
  if (kind.release == nullptr) kind = {release_file_object, is_valid_file_object};
  if (sl_functions_s::file_writer == nullptr) sl_functions_s::file_writer = write_log_line;
}

}  // namespace

buffer_variable_s describe_buffer(const sp_call_s* call, int n) {
  buffer_variable_s buffer;
  const sp_parameter_s* slot = array_args::variable_slot(call, n);
  if (slot == nullptr || slot->pool == nullptr) return buffer;
  buffer.pool = slot->pool;
  buffer.entry = array_args::entry_of(slot);
  int type = buffer.pool->get_variable_native_type(buffer.entry);
  buffer.element_size = variable_pool::get_type_size(type);
  if (buffer.element_size <= 0) buffer.element_size = 1;
  buffer.native_type = type;
  buffer.axes = buffer.pool->get_array_axes(buffer.entry);
  buffer.whole_array = buffer.axes > 0 && slot->subscript.count == 0;
  return buffer;
}

file_object* script::find_file_object(const void* object) {
  register_file_kind();
  return static_cast<file_object*>(find_object(object, SL_HANDLE_FILE));
}

// ---- Making and releasing ----

int script::file_object_start(sp_call_s* call, bool create) {
  char name[PATH_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0) return result;
  int mode = 0;
  if (create) {
    result = get_optional_parameter(call, &n, &mode);
  } else {
    uint32_t dword = 0;
    result = get_optional_parameter(call, &n, &dword);
    mode = static_cast<int>(dword);
  }
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  register_file_kind();
  auto* file = new file_object;
  file->c_flags |= file_object::FOC_SILENT;
  int code = 0;
  if (create) {
    // A script's own handle: the file stands at its name while it is written.
    file::stream_creates as_it_goes;
    file->create(name, mode, &code, nullptr);
  }
  else file->open(name, mode, &code, nullptr);
  if (code < 0) {
    delete file;
    set_last_error(code);
    support::translate_windows_error(code, last_error_text, 0);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if (!create) {
    const char* owner = run_name;
    char script_file[PATH_SIZE];
    if (owner[0] == 0 || std::strcmp(owner, "Cadrel Script") == 0) {
      std::snprintf(script_file, sizeof script_file, "%s", file_path);
      file::get_filename(script_file);
      owner = script_file;
    }
    char id[OWNER_ID_LIMIT + 1];
    xString::copy_and_truncate(owner, id, sizeof id);
    file->set_owner_id(id);
  }
  if ((result = register_object(file, SL_HANDLE_FILE, 0, 0)) < 0) {
    delete file;
    return result;
  }
  file->c_flags |= file_object::FOC_SILENT;
  return set_return_value(call, static_cast<void*>(file));
}

int script::create_file(sp_call_s* call) { return file_object_start(call, true); }

int script::open_file(sp_call_s* call) { return file_object_start(call, false); }

int script::close_file(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  register_file_kind();
  int outcome = NOT_A_FILE;
  int index = handle != nullptr ? find_object_index(handle) : -1;
  if (index >= 0) {
    outcome = release_object(index);
    if (outcome < 0) outcome = NOT_A_FILE;
  }
  set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome));
}

// The handle parameter and any optional qword after it; null when the handle
// names no file object (the caller reports it).
int script::file_object_parameters(sp_call_s* call, file_object** file, uint64_t* position, bool* given) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  if (position != nullptr) {
    *given = !is_last_parameter(call, n);
    if (*given && (result = get_parameter(call, &n, position)) < 0) return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  *file = find_file_object(handle);
  return 0;
}

// 0 or an error code as the result; a failure is the last error too.
int script::file_code_result(sp_call_s* call, int code) {
  if (code < 0) set_last_error(code);
  return set_return_value(call, static_cast<uint32_t>(code < 0 ? code : 0));
}

// ---- Blocks ----

int script::read_block(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  buffer_variable_s buffer = describe_buffer(call, n);
  int size = 0;
  void* data = get_parameter_write_pointer(call, &n, &size);
  if (data == nullptr) return size < 0 ? size : SP_ERROR_TYPE;
  int count = 0;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (count > size) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, 0u);
  }
  if (count <= 0) count = size;
  file_object* file = find_file_object(handle);
  if (file == nullptr) {
    set_last_error(NOT_A_FILE);
    return set_return_value(call, 0u);
  }
  int done = 0;
  int outcome = file->read(data, count, &done);
  if (outcome < 0) set_last_error(outcome);
  if (outcome < 0 && outcome != ERROR_EOD) return set_return_value(call, 0u);
  if (buffer.whole_array && buffer.axes == 1)
    buffer.pool->array_set_axis_depth(buffer.entry, 0, done / buffer.element_size);
  return set_return_value(call, static_cast<uint32_t>(done));
}

int script::write_block(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  buffer_variable_s buffer = describe_buffer(call, n);
  // Byte and char arrays arrive as strings too: only a string variable or
  // a string value is text.
  bool text = buffer.pool != nullptr ? buffer.native_type == VP_TYPE_STRING : is_base_type_astring(call, n) != 0;
  int size = 0;
  const void* data = get_parameter_read_pointer(call, &n, &size);
  if (data == nullptr) return size < 0 ? size : SP_ERROR_TYPE;
  // A string writes its text up to the NUL, not its whole buffer.
  if (text) {
    const void* nul = std::memchr(data, 0, static_cast<size_t>(size));
    if (nul != nullptr) size = static_cast<int>(static_cast<const char*>(nul) - static_cast<const char*>(data));
  }
  int count = 0;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (count > size) return file_code_result(call, ERROR_RANGE);
  if (count <= 0) count = size;
  file_object* file = find_file_object(handle);
  if (file == nullptr) return file_code_result(call, NOT_A_FILE);
  return file_code_result(call, file->write(data, count));
}

// ---- Lines ----

int script::write_line(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  char* narrow = nullptr;
  wchar16* wide = nullptr;
  if ((result = get_parameter_string(call, &n, &narrow, &wide)) < 0) return result;
  std::string bytes;
  if (narrow != nullptr) {
    std::string out(WRITE_LINE_NARROW, '\0');
    const char* text = narrow;
    if (!is_last_parameter(call, n)) {
      if ((result = format_parameters_to_string(narrow, call, &n, out.data(), WRITE_LINE_NARROW)) < 0) return result;
      text = out.c_str();
    }
    bytes.assign(text);
    bytes += "\r\n";
  } else {
    std::u16string out(WRITE_LINE_WIDE, u'\0');
    const wchar16* text = wide != nullptr ? wide : u"";
    if (!is_last_parameter(call, n)) {
      if ((result = format_parameters_to_string(wide, call, &n, out.data(), WRITE_LINE_WIDE)) < 0) return result;
      text = out.c_str();
    }
    std::u16string line(text);
    line += u"\r\n";
    for (char16_t unit : line) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
  }
  file_object* file = find_file_object(handle);
  if (file == nullptr) return file_code_result(call, NOT_A_FILE);
  size_t ending = narrow != nullptr ? 2 : 4;
  int outcome = file->write(bytes.data(), static_cast<int>(bytes.size() - ending));
  if (outcome >= 0) outcome = file->write(bytes.data() + bytes.size() - ending, static_cast<int>(ending));
  return file_code_result(call, outcome);
}

int script::read_line(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  register_file_kind();
  switch (handle != nullptr ? get_object_type(handle) : -1) {
    case SL_HANDLE_FILE: return read_file_line(call, handle, n);
    case SL_HANDLE_MAPPED_TEXT: return read_document_line(call, handle, n, SL_HANDLE_MAPPED_TEXT);
    case SL_HANDLE_EDIT: return read_document_line(call, handle, n, SL_HANDLE_EDIT);
    case SL_HANDLE_POOL: return read_pool_line(call, handle, n);
    default:
      set_last_error(NOT_A_FILE);
      return set_return_value(call, "");
  }
}

int script::read_file_line(sp_call_s* call, void* handle, int n) {
  uint64_t position = ~0ull;
  int result = get_optional_parameter(call, &n, &position);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  file_object* file = find_file_object(handle);
  if (file == nullptr) {
    mb::internal("script::read_line", 3, -1);
    return ERROR_CONDITION;
  }
  if (position != ~0ull) file->set_position(position, 0);
  std::string line;
  uint32_t word = 0;
  int outcome = file_line_reader::of(file)->read_line(file, &line, &word);
  // A line's word, or the end, the overflow or a read error with no line.
  set_last_error(outcome < 0 && word == 0 ? outcome : static_cast<int>(word));
  return set_return_value(call, line.c_str());
}

// ---- Positions and sizes ----

int script::get_file_position(sp_call_s* call) {
  file_object* file = nullptr;
  int result = file_object_parameters(call, &file, nullptr, nullptr);
  if (result < 0) return result;
  if (file == nullptr) {
    set_last_error(NOT_A_FILE);
    return set_return_value(call, static_cast<uint64_t>(static_cast<uint32_t>(NOT_A_FILE)));
  }
  uint64_t position = 0;
  int outcome = file->get_position(&position);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, static_cast<int64_t>(-1));
  }
  return set_return_value(call, position);
}

int script::set_file_position(sp_call_s* call) {
  file_object* file = nullptr;
  uint64_t position = 0;
  bool given = false;
  int result = file_object_parameters(call, &file, &position, &given);
  if (result < 0) return result;
  if (file == nullptr) return file_code_result(call, NOT_A_FILE);
  return file_code_result(call, file->set_position(position, 0));
}

int script::set_file_position_at_end(sp_call_s* call) {
  file_object* file = nullptr;
  int result = file_object_parameters(call, &file, nullptr, nullptr);
  if (result < 0) return result;
  if (file == nullptr) return file_code_result(call, NOT_A_FILE);
  uint64_t end = 0;
  return file_code_result(call, file->set_position_end(&end));
}

int script::truncate_file_position(sp_call_s* call) {
  file_object* file = nullptr;
  uint64_t position = 0;
  bool given = false;
  int result = file_object_parameters(call, &file, &position, &given);
  if (result < 0) return result;
  if (file == nullptr) return file_code_result(call, NOT_A_FILE);
  return file_code_result(call, file->set_end_of_file(position));
}

int script::get_file_size(sp_call_s* call) {
  int n = 0;
  int result;
  if (is_base_type_astring(call, 0)) {
    char* name = nullptr;
    if ((result = get_parameter_string(call, &n, &name, nullptr)) < 0) return result;
    if ((result = check_last_parameter(call, n)) < 0) return result;
    uint64_t size = 0;
    int outcome = file::get_size(name, &size);
    if (outcome < 0) {
      set_last_error(outcome);
      return set_return_value(call, static_cast<int64_t>(-1));
    }
    return set_return_value(call, size);
  }
  void* handle = nullptr;
  if ((result = get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  register_file_kind();
  int kind = handle != nullptr ? get_object_type(handle) : SL_HANDLE_FILE;
  // A walk's or an FTP listing's current entry answers with its size.
  if (sl_folder_enum_s* walk = kind == SL_HANDLE_FOLDER_ENUM ? find_folder_enum(handle) : nullptr) {
    if (walk->ended) set_last_error(ERROR_EOD);
    return set_return_value(call, (static_cast<uint64_t>(walk->data.nFileSizeHigh) << 32) | walk->data.nFileSizeLow);
  }
  if (ftp* connection = kind == SL_HANDLE_FTP ? find_ftp_object(handle) : nullptr) {
    const WIN32_FIND_DATAA* entry = sl_ftp_current_entry(connection);
    if (entry == nullptr) {
      set_last_error(ERROR_EOD);
      return set_return_value(call, static_cast<int64_t>(-1));
    }
    return set_return_value(call, (static_cast<uint64_t>(entry->nFileSizeHigh) << 32) | entry->nFileSizeLow);
  }
  if (kind != SL_HANDLE_FILE) {
    set_last_error(NOT_A_FILE);
    return set_return_value(call, static_cast<int64_t>(-1));
  }
  file_object* file = find_file_object(handle);
  if (file == nullptr) return set_return_value(call, static_cast<uint64_t>(static_cast<uint32_t>(NOT_A_FILE)));
  uint64_t size = 0;
  int outcome = file->get_size(&size);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, static_cast<int64_t>(-1));
  }
  return set_return_value(call, size);
}
