// The string table of the communications library.
#include "FrameWork/Comm/mail/comm_strings.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "FrameWork/Support/core/string_table.h"

namespace {

struct string_entry {
  int id;
  const char* text;
};

// Sorted by id.
const string_entry comm_table[] = {
    {1001,
     "|X||Failed to launch external application \"%s\" to create mail message (code %d).|Check the installation of "
     "the application."},
};

const char module_mark = 0;

}  // namespace

namespace comm_strings {

const char* text(int id) {
  const auto* end = std::end(comm_table);
  const auto* found = std::lower_bound(std::begin(comm_table), end, id,
                                       [](const string_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace comm_strings
