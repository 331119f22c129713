// File handles over POSIX descriptors: the descriptor is kept in a HANDLE,
// and INVALID_HANDLE_VALUE is the invalid handle. Every failure sets the
// last error (a Windows number) and reports false or -1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

namespace platform {

// The descriptor a HANDLE holds, -1 for the invalid handle or one that
// holds no descriptor; and the HANDLE that holds a descriptor.
inline int descriptor_of(HANDLE handle) {
  intptr_t value = reinterpret_cast<intptr_t>(handle);
  return (handle == INVALID_HANDLE_VALUE || value < 0 || value > 0x7FFFFFFF) ? -1 : static_cast<int>(value);
}
inline HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

// What a shared open asks for. Linux has no deny modes: the share rules are
// kept between cooperating opens by open-file-description locks, so that a
// conflicting open fails with the sharing violation (32) as on Windows.
struct file_open_request {
  bool read = true;
  bool write = false;
  bool share_read = true;
  bool share_write = true;
  bool create = false;    // make the file when it is missing
  bool exclusive = false;  // fail (80) when the file exists
  bool truncate = false;   // empty an existing file (after the share check)
  bool inheritable = false;
  bool owner_only = false;  // a file made by this open gets mode 0600 (temporary files)
};
// An open that finds its file replaced under the name (a save renamed a
// new one over it) before its share bytes were taken opens the new one.
HANDLE file_open_shared(const char* name, const file_open_request& request);
// Takes the share bytes of `request` on an open file (32 on a conflict).
bool file_hold_share(HANDLE handle, const file_open_request& request);
// Records the share bytes of `request` on a file that no other open can
// reach yet (a new file without a name): nothing to test them against.
bool file_record_share(HANDLE handle, const file_open_request& request);
// Takes the share bytes of `request` on the regular file `name` stands for
// (32 on a conflict) through a read-only *holder, which the caller closes;
// no holder where there is no such file.
bool file_hold_share_of(const char* name, const file_open_request& request, HANDLE* holder);

// Opens never wait, as on Windows: a FIFO without a reader refuses a
// writer at once (pipe not connected, 233). `flags` are open(2)'s, for the
// platform layer's own callers; a new file gets `mode` (0666) less the umask.
HANDLE file_open_without_waiting(const char* name, int flags, unsigned mode = 0666);
// Opens an existing file for reading, or for reading and writing.
HANDLE file_open(const char* name, bool write);
// Creates a file, or empties an existing one, for writing (and reading when
// asked); an inheritable handle stays open in child processes.
HANDLE file_create(const char* name, bool read, bool inheritable);
bool file_close(HANDLE handle);
// Bytes read (fewer only at the end of the file), or -1.
int64_t file_read(HANDLE handle, void* buffer, size_t count);
// Bytes written, or -1.
int64_t file_write(HANDLE handle, const void* data, size_t count);
// The same at a position, in one step; the handle's own position does not
// move. -1 also for a position past what the system can address.
int64_t file_read_at(HANDLE handle, void* buffer, size_t count, uint64_t position);
int64_t file_write_at(HANDLE handle, const void* data, size_t count, uint64_t position);
bool file_seek(HANDLE handle, uint64_t position);
bool file_seek_end(HANDLE handle, uint64_t* position);
bool file_size(HANDLE handle, uint64_t* size);
bool file_tell(HANDLE handle, uint64_t* position);
// Cuts or extends the file to `size` bytes.
bool file_truncate(HANDLE handle, uint64_t size);

// True for a regular file; anything else (a folder, device, FIFO or
// socket) answers false with access denied (5).
bool file_is_regular(HANDLE handle);
// Puts the written bytes on the disk. (Whole files are saved through
// file_save, Platform/file_save.h.)
bool file_flush(HANDLE handle);
// Removes a file; a folder is refused with access denied (5), as Windows
// refuses to delete a folder as a file.
bool file_delete(const char* name);

// Sets the last error for a failed call on `name` from errno, telling a
// missing file (2) from a missing folder on the way (3).
uint32_t set_last_error_for_path(const char* name);

}  // namespace platform
