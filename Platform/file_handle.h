// File handles over POSIX descriptors: the descriptor is kept in a HANDLE,
// and INVALID_HANDLE_VALUE is the invalid handle. Every failure sets the
// last error (a Windows number) and reports false or -1.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win_types.h"

namespace platform {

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
bool file_seek(HANDLE handle, uint64_t position);
bool file_size(HANDLE handle, uint64_t* size);
bool file_tell(HANDLE handle, uint64_t* position);

}  // namespace platform
