// The document's user messages: one place that honours the silent flag and
// keeps the read-error box to one at a time in the process.
#include <atomic>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"

namespace md_detail {

namespace {
std::atomic<bool> read_error_open{false};
}

int show_message(bool silent, int id, const char* argument) {
  if (silent) return 0;
  // At most one "Error reading file" box is open at a time.
  if (id == 7021 && read_error_open.exchange(true)) return 0;
  const int answer = mb::ok(nullptr, id, argument ? argument : "");
  if (id == 7021) read_error_open = false;
  return answer;
}

int show_message_code(bool silent, int id, int code) {
  if (silent) return 0;
  return mb::ok(nullptr, id, code);
}

}  // namespace md_detail
