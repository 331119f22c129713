// File handles over POSIX descriptors: the descriptor is kept in a HANDLE,
// and INVALID_HANDLE_VALUE is the invalid handle. Every failure sets the
// last error (a Windows number) and reports false or -1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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

// Whole-file saving. file_create_beside makes a new file, with a name no
// other file has, in the folder of `target` (with the target's permissions
// when it exists) and writes that name to *temporary; file_flush puts the
// written bytes on the disk; file_replace renames a file over the target.
HANDLE file_create_beside(const char* target, std::string* temporary);
bool file_flush(HANDLE handle);
bool file_replace(const char* source, const char* target);
bool file_delete(const char* name);

}  // namespace platform
