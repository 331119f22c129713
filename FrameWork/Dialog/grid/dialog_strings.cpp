// The dialog library's string table: the user messages of its controls.
#include <algorithm>
#include <iterator>
#include <mutex>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

struct string_entry {
  int id;
  const char* text;
};

// Sorted by id.
const string_entry dialog_table[] = {
    {5141, "|X||%s does not match%s."},
    {5200, "All Files (*.*)|*.*"},
    {5300,
     "|X||One or more of the selected fields is protected and cannot be modified or deleted.|In order to change the "
     "field(s), the data must be unlocked. The protection can be set on a row, column or an individual cell."},
    {5301,
     "|QD||One or more of the selected fields is designated read-only. Do you want to continue?|The protection can "
     "be set on a row, column or an individual cell."},
    // The border styles as the border style picker describes them.
    {5401, "<B>Default</B>\r(as the style sheet sets it)"},
    {5402, "<B>None</B>\r(no border is drawn)"},
    {5403, "<B>Hidden</B>\r(no border, and its space is kept)"},
    {5404, "<B>Dotted</B>\r(a row of round dots)"},
    {5405, "<B>Dashed</B>\r(a row of short dashes)"},
    {5406, "<B>Solid</B>\r(one unbroken line)"},
    {5407, "<B>Double</B>\r(must be at least 3 pixels)"},
    {5408, "<B>Groove</B>\r(looks cut into the page)"},
    {5409, "<B>Ridge</B>\r(looks raised from the page)"},
    {5410, "<B>Inset</B>\r(the box looks pressed in)"},
    {5411, "<B>Outset</B>\r(the box looks lifted out)"},
};

const char* read_entry(int id) {
  const auto* end = std::end(dialog_table);
  const auto* found = std::lower_bound(std::begin(dialog_table), end, id,
                                       [](const string_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

}  // namespace

namespace dialog_strings {

// Registers the table under the library's module handle once.
void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(dialog_module::instance(), read_entry); });
}

}  // namespace dialog_strings
