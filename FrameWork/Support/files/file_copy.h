// Whole-file work of the file library: copying by names, between file
// objects and between handles, comparing contents, and renaming with
// retries while another program holds the file.
#pragma once
#include "Platform/win_types.h"

class file_object;

namespace file {

// The block both copies and comparisons move at a time.
constexpr int COPY_BLOCK_SIZE = 32768;
// Comparison results besides 0 (equal).
constexpr int COMPARE_SIZES_DIFFER = int(0x80000001u);
constexpr int COMPARE_CONTENTS_DIFFER = int(0x80000002u);

// Failures carry the side that failed: ERROR_DT_SOURCE or
// ERROR_DT_DESTINATION ORed into the code. The copy by names gives the
// destination the source's last-write time.
int copy_file(const char* source, const char* destination);
int copy_file(file_object* source, file_object* destination);
int copy_file(HANDLE source, HANDLE destination);
int compare_files(const char* first, const char* second);
int compare_files(HANDLE first, HANDLE second);

// Renames, retrying a sharing violation every 100 ms (20 times, or 300 with
// FO_DELAY_FLAG); never replaces an existing name. The form with a handle
// closes an open handle around the rename and reopens the new name into it.
int rename_file(const char* old_name, const char* new_name, int flags);
int rename_file(const char* old_name, const char* new_name, HANDLE* handle, int flags);

}  // namespace file
