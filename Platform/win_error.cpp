// The errno to Windows error map and the per-thread last error.
#include "Platform/win_error.h"

#include <cerrno>

namespace win_error {

namespace {
thread_local uint32_t last_error = 0;
}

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
    default: return invalid_function;
  }
}

uint32_t get_last() { return last_error; }
void set_last(uint32_t code) { last_error = code; }
uint32_t set_last_from_errno() {
  last_error = from_errno(errno);
  return last_error;
}

}  // namespace win_error
