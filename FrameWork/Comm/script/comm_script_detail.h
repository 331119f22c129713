// What the Comm script handlers share: code results and empty lists.
#pragma once
#include "FrameWork/Support/script/script.h"

namespace comm::detail {

// The invalid-handle code of the group.
constexpr int INVALID_HANDLE = static_cast<int>(0x85000006u);

// A code result: returned, and the script's last error when it failed.
inline int code_result(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

// An empty list, with its code as the last error.
inline int empty_list(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

}  // namespace comm::detail
