// The collaboration library's string table: the status, priority and mode
// vocabularies and the task list's row template.
#include "FrameWork/Collaboration/core/collab_strings.h"

#include <mutex>

#include "FrameWork/Collaboration/core/collab_resources.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry collab_table[] = {
    {1001, "|X||Select a location to continue."},
    {1005, "|X||A project must be open to use this function."},
    {1006,
     "|X||A compatible project must be open to use this function.|The project file format must support collaboration "
     "features. If the file is in straight XML or other format, it cannot support this function."},
    {1012, "|X||The project does not contain a lock."},
    {1013,
     "|Q||When checking 'Open' lock event the project cannot be reopened once saved and closed (or until the lock "
     "expires if specified). Continue?"},
    {1014, "|X||No event is locked. Select an item or specify an event."},
    {1015, "|X||The lock expire date has already gone passed."},
    {1016, "|X||Access Denied. The authority code must match."},
    {1018, "|X||Request requires %s to be available."},
    {1021, "|X||Field '%s' is required."},
    {1022, "|X||The item may contain a maximum of %d characters. Reduce the size or number of data fields."},
    {1024, "|X||Select an item to use this function."},
    {1031, "|X||If a Notify Mode is set to email then at least one email must is set."},
    {1032, "|X||If a email is set to email then the mode must be set to email notify."},
    {1035, "|X||Task %s not found.|If the database is shared, the task may have been deleted by another user."},
    {1041,
     "|X||Function event code '%s' does not exist or has a syntax error.|Use the picker to select menu functions or "
     "check the spelling of the event."},
    {1051, "|X||Select a template location to continue."},
    {1052, "|X||File must be a fully qualified Windows path."},
    {1053, "|X||Path does not exist."},
    {1054, "|Q||Template does not exist, create it?"},
    {1055, "|I||Template is currently open by another user."},
    {1056,
     "|X||Could not create template file, error 0x%08X.\r\r%s|Make sure the application can access the path "
     "specified."},
    {1057, "|X||Template item must be under a group."},
    {1101, "Pre-Process Popup"},
    {1102, "Post-Process Popup"},
    {1103, "Post-Process Email"},
    {1121, "Not Started"},
    {1122, "In Progress"},
    {1123, "Incomplete"},
    {1124, "Waiting"},
    {1125, "Deferred"},
    {1126, "Cancelled"},
    {1127, "Completed"},
    {1131, "High"},
    {1132, "Medium"},
    {1133, "Low"},
    {1134, "Trivial"},
    {1200,
     "<tr valign=\"top\" align=\"left\">"
     "<td valign=\"top\" align=\"left\" style=\"width: 34%\">{{subject}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 6%\">{{priority}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 10%\">{{status}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 10%\">{{percent}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 10%\">{{owner}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 10%\">{{assigned}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 10%\">{{date_due}}</td>"
     "<td valign=\"top\" align=\"left\" style=\"width: 10%\">{{block}}</td>"
     "</tr>\r\n"
     "<tr valign=\"top\" align=\"left\">"
     "<td valign=\"top\" align=\"left\" style=\"border-bottom: 1pt solid rgb(153,153,153)\">"
     "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<span style=\"font-size: 80%\">{{location}}</span></td>"
     "<td valign=\"top\" align=\"left\" style=\"border-bottom: 1pt solid rgb(153,153,153)\">&nbsp;</td>"
     "<td valign=\"top\" align=\"left\" colspan=\"6\" style=\"border-bottom: 1pt solid rgb(153,153,153)\">"
     "{{description}}</td>"
     "</tr>\r\n"},
    {1300, "Select Template..."},
    {1301, "All Files (*.*)|*.*"},
    {1302, "Collaboration Template Data (*.ctd)|*.ctd"},
};

// The address of this byte, not its value, is what module() hands out. A static object keeps one
// address for the whole run and shares it with no other object, so it can tell this library's
// tables from those another library registers. It has to stay a real object with its own storage.
// A macro or a plain number in its place would lose that guarantee.
const char module_mark = 0;

}  // namespace

namespace collab_strings {

// Callers reach a vocabulary entry by adding a zero-based index to the first id of its range.
// STATUS_FIRST + 2 is 1123, which gives "Incomplete", and PRIORITY_FIRST + 3 is 1134, which gives
// "Trivial". The ranges have gaps behind them (nothing is stored at 1128 to 1130), so the index
// must be checked before it is added.
const char* text(int id) {
  return support::find_table_string(collab_table, id);
}

// The handle is a key for looking up registered tables and does not point to a loaded module
// image, so nothing should read a module header through it. The const_cast is needed because
// reinterpret_cast cannot drop const. The byte itself is const and must not be written through the
// handle.
HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

// Must run before a string or resource is looked up through module(), as template_source does
// ahead of its template lookup. Repeated calls cost little, so each entry point can make the call
// itself and need not rely on an earlier one.
void register_tables() {
  static std::once_flag registered;
  // Threads that arrive together wait here until the first has registered both tables, so none
  // goes on with half of them in place. Should the registration throw, the flag stays unset and
  // the next call tries again.
  std::call_once(registered, [] {
    // The lookup is handed over as a function, so the registry needs to know neither the size nor
    // the layout of collab_table. Both registrations use the same handle, which lets one module()
    // value serve strings and HTML resources alike.
    support::register_string_table(module(), text);
    support::register_resource_table(module(), collab_resources::find);
  });
}

}  // namespace collab_strings
