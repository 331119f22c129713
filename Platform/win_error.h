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

// The Winsock numbers that socket calls report in place of the above.
enum : uint32_t {
  wsa_interrupted = 10004,
  wsa_bad_handle = 10009,
  wsa_access = 10013,
  wsa_fault = 10014,
  wsa_invalid = 10022,
  wsa_too_many_sockets = 10024,
  wsa_would_block = 10035,
  wsa_in_progress = 10036,
  wsa_already = 10037,
  wsa_not_socket = 10038,
  wsa_message_size = 10040,
  wsa_address_in_use = 10048,
  wsa_address_not_available = 10049,
  wsa_network_down = 10050,
  wsa_network_unreachable = 10051,
  wsa_network_reset = 10052,
  wsa_connection_aborted = 10053,
  wsa_connection_reset = 10054,
  wsa_no_buffers = 10055,
  wsa_is_connected = 10056,
  wsa_not_connected = 10057,
  wsa_shut_down = 10058,
  wsa_timed_out = 10060,
  wsa_connection_refused = 10061,
  wsa_host_down = 10064,
  wsa_host_unreachable = 10065,
};

// The Windows number for an errno value (unknown values map to 1).
uint32_t from_errno(int error);
// The Winsock number for an errno value left by a socket call (unknown
// values map to 10022, "invalid argument").
uint32_t winsock_from_errno(int error);

uint32_t get_last();
void set_last(uint32_t code);
// Sets the last error from errno and returns it.
uint32_t set_last_from_errno();

}  // namespace win_error
