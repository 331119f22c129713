// Windows error numbers, which stay the detail codes inside result codes,
// and the one map from errno to them. The "last error" is per thread.
#pragma once
#include <cstdint>

namespace win_error {

enum : uint32_t {
  success = 0,
  invalid_function = 1,
  file_not_found = 2,
  path_not_found = 3,
  access_denied = 5,
  invalid_handle = 6,
  not_enough_memory = 8,
  not_same_device = 17,
  write_protect = 19,
  sharing_violation = 32,
  not_supported = 50,
  file_exists = 80,
  invalid_parameter = 87,
  disk_full = 112,
  already_exists = 183,
  envvar_not_found = 203,
  filename_exceed_range = 206,
  no_data = 232,
  pipe_not_connected = 233,
  none_mapped = 1332,
  cant_resolve_filename = 1921,
  invalid_sid = 1337,
  timeout = 1460,
};

// The Windows number for an errno value (unknown values map to 1).
uint32_t from_errno(int error);

uint32_t get_last();
void set_last(uint32_t code);
// Sets the last error from errno and returns it.
uint32_t set_last_from_errno();

}  // namespace win_error
