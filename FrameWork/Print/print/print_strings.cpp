// The print library's messages, header code descriptions and PDF actions;
// the paper table is print_paper_table.cpp. Messages begin with their kind
// between bars, as the message boxes read them.
#include "FrameWork/Print/print/print_strings.h"

#include <mutex>

#include "FrameWork/Print/print/print_resources.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry print_table[] = {
    {7011, "|X||The print job could not be started (error %d)."},
    {7012, "|X||Unable to access remote print server. Check the network connection to host computer or server."},
    {7015, "|X||Job cancelled by print server or at printer."},
    {7016, "|X||Page %d is not within the range of available pages."},
    {7031, "|X||Access to the printer was denied."},
    {7032, "|X||The print server of the printer is not available."},
    {7033, "|X||The printer could not be opened (error %d)."},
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
    {7800, "date-time\tDate and Time\tWhen the print job started."},
    {7801, "page-no\tPage Number\tThe number of the page within its file."},
    {7802, "pages\tPages\tThe number of pages of the file."},
    {7803, "seq-no\tSequence Number\tThe number of the page within the whole job."},
    {7804, "seq-pages\tSequence Pages\tThe number of pages of the whole job."},
    {7805, "file-create\tFile Created\tWhen the file was created."},
    {7806, "file-modified\tFile Modified\tWhen the file was last changed."},
    {7807, "filename\tFile Name\tThe name of the file without its folder."},
    {7808, "path\tPath\tThe folder of the file."},
    {7809, "file-type\tFile Type\tThe description of the file's type."},
    {7810, "project-create\tProject Created\tWhen the project file was created."},
    {7811, "project-modified\tProject Modified\tWhen the project file was last changed."},
    {7812, "project-filename\tProject File Name\tThe name of the project file without its folder."},
    {7813, "project-path\tProject Path\tThe folder of the project file."},
    {7814, "project-name\tProject Name\tThe name of the project."},
    {7815, "project-description\tProject Description\tThe description of the project."},
    {7816, "project-application\tProject Application\tThe application of the project."},
    {7817, "project-matter\tProject Matter\tThe matter of the project."},
    {7818, "project-client-name\tClient Name\tThe client of the project."},
    {7819, "project-agent-name\tAgent Name\tThe agent of the project."},
    {7820, "project-revision\tProject Revision\tThe revision of the project."},
    {7821, "project-comments\tProject Comments\tThe comments of the project."},
    {7822, "project-entry-type\tEntry Type\tThe document type of the file's project entry."},
    {7823, "project-entry-description\tEntry Description\tThe description of the file's project entry."},
    {7824, "project-entry-comment\tEntry Comments\tThe comments of the file's project entry."},
    {7825, "project-entry-edit-status\tEntry Edit Status\tThe edit status of the file's project entry."},
    {7850, "Open for Preview Locally"},
    {7851, "Open for Preview in Default PDF Viewer"},
    {7852, "Send to Mail as Attachment"},
    {7853, "Just Create PDF"},
};

// The library's module handle: the address of this mark.
const char module_mark = 0;

}  // namespace

namespace print_strings {

const char* text(int id) {
  if (const char* paper = paper_text(id)) return paper;
  return support::find_table_string(print_table, id);
}

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

void register_tables() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    support::register_string_table(module(), text);
    support::register_resource_table(module(), print_resources::find);
  });
}

}  // namespace print_strings
