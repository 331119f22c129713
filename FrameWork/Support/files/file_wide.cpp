// The file library's wrappers of the system's file calls: names are
// checked and normalised here, then handed to the platform layer.
#include "FrameWork/Support/files/file_wide.h"

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/win_error.h"

namespace file {

namespace {

using detail::is_delimiter;

// The name after a long-path prefix; *unc tells the "\\?\UNC\" form, whose
// rest is a server name that the two delimiters of a UNC path precede.
const char* skip_long_prefix(const char* name, bool* unc) {
  *unc = false;
  if (!(is_delimiter(name[0]) && is_delimiter(name[1]) && name[2] == '?' && is_delimiter(name[3]))) return name;
  if ((name[4] == 'U' || name[4] == 'u') && (name[5] == 'N' || name[5] == 'n') && (name[6] == 'C' || name[6] == 'c') &&
      is_delimiter(name[7])) {
    *unc = true;
    return name + 8;
  }
  return name + 4;
}

// The name as the system sees it: prefix dropped, delimiters '/'.
std::string normalised(const char* name) {
  bool unc = false;
  const char* rest = skip_long_prefix(name, &unc);
  std::string text = unc ? std::string("//") + rest : std::string(rest);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// A wide buffer per call, taken from the heap (32767 units is too large
// for every thread's stack). The conversion writes what it uses, so the
// buffer is not cleared first (64 KB on every file call).
std::unique_ptr<char16_t[]> wide_buffer() { return std::make_unique_for_overwrite<char16_t[]>(WIDE_NAME_SIZE); }

bool fail(uint32_t error) {
  win_error::set_last(error);
  return false;
}

// The failure value of the calls that return a length.
uint32_t fail_length(uint32_t error) {
  win_error::set_last(error);
  return 0;
}

// The system name of a UTF-8 file name, or false with the last error set:
// the conversion's code past the length limits, 3 for a drive letter or a
// UNC name, which are text only here and never reach the file system.
bool system_name(const char* name, std::string* out) {
  if (!name) return fail(win_error::invalid_parameter);
  std::string normal = normalised(name);
  // UTF-8 never takes more UTF-16 units than bytes, so only a name longer
  // than the shortest limit can overflow; the rest need no conversion (and
  // no 64 KB buffer on every file call).
  if (normal.size() > size_t(WIDE_NAME_MAX - 2)) {
    auto wide = wide_buffer();
    int result = wapi_utf_to_long_filename(name, wide.get());
    if (result < 0) return fail(uint32_t(result));
  }
  *out = std::move(normal);
  const std::string& text = *out;
  bool drive = text.size() >= 2 && text[1] == ':' && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z');
  bool unc = text.size() >= 2 && text[0] == '/' && text[1] == '/';
  if (drive || unc) return fail(win_error::path_not_found);
  return true;
}

void set_time(FILETIME* time, uint64_t ticks) {
  time->dwLowDateTime = uint32_t(ticks);
  time->dwHighDateTime = uint32_t(ticks >> 32);
}

// Copies at most `limit` bytes of UTF-8, never splitting a character.
void copy_cut(char* target, const std::string& text, size_t limit) {
  size_t length = text.size() <= limit ? text.size() : limit;
  if (length < text.size())
    while (length > 0 && (uint8_t(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(target, text.data(), length);
  target[length] = 0;
}

void fill_find_data(const platform::find_entry& entry, WIN32_FIND_DATAA* data) {
  data->dwFileAttributes = entry.status.attributes;
  set_time(&data->ftCreationTime, entry.status.created);
  set_time(&data->ftLastAccessTime, entry.status.accessed);
  set_time(&data->ftLastWriteTime, entry.status.modified);
  data->nFileSizeHigh = uint32_t(entry.status.size >> 32);
  data->nFileSizeLow = uint32_t(entry.status.size);
  copy_cut(data->cFileName, entry.name, sizeof data->cFileName - 1);
}

// The UTF-8 text into `size - 1` bytes (1,048,574 when `size` is 0), cut at
// a character boundary; false when it was cut.
bool put_out(const std::string& text, char* output, uint32_t size) {
  size_t limit = size == 0 ? size_t(UTF_NAME_MAX) : size_t(size) - 1;
  copy_cut(output, text, limit);
  return text.size() <= limit;
}

uint32_t path_form(const char* name, char* output, uint32_t size) {
  if (output && size > 0) *output = 0;
  std::string text;
  platform::file_status status;
  if (!system_name(name, &text) || !platform::fs_status(text.c_str(), &status)) return 0;
  if (!output || size == 0 || text.size() >= size) return fail_length(uint32_t(ERROR_OVERFLOW));
  std::memcpy(output, text.c_str(), text.size() + 1);
  return uint32_t(text.size());
}

}  // namespace

int wapi_utf_to_long_filename(const char* name, char16_t* wide) {
  if (!name || !wide) return ERROR_PARAMETER;
  std::string text = normalised(name);
  bool unc = text.size() >= 2 && text[0] == '/' && text[1] == '/';
  // The prefix, the path and the terminator fit 32767 units on Windows;
  // the same names are refused here.
  int limit = unc ? WIDE_NAME_MAX - 2 : WIDE_NAME_MAX;
  int result = unicode::utf_8_to_unicode(text.c_str(), wide, limit + 1);
  return result < 0 ? ERROR_OVERFLOW : 0;
}

int wapi_long_filename_to_utf(const char16_t* wide, char* name) {
  if (!wide || !name) return ERROR_PARAMETER;
  int result = unicode::unicode_to_utf_8(wide, name, UTF_NAME_MAX + 1);
  std::string text = normalised(name);
  std::memcpy(name, text.c_str(), text.size() + 1);
  return result < 0 ? ERROR_OVERFLOW : 0;
}

BOOL wapi_create_directory(const char* path, SECURITY_ATTRIBUTES*) {
  std::string text;
  return system_name(path, &text) && platform::fs_make_directory(text.c_str());
}

HANDLE wapi_create_file(const char* name, uint32_t access, uint32_t share, SECURITY_ATTRIBUTES* security,
                        uint32_t disposition, uint32_t attributes, void*) {
  std::string text;
  if (!system_name(name, &text)) return INVALID_HANDLE_VALUE;
  platform::file_open_request request;
  request.write = (access & (GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA | 0x10000000u)) != 0;
  request.read = (access & (GENERIC_READ | FILE_READ_DATA | 0x10000000u)) != 0 || !request.write;
  request.share_read = (share & FILE_SHARE_READ) != 0;
  request.share_write = (share & FILE_SHARE_WRITE) != 0;
  request.inheritable = security && security->bInheritHandle;
  // A temporary file is the user's own: others never read it.
  request.owner_only = (attributes & platform::FILE_ATTRIBUTE_TEMPORARY) != 0;
  switch (disposition) {
    case CREATE_NEW: request.exclusive = true; break;
    case CREATE_ALWAYS: request.create = request.truncate = true; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: request.create = true; break;
    case TRUNCATE_EXISTING: request.truncate = true; break;
    default: fail(win_error::invalid_parameter); return INVALID_HANDLE_VALUE;
  }
  if (request.truncate && !request.write) {
    fail(win_error::invalid_parameter);
    return INVALID_HANDLE_VALUE;
  }
  // A file created anew as a whole is saved: the old one stays until the
  // handle is closed, and stays whole when the writing fails. A handle that
  // a child process inherits writes the file in place, as its output.
  if (disposition == CREATE_ALWAYS && !request.inheritable) return platform::save_open(text.c_str(), request);
  return platform::file_open_shared(text.c_str(), request);
}

BOOL wapi_delete_file(const char* name) {
  std::string text;
  return system_name(name, &text) && platform::file_delete(text.c_str());
}

BOOL wapi_find_close(HANDLE find) { return platform::fs_find_close(find); }

HANDLE wapi_find_first_file(const char* pattern, WIN32_FIND_DATAA* data) {
  if (!data) {
    fail(win_error::invalid_parameter);
    return INVALID_HANDLE_VALUE;
  }
  std::memset(data, 0, sizeof *data);
  std::string text;
  if (!system_name(pattern, &text)) return INVALID_HANDLE_VALUE;
  platform::find_entry entry;
  HANDLE find = platform::fs_find_first(text.c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) fill_find_data(entry, data);
  return find;
}

BOOL wapi_find_next_file(HANDLE find, WIN32_FIND_DATAA* data) {
  if (!data) return fail(win_error::invalid_parameter);
  std::memset(data, 0, sizeof *data);
  platform::find_entry entry;
  if (!platform::fs_find_next(find, &entry)) return FALSE;
  fill_find_data(entry, data);
  return TRUE;
}

uint32_t wapi_get_long_path_name(const char* name, char* long_name, uint32_t size) {
  return path_form(name, long_name, size);
}

uint32_t wapi_get_short_path_name(const char* name, char* short_name, uint32_t size) {
  return path_form(name, short_name, size);
}

uint32_t wapi_get_module_filename(HINSTANCE module, char* name, uint32_t size) {
  if (!name) return fail_length(win_error::invalid_parameter);
  std::string text = platform::module_file_name(module);
  if (text.empty()) {
    *name = 0;
    return fail_length(win_error::file_not_found);
  }
  if (!put_out(text, name, size)) return fail_length(uint32_t(ERROR_OVERFLOW));
  win_error::set_last(0);
  return uint32_t(text.size());
}

uint32_t wapi_get_temp_filename(const char* folder, const char* prefix, uint32_t unique, char* name) {
  if (!name) return fail_length(win_error::invalid_parameter);
  *name = 0;
  std::string path;
  if (!system_name(folder, &path)) return 0;
  std::string made;
  uint32_t number = platform::fs_temp_filename(path.c_str(), prefix, unique, &made);
  if (number == 0) return 0;
  // Windows limits the name to MAX_PATH; a longer one would overrun the
  // callers' 4096-byte buffers here.
  if (made.size() >= 4096) {
    if (unique == 0) platform::file_delete(made.c_str());
    return fail_length(win_error::filename_exceed_range);
  }
  std::memcpy(name, made.c_str(), made.size() + 1);
  return number;
}

uint32_t wapi_get_temp_path(uint32_t size, char* folder) {
  std::string text = platform::fs_temp_path();
  if (folder) put_out(text, folder, size);
  return uint32_t(text.size());
}

int wapi_rename(const char* old_name, const char* new_name) {
  std::string from, to;
  if (!system_name(old_name, &from) || !system_name(new_name, &to)) {
    win_error::set_last(22);
    return 1;
  }
  return platform::fs_rename(from.c_str(), to.c_str()) ? 0 : -1;
}

int wapi_shell_operation(shell_operation_s* operation) {
  if (!operation || !operation->pFrom) return int(win_error::invalid_parameter);
  operation->fAnyOperationsAborted = FALSE;
  if (operation->wFunc != SHELL_FO_DELETE) return 120;  // not offered on this system
  bool to_trash = (operation->fFlags & SHELL_FOF_ALLOWUNDO) != 0;
  // The list ends at an empty name; 1,048,575 bytes at most are read.
  size_t read = 0;
  for (const char* item = operation->pFrom; *item && read < size_t(UTF_NAME_MAX); item += std::strlen(item) + 1) {
    read += std::strlen(item) + 1;
    std::string text;
    bool done = system_name(item, &text) &&
                (to_trash ? platform::fs_move_to_trash(text.c_str()) : platform::file_delete(text.c_str()));
    if (!done) return int(win_error::get_last());
  }
  return 0;
}

BOOL wapi_get_file_status(const char* name, platform::file_status* status) {
  std::string text;
  return system_name(name, &text) && platform::fs_status(text.c_str(), status);
}

BOOL wapi_set_file_attributes(const char* name, uint32_t attributes) {
  std::string text;
  return system_name(name, &text) && platform::fs_set_attributes(text.c_str(), attributes);
}

}  // namespace file
