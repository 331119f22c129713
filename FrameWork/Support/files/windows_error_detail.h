// The Windows error number of the calling thread's last failure, as the file
// library's sources put it into their result codes (library-internal).
#pragma once

#include "Platform/win_error.h"

namespace file::detail {

inline int windows_error() { return int(win_error::get_last() & 0xFFFF); }

}  // namespace file::detail
