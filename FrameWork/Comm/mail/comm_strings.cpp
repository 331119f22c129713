// The string table of the communications library.
#include "FrameWork/Comm/mail/comm_strings.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry comm_table[] = {
    {1001,
     "|X||Failed to launch external application \"%s\" to create mail message (code %d).|Check the installation of "
     "the application."},
};

// Only its address matters: it is unique in the process and serves as the handle under which the
// table is registered.
const char module_mark = 0;

}  // namespace

namespace comm_strings {

const char* text(int id) {
  return support::find_table_string(comm_table, id);
}

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

void register_table() {
  static std::once_flag registered;
  // Later calls do nothing, and a thread arriving during the first waits until the table is
  // registered.
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace comm_strings
