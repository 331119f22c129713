// The calls the local file layer makes into the cloud file connector for
// names that a configured connection owns and for handles in the cloud
// handle table; everything else stays on disk.
#pragma once
#include <cstdint>
#include <cstdio>

#include "Platform/win_types.h"
#include "Platform/file_system.h"

namespace file {
struct file_status_s;
}

namespace file_cloud {
// 1 when the handle is an entry of the cloud handle table.
int is_cloud_handle(HANDLE handle);
int replace_temp_file(HANDLE cloud_handle, const char* name, HANDLE replacement, HANDLE* result);
int get_local_filename(HANDLE cloud_handle, char* name);
int file_write_dirty(HANDLE cloud_handle);
int get_size(HANDLE cloud_handle, uint64_t* size);
int delete_file(const char* name, HANDLE cloud_handle, int flags);
int set_file_times(const char* name, const FILETIME* created, const FILETIME* modified);
int rename_file(const char* old_name, const char* new_name);
int create_directory(const char* path);
int create_directory_path(const char* path);
int delete_directory(const char* path);
int get_file_open_status(const char* name, int flags);
int get_file_open_status(const char* name, file::file_status_s* status, void* reserved);
int get_modified_time(const char* name, FILETIME* time);
// Open files, streams and listings that stand on local copies.
HANDLE file_create(const char* path, int flags, int* result);
HANDLE file_open(const char* path, int flags, int* result);
int file_close(HANDLE handle, int discard);
int is_cloud_handle(FILE* stream);
FILE* fopen(const char* path, const char* mode);
int fwrite_dirty(FILE* stream);
int fclose(FILE* stream, int discard);
HANDLE find_first_file(const char* path, WIN32_FIND_DATAA* data);
int find_next_file(HANDLE find, WIN32_FIND_DATAA* data);
int find_close(HANDLE find);
}  // namespace file_cloud
