// The page view's string table: the messages the view itself shows.
#include "FrameWork/PageControl/view/pc_view_strings.h"

#include <mutex>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry view_table[] = {
    {5101,
     "|QD||The action will also delete the %s source file which may be used elsewhere or in other files."},
    {5102, "|Q||Source file could not be deleted (%s)."},
    {5105,
     "This operation will delete cell boundaries which may result in undesirable table organization. Continue?"},
    {5106, "|X||The table contains coding errors that prevent the operation from being completed."},
    {5107, "Could not adjust column widths."},
    {5148, "|X||Unable to locate hypertext link tag <A HREF=...>."},
    {5175,
     "|I||Composition CANCELED. Page View will not operate properly and will only display part of the "
     "document.|If you wish to use only Code View, hold the shift key down while opening the document. Press F5 "
     "for Refresh to recompose document."},
    {5200, "<B>Unable to break block inside an Anchor group</B>"},
};

// Serves both as the callback of the registered table and as the direct look-up behind text(), so
// the two read the same entries.
const char* read_view_string(int id) { return support::find_table_string(view_table, id); }

// The value is never read here; the variable's address, unique in the process, is what counts.
const char view_module_mark = 0;

// This is no loaded module, so the handle must not be given to Win32 resource calls such as
// LoadString.
HINSTANCE module_handle() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&view_module_mark)); }

void register_view_table() {
  static std::once_flag registered;
  // Threads that arrive together wait until the one registration is done; later calls pass
  // straight through.
  std::call_once(registered,
                 [] { support::register_string_table(module_handle(), read_view_string); });
}

}  // namespace

namespace pc_view_strings {

// The module handle of the view's messages; the table is registered under it
// on first use.
HINSTANCE instance() {
  register_view_table();
  return module_handle();
}

// Reads the table directly and so works without any registration.
const char* text(int id) { return read_view_string(id); }

int show(int id) {
  // Going through instance() makes sure that the table is registered before the box is asked for
  // the id.
  return mb::ok(instance(), id);
}

}  // namespace pc_view_strings
