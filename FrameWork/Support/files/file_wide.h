// The one road from the file library to the system's file calls: UTF-8
// names in and out, checked against the wide-path limits, with the
// system's own failure values and the thread's last error.
#pragma once
#include <cstdint>

#include "Platform/file_system.h"
#include "Platform/win_types.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};

namespace file {

// The shell's file-operation record with UTF-8 texts: the name lists are
// names separated by NUL bytes and ended by two.
struct shell_operation_s {
  HWND hwnd;
  uint32_t wFunc;
  const char* pFrom;
  const char* pTo;
  uint16_t fFlags;
  BOOL fAnyOperationsAborted;
  void* hNameMappings;
  const char* lpszProgressTitle;
};
enum : uint32_t {
  SHELL_FO_MOVE = 1,
  SHELL_FO_COPY = 2,
  SHELL_FO_DELETE = 3,
  SHELL_FO_RENAME = 4,
  SHELL_FOF_SILENT = 0x4,
  SHELL_FOF_NOCONFIRMATION = 0x10,
  SHELL_FOF_ALLOWUNDO = 0x40,
  SHELL_FOF_NOERRORUI = 0x400,
};

// Access masks, share bits and dispositions of the system's create call.
enum : uint32_t {
  GENERIC_READ = 0x80000000u,
  GENERIC_WRITE = 0x40000000u,
  FILE_READ_DATA = 0x1,
  FILE_WRITE_DATA = 0x2,
  FILE_APPEND_DATA = 0x4,
  FILE_WRITE_ATTRIBUTES = 0x100,
  DELETE_ACCESS = 0x10000,
  FILE_SHARE_READ = 0x1,
  FILE_SHARE_WRITE = 0x2,
  CREATE_NEW = 1,
  CREATE_ALWAYS = 2,
  OPEN_EXISTING = 3,
  OPEN_ALWAYS = 4,
  TRUNCATE_EXISTING = 5,
};

// Units of a wide name, terminator included, and the longest name after a
// long-path prefix (drive form; the UNC form holds three fewer).
constexpr int WIDE_NAME_SIZE = 32767;
constexpr int WIDE_NAME_MAX = 32762;
constexpr int UTF_NAME_MAX = 1048574;

// UTF-8 name to wide name. A long-path prefix on input ("\\?\", "\\?\UNC\")
// is a Windows matter and is dropped; delimiters become '/'. 0, or
// ERROR_OVERFLOW past the limits. `wide` holds WIDE_NAME_SIZE units.
int wapi_utf_to_long_filename(const char* name, char16_t* wide);
// Wide name to UTF-8 (at most UTF_NAME_MAX bytes, cut at a character
// boundary with ERROR_OVERFLOW); surrogate pairs stay one character, and a
// leading long-path prefix is dropped. `name` holds UTF_NAME_MAX + 1 bytes.
int wapi_long_filename_to_utf(const char16_t* wide, char* name);

BOOL wapi_create_directory(const char* path, SECURITY_ATTRIBUTES* security);
HANDLE wapi_create_file(const char* name, uint32_t access, uint32_t share, SECURITY_ATTRIBUTES* security,
                        uint32_t disposition, uint32_t flags_and_attributes, void* template_file);
BOOL wapi_delete_file(const char* name);
BOOL wapi_find_close(HANDLE find);
HANDLE wapi_find_first_file(const char* pattern, WIN32_FIND_DATAA* data);
BOOL wapi_find_next_file(HANDLE find, WIN32_FIND_DATAA* data);
// Long and short forms are the name itself here (no 8.3 names); the length,
// or 0 when the file is missing or the form does not fit in `size` bytes
// (ERROR_OVERFLOW then).
uint32_t wapi_get_long_path_name(const char* name, char* long_name, uint32_t size);
uint32_t wapi_get_short_path_name(const char* name, char* short_name, uint32_t size);
uint32_t wapi_get_module_filename(HINSTANCE module, char* name, uint32_t size);
uint32_t wapi_get_temp_filename(const char* folder, const char* prefix, uint32_t unique, char* name);
uint32_t wapi_get_temp_path(uint32_t size, char* folder);
// 0 on success; never replaces an existing file.
int wapi_rename(const char* old_name, const char* new_name);
// The shell's file operation. Deleting with SHELL_FOF_ALLOWUNDO moves the
// names to the Trash, without it deletes them; the other functions are not
// offered here (120). 0, or the Windows error of the first name that failed.
int wapi_shell_operation(shell_operation_s* operation);
// The extended attribute query by name (attributes, times, size) and the
// attribute change; nonzero on success.
BOOL wapi_get_file_status(const char* name, platform::file_status* status);
BOOL wapi_set_file_attributes(const char* name, uint32_t attributes);

}  // namespace file
