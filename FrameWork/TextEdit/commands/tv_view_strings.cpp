// The string table of the find, go-to and view commands.
#include "FrameWork/TextEdit/commands/tv_view_strings.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/TextEdit/options/textview_base.h"

namespace {

// Sorted by id.
const support::string_table_entry view_command_strings[] = {
    {3001, "|X||Enter a search string."},
    {3002, "|Q||Search string \"%s\" not found. Continue from document start?"},
    {3003, "|X||Search string \"%s\" not found."},
    {3004, "|I||Caret is out of previously selected search region."},
    {3005, "|I||%d items marked."},
    {3006, "|X||Search string \"%s\" not found within specified select area."},
    {3007, "|X||There is an invalid escape character within string at position %d:\r\n\r\n       \"...%s\".|Use the "
           "backslash '\\' to escape for:\r\n\r\n      \\r  Line Ending\r\n      \\t  Tab\r\n      \\\\ Backslash "},
    {3011, "|Q||Reached the end of the file. Continue from document start?"},
    {3012, "|I||%d item replaced."},
    {3013, "|I||%d items replaced."},
    {3014, "|X||The replacement would make a line wider than the editor allows.|The underlying edit functions are "
           "limited to 65,535 characters in width. The replacements made so far are kept and undo together."},
    {3100, "Display Only"},
    {3101, "Left Align"},
    {3102, "Right Align"},
    {3103, "Center Align"},
    {3104, "Align Numeric Field"},
};

// The callback that register_string_table() receives. It looks an id up in the table above, whose
// rows must stay in ascending order and agree with the constants in tv_strings. The guide rows
// 3100 to 3104 must also stay consecutive, since the guide page reads them as the first id plus an
// index.
const char* read_view_command_string(int id) { return support::find_table_string(view_command_strings, id); }

}  // namespace

namespace tv_strings {

void register_view_strings() {
  // The flag makes repeated and simultaneous calls register the table a single time; later callers
  // wait until the first registration is done.
  static std::once_flag once;
  std::call_once(once, [] { support::register_string_table(textview::instance(), read_view_command_string); });
}

// Registers before it returns the instance, so a lookup through this function needs no earlier
// set-up call.
HINSTANCE view_strings_module() {
  register_view_strings();
  return textview::instance();
}

}  // namespace tv_strings
