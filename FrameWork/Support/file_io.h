// The least of the static file library that the memory layer needs:
// opening, creating, closing, reading, writing, positioning and sizing
// files by handle. The invalid handle is INVALID_HANDLE_VALUE (-1).
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/file_path.h"
#include "Platform/win_types.h"

namespace file {

constexpr uint64_t CURRENT_POSITION = ~0ull;

// Opens an existing file (flag bit 1: read and write); the handle, or
// INVALID_HANDLE_VALUE with the result code stored in *result.
HANDLE open(const char* name, int flags, int* result = nullptr);
// Creates or empties a file (flag bit 1: write access; 0x400000 an
// inheritable handle); the handle, or INVALID_HANDLE_VALUE with
// ERROR_FILE_EXTERNAL and the platform error stored.
HANDLE create(const char* name, int flags, int* result = nullptr, const char* owner = nullptr);
int close(HANDLE handle, uint32_t flags = 0);
// 0 when all `count` bytes came, ERROR_EOD on a short read, ERROR_FILE_IO
// with the platform error on failure (after box 7021).
int read(HANDLE handle, void* buffer, int count, int* done = nullptr);
// 0 when all were written, ERROR_EOD when fewer were, ERROR_FILE_IO with
// the platform error on failure (after box 7022).
int write(HANDLE handle, const void* data, int count, uint64_t position = CURRENT_POSITION);
int set_position(HANDLE handle, int position, int quiet = 0);
int get_size(HANDLE handle, uint32_t* size);
// The full size and the current position of an open file, without
// reports; false when the handle cannot tell them (a pipe).
bool get_size_and_position(HANDLE handle, uint64_t* size, uint64_t* position);

// The current position of an open file, without a report: 0, or
// ERROR_FILE_IO with the platform error.
int get_position(HANDLE handle, uint64_t* position);

// Saving a whole file: the bytes go to a new file beside `name`
// (create_temporary), and commit_temporary flushes it to the disk, closes
// it and renames it over `name`. A save that fails at any point removes the
// new file and leaves the old one as it was (discard_temporary).
HANDLE create_temporary(const char* name, std::string* temporary, int* result = nullptr);
int commit_temporary(HANDLE handle, const std::string& temporary, const char* name);
void discard_temporary(HANDLE handle, const std::string& temporary);

}  // namespace file
