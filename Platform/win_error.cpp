// The errno to Windows error map and the per-thread last error.
#include "Platform/win_error.h"

#include <cerrno>

namespace win_error {

namespace {
// Starts at 0 (success) in each new thread, so a failure on one thread can't overwrite the code
// another is about to read.
thread_local uint32_t last_error = 0;
}

// Works on its argument alone and leaves last_error as it was. Several errno values share a result
// (EACCES, EPERM and EISDIR all give 5), so the errno can't be recovered from it.
uint32_t from_errno(int error) {
  switch (error) {
    case 0: return success;
    case ENOENT: return file_not_found;
    case ENOTDIR: return path_not_found;
    case EACCES:
    case EPERM: return access_denied;
    case EBADF: return invalid_handle;
    case ENOMEM: return not_enough_memory;
    case EBUSY:
    case ETXTBSY: return sharing_violation;
    case EEXIST: return file_exists;
    case ENOSPC: return disk_full;
    case EINVAL:
    case ESRCH: return invalid_parameter;  // as for a process id that is not running
    case ENAMETOOLONG: return filename_exceed_range;
    case EXDEV: return not_same_device;
    case ETIMEDOUT: return timeout;
    case EISDIR: return access_denied;  // as Windows refuses a folder opened as a file
    case EROFS: return write_protect;
    case EPIPE: return no_data;  // the reader of a pipe went away
    case ELOOP: return cant_resolve_filename;
    // Nonzero, so an unlisted failure can't pass for success: EINTR gives 1 here.
    default: return invalid_function;
  }
}

// The same errno differs between the two maps: EPIPE is 232 in from_errno but 10054 here, so
// callers choose by the kind of call that failed.
uint32_t winsock_from_errno(int error) {
  switch (error) {
    case 0: return success;
    case EINTR: return wsa_interrupted;
    case EBADF: return wsa_bad_handle;
    case EACCES:
    case EPERM: return wsa_access;
    case EFAULT: return wsa_fault;
    case EMFILE:
    case ENFILE: return wsa_too_many_sockets;
    // Where EAGAIN has the same value, as on Linux, a case of its own would be a duplicate label
    // and not compile.
    case EWOULDBLOCK: return wsa_would_block;  // EAGAIN too
    case EINPROGRESS: return wsa_in_progress;
    case EALREADY: return wsa_already;
    case ENOTSOCK: return wsa_not_socket;
    case EMSGSIZE: return wsa_message_size;
    case EADDRINUSE: return wsa_address_in_use;
    case EADDRNOTAVAIL: return wsa_address_not_available;
    case ENETDOWN: return wsa_network_down;
    case ENETUNREACH: return wsa_network_unreachable;
    case ENETRESET: return wsa_network_reset;
    case ECONNABORTED: return wsa_connection_aborted;
    case ECONNRESET:
    case EPIPE: return wsa_connection_reset;  // writing to a peer that closed
    case ENOBUFS:
    case ENOMEM: return wsa_no_buffers;
    case EISCONN: return wsa_is_connected;
    case ENOTCONN: return wsa_not_connected;
    case ESHUTDOWN: return wsa_shut_down;
    case ETIMEDOUT: return wsa_timed_out;
    case ECONNREFUSED: return wsa_connection_refused;
    case EHOSTDOWN: return wsa_host_down;
    case EHOSTUNREACH: return wsa_host_unreachable;
    // EINVAL has no case above and gets its 10022 here, so changing this default changes EINVAL
    // too.
    default: return wsa_invalid;
  }
}

uint32_t get_last() { return last_error; }
void set_last(uint32_t code) { last_error = code; }
// Call it straight after the failing call, before another library call can change errno. It uses
// the general map, not the Winsock one.
uint32_t set_last_from_errno() {
  last_error = from_errno(errno);
  return last_error;
}

}  // namespace win_error
