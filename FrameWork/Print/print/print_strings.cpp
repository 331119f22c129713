// The print library's messages, header code descriptions and PDF actions;
// the paper table is print_paper_table.cpp. Messages begin with their kind
// between bars, as the message boxes read them.
#include "FrameWork/Print/print/print_strings.h"

#include <mutex>

#include "FrameWork/Print/print/print_resources.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// The help of the five date codes, after their first sentence.
#define HEAD_DATE_HELP                                                                                      \
  " Dates can be formatted by inserting a format string (ie: mm/dd/yy hh:mm). Add Z to print Zulu (UTC) time. " \
  "Acceptable date formats are as follows:\r\nmm/dd/yy\r\nmm/dd/yyyy\r\nmm-dd-yy\r\nmm-dd-yyyy\r\nmm.dd.yy\r\n"  \
  "mm.dd.yyyy\r\nhh:mm\r\nhh:mmpm (for 12-hour AM/PM)."

// Sorted by id.
const support::string_table_entry print_table[] = {
    {7011, "|X||The print job could not be started (error %d)."},
    {7012, "|X||Unable to access remote print server. Check the network connection to host computer or server."},
    {7015, "|X||Job cancelled by print server or at printer."},
    {7016, "|X||Page %d is not within the range of available pages."},
    {7020, "|X||Select a Page Range to continue."},
    {7021, "|X||Error in specified Page Range: %s.|A page range lists pages and ranges of pages separated by commas: "
           "1,3,5,7 prints those four pages, 1-15, 20-35 prints two ranges and 10- prints from page 10 to the end."},
    {7022, "|X||Error accessing the destination PDF file: %s"},
    {7023, "|X||Filename requires a qualified path."},
    {7025, "|X||Select \"%s\" value to continue."},
    {7031, "|X||Access to the printer was denied."},
    {7032, "|X||The print server of the printer is not available."},
    {7033, "|X||The printer could not be opened (error %d)."},
    {7041, "|X||Invalid substitution code in \"%s\":\r\n\r\n%s"},
    {7043, "|X||There were HTML coding errors in the %s, check the application log for details."},
    {7051, "|X||Invalid or unknown paper size specified by printer. The size has been set to default."},
    {7062, "|I||No pages printed."},
    {7071, "|X||The PDF file could not be opened in the default viewer (error %d)."},
    {7072, "|X||No default printer was found.  Print PDF requires a printer to use a basis for the PDF."},
    {7081, "|X||File must be saved in order to send a link to a browser."},
    {7082, "|X||File Share Mode must allow read to send a link to a browser.|Use the command File | Workstation "
           "Preferences to change the file share settings. The current file must be closed and reopened to have "
           "the share setting take effect."},
    {7083, "|X||Object/Cell style windows cannot be sent to the browser, use the proof function."},
    {7480, "Hide Revisions"},
    {7481, "Redline"},
    {7482, "Show <R></R>"},
    {7485, "No Marking"},
    {7486, "Redline"},
    {7495, "SEC Style"},
    {7496, "SEC Style with Indents"},
    {7800, "date-time\tDate/Time\tInserts the date and time at the start of the print session." HEAD_DATE_HELP},
    {7801, "page-no\tPage Number\tInserts the page number (if available) for the current page. Only certain "
           "file formats support an actual page number. If an actual page number is not available, then the "
           "sequence number for the file is printed."},
    {7802, "pages\tNumber of Pages (section)\tInserts the total pages contained in the current file."},
    {7803, "seq-no\tSequence Number\tInserts the sequence number for the entire print session. The sequence "
           "number and page number are usually the same, unless a project is being printed."},
    {7804, "seq-pages\tTotal Number of Pages (sequence)\tInserts the total number of pages for a complete "
           "print session."},
    {7805, "file-create\tFile Create Date/Time for File to Print\tInserts the creation date and time for the file." HEAD_DATE_HELP},
    {7806, "file-modified\tModified Date/Time for File to Print\tInserts the modified date and time for the file." HEAD_DATE_HELP},
    {7807, "filename\tFilename for File to Print\tInserts the filename only for the current file."},
    {7808, "path\tFile Path for File to Print\tInserts the path name only for the current file."},
    {7809, "file-type\tType Description for File to Print\tInserts a predetermined description for the file."},
    {7810, "project-create\tProject File Create Time\tInserts the creation date and time for the project." HEAD_DATE_HELP},
    {7811, "project-modified\tProject File Modified Time\tInserts the modified date and time for the project." HEAD_DATE_HELP},
    {7812, "project-filename\tProject File Name\tInserts the filename for the open project."},
    {7813, "project-path\tProject File Path\tInserts the path name for the open project."},
    {7814, "project-name\tProject Properties Name\tInserts the Project Name field from the Project "
           "Properties. A project must be open."},
    {7815, "project-description\tProject Properties Description\tInserts the Description field from the "
           "Project Properties. A project must be open."},
    {7816, "project-application\tProject Properties Application Name\tInserts the Application field from the "
           "Project Properties. A project must be open."},
    {7817, "project-matter\tProject Properties Matter Number\tInserts the Matter Number field from the "
           "Project Properties. A project must be open."},
    {7818, "project-client-name\tProject Properties Client Name\tInserts the Client Name field from the "
           "Project Properties. A project must be open."},
    {7819, "project-agent-name\tProject Properties Agent Name\tInserts the Agent Name field from the Project "
           "Properties. A project must be open."},
    {7820, "project-revision\tProject Properties Revision Data\tInserts the Revision field from the Project "
           "Properties. A project must be open."},
    {7821, "project-comments\tProject Properties Comments\tInserts the Comments field from the Project "
           "Properties. A project must be open."},
    {7822, "project-entry-type\tProject File Entry Document/Type, Type\t\tInserts the Document Type field "
           "for the project entry. A project must be open and the file must be a member of the project."},
    {7823, "project-entry-description\tProject File Entry Description\t\tInserts the Description field for "
           "the project entry. A project must be open and the file must be a member of the project."},
    {7824, "project-entry-comment\tProject File Entry Comments\t\tInserts the Comments field for the project "
           "entry. A project must be open and the file must be a member of the project."},
    {7825, "project-entry-edit-status\tProject File Entry Edit Status\tInserts the Edit Status for the "
           "project entry. A project must be open and the file must be a member of the project."},
    {7850, "Open for Preview Locally"},
    {7851, "Open for Preview in Default PDF Viewer"},
    {7852, "Send to Mail as Attachment"},
    {7853, "Just Create PDF"},
};

// The library's module handle: the address of this mark.
const char module_mark = 0;

}  // namespace

namespace print_strings {

// Serves two sources under one range of ids. print_table has no row between 7496 and 7800, and the
// paper bases 7500, 7600 and 7700 lie in that gap. The text comes back as stored, so the caller
// still has to fill in %d and %s, split off the kind between the bars and separate the fields at
// the tabs: 7800 starts with the code date-time, then the title Date/Time, then the help.
const char* text(int id) {
  // A null from paper_text means the id is not a paper id, and the search goes on. Because the
  // paper table is asked first, its text would win if an id were ever put in both tables.
  if (const char* paper = paper_text(id)) return paper;
  // The table is passed without a count and has no closing row, so print_table has to stay a true
  // array: a pointer would carry no length. A new message goes in at its place by number, not at
  // the end, to keep the ids rising. For example, 7024 would go between 7023 and 7025.
  return support::find_table_string(print_table, id);
}

// The handle is only a unique value to register and look up under. A static object has one address
// for the whole run, so repeated calls give the same handle and no other object shares it. The
// byte's value does not matter. The const_cast is there only because HINSTANCE is not a pointer to
// const; nothing may write through the handle, since module_mark is a constant.
HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

// May be called any number of times and from several threads. The first call does the work, and a
// call that arrives meanwhile waits for it, so both tables are registered by the time any call
// returns normally.
void register_tables() {
  // The flag has to be static. An ordinary local would be new on each call, and the tables would
  // be registered again every time.
  static std::once_flag registered;
  // If the function given to call_once throws, the flag stays unset and the next call runs both
  // registrations again from the start.
  std::call_once(registered, [] {
    // What is registered is the function text, not print_table, so that paper names, sizes and
    // sources are found under this handle as well as the messages.
    support::register_string_table(module(), text);
    // Uses the same handle as the strings, so one value from module() leads to both the messages
    // and the HTML templates. The signature of find, with its type and name, has to stay what the
    // registration takes.
    support::register_resource_table(module(), print_resources::find);
  });
}

}  // namespace print_strings
