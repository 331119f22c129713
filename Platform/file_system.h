// Questions and changes about files by name: status, times, permissions,
// folder searches, renames, folders and temporary names. Every failure sets
// the last error (a Windows number) and reports false or -1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

// A folder-search entry in the Windows layout; the names are UTF-8 here.
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[260];
  char cAlternateFileName[14];
};

namespace platform {

// Windows file attribute bits, as the file system shows them here.
enum : uint32_t {
  FILE_ATTRIBUTE_READONLY = 0x1,
  FILE_ATTRIBUTE_HIDDEN = 0x2,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_NORMAL = 0x80,
  FILE_ATTRIBUTE_TEMPORARY = 0x100,
};

// Which file a name stands for: the same pair while the file exists, a
// new one when the name is given to another file (renamed over, or made
// anew), whatever its size and times.
struct file_identity {
  uint64_t device = 0;
  uint64_t number = 0;
  bool operator==(const file_identity&) const = default;
};

// What the file system tells about one file. Times are FILETIME ticks
// (100 ns since 1601, UTC); the creation time is the birth time where the
// file system keeps one, else the modified time. `changed` is the time of
// the last change of the file or its status: unlike the modified time it
// cannot be set back, so a rewrite that keeps size and modified time still
// moves it.
struct file_status {
  uint32_t attributes = 0;
  uint64_t size = 0;
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t modified = 0;
  uint64_t changed = 0;
  file_identity identity;
};

bool fs_status(const char* name, file_status* status);
bool fs_status(HANDLE handle, file_status* status);
// The modified time of a file; the creation time cannot be set here.
bool fs_set_modified_time(HANDLE handle, uint64_t modified);
// Only the read-only bit can be kept (as the owner's write permission).
bool fs_set_attributes(const char* name, uint32_t attributes);

// The owner and group of a file (links followed), and a change of them.
bool fs_owner(const char* name, uint32_t* user, uint32_t* group);
bool fs_set_owner(const char* name, uint32_t user, uint32_t group);

// Never replaces an existing target (80 then).
bool fs_rename(const char* old_name, const char* new_name);
// Replaces an existing target in one step: the name never stands empty.
bool fs_rename_over(const char* old_name, const char* new_name);
// An existing folder fails with 183.
bool fs_make_directory(const char* path);
// Removes an empty folder.
bool fs_remove_directory(const char* path);
// Whether the name itself is a symbolic link (the link is not followed).
bool fs_is_symbolic_link(const char* name);

// A search over one folder for a last component with the wildcards * and ?
// ("*.*" matches every name); the handle, or INVALID_HANDLE_VALUE with 2
// when nothing matches. The entry names are the stored bytes.
struct find_entry {
  std::string name;
  file_status status;
};
HANDLE fs_find_first(const char* pattern, find_entry* entry);
bool fs_find_next(HANDLE find, find_entry* entry);
bool fs_find_close(HANDLE find);
// True when `find` is a live search handle of this process.
bool fs_is_find_handle(HANDLE find);
// The names of the regular files in one folder (links followed), in the
// order the file system lists them, without the status of each: false,
// with the last error, when the folder cannot be read. With a `prefix`, only
// the names that begin with it (compared exactly) are looked at and listed.
bool fs_regular_file_names(const char* folder, std::vector<std::string>* names, const char* prefix = nullptr);

// Moves a file or folder into the freedesktop Trash of the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share), with its .trashinfo record,
// never replacing anything there. A file on another file system fails with
// 17 (not the same device).
bool fs_move_to_trash(const char* name);
// Tests move the Trash into a folder of their own; null goes back.
void fs_set_trash_folder(const char* folder);

// Makes "<folder>/<prefix up to 3 characters>-<process id>-<hex number>.TMP"
// (the form the start-up sweep reads); with
// `unique` 0 a free number is found and the file created empty (never
// replacing one), else the name is only built. The number, or 0.
uint32_t fs_temp_filename(const char* folder, const char* prefix, uint32_t unique, std::string* name);
// The process's current folder, without a closing '/'; empty when it
// cannot be read (removed, or longer than the system allows).
std::string fs_current_folder();
// Makes `path` the process's current folder; a missing folder fails with 3.
bool fs_set_current_folder(const char* path);
// The system's temporary folder ($TMPDIR, else /tmp), ending in '/'.
std::string fs_temp_path();

}  // namespace platform
