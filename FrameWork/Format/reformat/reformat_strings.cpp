// The engine's string table registered under the format library's handle,
// and the message boxes shown from it.
#include "FrameWork/Format/reformat/reformat_strings.h"

#include <mutex>

#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/mb.h"

// Compiled from reformat.rc.
int register_reformat_resources(HINSTANCE module);

namespace reformat_strings {

HINSTANCE instance() {
  static std::once_flag registered;
  HINSTANCE module = format::instance();
  std::call_once(registered, [module] { register_reformat_resources(module); });
  return module;
}

int message(int id) { return mb::ok(instance(), id); }

int message(int id, uint32_t code) { return mb::ok(instance(), id, code); }

int message_text(const char* text) { return mb::ok(text, "I"); }

}  // namespace reformat_strings
