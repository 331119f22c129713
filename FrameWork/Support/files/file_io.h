// The file library's handle layer: creating, opening, reading, writing,
// positioning, closing and deleting files by handle, the C streams, folder
// searches and the reports of failed opens. The invalid handle is -1.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "Platform/file_system.h"
#include "Platform/win_types.h"

namespace platform {
class file_save;
}

namespace file {

// Open and create flags (the script SDK's FO_ values). FO_TEMP_FILE and
// FO_DELAY_CREATE hold the FO_WRITE bit: test them with has_flag.
enum : int {
  FO_READ = 0x00000000,
  FO_WRITE = 0x00000001,
  FO_WANT_RENAME = 0x00000002,
  FO_WANT_OVERLAPPED = 0x00000004,
  FO_WANT_ATTRIBUTES = 0x00000008,
  FO_SHARE_READ = 0x00000010,
  FO_SHARE_WRITE = 0x00000020,
  FO_TEMP_FILE = 0x00010001,
  FO_DELAY_FLAG = 0x00020000,
  FO_DELAY_CREATE = 0x00020001,
  FO_CREATE_HIDDEN = 0x00080000,
  FO_ICM_EXCLUDE = 0x00100000,
  // The cloud connector's own: close its local copy as a plain file, even
  // while the copy's entry is still in the cloud handle table.
  FO_CLOUD_EXCLUDE = 0x04000000,
  FO_WAIT_OPEN = 0x00200000,
  FO_ALLOW_INHERIT_HANDLE = 0x00400000,
  FO_FORCE_SPOOL = 0x00800000,
  FO_DO_NOT_CORRECT_NAME = 0x10000000,
  FO_NO_HTTP_CACHE = 0x40000000,
  FO_NO_ERROR_REPORT = int(0x80000000u),
};

constexpr bool has_flag(int flags, int flag) { return (flags & flag) == flag; }

constexpr uint64_t CURRENT_POSITION = ~0ull;

// Creates or empties a file for reading and writing; the handle, or -1
// with ERROR_FILE | ERROR_CT_WINDOWS and the Windows error in *result.
// An empty name (in a buffer of 4096 bytes) makes and registers a
// temporary file, whose name is written back.
HANDLE create(char* name, int flags, int* result = nullptr, const char* owner = nullptr);
HANDLE create(const char* name, int flags, int* result = nullptr, const char* owner = nullptr);
// Opens an existing file; the handle, or -1 with the code in *result.
HANDLE open(const char* name, int flags, int* result = nullptr);
// A cloud handle is closed (and uploaded when written) by the connector.
// Only FO_ICM_EXCLUDE and FO_CLOUD_EXCLUDE are read from `flags`.
int close(HANDLE handle, uint32_t flags = 0);
// A handle from create for a named file writes a save: close puts the new
// file in place (a failure is returned as the write's), and discard (or
// delete_file with the handle) drops it, leaving the old file as it was.
// True when the handle was such a save.
bool discard(HANDLE handle);
// Ends the writing of a created file by its outcome: a failure (negative)
// drops the save and is returned; a success closes it, and a failure to put
// the file in place is returned instead.
int finish(HANDLE handle, int outcome);
// While one of these lives, creates on this thread write their file in
// place as it goes (a log, a script's own file handle, an output stream
// that others read while it grows) instead of as a save.
class stream_creates {
 public:
  stream_creates();
  ~stream_creates();
  stream_creates(const stream_creates&) = delete;
  stream_creates& operator=(const stream_creates&) = delete;
};
int delete_file(const char* name, int flags = 0);
int delete_file(const char* name, HANDLE handle, int flags);
// Moves the file to the Trash instead.
int delete_file_recycle(const char* name, int flags = 0);
int delete_file_recycle(const char* name, HANDLE handle, int flags);

// 0 when all `count` bytes came, ERROR_EOD on a short read, ERROR_FILE_IO
// with the Windows error on failure (after box 7021). The position forms
// first move there from the start; the 64-bit form takes -1 as "here".
int read(HANDLE handle, void* buffer, int count, int* done = nullptr);
int read(HANDLE handle, void* buffer, int count, int* done, uint32_t position);
int read(HANDLE handle, void* buffer, int count, int* done, uint64_t position);
// 0 when all were written, ERROR_EOD when fewer were, ERROR_FILE_IO with
// the Windows error on failure (after box 7022).
int write(HANDLE handle, const void* data, int count, uint64_t position = CURRENT_POSITION);

int get_position(HANDLE handle, int* position, int silent = 0);
int get_position(HANDLE handle, uint64_t* position, int silent = 0);
int set_position(HANDLE handle, int position, int silent = 0);
int set_position(HANDLE handle, uint64_t position, int silent = 0);
int set_position_end(HANDLE handle, int* position = nullptr);
int set_end_of_file(HANDLE handle, int position);

int get_size(HANDLE handle, uint32_t* size);
// The full size and the current position of an open file, without
// reports; false when the handle cannot tell them (a pipe).
bool get_size_and_position(HANDLE handle, uint64_t* size, uint64_t* position);

// C streams; names are UTF-8, as for the handle functions.
FILE* fopen(const char* name, const char* mode);
int fclose(FILE* stream);
int fread(void* buffer, int size, int count, FILE* stream);
int fwrite(const void* buffer, int size, int count, FILE* stream);
int fflush(FILE* stream);
int ferror(FILE* stream);

// Folder searches; the names in `data` are UTF-8.
HANDLE find_first_file(const char* pattern, WIN32_FIND_DATAA* data);
int find_next_file(HANDLE find, WIN32_FIND_DATAA* data);
int find_close(HANDLE find);

// The box for a failed create or open (nothing for code 0); message 7020
// with a given error text. Both return 0.
int report_open_file_error(const char* name, int code);
int report_open_file_error(const char* name, const char* error_text);

// The waits of the sharing-violation retries, replaceable so that tests
// need not sleep; null restores the real clock.
struct wait_clock {
  uint64_t (*tick_ms)();
  void (*sleep_ms)(uint32_t milliseconds);
};
void set_wait_clock(const wait_clock* clock);

// Saving a whole file (platform::file_save): begin_save opens where the
// bytes go (a new file beside a regular or missing target, the device or
// pipe itself otherwise) and answers its handle for write; commit_save
// flushes, closes and puts the file in place. A save that is not committed
// is abandoned when the file_save goes, which leaves the old file as it was.
HANDLE begin_save(const char* name, platform::file_save* save, int* result = nullptr);
int commit_save(platform::file_save* save);

}  // namespace file
