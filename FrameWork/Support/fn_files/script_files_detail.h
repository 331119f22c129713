// Records shared by the file functions' sources: the Folder Enum Object
// that GetFirstFile makes and the attribute and time functions read, and
// the name or handle those functions were given.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/file_system.h"
#include "Platform/win_types.h"

// The answer of a file function given something that names no open file
// (a stale handle, a folder enumeration, a number that is no handle).
constexpr int NOT_A_FILE = static_cast<int>(0x85000006u);

// A file time as one count of 100-nanosecond ticks.
inline uint64_t file_ticks(FILETIME time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// The longest owner id of a mapped text or file object.
constexpr int OWNER_ID_LIMIT = 63;

class ftp;
class variable_pool;
struct sp_call_s;

// The variable behind a buffer parameter: its pool, entry, type and axes
// (pool null for a value that is no variable).
struct buffer_variable_s {
  variable_pool* pool = nullptr;
  int entry = 0;
  int element_size = 1;
  int axes = 0;
  int native_type = 0;
  bool whole_array = false;
};
buffer_variable_s describe_buffer(const sp_call_s* call, int n);

// A walk over the entries of one folder search (handle kind 8).
struct sl_folder_enum_s {
  static constexpr uint32_t STAMP = 0x46454E55;  // checked before every use
  uint32_t stamp = STAMP;
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA data{};  // the current entry; cleared when the walk ends
  bool ended = false;
  int count = 0;  // entries found so far
  ~sl_folder_enum_s() { stamp = 0; }
};

// The current entry of an FTP Object's name-by-name listing (left by
// FTPGetFirstFile and FTPGetNextFile); null when it holds none: no listing,
// nothing matched, or the listing has ended.
const WIN32_FIND_DATAA* sl_ftp_current_entry(const ftp* connection);

// What the attribute and time functions were given: a name or a handle.
struct file_info_s {
  bool by_name = false;
  std::string name;
  void* handle = nullptr;
};

class edit_data_exchange;
class script;

// The edit object a call works on: a registered Edit Object, or a block
// that an edit window filled for this call alone. Such a block is dropped
// with its changes when the call ends, so they never reach the window, and
// the window's document is never freed with it.
class edit_target {
 public:
  edit_target() = default;
  ~edit_target();
  edit_target(const edit_target&) = delete;
  edit_target& operator=(const edit_target&) = delete;

  // Finds the edit object of a handle: a registered Edit Object whose
  // document is valid, or the block a window fills when sent 0x98A (tried
  // first when window_first is set). The handle is only compared and sent,
  // never read through. Null when neither answers.
  edit_data_exchange* find(script& owner, const void* handle, bool window_first);

  edit_data_exchange* exchange = nullptr;

 private:
  edit_data_exchange* filled = nullptr;
  edit_data_exchange* from_window(const void* handle);
};
