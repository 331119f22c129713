// The preformatted text tools' string table and dialog templates registered
// under the format library's handle, and the message boxes shown from it.
#include "FrameWork/Format/preformat/preformat_strings.h"

#include <cstdio>
#include <mutex>

#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_table.h"

// Compiled from preformat.rc.
int register_preformat_resources(HINSTANCE module);

namespace pf {

HINSTANCE instance() {
  static std::once_flag registered;
  HINSTANCE module = format::instance();
  std::call_once(registered, [module] { register_preformat_resources(module); });
  return module;
}

int message(int id) { return mb::ok(instance(), id); }

int internal(const char* where, int step, int code) {
  mb::internal(where, step, code);
  return code;
}

int message(int id, const char* name) { return mb::ok(instance(), id, name); }

int load_string(int id, char* out, int size) {
  if (out == nullptr || size < 1) return 0;
  out[0] = 0;
  const char* text = support::load_module_string(instance(), id);
  if (text == nullptr) return 0;
  const int length = std::snprintf(out, static_cast<size_t>(size), "%s", text);
  return length < size ? length : size - 1;
}

}  // namespace pf
