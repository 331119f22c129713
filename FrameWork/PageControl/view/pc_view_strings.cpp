// The page view's string table: the messages the view itself shows.
#include "FrameWork/PageControl/view/pc_view_strings.h"

#include <mutex>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry view_table[] = {
    {5148, "|X||Unable to locate hypertext link tag <A HREF=...>."},
    {5175,
     "|I||Composition CANCELED. Page View will not operate properly and will only display part of the "
     "document.|If you wish to use only Code View, hold the shift key down while opening the document. Press F5 "
     "for Refresh to recompose document."},
};

const char* read_view_string(int id) { return support::find_table_string(view_table, id); }

const char view_module_mark = 0;

void register_view_table() {
  static std::once_flag registered;
  std::call_once(registered,
                 [] { support::register_string_table(pc_view_strings::instance(), read_view_string); });
}

}  // namespace

namespace pc_view_strings {

HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&view_module_mark)); }

const char* text(int id) { return read_view_string(id); }

int show(int id) {
  register_view_table();
  return mb::ok(instance(), id);
}

}  // namespace pc_view_strings
