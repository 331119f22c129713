// The page library's string table for the messages of its layout.
#include "FrameWork/PageControl/layout/page_strings.h"

#include <mutex>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry page_table[] = {
    {5022, "CSS \"%s\" property is out of context and will be ignored"},
    {5178, "|X||Error 0x%08X while loading the template version of the CSS base style sheet."},
    {5179, "|XD||Error loading CSS base style sheet."},
};

const char* read_page_string(int id) { return support::find_table_string(page_table, id); }

// Only the address matters: it gives the table a handle of its own within the program, and the
// value is not read.
const char page_module_mark = 0;

// Each show overload calls this first, and call_once keeps simultaneous first calls from
// registering the table twice. text() reads the table directly and does not need it.
void register_page_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(page_strings::instance(), read_page_string); });
}

}  // namespace

namespace page_strings {

HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&page_module_mark)); }

const char* text(int id) { return read_page_string(id); }

int show(int id) {
  register_page_table();
  return mb::ok(instance(), id);
}

int show(int id, uint32_t code) {
  register_page_table();
  return mb::ok(instance(), id, code);
}

int show(int id, const char* text) {
  register_page_table();
  // A null text is shown as an empty one, so the message's "%s" does not receive a null pointer.
  return mb::ok(instance(), id, text ? text : "");
}

}  // namespace page_strings
