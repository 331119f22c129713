// The database library's string table: the messages of the line tools.
#include "FrameWork/Database/lines/database_strings.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry database_table[] = {
    {1001,
     "|X||Field \"%s\" has been used more than once.|Only one source field may be mapped to an individual "
     "destination field."},
    {1011, "|X||Select a linear area or have no selection for the entire file."},
    {1012, "|X||Insufficient data to sort."},
    {1021, "|X||Select a linear area or have no selection for the entire file."},
    {1022, "|I||%d lines removed."},
    {1023, "|I||No lines removed."},
};

const char* read_entry(int id) {
  return support::find_table_string(database_table, id);
}

// Only the address of this byte counts: it is distinct from that of every other object, so
// instance() can use it as a key.
const char module_mark = 0;

}  // namespace

namespace database_strings {

HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

// call_once lets several threads come here at the same time: one registers, the others wait until
// it is done, and later calls return at once.
void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(instance(), read_entry); });
}

}  // namespace database_strings
