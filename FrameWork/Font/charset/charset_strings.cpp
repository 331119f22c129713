// The font library's string table.
#include <algorithm>
#include <mutex>

#include "FrameWork/Font/charset/charset_sets.h"
#include "FrameWork/Support/core/string_table.h"

namespace {
const char module_mark = 0;
}  // namespace

namespace charset_sets {

const char* text(int id) {
  const string_entry* end = entries + entry_count;
  const string_entry* found =
      std::lower_bound(entries, end, id, [](const string_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace charset_sets
