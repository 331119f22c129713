// Stand-ins for the cloud file connector's calls: nothing is a cloud handle
// and every cloud request answers ERROR_FUNCTION_NOT_SUPPORTED.
#include "FrameWork/Support/file_cloud_seam.h"

#include "FrameWork/Support/result_codes.h"

namespace file_cloud {

// With 0 for any handle, a caller that asks this first goes on with its ordinary file handling.
int is_cloud_handle(HANDLE) { return 0; }
// The handle to be returned is not written, so the caller must go by the result before using it.
int replace_temp_file(HANDLE, const char*, HANDLE, HANDLE*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int get_local_filename(HANDLE, char* name) {
  // The name is emptied, so a caller that overlooks the result finds an empty string and not old
  // buffer contents. Null is accepted.
  if (name) *name = 0;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
int file_write_dirty(HANDLE) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int get_size(HANDLE, uint64_t* size) {
  // As with the name above, the output gets a defined value, 0, even though the call fails.
  if (size) *size = 0;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
int delete_file(const char*, HANDLE, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int set_file_times(const char*, const FILETIME*, const FILETIME*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int rename_file(const char*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int create_directory(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int create_directory_path(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int delete_directory(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int get_file_open_status(const char*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
// The status record is left as it was, unlike the outputs of get_size and get_modified_time.
int get_file_open_status(const char*, file::file_status_s*, void*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int get_modified_time(const char*, FILETIME* time) {
  if (time) *time = FILETIME{0, 0};
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

}  // namespace file_cloud
